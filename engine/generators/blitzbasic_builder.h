// The Blitz3D/BlitzPlus generator: its builder, which makes every node as its Blitz3D/BlitzPlus printing class and
// asks the invoker-module builders for the procedural form of the glue, and its entry in the generator registry.
#pragma once

#include "engine/codemodel/invoker_generator.h"
#include "engine/codemodel/printing_builder.h"
#include "engine/generators/blitzbasic_printer.h"

namespace kestrel {

// The printing classes of every node kind are slow to compile: they are instantiated once, in
// blitzbasic_builder.cpp, not in every file that makes this builder.
extern template class PrintingBuilder<BlitzBasicPrinter>;

class BlitzBasicCodeModelBuilder : public PrintingBuilder<BlitzBasicPrinter> {
public:
    using PrintingBuilder::PrintingBuilder;

    // Out of line, so that the class's vtable, and with it the printing classes, are compiled in blitzbasic_builder.cpp
    // only.
    bool beginGeneration() override;
    void endGeneration() override {}
};

// The generator's entry in the generator registry.
class BlitzBasicGenerator : public PrintingGenerator<BlitzBasicCodeModelBuilder> {
public:
    BlitzBasicGenerator()
        : PrintingGenerator("BlitzBasicGenerator", "Generates invoker code for Blitz3D or BlitzPlus", {"bb"}) {}
};

}  // namespace kestrel
