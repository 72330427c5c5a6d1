// Importing a module: its exported classes become classes of the compilation (parents first, their own fields,
// their methods), its exported functions whose types the compilation knows become imported functions.
#include "engine/compiler/module_imports.h"

#include <optional>

#include "engine/compiler/compilation.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/module_manager.h"

namespace kestrel {

namespace {

// The strictest bit wins when several are set. Both fields and functions pass their flags through
// here, so it relies on both kinds of record marking access with the same bits.
int32_t accessLevelOfFlags(int32_t flags) {
    if (flags & FUNC_PRIVATE) return ACCESS_PRIVATE;
    if (flags & FUNC_PROTECTED) return ACCESS_PROTECTED;
    if (flags & FUNC_FRIENDLY) return ACCESS_FRIENDLY;
    return ACCESS_PUBLIC;
}

// One import being read: the compilation, the imported module and the class symbols of its exported classes.
class Importer {
public:
    // The table of class symbols gets its full size here, filled with null pointers. Its size is
    // also the upper bound that referencedClass checks an exported class number against.
    Importer(Compilation& c, ImportedModule& import, const Module& module)
        : c_(c), import_(import), module_(module), classes_(static_cast<std::size_t>(module.exportedClassCount)) {}

    // Must run before declareFunctions, which resolves parameter and result types, and the owner
    // of each method, through the classes declared here.
    void declareClasses();
    void declareFunctions();

private:
    void importClass(int32_t index, int depth);
    // The class a class reference of the module names: one of its exported classes, or by name a class of one of
    // its imports the compilation knows; none otherwise.
    ClassSymbol* referencedClass(int32_t typeCode, bool ofImport, int32_t import) const;
    std::optional<TypeDesc> typeOf(const VarRecord& record) const;

