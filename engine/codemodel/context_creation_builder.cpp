// KRL_CreateContext: creates the host's command set in the engine once, from its definition text compiled into
// the module, and then an execution context whose host side knows the command set's classes and their trees.
#include "engine/codemodel/building_helpers.h"
#include "engine/codemodel/command_set_reading.h"

namespace kestrel {

// Builds the generated function KRL_CreateContext, together with the global that keeps the command
// set's handle and the string constant that holds its definition. The emitted code creates the
// command set if the handle is still 0, creates the context, reports each class's descendant count
// to it and returns it. Without a stored command set nothing is added to the module.
void CodeModelBuilder::buildCreateContext() {
    if (!commandSet()) return;
    const CommandSet& set = *commandSet();
    const std::vector<const ClassSymbol*> classes = allClassesByIndex(set);
    GlobalIntVarRef mainCmdSet(this, "KRL_gMainCmdSet_", 0, kLinkageInternal);
    StringConstRef definition(this, "KRL_MAIN_CMD_SET_DEF_", set.writeToString(), kLinkageInternal);
    LocalBoolVarRef bDynamic(this, "bDynamic", true);
    NodeRef function = makeIntFuncWithParams("KRL_CreateContext", {bDynamic.param()});
    LocalIntVarRef hContext(this, "hContext", 0);
    NodeRef hContextVar = hContext.variable();

    // The quote opened before the name is closed by the next literal. The name is fixed at
    // generation time, while the reason is fetched when the generated code runs.
    const std::string failure =
        "Execution context creation failed : unable to create associated command set '" + set.name;
    NodeRef reason =
        makeAdd(makeAdd(makeLiteral(failure), makeLiteral("'. Reason : ")), makeCall("KRL_GetLastErrorMsg"));
    // Only the expression is made here; it runs where the assignment below places it, after the
    // command set exists.
    NodeRef context = makeCall("KRL_CreateUninitializedContext_",
                               {mainCmdSet.value(), makeLiteral(set.name), bDynamic.value(),
                                makeLiteral(static_cast<int32_t>(classes.size()))});
    // The handle is tested again after the creation call. A failure leaves it 0, so the function
    // returns 0 and a later call tries again.
    Cursor c = Cursor(function)
        << createIf(makeEqual(mainCmdSet.value(), makeLiteral(0))) << Then
            << makeAssign(mainCmdSet.variable(), makeCall("KRL_CreateCommandSet", {definition.value()}))
            << createIf(makeEqual(mainCmdSet.value(), makeLiteral(0))) << Then
                << makeCallStmt("KRL_SetLastError", {makeLiteral(1), reason})
                << createReturn(makeLiteral(0))
            << EndIf
        << EndIf
        << makeAssign(hContextVar, context);
    // This loop runs at generation time and emits one call per class.
    for (const ClassSymbol* cls : classes) {
        // The class itself is left out: a subtree count of 4 is passed as 3.
        c << makeCallStmt("KRL_SetClassDescendantCount_",
                          {hContext.value(), makeLiteral(int32_t{cls->index}), makeLiteral(cls->countSubtree() - 1)});
    }
    c << createReturn(hContext.value());
    endFunction(function);
}

}  // namespace kestrel
