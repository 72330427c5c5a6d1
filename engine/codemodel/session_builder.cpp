// Interactive sessions: the record type KRL_TInteractiveSession and the functions that create a session (its main
// program and an empty console function compiled and mapped into a new context), update it (the typed lines
// compiled as the console function's body, swapped into the session's module and run) and delete it.
#include "engine/codemodel/building_helpers.h"

namespace kestrel {

namespace {

// Assembles model nodes for a record type and three functions; the calls named in them run later,
// in the generated invoker, not while these nodes are built. Each function method first makes its
// variable references and expression nodes, then places the statements in order through a Cursor.
// In the generated code the session handle is the record converted to an integer. Creating fills
// the record, and updating reads it back to recompile the main program with new lines and replace
// the session's module. Deleting frees the context and the module.
constexpr const char* kSessionType = "KRL_TInteractiveSession";

class SessionBuilder {
public:
    explicit SessionBuilder(CodeModelBuilder& b) : b_(b) {}

    void recordType();
    void create();
    void update();
    void remove();

private:
    // The fields of the record in the local "session", as targets and as values.
    NodeRef intField(const char* name) { return b_.createIntFieldAccess(session_.value(), name); }
    NodeRef stringField(const char* name) { return b_.createStringFieldAccess(session_.value(), name); }
    NodeRef intValue(const char* name) { return b_.createFieldValue(intField(name)); }
    NodeRef stringValue(const char* name) { return b_.createFieldValue(stringField(name)); }
    NodeRef lineFeed() { return b_.makeLiteral("\n"); }
    // The source compiled for the session: its main program, then the console function holding the lines (none
    // when lines is null), joined left to right.
    NodeRef source(NodeRef lines);
    // The session's record from the handle in the parameter hSession.
    NodeRef sessionFromHandle() {
        // The parameter is found by its name, so this works only in a function that has an
        // hSession parameter, as update and remove do.
        return b_.createIntToObject(LocalIntVarRef(&b_, "hSession").value(), kSessionType);
    }

