// The generation driver: runs the invoker-module builders in their fixed order against one concrete builder, so
// that the whole module stands under the root module, and prints it in one pass through the builder's writer.
#include "engine/codemodel/building_helpers.h"

namespace kestrel {

bool CodeModelBuilder::generate(const CommandSet& set) {
    setCommandSet(&set);
    if (!beginGeneration()) return false;
    buildInvoke();
    buildFlushMem();
    buildFlushMemAll();
    buildMapModule();
    buildLoadAndInvoke();
    buildCreateContext();
    buildInteractiveSessions();
    buildInterpretFile();
    buildTypedPushPop();
    buildCallWrappers();
    buildCallByName();
    buildMain();
    writer() << rootModule();
    setCommandSet(nullptr);
    endGeneration();
    return !generationFailed();
}

void CodeModelBuilder::buildMain() {
    NodeRef main = createIntFunc("main");
    if (ObjCodeModule* root = rootModule()) root->makeMainProgram(main.as<ObjFunc>());
    endFunction(main);
}

}  // namespace kestrel
