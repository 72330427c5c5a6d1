// Annotations: name and value pairs that scripts attach to modules, classes and fields.
#pragma once

#include <string>
#include <vector>

namespace kestrel {

struct Annotation {
    std::string name;
    std::string value;
};
using AnnotationList = std::vector<Annotation>;

}  // namespace kestrel
