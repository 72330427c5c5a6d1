// The BlitzMax builder's start of a run and its printing classes, compiled here once for every file that makes the
// builder.
#include "engine/generators/blitzmax_builder.h"

namespace kestrel {

bool BlitzMaxCodeModelBuilder::beginGeneration() {
    setGenerateAsOO(true);
    return true;
}

template class PrintingBuilder<BlitzMaxPrinter>;

}  // namespace kestrel
