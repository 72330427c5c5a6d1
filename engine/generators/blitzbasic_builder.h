// The Blitz3D/BlitzPlus generator's builder: makes every node as its Blitz3D/BlitzPlus printing class and asks the
// invoker-module builders for the procedural form of the glue.
#pragma once

#include "engine/codemodel/printing_builder.h"
#include "engine/generators/blitzbasic_printer.h"

namespace kestrel {

class BlitzBasicCodeModelBuilder : public PrintingBuilder<BlitzBasicPrinter> {
public:
    using PrintingBuilder::PrintingBuilder;

    bool beginGeneration() override {
        setGenerateAsOO(false);
        return true;
    }
    void endGeneration() override {}
};

}  // namespace kestrel
