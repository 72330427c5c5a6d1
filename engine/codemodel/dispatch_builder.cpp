// The dispatch function KRL_Invoke: it runs the selected entry point and serves every request the run stops with
// (run end and suspension, serialisation streams, debugger steps, fields and objects of the host classes, host
// globals, a script error, and the commands of the command set) until the run ends or a request fails.
//
// Locals are declared on first use, the latest first, so each is obtained just before the statement that first
// uses it, never inside the arguments of a call whose evaluation order C++ leaves open.
#include <algorithm>

#include "engine/codemodel/building_helpers.h"
#include "engine/codemodel/command_set_reading.h"
#include "engine/runtime/value_text.h"

namespace kestrel {

namespace {

// The object requests of the type section, each with its code and, for the requests that also exist over a class
// with its subclasses, the code of that form.
enum class ObjectRequest { First, Last, Before, After, New, Delete, DeleteEach, ToText, InsertBefore, InsertAfter };

// One row ties a request to the number the run stops with when the script asks for it. objectCases
// walks the rows in table order and generates the cases from them, so a new request needs a row
// here and a branch in both body builders, objectCasesOO and objectCaseForClass.
struct ObjectCase {
    ObjectRequest request;
    int32_t code;
    int32_t subCode;  // 0 when there is no form over the subclasses
};

// For example First is code 4 for one class and 32 for the class with its subclasses. The numbers
// share one Select with the codes opened elsewhere in this builder (-1, 0 to 3, 20 to 30, 40 to
// 43), so a new row must avoid those.
constexpr ObjectCase kObjectCases[] = {
    {ObjectRequest::First, 4, 32},       {ObjectRequest::Last, 5, 33},   {ObjectRequest::Before, 6, 34},
    {ObjectRequest::After, 7, 35},       {ObjectRequest::New, 8, 0},     {ObjectRequest::Delete, 9, 0},
    {ObjectRequest::DeleteEach, 10, 0},  {ObjectRequest::ToText, 11, 0}, {ObjectRequest::InsertBefore, 12, 0},
    {ObjectRequest::InsertAfter, 13, 0},
};

// Tells whether the request names an existing object, whose handle must then be taken off after
// the type id. First, Last, New and DeleteEach need nothing but the type, and a pop for them would
// take a value that belongs to something else.
bool popsHandle(ObjectRequest r) {
    return r != ObjectRequest::First && r != ObjectRequest::Last && r != ObjectRequest::New &&
           r != ObjectRequest::DeleteEach;
}
// The insert requests name two objects, so they pop a second handle, hnd2, ahead of hnd.
bool isInsert(ObjectRequest r) { return r == ObjectRequest::InsertBefore || r == ObjectRequest::InsertAfter; }

// Makes the value of a locator: a field value, a global's value or an array element's value.
using ValueOf = NodeRef (CodeModelBuilder::*)(NodeRef);

// Generates the function by moving one cursor, c_, through it. The helpers append at the cursor
// and leave it behind what they added, so the order of the calls in this class is the order of the
// generated statements. A helper that opens a Select or a Case changes where the next add lands.
// One object serves one call of build.
class DispatchBuilder {
public:
    DispatchBuilder(CodeModelBuilder& b, const CommandSet& set) : b_(b), set_(set), classes_(allClassesByIndex(set)) {}

    void build();

private:
    NodeRef literal(int32_t value) { return b_.makeLiteral(value); }
    NodeRef popInt() { return b_.makeCall("KRL_PopInt"); }
    LocalIntVarRef intLocal(const std::string& name) { return LocalIntVarRef(&b_, name, 0); }
    // The name is derived from the class alone, so two refs made for the same class and prefix
    // stand for the same generated local. fieldCases relies on this: one Select assigns the object
    // and a later one reads it through a fresh ref.
    LocalObjectVarRef tmp(const ClassSymbol& cls, const char* prefix = "tmp_") {
        return LocalObjectVarRef(&b_, prefix + cls.internalName, cls.internalName);
    }
    // Starts a new case of the innermost open Select and puts the cursor in its body. Several
    // values share one body, as objectCases uses for a code and its subclass form.
    void open(std::initializer_list<NodeRef> values) { c_ = c_ << Case{values}; }
    void add(NodeRef stmt) { c_ = c_ << stmt; }
    // variable = KRL_PopInt() (or the given pop), the variable obtained first.
    void pop(NodeRef variable, const char* popFunction) { add(makeAssign(variable, b_.makeCall(popFunction))); }
    void pop(const LocalIntVarRef& local) { pop(local.variable(), "KRL_PopInt"); }

