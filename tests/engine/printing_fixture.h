// A fixture for tests that build code-model nodes with a printing builder and compare what they print: the text
// is kept in memory and handed back with CR LF shown as LF, so that goldens read as the lines they are.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/codemodel/building_helpers.h"

namespace kestrel {

// The text with every CR LF pair shown as LF.
inline std::string withLf(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") != 0) out += text[i];
    }
    return out;
}

template <class Builder>
class PrintingTest : public testing::Test {
protected:
    // What the node prints, alone.
    std::string print(NodeRef node) {
        out.clear();
        b.writer() << node;
        return withLf(out);
    }
    NodeRef intVar(const char* name) { return b.createLocalVarValue(b.createLocalIntVar(name)); }
    NodeRef call(const char* name) { return b.createDiscard(b.makeCall(name)); }

    std::string out;
    Builder b{CodeWriter(&out)};
};

}  // namespace kestrel
