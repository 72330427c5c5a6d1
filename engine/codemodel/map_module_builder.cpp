// KRL_MapModule: maps a module into a context and runs its main program once (optionally halting at its start in
// the debugger), then selects the caller's context again.
#include "engine/codemodel/building_helpers.h"

namespace kestrel {

void CodeModelBuilder::buildMapModule() {
    LocalIntVarRef hContext(this, "hContext"), hModule(this, "hModule");
    LocalBoolVarRef bStartHalted(this, "bStartHalted", false);
    NodeRef function =
        makeBoolFuncWithParams("KRL_MapModule", {hContext.param(), hModule.param(), bStartHalted.param()});
    // Declared at the top of the body in the order hMainProgEntryPoint, hPrevContext.
    LocalIntVarRef hPrevContext(this, "hPrevContext", 0), hMainProgEntryPoint(this, "hMainProgEntryPoint", 0);
    NodeRef prevVar = hPrevContext.variable();
    NodeRef entryVar = hMainProgEntryPoint.variable();

    // Selects the caller's context again and fails, inside an If that it closes.
    auto restoreAndFail = [&](Cursor c) {
        return c << makeCallStmt("KRL_SelectContext", {hPrevContext.value()})
                 << createReturn(makeLiteral(false))
             << EndIf;
    };
    NodeRef mainProgram = makeCall("KRL_FindEntryPoint", {hContext.value(), hModule.value(), makeLiteral("_main")});
    Cursor c = Cursor(function)
        << createComment("Maps a module into a context")
        << createComment("\thContext : context to map the module in")
        << createComment("\thModule : the module to map")
        << createComment("\tbStartHalted : in debug mode, start halted (in effect, add a breakpoint at the start of "
                         "the main program)")
        << makeAssign(prevVar, makeCall("KRL_GetSelectedContext"))
        << createEmptyLine()
        << createIf(makeNot(makeCall("KRL_SelectContext", {hContext.value()}))) << Then
            << createReturn(makeLiteral(false))
        << EndIf
        << createEmptyLine()
        << createIf(makeNot(makeCall("KRL_MapModule_", {hContext.value(), hModule.value()}))) << Then;
    c = restoreAndFail(c)
        << createEmptyLine()
        << makeAssign(entryVar, mainProgram)
        << createIf(makeNot(makeCall("KRL_SelectEntryPoint", {hMainProgEntryPoint.value()}))) << Then;
    c = restoreAndFail(c)
        << createEmptyLine()
        << createIf(bStartHalted.value()) << Then
            << makeCallStmt("KRL_SetBreakPoint", {makeLiteral(""), makeLiteral(0), makeLiteral(true)})
        << EndIf
        << createIf(makeNot(makeCall("KRL_Invoke"))) << Then;
    restoreAndFail(c)
        << createComment("Pop the main program return value (which is always 0)")
        << makeCallStmt("KRL_PopInt")
        << createEmptyLine()
        << makeCallStmt("KRL_SelectContext", {hPrevContext.value()})
        << createReturn(makeLiteral(true));
    endFunction(function);
}

}  // namespace kestrel
