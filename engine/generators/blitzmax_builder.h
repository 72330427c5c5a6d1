// The BlitzMax generator's builder: makes every node as its BlitzMax printing class and asks the invoker-module
// builders for the object-oriented form of the glue.
#pragma once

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

}  // namespace kestrel
