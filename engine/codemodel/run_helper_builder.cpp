// KRL_HELPER_LoadAndInvoke and KRL_HELPER_InterpretFile: run a script function in one call, from a module file or
// from a source file compiled against a command-set file, in a context made for the occasion, freeing everything
// again (module, context, command set) and selecting the caller's context on every exit after the mapping.
#include "engine/codemodel/building_helpers.h"
#include "engine/runtime/command_set.h"

namespace kestrel {

namespace {

// The comments of the shared part, from the context's creation on.
struct StepComments {
    const char* createContext;
    const char* selectContext;
    const char* mapModule;
    const char* findEntryPoint;
    const char* run;
};

class RunHelperBuilder {
public:
    // With a command set, the clean-ups also delete it (clean-up D).
    RunHelperBuilder(CodeModelBuilder& b, bool withCommandSet) : b_(b), withCommandSet_(withCommandSet) {}

    // The locals, declared at the top of the body in the order hEntryPoint, hModule, hContext, (hCommandSet,)
    // hPrevContext: obtained in the reverse order, as each new declaration goes to the top.
    void obtainLocals() {
        hPrevContext_.variable();
        if (withCommandSet_) hCommandSet_.variable();
        hContext_.variable();
        hModule_.variable();
        hEntryPoint_.variable();
    }
    const LocalIntVarRef& hModule() const { return hModule_; }
    const LocalIntVarRef& hCommandSet() const { return hCommandSet_; }

    // The opening statements: an empty line, the caller's context kept, an empty line.
    Cursor begin(NodeRef function) {
        return Cursor(function) << b_.createEmptyLine()
                                << makeAssign(hPrevContext_.variable(), b_.makeCall("KRL_GetSelectedContext"))
                                << b_.createEmptyLine();
    }
    // If the test holds: the clean-ups named by the letters (A release the module, B delete the context, C select
    // the caller's context again, D delete the command set), then Return the result.
    Cursor exitIf(Cursor c, NodeRef test, const std::string& cleanups, bool result) {
        c = c << b_.createIf(test) << Then;
        for (char which : cleanups) c << cleanup(which);
        return c << b_.createReturn(b_.makeLiteral(result)) << EndIf;
    }
    NodeRef constant(const char* name) { return IntConstRef(&b_, name).value(); }
    // From the context's creation to the final Return True.
    void finish(Cursor c, const StepComments& comments);

private:
    NodeRef cleanup(char which) {
        switch (which) {
            case 'A': return b_.makeCallStmt("KRL_ReleaseModule", {hModule_.value()});
            case 'B': return b_.makeCallStmt("KRL_DeleteContext", {hContext_.value()});
            case 'C': return b_.makeCallStmt("KRL_SelectContext", {hPrevContext_.value()});
            default: return b_.makeCallStmt("KRL_DeleteCommandSet", {hCommandSet_.value()});
        }
    }

