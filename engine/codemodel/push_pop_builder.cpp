// KRL_Push_<type> and KRL_Pop_<type> for every host type a command set declares: they move a host object on and off
// the engine's value stack as the integer handle the current context knows it by.
#include "engine/codemodel/building_helpers.h"
#include "engine/codemodel/command_set_reading.h"

namespace kestrel {

void CodeModelBuilder::buildTypedPushPop() {
    if (!commandSet()) return;
    for (const ClassSymbol* type : ownClassesByIndex(*commandSet())) {
        const std::string& host = type->internalName;
        LocalObjectVarRef t(this, "t", host);
        NodeRef push = makeIntFuncWithParams("KRL_Push_" + type->name, {t.param()});
        Cursor(push) << createComment("Pushes on the execution stack an instance of type " + host)
                     << makeCallStmt("KRL_PushInt",
                                     {createRealObjectToInt(t.value(), makeLiteral(int32_t{type->index}))})
                     << createReturn(makeLiteral(true));
        endFunction(push);

        NodeRef pop = createObjectFunc("KRL_Pop_" + type->name, host);
        Cursor(pop) << createComment("Pops from the execution stack an instance of type " + host)
                    << createReturn(createIntToRealObject(makeCall("KRL_PopInt"), host));
        endFunction(pop);
    }
}

}  // namespace kestrel
