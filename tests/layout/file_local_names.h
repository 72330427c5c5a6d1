// The file-local names of source files: names that a source file keeps to itself (in an anonymous namespace,
// `static` at namespace scope, const variables at namespace scope, macros it defines). A library built as one
// unit of several files must not hold one such name in two files: two constants or types clash loudly, but two
// functions of one name become overloads and a call may quietly pick the other file's function.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace layout {

// The file-local names a C++ source file defines at namespace scope, sorted, each once. Names inside classes and
// function bodies, out-of-line member definitions and functions of external linkage are not file-local. A type
// alias is listed with what it stands for: "Cells = std :: vector < Row >".
std::vector<std::string> fileLocalNames(const std::string& source);

// Each name that more than one of the files defines, with those files (paths as given): "name: a.cpp b.cpp".
// Files may share an alias that stands for the same type in each.
std::vector<std::string> sharedFileLocalNames(const std::map<std::string, std::string>& sourcesByPath);

} // namespace layout
