// The Blitz3D/BlitzPlus builder's start of a run and its printing classes, compiled here once for every file that
// makes the builder.
#include "engine/generators/blitzbasic_builder.h"

namespace kestrel {

bool BlitzBasicCodeModelBuilder::beginGeneration() {
    setGenerateAsOO(false);
    return true;
}

template class PrintingBuilder<BlitzBasicPrinter>;

}  // namespace kestrel