    CodeModelBuilder& b_;
    // One reference serves create, update and remove; each asks it for the variable while building
    // its own function.
    LocalObjectVarRef session_{&b_, "session", kSessionType};
};

void SessionBuilder::recordType() {
    NodeRef type = b_.createType(kSessionType, "");
    auto* record = type.as<ObjType>();
    // hCmdSet and mainProgCode are kept because every update compiles the full source again with
    // the same command set.
    for (const char* field : {"hModule", "hContext", "hCmdSet"}) record->addField(b_.createIntField(field, 0));
    for (const char* field : {"tmpModuleName1", "tmpModuleName2", "mainProgCode"}) {
        record->addField(b_.createStringField(field, ""));
    }
    endType(type);
}

NodeRef SessionBuilder::source(NodeRef lines) {
    // For the main program "X" and the line "Print 1" the text is X, Function UpdateConsole__(),
    // Print 1, End Function, each on its own line. The test on lines is made while building: a
    // null node leaves the line out, but an empty string at run time still gives a blank line.
    NodeRef text = makeAdd(stringValue("mainProgCode"), lineFeed());
    text = makeAdd(makeAdd(text, b_.makeLiteral("Function UpdateConsole__()")), lineFeed());
    if (lines) text = makeAdd(makeAdd(text, lines), lineFeed());
    return makeAdd(text, b_.makeLiteral("End Function"));
}

void SessionBuilder::create() {
    LocalStringVarRef cmdSetName(&b_, "cmdSetName"), mainProgCode(&b_, "mainProgCode", "", true);
    LocalBoolVarRef bDynamic(&b_, "bDynamic", true);
    NodeRef function = b_.makeIntFuncWithParams("KRL_CreateInteractiveSession",
                                                {cmdSetName.param(), mainProgCode.param(), bDynamic.param()});
    // Declared at the top of the body in the order srcCode, session.
    LocalStringVarRef srcCode(&b_, "srcCode", "");
    // The variable() calls here and in update run in the reverse of the declaration order noted
    // above them; keep that when adding a local.
    NodeRef sessionVar = session_.variable();
    NodeRef srcCodeVar = srcCode.variable();
    GlobalIntVarRef counter(&b_, "KRL_gInteractiveSessionCounter", 0, kLinkageInternal);
    // With the counter at 0 the names end in "old0.bbm" and "new0.bbm". Both use the same number,
    // as the counter is raised only after they are stored, and the next session gets 1.
    auto moduleName = [&](const char* prefix) {
        return makeAdd(makeAdd(b_.makeLiteral(prefix), counter.value()), b_.makeLiteral(".bbm"));
    };
    // Only an expression node so far: the call runs where the node is placed below, after srcCode,
    // hCmdSet and the module name have their values.
    NodeRef compiled = b_.makeCall("KRL_CompileString", {srcCode.value(), intValue("hCmdSet"),
                                                         stringValue("tmpModuleName1"), b_.makeLiteral(3)});
    // The order carries dependencies: the record exists before its fields are set, mainProgCode is
    // stored before the source text reads it, the command set is loaded before the compile, and
    // mapping needs both the context and the module.
    Cursor(function)
        << makeAssign(sessionVar, b_.createNew(kSessionType))
        << makeAssign(stringField("tmpModuleName1"), moduleName(".test_interactive_console_tmp_old"))
        << makeAssign(stringField("tmpModuleName2"), moduleName(".test_interactive_console_tmp_new"))
        << makeAssign(stringField("mainProgCode"), mainProgCode.value())
        << makeAssign(intField("hCmdSet"), b_.makeCall("KRL_LoadCommandSet", {cmdSetName.value()}))
        << makeAssign(srcCodeVar, source(nullptr))
        << makeAssign(intField("hModule"), compiled)
        << makeAssign(intField("hContext"), b_.makeCall("KRL_CreateContext", {bDynamic.value()}))
        << b_.makeCallStmt("KRL_MapModule", {intValue("hContext"), intValue("hModule")})
        << makeAssign(counter.variable(), makeAdd(counter.value(), b_.makeLiteral(1)))
        << b_.createReturn(b_.createObjectToInt(session_.value()));
    endFunction(function);
}

void SessionBuilder::update() {
    LocalIntVarRef hSession(&b_, "hSession", 0);
    LocalStringVarRef newSourceCode(&b_, "newSourceCode");
    NodeRef function =
        b_.makeIntFuncWithParams("KRL_UpdateInteractiveSession", {hSession.param(), newSourceCode.param()});
    // Declared at the top of the body in the order srcCode, hTmpModule, session, hEntryPoint.
    LocalStringVarRef srcCode(&b_, "srcCode", "");
    LocalIntVarRef hTmpModule(&b_, "hTmpModule", 0), hEntryPoint(&b_, "hEntryPoint", 0);
    NodeRef entryVar = hEntryPoint.variable();
    NodeRef sessionVar = session_.variable();
    NodeRef tmpVar = hTmpModule.variable();
    NodeRef srcCodeVar = srcCode.variable();
    NodeRef invalidSession = IntConstRef(&b_, "KRL_INVALID_INT_SESSION", 0, kLinkageInternal).value();
    NodeRef compiled = b_.makeCall("KRL_CompileString", {srcCode.value(), intValue("hCmdSet"),
                                                         stringValue("tmpModuleName2"), b_.makeLiteral(3)});
    // Used inside the If condition below, so the replacement runs when that condition is
    // evaluated, after the check that the compile gave a module.
    NodeRef replaced = b_.makeCall("KRL_ReplaceModule", {intValue("hModule"), hTmpModule.value()});
    // Placed after the replacement, so the lookup finds the newly compiled console function.
    NodeRef entryPoint = b_.makeCall("KRL_FindEntryPoint",
                                     {intValue("hContext"), intValue("hModule"), b_.makeLiteral("UpdateConsole__")});
    // A failed compile returns before the replacement, so the session keeps its previous module.
    // The lines run only after the session's context and the entry point are selected. When the
    // run succeeds, the console function's result is popped so that it does not stay on the stack;
    // the answer is true whether or not the run succeeded.
    Cursor(function)
        << makeAssign(sessionVar, sessionFromHandle())
        << b_.createIf(makeEqual(session_.value(), b_.makeNull())) << Then
            << b_.makeCallStmt("KRL_SetLastError", {b_.makeLiteral(1), b_.makeLiteral("Invalid session handle")})
            << b_.createReturn(invalidSession)
        << EndIf
        << makeAssign(srcCodeVar, source(newSourceCode.value()))
        << makeAssign(tmpVar, compiled)
        << b_.createIf(makeEqual(hTmpModule.value(), b_.makeLiteral(0))) << Then
            << b_.createReturn(b_.makeLiteral(false))
        << EndIf
        << b_.createIf(makeNot(replaced)) << Then
            << b_.createReturn(b_.makeLiteral(false))
        << EndIf
        << makeAssign(entryVar, entryPoint)
        << b_.makeCallStmt("KRL_SelectContext", {intValue("hContext")})
        << b_.makeCallStmt("KRL_SelectEntryPoint", {hEntryPoint.value()})
        << b_.createIf(b_.makeCall("KRL_Invoke")) << Then
            << b_.makeCallStmt("KRL_PopInt")
        << EndIf
        << b_.createReturn(b_.makeLiteral(true));
    endFunction(function);
}

// Answers true for a null session as well. hContext doubles as the mark of a live session: it is
// set to 0 after the context is deleted, so a second call on the same record skips both the delete
// and the release. The context goes before the module that is mapped into it.
void SessionBuilder::remove() {
    LocalIntVarRef hSession(&b_, "hSession", 0);
    NodeRef function = b_.makeIntFuncWithParams("KRL_DeleteInteractiveSession", {hSession.param()});
    NodeRef sessionVar = session_.variable();
    Cursor(function)
        << makeAssign(sessionVar, sessionFromHandle())
        << b_.createIf(makeNotEqual(session_.value(), b_.makeNull())) << Then
            << b_.createIf(makeNotEqual(intValue("hContext"), b_.makeLiteral(0))) << Then
                << b_.makeCallStmt("KRL_DeleteContext", {intValue("hContext")})
                << makeAssign(intField("hContext"), b_.makeLiteral(0))
                << b_.makeCallStmt("KRL_ReleaseModule", {intValue("hModule")})
            << EndIf
        << EndIf
        << b_.createReturn(b_.makeLiteral(true));
    endFunction(function);
}

}  // namespace

void CodeModelBuilder::buildInteractiveSessions() {
    SessionBuilder sessions(*this);
    // The record type comes first because the three functions create the record or access its
    // fields by name.
    sessions.recordType();
    sessions.create();
    sessions.update();
    sessions.remove();
}

}  // namespace kestrel
