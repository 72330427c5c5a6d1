// KRL_FlushMem and KRL_FlushMemAll: collect the garbage of one context, or of every context, and run the script
// code a collection schedules (the Delete methods of freed objects), leaving the caller's context selected.
#include "engine/codemodel/building_helpers.h"


namespace kestrel {

void CodeModelBuilder::buildFlushMem() {
    LocalIntVarRef hContext(this, "hContext", 0);
    NodeRef function = makeBoolFuncWithParams("KRL_FlushMem", {hContext.param()});
    // Declared at the top of the body in the order ret, hPrevCtxt: the latest obtained comes first.
    LocalIntVarRef hPrevCtxt(this, "hPrevCtxt", 0), ret(this, "ret", 0);
    NodeRef prevVar = hPrevCtxt.variable();
    NodeRef retVar = ret.variable();

    NodeRef noContext = makeLiteral(0);
    NodeRef invokeFailed = makeNot(makeCall("KRL_Invoke", {makeLiteral(false)}));
    Cursor(function)
        << makeAssign(retVar, makeCall("KRL_GarbageCollect_", {hContext.value()}))
        << createIf(makeEqual(ret.value(), makeLiteral(-1))) << Then
            << createReturn(makeLiteral(false))
        << Else
            << createIf(makeEqual(ret.value(), makeLiteral(1))) << Then
                << makeAssign(prevVar, makeCall("KRL_GetSelectedContext"))
                << createIf(makeEqual(hContext.value(), noContext)) << Then
                    << makeAssign(hContext.variable(), makeCall("KRL_GetSelectedContext"))
                << EndIf
                << makeCallStmt("KRL_SelectContext", {hContext.value()})
                << createIf(invokeFailed) << Then
                    << makeCallStmt("KRL_SelectContext", {hPrevCtxt.value()})
                    << createReturn(makeLiteral(false))
                << EndIf
                << makeCallStmt("KRL_SelectContext", {hPrevCtxt.value()})
                << createReturn(makeLiteral(true))
            << EndIf
        << EndIf
        << createReturn(makeLiteral(true));
    endFunction(function);
}

void CodeModelBuilder::buildFlushMemAll() {
    LocalBoolVarRef ignoreErrors(this, "ignoreErrors", false);
    NodeRef function = makeBoolFuncWithParams("KRL_FlushMemAll", {ignoreErrors.param()});
    // Declared at the top of the body in the order count, i, hContext, ret.
    LocalBoolVarRef ret(this, "ret", false);
    LocalIntVarRef hContext(this, "hContext", 0), i(this, "i", 0), count(this, "count", 0);
    NodeRef retVar = ret.variable();
    NodeRef hContextVar = hContext.variable();
    NodeRef iVar = i.variable();
    NodeRef countVar = count.variable();

    NodeRef last = makeSub(count.value(), makeLiteral(1));
    NodeRef stop = makeAnd(makeNot(ret.value()), makeNot(ignoreErrors.value()));
    Cursor(function)
        << makeAssign(retVar, makeLiteral(true))
        << makeAssign(countVar, makeCall("KRL_CountContexts"))
        << createFor(iVar, makeLiteral(0), last)
            << makeAssign(hContextVar, makeCall("KRL_GetContext", {i.value()}))
            << makeAssign(retVar, makeAnd(ret.value(), makeCall("KRL_FlushMem", {hContext.value()})))
            << createIf(stop) << Then
                << createReturn(makeLiteral(false))
            << EndIf
        << Next
        << createReturn(ret.value());
    endFunction(function);
}

}  // namespace kestrel