    // Sets the last error with the code constant and the message, and returns 0.
    void fail(const char* codeConstant, NodeRef message);
    void failNoObject() { fail("KRL_ERR_OBJECT_DOES_NOT_EXIST", b_.makeLiteral("Object does not exist")); }
    void failOutOfSync(const char* firstPiece) {
        fail("KRL_ERR_ERROR", b_.makeLiteral(firstPiece + set_.name + "' command set"));
    }
    void failSync() { failOutOfSync("Fatal error: the invoker seems to be out of sync with the '"); }
    void failType() {
        failOutOfSync("Fatal error : unknown exposed type or field, the invoker seems to be out of sync with the '");
    }
    // If the test holds: the object-does-not-exist error.
    void checkObject(NodeRef test);
    // The Default of a Select that closes it: the out-of-sync error.
    void closeSelectOutOfSync();
    void debuggerCall(const char* name, std::initializer_list<NodeRef> args, bool pushResult);
    // Reading pushes the value of the locator; writing assigns the popped value to it.
    void serve(bool write, GlueKind kind, const ClassSymbol* cls, NodeRef locator, ValueOf valueOf);

    void serializationCases();
    void fieldCases(bool write);
    void objectCasesOO(const ObjectCase& row, int32_t code, bool sub);
    void objectCaseForClass(const ObjectCase& row, const ClassSymbol& cls);
    void objectCases();
    NodeRef hostGlobal(const VarSymbol& global);
    // The case of the code, the slot popped, and the Select on it.
    void openGlobalSelect(int32_t code);
    void globalCases(bool write);
    void globalArrayCases(bool write);

