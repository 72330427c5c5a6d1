// The documentation writer: the XML description of one script (its module annotations, imports, functions and
// classes with their parameters, fields, methods, properties, runtime annotations and documentation comments),
// read from the compiler's tables after both passes of the front end have parsed the script.
#pragma once

#include <string>

namespace kestrel {

class CommandSet;

struct DocumentationRequest {
    std::string scriptFile;        // as the host named it, resolved in the script repository
    const CommandSet* commandSet;  // none: the handle was refused
    std::string outputFile;        // opened as given
    std::string root;              // the root attribute of the document element
    std::string styleSheetHref;    // empty: no stylesheet line
    std::string styleSheetType;
    int accessLevel;          // the highest access level whose class members are written; below 0 none
    bool withImplementation;  // also the items that are not exported
};

// Writes the documentation file; 1, or 0 with the engine's last error set: code 3 "Script file '%s', not found",
// code 4 "Invalid Command set handle", code 3 "Source file '%s' not found", the compile error (code 2), code 3
// "Unable to open file '%s' for writing" (the file cannot be created) or code 1 "Write error (file '%s')" (the
// document could not be written whole). No file is made unless the script parsed, and a failed write leaves the
// output file as it was.
int writeScriptDocumentation(const DocumentationRequest& request);

}  // namespace kestrel