    CodeModelBuilder& b_;
    bool withCommandSet_;
    LocalIntVarRef hEntryPoint_{&b_, "hEntryPoint", 0};
    LocalIntVarRef hModule_{&b_, "hModule", 0};
    LocalIntVarRef hContext_{&b_, "hContext", 0};
    LocalIntVarRef hCommandSet_{&b_, "hCommandSet", 0};
    LocalIntVarRef hPrevContext_{&b_, "hPrevContext", 0};
};

void RunHelperBuilder::finish(Cursor c, const StepComments& comments) {
    CodeModelBuilder& b = b_;
    // The clean-ups once the context exists, once it is selected and mapped, and once the caller's context needs
    // selecting again; the command set goes with the module and the context.
    const std::string d = withCommandSet_ ? "D" : "";
    const std::string afterContext = "A" + d, afterSelect = "AB" + d, afterMapping = "AB" + d + "C";
    LocalStringVarRef functionName(&b, "functionName");
    LocalBoolVarRef bEnableDebug(&b, "bEnableDebug"), bStartHalted(&b, "bStartHalted"), bDynamic(&b, "bDynamic");
    NodeRef mapped = b.makeCall("KRL_MapModule", {hContext_.value(), hModule_.value(), bStartHalted.value()});
    NodeRef onlyMain = makeOr(b.makeCall("KRL_StrIEq", {functionName.value(), b.makeLiteral("_main")}),
                              makeEqual(functionName.value(), b.makeLiteral("")));
    NodeRef entryPoint =
        b.makeCall("KRL_FindEntryPoint", {hContext_.value(), hModule_.value(), functionName.value()});

    c = c << b.createComment(comments.createContext)
          << makeAssign(hContext_.variable(), b.makeCall("KRL_CreateContext", {bDynamic.value()}));
    c = exitIf(c, makeEqual(hContext_.value(), constant("KRL_INVALID_CONTEXT")), afterContext, false)
          << b.createEmptyLine()
          << b.createComment(comments.selectContext);
    c = exitIf(c, makeNot(b.makeCall("KRL_SelectContext", {hContext_.value()})), afterSelect, false)
          << b.createEmptyLine()
          << b.createIf(bEnableDebug.value()) << Then
              << b.makeCallStmt("KRL_StartDebug", {hContext_.value()})
          << EndIf
          << b.createEmptyLine()
          << b.createComment(comments.mapModule);
    c = exitIf(c, makeNot(mapped), afterSelect, false)
          << b.createEmptyLine()
          << b.createComment("Do we just have to execute the main program? If so it's already done,")
          << b.createComment("(by the mapping) so just return");
    c = exitIf(c, onlyMain, afterMapping, true)
          << b.createEmptyLine()
          << b.createComment(comments.findEntryPoint)
          << makeAssign(hEntryPoint_.variable(), entryPoint);
    c = exitIf(c, makeEqual(hEntryPoint_.value(), constant("KRL_INVALID_ENTRY_POINT")), afterMapping, false)
          << b.createEmptyLine()
          << b.createComment("We select the entry point");
    c = exitIf(c, makeNot(b.makeCall("KRL_SelectEntryPoint", {hEntryPoint_.value()})), afterMapping, false)
          << b.createEmptyLine()
          << b.createComment(comments.run);
    c = exitIf(c, makeNot(b.makeCall("KRL_Invoke")), afterMapping, false)
          << b.createEmptyLine();
    for (char which : afterMapping) c << cleanup(which);
    c << b.createEmptyLine() << b.createReturn(b.makeLiteral(true));
}

}  // namespace

void CodeModelBuilder::buildLoadAndInvoke() {
    LocalStringVarRef moduleFileName(this, "moduleFileName"), functionName(this, "functionName", "_main");
    LocalBoolVarRef bEnableDebug(this, "bEnableDebug", false), bStartHalted(this, "bStartHalted", false),
        bDynamic(this, "bDynamic", true);
    NodeRef function = makeBoolFuncWithParams(
        "KRL_HELPER_LoadAndInvoke",
        {moduleFileName.param(), functionName.param(), bEnableDebug.param(), bStartHalted.param(), bDynamic.param()});
    RunHelperBuilder helper(*this, false);
    helper.obtainLocals();
    const LocalIntVarRef& hModule = helper.hModule();
    Cursor c = helper.begin(function)
        << createComment("We load the module")
        << makeAssign(hModule.variable(), makeCall("KRL_LoadModule", {moduleFileName.value()}));
    c = helper.exitIf(c, makeEqual(hModule.value(), helper.constant("KRL_INVALID_MODULE")), "", false)
        << createEmptyLine();
    helper.finish(c, {"We create a new execution context. An execution context holds the current state of execution.",
                      "We select the current execution context", "; We map the module into this context",
                      "We get an entry point handle for the function we want to execute", "We run the code"});
    endFunction(function);
}

void CodeModelBuilder::buildInterpretFile() {
    const std::string setName = commandSet() ? commandSet()->name : std::string();
    GlobalIntVarRef counter(this, "KRL_TempModuleCounter", 0, kLinkageInternal);
    counter.variable();
    LocalStringVarRef sourceFileName(this, "sourceFileName"), cmdSetFileName(this, "cmdSetFileName"),
        functionName(this, "functionName", "_main");
    LocalIntVarRef compilationFlags(this, "compilationFlags", 0);
    LocalBoolVarRef bEnableDebug(this, "bEnableDebug", false), bStartHalted(this, "bStartHalted", false),
        bDynamic(this, "bDynamic", true);
    NodeRef function = makeBoolFuncWithParams(
        "KRL_HELPER_InterpretFile",
        {sourceFileName.param(), cmdSetFileName.param(), functionName.param(), compilationFlags.param(),
         bEnableDebug.param(), bStartHalted.param(), bDynamic.param()});
    RunHelperBuilder helper(*this, true);
    helper.obtainLocals();
    const LocalIntVarRef& hModule = helper.hModule();
    const LocalIntVarRef& hCommandSet = helper.hCommandSet();
    NodeRef tempModuleName = makeAdd(makeAdd(makeLiteral("___tmp_mod___"), makeCall("KRL_IntToStr", {counter.value()})),
                                     makeLiteral(".bbm"));
    NodeRef compiled = makeCall("KRL_CompileFile", {sourceFileName.value(), hCommandSet.value(), tempModuleName,
                                                     compilationFlags.value()});
    Cursor c = helper.begin(function)
        << createComment("We load the '" + setName + "' command set")
        << makeAssign(hCommandSet.variable(), makeCall("KRL_LoadCommandSet", {cmdSetFileName.value()}));
    c = helper.exitIf(c, makeEqual(hCommandSet.value(), helper.constant("KRL_INVALID_CMD_SET")), "", false)
        << createEmptyLine()
        << createComment("We compile the temporary file")
        << makeAssign(hModule.variable(), compiled);
    c = helper.exitIf(c, makeEqual(hModule.value(), helper.constant("KRL_INVALID_MODULE")), "D", false)
        << createEmptyLine()
        << makeAssign(counter.variable(), makeAdd(counter.value(), makeLiteral(1)))
        << createEmptyLine();
    helper.finish(c, {"We create a context", "We Select the context", "We map the module", "We get the entry point",
                      "We execute the code"});
    endFunction(function);
}

}  // namespace kestrel
