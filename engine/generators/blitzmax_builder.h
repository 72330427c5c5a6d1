// The BlitzMax generator: its builder, which makes every node as its BlitzMax printing class and asks the
// invoker-module builders for the object-oriented form of the glue, and its entry in the generator registry.
#pragma once

#include "engine/codemodel/invoker_generator.h"
#include "engine/codemodel/printing_builder.h"
#include "engine/generators/blitzmax_printer.h"

namespace kestrel {

// The printing classes of every node kind are slow to compile: they are instantiated once, in
// blitzmax_builder.cpp, not in every file that makes this builder.
extern template class PrintingBuilder<BlitzMaxPrinter>;

class BlitzMaxCodeModelBuilder : public PrintingBuilder<BlitzMaxPrinter> {
public:
    using PrintingBuilder::PrintingBuilder;

    // Out of line, so that the class's vtable, and with it the printing classes, are compiled in blitzmax_builder.cpp
    // only.
    bool beginGeneration() override;
    void endGeneration() override {}
};

// The generator's entry in the generator registry.
class BlitzMaxGenerator : public PrintingGenerator<BlitzMaxCodeModelBuilder> {
public:
    BlitzMaxGenerator() : PrintingGenerator("BlitzMaxGenerator", "Generates invoker code for BlitzMax", {"bmx"}) {}
};

}  // namespace kestrel