    // The builder and the command set are held by reference and must outlive this object.
    CodeModelBuilder& b_;
    const CommandSet& set_;
    std::vector<const ClassSymbol*> classes_;
    // Null until build has created the function and its loop; no helper that appends may run
    // before that.
    Cursor c_{nullptr};
};

// The generated return leaves KRL_Invoke altogether, not just the Select or the loop, so nothing
// placed after it in the same branch would run.
void DispatchBuilder::fail(const char* codeConstant, NodeRef message) {
    add(b_.makeCallStmt("KRL_SetLastError", {IntConstRef(&b_, codeConstant).value(), message}));
    add(b_.createReturn(literal(0)));
}

// The test describes the failing state, for example "object equals null". Since the failing branch
// returns, statements added after this call can rely on the object being there.
void DispatchBuilder::checkObject(NodeRef test) {
    c_ = c_ << b_.createIf(test) << Then;
    failNoObject();
    c_ = c_ << EndIf;
}

// Must be called while the Select to be closed is the innermost open one; afterwards the cursor is
// behind it, in the enclosing case.
void DispatchBuilder::closeSelectOutOfSync() {
    c_ = c_ << Default;
    failSync();
    c_ = c_ << EndSelect;
}

// With the custom debugger option "OnDebugStep" becomes KRL_Custom_OnDebugStep, otherwise
// KRL_OnDebugStep. The result is either handed to the script through KRL_PushInt or discarded
// explicitly.
void DispatchBuilder::debuggerCall(const char* name, std::initializer_list<NodeRef> args, bool pushResult) {
    NodeRef call = b_.makeCall((set_.options.customDebugger ? "KRL_Custom_" : "KRL_") + std::string(name), args);
    add(pushResult ? b_.makeCallStmt("KRL_PushInt", {call}) : b_.createDiscard(call));
}

// Shared end of the field, global and array cases, which differ only in the locator and in how its
// value is made. A write pops the new value here, after the caller has generated the pops for the
// id, object or indexes, so that pop must stay the last one. A kind that is no host object and has
// no push export generates nothing.
void DispatchBuilder::serve(bool write, GlueKind kind, const ClassSymbol* cls, NodeRef locator, ValueOf valueOf) {
    if (kind == GlueKind::HostObject) {
        const std::string className = cls ? cls->internalName : std::string();
        if (write) {
            add(makeAssign(locator, b_.createIntToObject(popInt(), className)));
        } else {
            // The runtime carries host objects as integers, so an object is turned into its handle
            // before the push; a write does the reverse with the popped integer.
            add(b_.makeCallStmt("KRL_PushInt", {b_.createObjectToInt((b_.*valueOf)(locator))}));
        }
    } else if (pushExport(kind)) {
        add(write ? makeAssign(locator, b_.makeCall(popExport(kind)))
                  : b_.makeCallStmt(pushExport(kind), {(b_.*valueOf)(locator)}));
    }
}

// Generates a loop that runs the script, looks at the code it stopped with, serves that request
// and runs it again. A case that does not return falls out of the Select to the end of the loop,
// which is what resumes the script after a request.
void DispatchBuilder::build() {
    LocalBoolVarRef withTimeOut(&b_, "withTimeOut", false);
    NodeRef function = b_.makeIntFuncWithParams("KRL_Invoke", {withTimeOut.param()});
    LocalIntVarRef ret = intLocal("ret");
    NodeRef retVar = ret.variable();

    c_ = appendRepeat(Cursor(function));
    // The choice is made again on each turn of the loop, so a call that started with a time-out
    // keeps using the time-out form after a request has been served.
    c_ = c_ << b_.createIf(withTimeOut.value()) << Then
                << makeAssign(retVar, b_.makeCall("KRL_RunWithTimeOut"))
            << Else
                << makeAssign(retVar, b_.makeCall("KRL_Run"))
            << EndIf;
    NodeRef select = b_.createSelect(ret.value());
    add(select);

    // Code 0 ends the run: the debug log is flushed before the return, and 1 tells the caller that
    // the script got to its end.
    open({literal(0)});
    debuggerCall("FlushDebugLog", {}, false);
    add(b_.createReturn(literal(1)));

    open({literal(1)});
    add(b_.createComment("If with time out, return special code '-1' to say we have yielded,"));
    // The caller can tell a yield (-1) from the end of the run (1) when it passed withTimeOut.
    // Without it the same code gives 0, the value the failing paths return too.
    c_ = c_ << b_.createIf(withTimeOut.value()) << Then
                << b_.createReturn(literal(-1))
            << Else
                << b_.createReturn(literal(0))
            << EndIf
            << b_.createEmptyLine();

    // Without this option the builder opens no cases for codes 24 to 29 and 40 to 43.
    if (set_.options.serializing) serializationCases();

    // The debugger's answer is pushed and the loop goes on, so the script finds it as the result
    // of its request.
    open({literal(30)});
    debuggerCall("OnDebugStep", {}, true);
    add(b_.createEmptyLine());

    // A set without host classes gets no cases for codes 2 to 13 and 32 to 35, so a script that
    // sends one of them is not served here.
    if (!classes_.empty()) {
        add(b_.createComment("Handling of the types of the main appplication"));
        add(b_.createComment("(the types of the modules are handled in a different, more efficent, way"));
        fieldCases(false);
        fieldCases(true);
        objectCases();
        add(b_.createComment("End of handling of main app types"));
    }

    // Any global or constant of the set opens the section; only globals of storage class global get cases.
    const auto& slots = set_.rootSet->globalsBySlot;
    // A set that holds constants but no global variables still gets the four cases 20 to 23; their
    // Selects then consist of the Default alone and answer with the out-of-sync error.
    if (std::any_of(slots.begin(), slots.end(), [](const VarSymbol* global) { return global != nullptr; })) {
        add(b_.createComment("Handling of the global variables of the main appplication"));
        add(b_.createComment("(the global variables of the modules are handled in a different, more efficent, way)"));
        globalCases(false);
        globalCases(true);
        globalArrayCases(false);
        globalArrayCases(true);
    }

    // The message is read from the runtime and passed to the debugger. Unlike the other failing
    // paths this one does not set the last error, because it reports the one already recorded.
    open({literal(-1)});
    add(b_.createComment("Execution error"));
    debuggerCall("ReportDebugError", {b_.makeCall("KRL_GetLastErrorMsg")}, false);
    add(b_.createReturn(literal(0)));

    // The command cases are added to the Select node itself and not through c_, so this has to
    // come before the Default is opened below.
    b_.buildCommandCases(select, set_);

    c_ = c_ << Default;
    // The unmatched code becomes part of the message: code 999 gives "Fatal error : unknown
    // command of id 999, the invoker seems to be out of sync with the ..." followed by the name of
    // the set.
    NodeRef code = b_.makeCall("KRL_IntToStr", {ret.value()});
    fail("KRL_ERR_ERROR",
         makeAdd(makeAdd(b_.makeLiteral("Fatal error : unknown command of id "), code),
                 b_.makeLiteral(", the invoker seems to be out of sync with the '" + set_.name + "' command set")));
    // The Select has to be closed before the loop that holds it. There is no exit condition: the
    // function is left through the returns inside the cases.
    c_ = c_ << EndSelect << Forever;
    endFunction(function);
}

void DispatchBuilder::serializationCases() {
    // One local serves as the integer argument of most cases below. That works because a case pops
    // it anew before reading it.
    LocalIntVarRef iparam0 = intLocal("iparam0");
    // Serialise a value: the value, then the stream it goes to.
    auto serialize = [&](int32_t code, const auto& value, GlueKind kind, const char* serializer) {
        open({literal(code)});
        pop(value.variable(), popExport(kind));
        pop(iparam0);
        // The stream is popped second but passed first, so the order of the arguments is the
        // reverse of the order of the pops.
        add(b_.makeCallStmt(serializer, {iparam0.value(), value.value()}));
        add(b_.createEmptyLine());
    };
    // Codes 24 to 26 write an integer, a float and a string; 27 to 29 read them back in the same
    // order of types.
    serialize(24, intLocal("iparam1"), GlueKind::Int, "KRL_SerializeInt");
    serialize(25, LocalFloatVarRef(&b_, "fparam1", 0.0f), GlueKind::Float, "KRL_SerializeFloat");
    serialize(26, LocalStringVarRef(&b_, "sparam1", ""), GlueKind::String, "KRL_SerializeString");

    // Read a value back, open and close a stream: one argument, one call, its result pushed or dropped.
    auto call = [&](int32_t code, const auto& argument, GlueKind argumentKind, const char* called, const char* push) {
        open({literal(code)});
        pop(argument.variable(), popExport(argumentKind));
        NodeRef made = b_.makeCall(called, {argument.value()});
        // A null push name marks a call whose result the script does not get, as for the two close
        // requests.
        add(push ? b_.makeCallStmt(push, {made}) : b_.createDiscard(made));
        add(b_.createEmptyLine());
    };
    const LocalStringVarRef sparam0(&b_, "sparam0", "");
    call(27, iparam0, GlueKind::Int, "KRL_UnserializeInt", "KRL_PushInt");
    call(28, iparam0, GlueKind::Int, "KRL_UnserializeFloat", "KRL_PushFloat");
    call(29, iparam0, GlueKind::Int, "KRL_UnserializeString", "KRL_PushString");
    // Opening takes a file-side string and pushes an integer, the same type the closing and the
    // value requests pop as their stream.
    call(40, sparam0, GlueKind::String, "KRL_OpenWriteSerializationStream", "KRL_PushInt");
    call(41, sparam0, GlueKind::String, "KRL_OpenReadSerializationStream", "KRL_PushInt");
    call(42, iparam0, GlueKind::Int, "KRL_CloseWriteSerializationStream", nullptr);
    call(43, iparam0, GlueKind::Int, "KRL_CloseReadSerializationStream", nullptr);
}

// Codes 2 and 3: the field id, then the object whose class the id names, then the field.
void DispatchBuilder::fieldCases(bool write) {
    // The id packs the class index into the upper 16 bits and the field's position into the lower
    // 16. Two Selects follow in the same case: the first fetches and checks the object by class,
    // the second accesses the field by the full id. The split keeps the pop and the null check to
    // one copy for each class instead of one for each field.
    LocalIntVarRef fieldId = intLocal("type_n_field_id");
    open({literal(write ? 3 : 2)});
    pop(fieldId);
    // Class index 3 with field 5 arrives as (3 << 16) | 5 = 196613; shifted right by 16 it is 3
    // again, which selects the class.
    add(b_.createSelect(makeShr(fieldId.value(), literal(16))));
    for (const ClassSymbol* cls : classes_) {
        LocalObjectVarRef object = tmp(*cls);
        NodeRef objectVar = object.variable();
        open({literal(cls->index)});
        add(makeAssign(objectVar, b_.createIntToRealObject(popInt(), cls->internalName)));
        // The check stands before the second Select, so no field is accessed through a null
        // object.
        checkObject(makeEqual(object.value(), b_.makeNull()));
    }
    c_ = c_ << Default;
    // An unknown class index returns here, so the second Select is reached just with an object
    // local that has been assigned.
    failType();
    c_ = c_ << EndSelect;

    add(b_.createSelect(fieldId.value()));
    for (const ClassSymbol* cls : classes_) {
        LocalObjectVarRef object = tmp(*cls);
        // The position counts from 0 over the whole field list, also over kinds that cannot be
        // exchanged, so that ids keep matching the class's field order. It must stay below 65536,
        // or it would reach into the bits of the class index.
        for (std::size_t ordinal = 0; ordinal < cls->fields.size(); ++ordinal) {
            const VarDecl& field = *cls->fields[ordinal];
            open({literal((cls->index << 16) | static_cast<int32_t>(ordinal))});
            const GlueKind kind = glueKindOf(field.type);
            NodeRef access;
            switch (kind) {
                case GlueKind::Int: access = b_.createIntFieldAccess(object.value(), field.name); break;
                case GlueKind::Float: access = b_.createFloatFieldAccess(object.value(), field.name); break;
                case GlueKind::String: access = b_.createStringFieldAccess(object.value(), field.name); break;
                case GlueKind::HostObject: {
                    const ClassSymbol* fieldClass = classOf(field.type);
                    access = b_.createObjectFieldAccess(object.value(), field.name,
                                                        fieldClass ? fieldClass->internalName : std::string());
                    break;
                }
                // The continue applies to the loop over the fields, so serve is not called with
                // the unset access.
                default: continue;  // an empty case that still takes its ordinal
            }
            serve(write, kind, classOf(field.type), access, &CodeModelBuilder::createFieldValue);
        }
    }
    closeSelectOutOfSync();
}

// In the object-oriented form a subclass code gets a case and body of its own. In the procedural
// form it shares the case of the plain code, so codes 4 and 32 both give the first object of the
// class by name.
void DispatchBuilder::objectCases() {
    for (const ObjectCase& row : kObjectCases) {
        if (b_.generateAsOO()) {
            objectCasesOO(row, row.code, false);
            if (row.subCode) objectCasesOO(row, row.subCode, true);
            continue;
        }
        if (row.subCode) {
            open({literal(row.code), literal(row.subCode)});
        } else {
            open({literal(row.code)});
        }
        LocalIntVarRef typeId = intLocal("type_id");
        pop(typeId);
        // The pops run type id, hnd2, hnd, and must match the order in which the script side hands
        // the values over. objectCaseForClass reads these locals by name and expects them filled
        // already.
        if (isInsert(row.request)) pop(intLocal("hnd2"));
        if (popsHandle(row.request)) pop(intLocal("hnd"));
        add(b_.createSelect(typeId.value()));
        for (const ClassSymbol* cls : classes_) {
            open({literal(cls->index)});
            objectCaseForClass(row, *cls);
        }
        // A type id that matches no host class ends the call with the out-of-sync error instead of
        // resuming the script with no result.
        closeSelectOutOfSync();
    }
}

// One code in the object-oriented form: the request goes to the objects registered with the script context.
void DispatchBuilder::objectCasesOO(const ObjectCase& row, int32_t code, bool sub) {
    open({literal(code)});
    LocalIntVarRef typeId = intLocal("type_id"), hnd = intLocal("hnd"), hnd2 = intLocal("hnd2");
    pop(typeId);
    if (isInsert(row.request)) pop(hnd2);
    if (popsHandle(row.request)) pop(hnd);
    auto pushInt = [&](NodeRef value) { add(b_.makeCallStmt("KRL_PushInt", {value})); };
    switch (row.request) {
        case ObjectRequest::First:
            // The type id goes to the generated call as a run-time value, so no Select over the
            // classes is needed here, unlike in the procedural form.
            pushInt(sub ? b_.createScriptFirstSub(typeId.value()) : b_.createScriptFirst(typeId.value()));
            break;
        case ObjectRequest::Last:
            pushInt(sub ? b_.createScriptLastSub(typeId.value()) : b_.createScriptLast(typeId.value()));
            break;
        case ObjectRequest::Before:
        case ObjectRequest::After: {
            // Handle 0 stands for no object. In this form the handle itself is compared, as it is
            // not converted to a typed object first.
            checkObject(makeEqual(hnd.value(), literal(0)));
            const NodeRef h = hnd.value(), id = typeId.value();
            if (row.request == ObjectRequest::Before) {
                pushInt(sub ? b_.createScriptBeforeSub(h, id) : b_.createScriptBefore(h, id));
            } else {
                pushInt(sub ? b_.createScriptAfterSub(h, id) : b_.createScriptAfter(h, id));
            }
            break;
        }
        case ObjectRequest::New:
            // Creating an object needs the class name when the code is generated, so this request
            // selects on the type id and has one case for each class, while the others pass the id
            // along.
            add(b_.createSelect(typeId.value()));
            for (const ClassSymbol* cls : classes_) {
                open({literal(cls->index)});
                pushInt(b_.createScriptNew(cls->internalName, typeId.value()));
            }
            closeSelectOutOfSync();
            break;
        case ObjectRequest::Delete: add(b_.createScriptDelete(hnd.value())); break;
        case ObjectRequest::DeleteEach: add(b_.createScriptDeleteEach(typeId.value())); break;
        case ObjectRequest::ToText:
            add(b_.makeCallStmt("KRL_PushString", {b_.createScriptObjectToString(hnd.value())}));
            break;
        case ObjectRequest::InsertBefore: add(b_.createScriptInsertBefore(hnd.value(), hnd2.value())); break;
        case ObjectRequest::InsertAfter: add(b_.createScriptInsertAfter(hnd.value(), hnd2.value())); break;
    }
}

// The body for one host class in the procedural form: the request acts on the class by name.
void DispatchBuilder::objectCaseForClass(const ObjectCase& row, const ClassSymbol& cls) {
    const std::string& host = cls.internalName;
    // The second prefix gives a separate local, so that the two objects of an insert, both of the
    // same class, do not overwrite each other.
    const LocalObjectVarRef object = tmp(cls), other = tmp(cls, "tmp2_");
    const LocalIntVarRef hnd = intLocal("hnd"), hnd2 = intLocal("hnd2");
    auto pushHandle = [&](NodeRef value) { add(b_.makeCallStmt("KRL_PushInt", {b_.createObjectToInt(value)})); };
    // Turns a popped handle into a typed object and keeps it in a local, so that a check and the
    // following use read the same object without converting twice.
    auto assignObject = [&](const LocalObjectVarRef& target, const LocalIntVarRef& handle) {
        NodeRef targetVar = target.variable();
        add(makeAssign(targetVar, b_.createIntToObject(handle.value(), host)));
    };
    switch (row.request) {
        case ObjectRequest::First: pushHandle(b_.createFirst(host)); break;
        case ObjectRequest::Last: pushHandle(b_.createLast(host)); break;
        case ObjectRequest::Before:
        case ObjectRequest::After:
            assignObject(object, hnd);
            // A handle with no object behind it gives null after the conversion, which is tested
            // before the neighbour is asked for.
            checkObject(makeEqual(object.value(), b_.makeNull()));
            pushHandle(row.request == ObjectRequest::Before ? b_.createBefore(object.value())
                                                            : b_.createAfter(object.value()));
            break;
        case ObjectRequest::New: pushHandle(b_.createNew(host)); break;
        case ObjectRequest::Delete:
            assignObject(object, hnd);
            add(b_.createDelete(object.value()));
            break;
        case ObjectRequest::DeleteEach: add(b_.createDeleteEach(host)); break;
        case ObjectRequest::ToText:
            add(b_.makeCallStmt("KRL_PushString", {b_.createObjectToString(b_.createIntToObject(hnd.value(), host))}));
            break;
        case ObjectRequest::InsertBefore:
        case ObjectRequest::InsertAfter: {
            assignObject(other, hnd2);
            assignObject(object, hnd);
            const NodeRef objectMissing = makeEqual(object.value(), b_.makeNull());
            // Either object missing leads to the same error, and the test comes before the insert,
            // so nothing is moved when one of them is gone.
            checkObject(makeOr(objectMissing, makeEqual(other.value(), b_.makeNull())));
            add(row.request == ObjectRequest::InsertBefore ? b_.createInsertBefore(object.value(), other.value())
                                                           : b_.createInsertAfter(object.value(), other.value()));
            break;
        }
    }
}

// A host global, declared by the host (external linkage): the variable, or the array variable of an array.
NodeRef DispatchBuilder::hostGlobal(const VarSymbol& global) {
    const int32_t dims = global.type.dimensionCount;
    const std::string name = global.name.str();
    // The kind is that of the element, so an array of integers and a plain integer take the same
    // branch and the dimension count decides between them.
    switch (elementKindOf(global.type)) {
        case GlueKind::Int:
            return dims ? GlobalIntArrayRef(&b_, name, dims, kLinkageExternal).variable()
                        : GlobalIntVarRef(&b_, name).variable();
        case GlueKind::Float:
            return dims ? GlobalFloatArrayRef(&b_, name, dims, kLinkageExternal).variable()
                        : GlobalFloatVarRef(&b_, name).variable();
        case GlueKind::String:
            return dims ? GlobalStringArrayRef(&b_, name, dims, kLinkageExternal).variable()
                        : GlobalStringVarRef(&b_, name).variable();
        case GlueKind::HostObject: {
            const ClassSymbol* cls = classOf(global.type);
            // For an object array the object variable is made first and then wrapped as an array,
            // where the other kinds have an array ref that takes the dimensions and the linkage.
            NodeRef variable = b_.createGlobalObjectVar(name, cls ? cls->internalName : std::string());
            return dims ? b_.createGlobalArrayVar(variable) : variable;
        }
        // Other kinds have no variable to offer. globalCases passes the null on to serve, which
        // generates nothing for a kind without a push export; globalArrayCases skips such kinds
        // before it asks.
        default: return nullptr;
    }
}

// Leaves the Select open with no case in it yet; the caller adds one for each slot it serves and
// must close it with closeSelectOutOfSync.
void DispatchBuilder::openGlobalSelect(int32_t code) {
    LocalIntVarRef slot = intLocal("global_var_id");
    open({literal(code)});
    pop(slot);
    add(b_.createSelect(slot.value()));
}

// Codes 20 and 21: the slot, then the scalar global in it.
void DispatchBuilder::globalCases(bool write) {
    openGlobalSelect(write ? 21 : 20);
    for (const VarSymbol* global : set_.rootSet->globalsBySlot) {
        // Empty slots, other storage classes and arrays get no case, so a request for such a slot
        // ends in the out-of-sync error. Arrays are served by globalArrayCases under their own
        // codes.
        if (!global || global->storageClass != STORAGE_GLOBAL || global->type.dimensionCount > 0) continue;
        open({literal(global->slot)});
        serve(write, glueKindOf(global->type), classOf(global->type), hostGlobal(*global),
              &CodeModelBuilder::createGlobalVarValue);
    }
    closeSelectOutOfSync();
}

// Codes 22 and 23: the slot, then the indexes from the last dimension to the first, then the element.
void DispatchBuilder::globalArrayCases(bool write) {
    openGlobalSelect(write ? 23 : 22);
    for (const VarSymbol* global : set_.rootSet->globalsBySlot) {
        if (!global || global->storageClass != STORAGE_GLOBAL || global->type.dimensionCount == 0) continue;
        open({literal(global->slot)});
        const int32_t dims = global->type.dimensionCount;
        // For three dimensions this pops index2, index1 and index0 in turn. The names depend on
        // the dimension alone, so the arrays share these locals.
        for (int32_t d = dims - 1; d >= 0; --d) pop(intLocal("index" + intToNewString(d)));
        std::vector<NodeRef> indexes;
        // The subscript takes the indexes from the first dimension to the last, so they are
        // collected in the opposite direction to the pops.
        for (int32_t d = 0; d < dims; ++d) indexes.push_back(intLocal("index" + intToNewString(d)).value());
        const GlueKind kind = elementKindOf(global->type);
        // Skipped after the case and its pops were generated: the slot is still recognised and its
        // indexes are taken off, but no element is read or written.
        if (kind != GlueKind::HostObject && !pushExport(kind)) continue;
        NodeRef subscript = b_.createGlobalArraySubscript(b_.createGlobalVarValue(hostGlobal(*global)), indexes);
        serve(write, kind, classOf(global->type), subscript, &CodeModelBuilder::createArrayElementValue);
    }
    closeSelectOutOfSync();
}

}  // namespace

void CodeModelBuilder::buildInvoke() {
    // Without a command set no KRL_Invoke is generated. The builder is a temporary that lives just
    // for this call; what it makes belongs to the model it was given.
    if (commandSet()) DispatchBuilder(*this, *commandSet()).build();
}

}  // namespace kestrel