    Compilation& c_;
    ImportedModule& import_;
    const Module& module_;
    std::vector<ClassSymbol*> classes_;
};

// An own class is found by its number, whether or not its fields have been read yet. A class of
// another import is found in two steps: its number gives a name in that import's list, and the
// name is then looked up in this compilation. Numbers out of range give none.
ClassSymbol* Importer::referencedClass(int32_t typeCode, bool ofImport, int32_t import) const {
    if (!ofImport) {
        return typeCode >= 0 && typeCode < static_cast<int32_t>(classes_.size())
                   ? classes_[static_cast<std::size_t>(typeCode)]
                   : nullptr;
    }
    if (import < 0 || static_cast<std::size_t>(import) >= module_.imports.size()) return nullptr;
    const std::vector<std::string>& names = module_.imports[static_cast<std::size_t>(import)].typeNames;
    if (typeCode < 0 || static_cast<std::size_t>(typeCode) >= names.size()) return nullptr;
    ClassSymbol* found = c_.classes.find(names[static_cast<std::size_t>(typeCode)]);
    // A class of the same name that the script itself declares does not count as the imported one,
    // nor does a class that is still only a placeholder.
    return found && found->importedModule && !found->notYetDefined ? found : nullptr;
}

// Works in two passes. The first gives every exported class a symbol, the second fills them, so a
// parent or field type may refer to a class that comes later in the module.
void Importer::declareClasses() {
    for (int32_t k = 0; k < module_.exportedClassCount; ++k) {
        const ClassRecord& record = *module_.classRecord(k);
        ClassSymbol* cls = c_.classes.find(record.name);
        // A class that has been mentioned but not defined is no clash: its symbol is taken over
        // below, so pointers already held to it stay good.
        if (cls && !cls->notYetDefined) {
            c_.fail("Can't import class '%s' from module '%s': duplicate class identifier", record.name.c_str(),
                    module_.name.c_str());
        }
        if (cls) {
            // The placeholder is already in the class table and does not go through add again, so
            // it is tied to this import and given its number by hand.
            cls->importedModule = &import_;
            cls->index = import_.nextClassIndex++;
        } else {
            auto created = std::make_unique<ClassSymbol>(record.name, "", c_.line);
            created->importedModule = &import_;
            // The raw pointer is taken before add, which receives the owning pointer itself and
            // may empty it.
            cls = created.get();
            c_.classes.add(created);
        }
        classes_[static_cast<std::size_t>(k)] = cls;
        // Names and fingerprints are parallel lists, so both must grow together and in the order
        // of the module's class numbers.
        import_.typeNames.push_back(record.name);
        import_.typeFingerprints.push_back(record.layoutFingerprint());
    }
    for (int32_t k = 0; k < module_.exportedClassCount; ++k) importClass(k, 0);
}

// Fills the class: its parent (imported first), then its own fields.
void Importer::importClass(int32_t index, int depth) {
    ClassSymbol& cls = *classes_[static_cast<std::size_t>(index)];
    // A class already filled as the parent of an earlier one is not filled again, which would add
    // its fields twice.
    if (!cls.notYetDefined) return;
    const ClassRecord& record = *module_.classRecord(index);
    // Stops a circle of parents, since a class stays not yet defined until its fields are in. A
    // chain of distinct classes never gets deeper than the class count: with two classes extending
    // each other, depths 0, 1 and 2 pass and depth 3 fails.
    if (depth > module_.exportedClassCount) {
        c_.fail("Can't import class '%s' from module '%s': its classes extend each other", record.name.c_str(),
                module_.name.c_str());
    }
    ClassSymbol* parent = nullptr;
    // The two root classes have codes of their own and must be tested before the code is used as a
    // class number.
    if (record.parentClassIndex == kParentObject) {
        parent = &c_.classes.objectClass();
    } else if (record.parentClassIndex == kParentCollectable) {
        parent = &c_.classes.collectableClass();
    } else {
        const bool ofImport = record.parentModuleIndex != -1;
        parent = referencedClass(record.parentClassIndex, ofImport, record.parentModuleIndex);
        if (!parent) {
            c_.fail("Can't import class '%s' from module '%s': its parent class is not %s", record.name.c_str(),
                    module_.name.c_str(), ofImport ? "imported" : "exported");
        }
        // A parent from the same module may still be an empty symbol, so it is filled first. One
        // from another import needs no such step, because referencedClass returns it only when it
        // is complete.
        if (!ofImport) importClass(record.parentClassIndex, depth + 1);
    }
    cls.setParent(parent);
    // The record lists inherited fields first, and those already belong to the parent. With 3
    // inherited fields out of 5, only entries 3 and 4 are added here.
    for (std::size_t f = static_cast<std::size_t>(record.inheritedFieldCount); f < record.fields.size(); ++f) {
        const FieldEntry& entry = record.fields[f];
        // Int is what remains when no branch below applies, so a negative code other than those
        // for float and string also becomes an int.
        TypeDesc type(kTypeInt);
        if (entry.typeCode == FIELD_TYPE_FLOAT) {
            type = TypeDesc(kTypeFloat);
        } else if (entry.typeCode == FIELD_TYPE_STRING) {
            type = TypeDesc(kTypeString);
        } else if (entry.typeCode >= 0 && (entry.flags & FIELD_HOST_TYPE)) {
            // The code of a host type is a position in the root command set's class list. Without
            // a command set, or with a position beyond that list, the import fails rather than
            // guess the type.
            const CommandSet* root = c_.commandSet ? c_.commandSet->rootSet : nullptr;
            ClassSymbol* host = root && static_cast<std::size_t>(entry.typeCode) < root->classesByIndex.size()
                                    ? root->classesByIndex[static_cast<std::size_t>(entry.typeCode)]
                                    : nullptr;
            if (!host) {
                c_.fail("Can't import class '%s' from module '%s': the type of its field '%s' is unknown",
                        record.name.c_str(), module_.name.c_str(), entry.name.c_str());
            }
            type = TypeDesc(kTypeHostType, host);
        } else if (entry.typeCode >= 0) {
            // A class this compilation does not see is still an object: the field keeps its place and its kind.
            ClassSymbol* target =
                referencedClass(entry.typeCode, (entry.flags & FIELD_IMPORTED_CLASS) != 0, entry.classModuleIndex);
            type = TypeDesc(kTypeScriptClass, target ? target : &c_.classes.objectClass());
        }
        if (entry.flags & FIELD_ARRAY) type.setDimensions(static_cast<int32_t>(entry.dimensions.size()), entry.dimensions);
        auto field = std::make_unique<VarDecl>(entry.name, type);
        field->accessLevel = accessLevelOfFlags(entry.flags);
        field->isTransient = (entry.flags & FIELD_TRANSIENT) != 0;
        field->annotations = entry.annotations;
        cls.addField(std::move(field));
    }
    // Cleared last, because the test at the top and the depth check both rely on the mark staying
    // set while the class is being filled.
    cls.notYetDefined = false;
}

// The type of a parameter or result when the compilation knows it: a value type, the roots, or a class of the
// module or of one of its imports that the compilation knows; none for host types and function pointers.
std::optional<TypeDesc> Importer::typeOf(const VarRecord& record) const {
    TypeDesc type;
    switch (record.typeCode) {
        case VAR_TYPE_NONE: type = TypeDesc(kTypeVoid); break;
        case VAR_TYPE_INT: type = TypeDesc(kTypeInt); break;
        case VAR_TYPE_FLOAT: type = TypeDesc(kTypeFloat); break;
        case VAR_TYPE_STRING: type = TypeDesc(kTypeString); break;
        case kParentObject: type = TypeDesc(kTypeScriptClass, &c_.classes.objectClass()); break;
        case kParentCollectable: type = TypeDesc(kTypeScriptClass, &c_.classes.collectableClass()); break;
        default: {
            // Codes for the known value types and roots were handled above, so a negative code
            // here has no type the compilation can express, and the caller leaves the function
            // out.
            if (record.typeCode < 0 || (record.flags & VAR_HOST_TYPE)) return std::nullopt;
            ClassSymbol* cls =
                referencedClass(record.typeCode, (record.flags & VAR_IMPORTED_CLASS) != 0, record.classModuleIndex);
            if (!cls) return std::nullopt;
            type = TypeDesc(kTypeScriptClass, cls);
            break;
        }
    }
    // The record only tells that the value is an array, so it gets one dimension and no sizes. The
    // flag is applied last since it goes with any element type.
    if (record.flags & VAR_ARRAY) type.setDimensions(1);
    return type;
}

// Rebuilds a function symbol from each exported record, starting at 1. A function with a type that
// typeOf can't express is skipped without an error; a clash of names or a method without its class
// ends the import.
void Importer::declareFunctions() {
    for (int32_t i = 1; i < module_.exportedFunctionCount; ++i) {
        const FunctionRecord& record = *module_.function(i);
        const std::optional<TypeDesc> result = typeOf(record.signature.result);
        std::vector<std::unique_ptr<VarSymbol>> parameters;
        int32_t defaults = 0;
        bool known = result.has_value();
        for (std::size_t p = 0; known && p < record.signature.parameters.size(); ++p) {
            const VarRecord& parameter = record.signature.parameters[p];
            const std::optional<TypeDesc> type = typeOf(parameter);
            if (!type) {
                known = false;
                break;
            }
            // The importer sees the parameters by position only, named "param0", "param1", ...
            auto symbol = std::make_unique<VarSymbol>("param" + std::to_string(p), *type, STORAGE_LOCAL);
            if (parameter.flags & VAR_HAS_DEFAULT) {
                // The count lets resolveCall accept shorter argument lists: it subtracts it from
                // the number of parameters to get the fewest arguments allowed.
                ++defaults;
                // All three forms of the default are stored whatever the type; defaultArgument
                // later picks the one that fits the parameter.
                symbol->setValue() = VarDefault{parameter.intDefault(), parameter.floatDefault(), parameter.textDefault()};
            }
            parameters.push_back(std::move(symbol));
        }
        // Leaves before the symbol is declared or its name recorded, so functionNames lists only
        // functions that were really declared.
        if (!known) continue;

        // Its short name is followed by a NUL, so that messages may print it whole.
        const std::string_view shortName = record.signature.shortName();
        // A dot marks a method: "Shape.Area" splits into the class "Shape" and the method name
        // "Area", while a name without a dot is a plain function.
        const std::size_t dot = shortName.rfind('.');
        auto function = std::make_unique<FuncSymbol>(std::string(dot == std::string::npos ? shortName : shortName.substr(dot + 1)),
                                                     *result, "", -1);
        function->importedModule = &import_;
        function->isExported = false;
        function->accessLevel = accessLevelOfFlags(record.signature.flags);
        function->defaultCount = defaults;
        function->setParamCounts(record.slotCounts.parameters());
        // No body is read for an imported function, so its parameters are the only local slots it
        // has.
        function->setLocalCounts(record.slotCounts.parameters());
        function->setParameters(std::move(parameters));
        if (dot == std::string::npos) {
            if (!c_.functions.add(function)) {
                c_.fail("Can't import function '%s' from module '%s': duplicate function identifier",
                        shortName.data(), module_.name.c_str());
            }
        } else {
            ClassSymbol* owner = c_.classes.find(shortName.substr(0, dot));
            // The class must come from this very import. A class of the same name from elsewhere
            // must not receive the method.
            if (!owner || owner->importedModule != &import_) {
                c_.fail("The module '%s' exports the method '%s', but no such class is exported", module_.name.c_str(),
                        shortName.data());
            }
            function->isMethod = true;
            function->importedModule = &import_;  // a call that is not virtual goes to the import
            if (!owner->addMethod(function)) c_.fail("Duplicate imported method '%s'", shortName.data());
        }
        // The full name is recorded here, not the short one used for the lookups above.
        import_.functionNames.emplace_back(record.signature.fullName());
    }
}

}  // namespace

// Registers the import, loads the module, then declares classes and functions in that order. Every
// failure throws the compile error, and the entry made in the import table beforehand is not taken
// back here.
void importModule(Compilation& c, const std::string& moduleName) {
    if (c.imports.find(moduleName)) c.fail("Duplicate module import (%s)", moduleName.c_str());
    // The address of this entry is stored in every class and function symbol of the import, so
    // entries must not move when later imports are added.
    ImportedModule& import = c.imports.add(moduleName);
    Engine& theEngine = engine();
    Module* module = theEngine.modules.loadModule(moduleName, theEngine.repositories.module);
    if (!module) c.fail("Module '%s' not found", moduleName.c_str());
    // The load's reference goes when the import has been read, whatever the outcome.
    struct LoadReleased {
        Module& module;
        // The guard is created only after the test for null, so it always has a module to release.
        // The importer is declared after it and is therefore destroyed first, while the module is
        // still held.
        ~LoadReleased() { engine().modules.releaseHostReference(module); }
    } released{*module};
    Importer importer(c, import, *module);
    importer.declareClasses();
    importer.declareFunctions();
}

}  // namespace kestrel
