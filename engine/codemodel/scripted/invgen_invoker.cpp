// The 'invgen' invoker: the run loop over the generator context's engine context, its host-object requests over
// the context's registry, and the set's commands. Commands are found by what the set declares them as (a function
// by its host name, a method by its type and name), so the numbering stays the engine's; every getter checks the
// node's class and every index, so no script reaches outside the model.
#include "engine/codemodel/scripted/invgen_invoker.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/codemodel/code_model.h"
#include "engine/codemodel/scripted/invgen_command_set.h"
#include "engine/codemodel/scripted/invgen_context.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/host_requests.h"
#include "kestrel.h"

namespace kestrel {

namespace {

// The indent level a script may reach either way: each level is a tab on every line.
constexpr int kMaxIndentLevel = 1000;

// In milliseconds. The loop does not measure time itself: it quotes this value when
// KRL_RunWithTimeOut reports that the time ran out.
int gTimeLimit = kDefaultGeneratorScriptTimeLimit;
// In bytes, compared by checkOutputRoom with the writer's count before a script's own text is
// written. It is read at each check, so a change also applies to a run in progress.
std::size_t gOutputLimit = kDefaultGeneratorOutputLimit;

// Stops the loop: the error is set, the run is abandoned.
struct InvokerError {};

// The error must be set before the throw, since InvokerError carries nothing and invgenInvoke only
// turns it into false. The message goes through "%s", so a percent sign in it is not read as a
// format. Handlers run after KRL_RunWithTimeOut has returned, so the throw does not pass through
// that call.
[[noreturn]] void fail(int code, const char* message) {
    setError(code, "%s", message);
    throw InvokerError{};
}
// For a command or request that the set declares but this invoker cannot answer, and for a node
// whose class does not fit the method called.
[[noreturn]] void outOfSync() {
    fail(kErrGeneral, "Fatal error: the invoker seems to be out of sync with the 'invgen' command set");
}
// Used when the upper 16 bits of a field id are not a type id of the set.
[[noreturn]] void badType() {
    fail(kErrGeneral,
         "Fatal error : unknown exposed type or field, the invoker seems to be out of sync with the 'invgen' command "
         "set");
}
// Reached from the loop for a number of 256 or more without a command, and from serveRequest for a
// lower number it has no case for.
[[noreturn]] void unknownCommand(int result) {
    const std::string message = "Fatal error : unknown command of id " + std::to_string(result) +
                                ", the invoker seems to be out of sync with the 'invgen' command set";
    fail(kErrGeneral, message.c_str());
}
[[noreturn]] void noObject() { fail(kErrObjectDoesNotExist, "Object does not exist"); }

// The argument of a method, by its declared kind.
struct Args {
    // At most one of the two is filled for a call; the other keeps its default. A getter must read
    // the one that matches its declared parameter: a.i for an index, a.s for a name.
    int32_t i = 0;
    std::string s;
};

// What a getter answers, pushed as the command declares it; a node is registered under the declared result type.
class Reply {
public:
    // Holds references only, so it must not outlive the call being served. A getter that succeeds
    // calls put once, which leaves exactly one result on the engine's stack.
    Reply(InvgenContext& context, const FuncSymbol& command) : context_(context), command_(command) {}
    void put(bool value) { KRL_PushInt(value ? 1 : 0); }
    void put(int32_t value) { KRL_PushInt(value); }
    void put(float value) { KRL_PushFloat(value); }
    void put(const std::string& value) { KRL_PushString(value.c_str()); }
    void put(NodeRef node) { putNode(node.get()); }
    // An exact match for any node pointer. Without it a raw pointer could convert to bool and
    // choose that overload, so the script would receive 1 instead of a handle.
    template <class Node>
    void put(Node* node) {
        putNode(node);
    }

private:
    // The pointer is an ObjBase* before it becomes the registry's const void*, because serveMethod
    // casts the stored address straight back to ObjBase*; storing a derived pointer directly could
    // give another address. A null node is answered with handle 0. A node that is already
    // registered keeps its first type, even when this command declares another one.
    void putNode(const ObjBase* node) {
        // The result type comes from the command's declaration and not from the node's C++ class,
        // so the index is the type id under which the script knows the object.
        const auto* type = static_cast<const ClassSymbol*>(command_.resultType().classSymbol);
        KRL_PushInt(type ? context_.registerObject(node, type->index) : 0);
    }
    InvgenContext& context_;
    const FuncSymbol& command_;
};

// The element at the index, or none outside 0 to count - 1.
template <class Get>
NodeRef at(int index, int count, Get get) {
    // The check comes before the call, so get is never run with a bad index. With a count of 3,
    // indexes 0 to 2 reach the element, while -1 and 3 give an empty NodeRef.
    return index >= 0 && index < count ? NodeRef(get(index)) : NodeRef();
}

using Getter = bool (*)(ObjBase& node, const Args& args, Reply& reply);

// A getter of a node class: false when the node is of another class.
#define GET(Type, method, Class, expression)                                                      \
    {#Type "." #method, [](ObjBase& base, [[maybe_unused]] const Args& a, Reply& reply) {         \
         auto* n = dynamic_cast<Class*>(&base);                                                  \
         if (!n) return false;                                                                   \
         reply.put(expression);                                                                  \
         return true;                                                                            \
     }}
// The expression is expanded inside the lambda that GET makes, which is where a and n come from.
// The count is asked of the node on each call, so the index is checked against its present size.
// The inner lambda captures the pointer n and is used up within at().
#define GET_AT(Type, method, Class, count, element) \
    GET(Type, method, Class, at(a.i, n->count(), [n](int i) { return n->element(i); }))

// The getters of the typed nodes that come in the four value kinds.
#define VALUE_KIND_GETTERS(Kind, KindClass)                                                                \
    GET(Node##Kind##ConstDecl, getConstant, Obj##Kind##ConstDecl, n->getConstant()),                     \
    GET(Node##Kind##ConstDecl, getValue, Obj##Kind##ConstDecl, static_cast<KindClass>(n->getValue())),     \
    GET(Node##Kind##FieldAccess, getVariable, Obj##Kind##FieldAccess, n->getVariable()),                  \
    GET(Node##Kind##Func, findParam, Obj##Kind##Func, n->findParam(a.s)),                                 \
    GET(Node##Kind##Func, getSignature, Obj##Kind##Func, n->getSignature()),                              \
    GET(Node##Kind##Param, getVariable, Obj##Kind##Param, n->getVariable()),                              \
    GET(Node##Kind##Param, getHasDefaultValue, Obj##Kind##Param, n->getHasDefaultValue()),                \
    GET(Node##Kind##Param, getDefaultValue, Obj##Kind##Param, static_cast<KindClass>(n->getDefaultValue())), \
    GET(NodeGlobal##Kind##VarDecl, getVariable, ObjGlobal##Kind##VarDecl, n->getVariable()),              \
    GET(NodeGlobal##Kind##VarDecl, getInitialValue, ObjGlobal##Kind##VarDecl,                              \
        static_cast<KindClass>(n->getInitialValue())),                                                     \
    GET(NodeLocal##Kind##VarDecl, getVariable, ObjLocal##Kind##VarDecl, n->getVariable()),                \
    GET(NodeLocal##Kind##VarDecl, getInitialValue, ObjLocal##Kind##VarDecl,                                \
        static_cast<KindClass>(n->getInitialValue()))

// Maps "Type.method", spelled as the set declares it, to the code that answers it; built on the
// first call and then kept. The key and the C++ class may differ in name, as with NodeObjectFunc
// and ObjRefFunc, so a new entry needs the set's spelling on the left and the model's class on the
// right. The value's C++ type picks the Reply::put overload, which is why some entries cast or
// compare with 0 and why that type must suit the command's declared result.
const std::unordered_map<std::string, Getter>& getters() {
    static const std::unordered_map<std::string, Getter> table = {
        VALUE_KIND_GETTERS(Bool, bool),
        VALUE_KIND_GETTERS(Int, int32_t),
        VALUE_KIND_GETTERS(Float, float),
        VALUE_KIND_GETTERS(String, std::string),
        GET(NodeBoolLiteral, getValue, ObjBoolLiteral, n->getValue() != 0),
        GET(NodeIntLiteral, getValue, ObjIntLiteral, n->getValue()),
        GET(NodeFloatLiteral, getValue, ObjFloatLiteral, n->getValue()),
        GET(NodeStringLiteral, getValue, ObjStringLiteral, n->getValue()),
        GET(NodeAfter, getExpr, ObjAfter, n->getExpr()),
        GET(NodeBefore, getExpr, ObjBefore, n->getExpr()),
        GET(NodeArrayElementValue, getSubscript, ObjArrayElementValue, n->getSubscript()),
        GET(NodeArrayParam, getVariable, ObjArrayParam, n->getVariable()),
        GET(NodeArraySubscript, getArrayExpr, ObjArraySubscript, n->getArrayExpr()),
        GET(NodeArraySubscript, countIndexes, ObjArraySubscript, n->countIndexes()),
        GET_AT(NodeArraySubscript, getIndexExpr, ObjArraySubscript, countIndexes, getIndexExpr),
        GET(NodeAssign, getVariable, ObjAssign, n->getVariable()),
        GET(NodeAssign, getExpr, ObjAssign, n->getExpr()),
        GET(NodeBinaryExpr, getLeftExpr, ObjBinaryExpr, n->getLeftExpr()),
        GET(NodeBinaryExpr, getRightExpr, ObjBinaryExpr, n->getRightExpr()),
        GET(NodeCall, getFuncName, ObjCall, n->getFuncName()),
        GET(NodeCall, getArgCount, ObjCall, n->getArgCount()),
        GET_AT(NodeCall, getArg, ObjCall, getArgCount, getArg),
        GET(NodeCallMth, getSelfExpr, ObjCallMth, n->getSelfExpr()),
        GET(NodeCaseList, getEmpty, ObjCaseList, n->isEmpty()),
        GET(NodeCaseList, getCaseCount, ObjCaseList, n->getCaseCount()),
        GET_AT(NodeCaseList, getCaseAt, ObjCaseList, getCaseCount, getCaseAt),
        GET(NodeCaseList, getDefaultCase, ObjCaseList, n->getDefaultCase()),
        GET(NodeCaseStmt, getValueCount, ObjCaseStmt, n->getValueCount()),
        GET_AT(NodeCaseStmt, getValueAt, ObjCaseStmt, getValueCount, getValueAt),
        GET(NodeCaseStmt, getStmtList, ObjCaseStmt, n->getStmtList()),
        GET(NodeCodeModule, getFuncCount, ObjCodeModule, n->getFuncCount()),
        GET_AT(NodeCodeModule, getFuncAt, ObjCodeModule, getFuncCount, getFuncAt),
        GET(NodeCodeModule, getConstCount, ObjCodeModule, n->getConstCount()),
        GET_AT(NodeCodeModule, getConstAt, ObjCodeModule, getConstCount, getConstAt),
        GET(NodeCodeModule, findConst, ObjCodeModule, n->findConst(a.s)),
        GET(NodeCodeModule, getGlobalVarCount, ObjCodeModule, n->getGlobalVarCount()),
        GET_AT(NodeCodeModule, getGlobalVarAt, ObjCodeModule, getGlobalVarCount, getGlobalVarAt),
        GET(NodeCodeModule, findGlobal, ObjCodeModule, n->findGlobal(a.s)),
        GET(NodeCodeModule, getClassCount, ObjCodeModule, n->getClassCount()),
        GET_AT(NodeCodeModule, getClassAt, ObjCodeModule, getClassCount, getClassAt),
        GET(NodeCodeModule, getName, ObjCodeModule, n->getName()),
        GET(NodeCodeModule, getMainProg, ObjCodeModule, n->getMainProg()),
        GET(NodeComment, getText, ObjComment, n->getText()),
        GET(NodeConditionalLoop, getTestExpr, ObjConditionalLoop, n->getTestExpr()),
        GET(NodeConditionalLoop, getStmtList, ObjConditionalLoop, n->getStmtList()),
        GET(NodeConst, getName, ObjConst, n->getName()),
        GET(NodeConstDecl, getLinkage, ObjConstDecl, n->getLinkage()),
        GET(NodeConstValue, getConstant, ObjConstValue, n->getConstant()),
        GET(NodeDefaultCase, getStmtList, ObjDefaultCase, n->getStmtList()),
        GET(NodeDelete, getExpr, ObjDelete, n->getExpr()),
        GET(NodeDeleteEach, getClassName, ObjDeleteEach, n->getClassName()),
        GET(NodeDiscard, getExpr, ObjDiscard, n->getExpr()),
        GET(NodeFieldAccess, getExpr, ObjFieldAccess, n->getExpr()),
        GET(NodeFieldValue, getFieldVar, ObjFieldValue, n->getFieldVar()),
        GET(NodeFirst, getClassName, ObjFirst, n->getClassName()),
        GET(NodeLast, getClassName, ObjLast, n->getClassName()),
        GET(NodeNew, getClassName, ObjNew, n->getClassName()),
        GET(NodeFlowControlStatement, getParentStmt, ObjFlowControlStatement, n->getParentStmt()),
        GET(NodeFor, getVariable, ObjFor, n->getVariable()),
        GET(NodeFor, getStartValue, ObjFor, n->getStartValue()),
        GET(NodeFor, getEndValue, ObjFor, n->getEndValue()),
        GET(NodeFunc, getLocalVarCount, ObjFunc, n->getLocalVarCount()),
        GET_AT(NodeFunc, getLocalVarAt, ObjFunc, getLocalVarCount, getLocalVarAt),
        GET(NodeFunc, findLocal, ObjFunc, n->findLocal(a.s)),
        GET(NodeFunc, getStmtList, ObjFunc, n->getStmtList()),
        GET(NodeFunc, getBaseSignature, ObjFunc, n->getBaseSignature()),
        GET(NodeObjectFunc, findParam, ObjRefFunc, n->findParam(a.s)),
        GET(NodeObjectFunc, getSignature, ObjRefFunc, n->getSignature()),
        GET(NodeFuncSignature, getName, ObjFuncSignature, n->getName()),
        GET(NodeFuncSignature, getLinkage, ObjFuncSignature, n->getLinkage()),
        GET(NodeFuncSignature, getParamCount, ObjFuncSignature, n->getParamCount()),
        GET_AT(NodeFuncSignature, getParamAt, ObjFuncSignature, getParamCount, getParamAt),
        GET(NodeFuncSignature, findParam, ObjFuncSignature, n->findParam(a.s)),
        GET(NodeObjectFuncSignature, getClassName, ObjRefFuncSignature, n->getClassName()),
        GET(NodeGlobalArrayVarDecl, getVariable, ObjGlobalArrayVarDecl, n->getVariable()),
        GET(NodeGlobalArrayVarDecl, getDimCount, ObjGlobalArrayVarDecl, n->getDimCount()),
        GET(NodeGlobalObjectVar, getClassName, ObjGlobalRefVar, n->getClassName()),
        GET(NodeGlobalObjectVarDecl, getVariable, ObjGlobalRefVarDecl, n->getVariable()),
        GET(NodeGlobalObjectVarDecl, getClassName, ObjGlobalRefVarDecl, n->getClassName()),
        GET(NodeGlobalVarDecl, getLinkage, ObjGlobalVarDecl, n->getLinkage()),
        GET(NodeGlobalVarValue, getVariable, ObjGlobalVarValue, n->getVariable()),
        GET(NodeIf, getTestExpr, ObjIf, n->getTestExpr()),
        GET(NodeIf, getTrueStmtList, ObjIf, n->getTrueStmtList()),
        GET(NodeIf, getFalseStmtList, ObjIf, n->getFalseStmtList()),
        GET(NodeInsertAfter, getExpr1, ObjInsertAfter, n->getExpr1()),
        GET(NodeInsertAfter, getExpr2, ObjInsertAfter, n->getExpr2()),
        GET(NodeInsertBefore, getExpr1, ObjInsertBefore, n->getExpr1()),
        GET(NodeInsertBefore, getExpr2, ObjInsertBefore, n->getExpr2()),
        GET(NodeIntToObject, getTargetClassName, ObjIntToObject, n->getTargetClassName()),
        GET(NodeLocalArrayVarDecl, getVariable, ObjLocalArrayVarDecl, n->getVariable()),
        GET(NodeLocalArrayVarDecl, getDimCount, ObjLocalArrayVarDecl, n->getDimCount()),
        GET(NodeLocalObjectVar, getClassName, ObjLocalRefVar, n->getClassName()),
        GET(NodeLocalObjectVarDecl, getVariable, ObjLocalRefVarDecl, n->getVariable()),
        GET(NodeLocalObjectVarDecl, getClassName, ObjLocalRefVarDecl, n->getClassName()),
        GET(NodeLocalVarValue, getVariable, ObjLocalVarValue, n->getVariable()),
        GET(NodeObjectFieldAccess, getVariable, ObjRefFieldAccess, n->getVariable()),
        GET(NodeObjectParam, getVariable, ObjRefParam, n->getVariable()),
        GET(NodeObjectToString, getExpr, ObjObjectToString, n->getExpr()),
        GET(NodeParam, getBaseVar, ObjParam, n->getVariable()),
        GET(NodeParam, getParentFuncSignature, ObjParam, n->getParentFuncSignature()),
        GET(NodeRealObjectToInt, getClassIdExpr, ObjRealObjectToInt, n->getClassIdExpr()),
        GET(NodeReturn, getResult, ObjReturn, n->getResult()),
        GET(NodeScriptAfter, getClassIdExpr, ObjScriptAfter, n->getClassIdExpr()),
        GET(NodeScriptBefore, getClassIdExpr, ObjScriptBefore, n->getClassIdExpr()),
        GET(NodeScriptDeleteEach, getClassIdExpr, ObjScriptDeleteEach, n->getClassIdExpr()),
        GET(NodeScriptFirst, getClassIdExpr, ObjScriptFirst, n->getClassIdExpr()),
        GET(NodeScriptLast, getClassIdExpr, ObjScriptLast, n->getClassIdExpr()),
        GET(NodeScriptNew, getClassIdExpr, ObjScriptNew, n->getClassIdExpr()),
        GET(NodeSelect, getTestExpr, ObjSelect, n->getTestExpr()),
        GET(NodeSelect, getCaseList, ObjSelect, n->getCaseList()),
        GET(NodeStatementList, getStmtCount, ObjStatementList, n->count()),
        GET_AT(NodeStatementList, getStmtAt, ObjStatementList, count, get),
        GET(NodeType, getFieldCount, ObjType, n->getFieldCount()),
        GET_AT(NodeType, getFieldAt, ObjType, getFieldCount, getFieldAt),
        GET(NodeType, getMethodCount, ObjType, n->getMethodCount()),
        GET_AT(NodeType, getMethodAt, ObjType, getMethodCount, getMethodAt),
        GET(NodeType, getSuperClassName, ObjType, n->getSuperClassName()),
        GET(NodeUnaryExpr, getSubExpr, ObjUnaryExpr, n->getSubExpr()),
        GET(NodeVar, getName, ObjVar, n->getName()),
    };
    return table;
}

#undef VALUE_KIND_GETTERS
#undef GET_AT
#undef GET

// invgenServes answers from this list, while serveFunction compares the names itself, so both must
// change together. A name found only here would be reported as served and then stop the script as
// out of sync.
constexpr std::string_view kWriterFunctions[] = {"script_getCmdSetName", "script_print",  "script_quote",
                                                 "script_newline",       "script_indent", "script_unindent"};

// For the method getArg of the type NodeCall this gives "NodeCall.getArg". The type is the one
// that declares the method, not the type of the object it is called on, so an inherited getter
// needs a single table entry.
std::string getterKey(const ClassSymbol& type, const FuncSymbol& method) {
    return type.name + "." + std::string(method.name.view());
}

// Either sign is enough. The loop and invgenServes both use this test, so a command is checked in
// the same way as it is later run.
bool isMethod(const FuncSymbol& command) { return command.isMethod || command.owner; }

int popHandle() { return KRL_PopInt(); }

// The object of a handle of the current context; no object for 0 or a handle it did not give.
const void* objectOf(const InvgenContext& context, int handle) {
    // Stops the run with kErrObjectDoesNotExist instead of returning null, so callers may use the
    // result without a test.
    const void* object = context.object(handle);
    if (!object) noObject();
    return object;
}

// Stops a script whose output would grow past the limit with what it writes next.
void checkOutputRoom(const CodeWriter& writer, std::size_t adding) {
    // Called before the write, so text that does not fit is left out whole. Reaching the limit
    // exactly is allowed: with a limit of 100 and 98 bytes written, 2 more pass and 3 stop the
    // script.
    if (writer.bytesWritten() + adding > gOutputLimit) {
        setError(kErrGeneral, "Generator script stopped: its output would grow past %zu bytes", gOutputLimit);
        throw InvokerError{};
    }
}

// The writer functions and getCmdSetName, by host name.
void serveFunction(const FuncSymbol& function) {
    // One branch for each host name. Arguments are popped and results pushed even when nothing is
    // written, because the engine's stack must stay balanced for the script to go on.
    ScriptGeneration& generation = scriptGeneration();
    const std::string_view name = function.internalName();
    // After a failure, or with no writer, the output functions do their stack work but write
    // nothing. Every use of writer below is behind this flag, so the pointer is not null there.
    const bool silent = generation.failed || !generation.writer;
    CodeWriter* writer = generation.writer;
    if (name == "script_getCmdSetName") {
        const CommandSet* set = generation.builder ? generation.builder->commandSet() : nullptr;
        // The script always receives a string: without a builder or a command set it is the empty
        // one.
        KRL_PushString(set ? set->name.c_str() : "");
    } else if (name == "script_print") {
        // Popped before the silent test; otherwise the text would stay on the stack and be taken
        // for the argument of a later command.
        const std::string text = KRL_PopString();
        if (!silent) {
            checkOutputRoom(*writer, text.size());
            writer->writeString(text);
        }
    } else if (name == "script_quote") {
        if (!silent) {
            checkOutputRoom(*writer, 1);
            writer->writeText("\"");
        }
    } else if (name == "script_newline") {
        if (!silent) {
            // Room for 2 bytes is asked for before the line break is written.
            checkOutputRoom(*writer, 2);
            writer->newLine();
        }
    } else if (name == "script_indent" || name == "script_unindent") {
        const int count = KRL_PopInt();
        if (!silent) {
            // Computed in 64 bits, because negating the lowest int, or adding a large count to the
            // level, would overflow an int. From level 3, unindenting by 5 gives -2, which is
            // kept; from 0, indenting by 5000 is held at 1000.
            const int64_t level = int64_t{writer->indentLevel()} + (name == "script_indent" ? count : -int64_t{count});
            writer->setIndentLevel(static_cast<int>(std::clamp<int64_t>(level, -kMaxIndentLevel, kMaxIndentLevel)));
        }
    } else {
        outOfSync();
    }
}

// The receiver lies on top of the stack and is popped first, with the argument, if there is one,
// under it. The object is checked before anything is called on it. The name "gen" is then handled
// apart, and every other method goes through the getter table.
void serveMethod(InvgenContext& context, const FuncSymbol& method) {
    const int handle = popHandle();
    const void* object = objectOf(context, handle);
    const auto* owner = static_cast<const ClassSymbol*>(method.owner);
    // Every registered object is a node but the GenConfig flag, which has no methods.
    if (!owner || context.typeOf(handle) == context.invgen().typeId("GenConfig")) outOfSync();
    // The registry stores const addresses, while gen and the getters take a node that is not
    // const.
    ObjBase* node = static_cast<ObjBase*>(const_cast<void*>(object));
    if (sameName(method.name.view(), "gen")) {
        ScriptGeneration& generation = scriptGeneration();
        // Generating a node can run another script's handler, which uses the same
        // ScriptGeneration. That is why failed is read again after the call and not only before
        // it.
        if (!generation.failed && generation.writer) node->gen(*generation.writer);
        // A child's handler that failed left its run abandoned on the shared context, so this run cannot go on
        // either: it ends too, and the child's error stays the last error.
        if (generation.failed) throw InvokerError{};
        return;
    }
    Args args;
    // The count includes the receiver. findParam counts 2 and parameter 0 is its string; getArg
    // counts 2 with an int; getName counts 1, so nothing more is popped.
    if (method.parameterCount() == 2) {  // one argument before the receiver
        if (method.parameterType(0).kind == kTypeString) {
            args.s = KRL_PopString();
        } else {
            args.i = KRL_PopInt();
        }
    }
    const auto getter = getters().find(getterKey(*owner, method));
    Reply reply(context, method);
    // A getter that returns false has pushed nothing, as its class test comes before the reply. A
    // method without a table entry ends the run in the same way.
    if (getter == getters().end() || !getter->second(*node, args, reply)) outOfSync();
}

// The GenConfig flag behind the handle of a field request; the field id is popped already.
bool& configFlag(InvgenContext& context, int fieldId, int handle) {
    // A missing object is reported first, as for other handles. The cast alone reads nothing; the
    // pointer is followed only after the next line has shown that the object is the flag.
    bool* flag = static_cast<bool*>(const_cast<void*>(objectOf(context, handle)));
    // Only field id 0 is accepted. An id of 0x00030000 in a set of 10 types passes the caller's
    // range test, since its upper half is 3, but is refused here.
    if (fieldId != 0 || context.typeOf(handle) != context.invgen().typeId("GenConfig")) outOfSync();
    return *flag;
}

// Each case pops its operands in the reverse of the order in which they were pushed, so the order
// of the KRL_PopInt calls is part of the protocol. A handler that throws may leave operands
// behind, which is allowed because the run is given up.
void serveRequest(InvgenContext& context, int request) {
    switch (request) {
        case HOST_FIELD_LOAD:
        case HOST_FIELD_STORE: {
            const int fieldId = KRL_PopInt();
            // The upper 16 bits are taken as a type id. A negative field id stays negative after
            // the shift and is caught by the first test.
            if ((fieldId >> 16) < 0 || (fieldId >> 16) >= context.invgen().typeCount()) badType();
            const int handle = popHandle();
            // For a store, the new value is still on the stack at this point and is popped only
            // once the flag has been found.
            bool& flag = configFlag(context, fieldId, handle);
            if (request == HOST_FIELD_LOAD) {
                KRL_PushInt(flag ? 1 : 0);
            } else {
                // Any value other than 0 is stored as true, so a later load gives 1 even when the
                // script stored 5.
                flag = KRL_PopInt() != 0;
            }
            break;
        }
        // These four take a type id and no handle. An id outside the set is answered with 0, the
        // same as a type without objects, and the script goes on.
        case HOST_FIRST: KRL_PushInt(context.first(KRL_PopInt())); break;
        case HOST_LAST: KRL_PushInt(context.last(KRL_PopInt())); break;
        case HOST_FIRST_OF_KIND: KRL_PushInt(context.firstRec(KRL_PopInt())); break;
        case HOST_LAST_OF_KIND: KRL_PushInt(context.lastRec(KRL_PopInt())); break;
        case HOST_BEFORE:
        case HOST_AFTER:
        case HOST_BEFORE_OF_KIND:
        case HOST_AFTER_OF_KIND: {
            // Popped for all four requests, although only the two of kind use it; if it were left,
            // the next pop would take it for the handle.
            const int typeId = KRL_PopInt();
            const int handle = popHandle();
            // Called only for its check: walking from a missing object stops the script here,
            // whereas the context alone would answer 0, which looks like the end of the list.
            objectOf(context, handle);
            const int answer = request == HOST_BEFORE  ? context.before(handle)
                               : request == HOST_AFTER ? context.after(handle)
                               : request == HOST_BEFORE_OF_KIND ? context.beforeRec(handle, typeId)
                                                                : context.afterRec(handle, typeId);
            KRL_PushInt(answer);
            break;
        }
        case HOST_OBJECT_TEXT: {
            // The top value is not needed for the text but has to come off to reach the handle.
            KRL_PopInt();
            // The handle is not checked with objectOf here, because objectToString has its own
            // text for one without an object.
            KRL_PushString(context.objectToString(popHandle()).c_str());
            break;
        }
        case HOST_INSERT_BEFORE:
        case HOST_INSERT_AFTER: {
            KRL_PopInt();
            // The reference is on top and the object to move lies under it; swapping these two
            // lines would move the wrong object.
            const int reference = popHandle();
            const int moved = popHandle();
            if (request == HOST_INSERT_BEFORE) {
                // The result is not used: when the types differ or a handle is unknown, the lists
                // stay as they were and the script goes on.
                context.insertBefore(moved, reference);
            } else {
                context.insertAfter(moved, reference);
            }
            break;
        }
        // No global variable is served to generator scripts, so any of these requests ends the
        // run.
        case HOST_GLOBAL_LOAD:
        case HOST_GLOBAL_STORE:
        case HOST_GLOBAL_ELEMENT_LOAD:
        case HOST_GLOBAL_ELEMENT_STORE:
            KRL_PopInt();
            outOfSync();
        default: unknownCommand(request);
    }
}

}  // namespace

// One state for the whole process, made on the first call. Nested runs share it, and so a failure
// in a child's handler is seen by the run that called it.
ScriptGeneration& scriptGeneration() {
    static ScriptGeneration generation;
    return generation;
}

// Tells, without running anything, whether the loop has an answer for a command. It uses the same
// isMethod split and the same getterKey as the serving code, so a change to either lookup has to
// be made on both sides.
bool invgenServes(const FuncSymbol& command) {
    if (!isMethod(command)) {
        return std::find(std::begin(kWriterFunctions), std::end(kWriterFunctions), command.internalName()) !=
               std::end(kWriterFunctions);
    }
    const auto* owner = static_cast<const ClassSymbol*>(command.owner);
    return sameName(command.name.view(), "gen") || (owner && getters().count(getterKey(*owner, command)) != 0);
}

int generatorScriptTimeLimit() { return gTimeLimit; }
void setGeneratorScriptTimeLimit(int milliseconds) { gTimeLimit = milliseconds; }
void setGeneratorOutputLimit(std::size_t bytes) { gOutputLimit = bytes; }

// Runs the engine until it stops by itself or needs the host. Result 0 is a finished script, -1 a
// failure for which no error is set here, and 1 a timeout. From 256 up it is a command of the set,
// and any other number is a host-object request. After serving one, the loop lets the engine go on
// with what was popped and pushed.
bool invgenInvoke() {
    // Taken once for the whole loop, so this context must stay alive until the loop ends, even if
    // a handler makes another one current.
    InvgenContext* context = InvgenContext::current();
    if (!context) {
        setError(kErrContext, "No context selected");
        return false;
    }
    try {
        for (;;) {
            const int result = KRL_RunWithTimeOut();
            if (result == 0) return true;
            if (result == -1) return false;
            // This has to be tested before the command range: 1 is below 256 and would otherwise
            // be passed to serveRequest.
            if (result == 1) {
                setError(kErrGeneral, "Generator script stopped: it ran longer than %d ms", gTimeLimit);
                return false;
            }
            if (result >= kFirstCommandNumber) {
                // Number 256 is the first command, at index 0 of the set's list; a number past the
                // end gives null.
                const FuncSymbol* command = context->invgen().command(result);
                if (!command) unknownCommand(result);
                if (isMethod(*command)) {
                    serveMethod(*context, *command);
                } else {
                    serveFunction(*command);
                }
            } else {
                serveRequest(*context, result);
            }
        }
    } catch (const InvokerError&) {
        // Whoever threw has left the error in place, so nothing is set here that could hide it.
        // Exceptions of other types are not caught and go on to the caller.
        return false;
    }
}

}  // namespace kestrel
