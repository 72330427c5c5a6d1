// The BlitzMax generator: its builder, which makes every node as its BlitzMax printing class and asks the
// invoker-module builders for the object-oriented form of the glue, and its entry in the generator registry.
#pragma once

#include "engine/codemodel/invoker_generator.h"
#include "engine/codemodel/printing_builder.h"
#include "engine/generators/blitzmax_printer.h"

namespace kestrel {

class BlitzMaxCodeModelBuilder : public PrintingBuilder<BlitzMaxPrinter> {
public:
    using PrintingBuilder::PrintingBuilder;

    bool beginGeneration() override {
        setGenerateAsOO(true);
        return true;
    }
    void endGeneration() override {}
};

// The generator's entry in the generator registry.
class BlitzMaxGenerator : public PrintingGenerator<BlitzMaxCodeModelBuilder> {
public:
    BlitzMaxGenerator() : PrintingGenerator("BlitzMaxGenerator", "Generates invoker code for BlitzMax", {"bmx"}) {}
};

}  // namespace kestrel
