// Module building: signature visibility, function numbering, code generation and layout body by body, command
// bindings and registration.
#include "engine/compiler/module_builder.h"

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <span>

#include "engine/compiler/code_generator.h"
#include "engine/compiler/compilation.h"
#include "engine/compiler/function_layout.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/module_manager.h"
#include "engine/runtime/opcodes.h"
#include "engine/runtime/thread_stack.h"

namespace kestrel {

namespace {

// The class a type names when it is a scalar object type, else none.
const ClassSymbol* objectClassOf(const TypeDesc& type) {
    if ((type.kind != kTypeScriptClass && type.kind != kTypeHostType) || type.dimensionCount != 0) return nullptr;
    return static_cast<const ClassSymbol*>(type.classSymbol);
}

// The classes in the signatures of imported functions must be visible to the importer, those of exported functions
// to the module's importers.
void checkSignatureTypesVisible(Compilation& c) {
    ClassTable& classes = c.classes;
    for (const auto& function : c.functions.functions()) {
        const bool imported = function->importedModule != nullptr;
        if (!imported && !function->isExported) continue;
        auto visible = [&](const ClassSymbol* cls) {
            if (!cls || cls->isHostType) return true;
            if (imported) {
                return cls == &classes.objectClass() || cls == &classes.collectableClass() ||
                       cls->importedModule != nullptr;
            }
            return cls->isExported || cls->importedModule != nullptr;  // an imported class is exported by its module
        };
        const char* verb = imported ? "imported" : "exported";
        if (!visible(objectClassOf(function->resultType()))) {
            throwBuildError(kErrParse,
                            "The type '%s' must be %s as it is the type of the return value of the %s function '%s'",
                            function->resultType().classSymbol->name.c_str(), verb, verb, function->name.c_str());
        }
        for (const FuncParameter& parameter : function->parameters()) {
            if (!visible(objectClassOf(parameter.type.get()))) {
                throwBuildError(kErrParse,
                                "The type '%s' must be %s as it appears in the paramater list of the %s function '%s'",
                                parameter.type.get().classSymbol->name.c_str(), verb, verb, function->name.c_str());
            }
        }
    }
}

// Getters and setters pair into properties, each class after its parent so that its property indexes continue its
// parent's.
void pairProperties(Compilation& c) {
    std::vector<ClassSymbol*> order;
    for (const auto& cls : c.classes.classes()) {
        if (!cls->importedModule) order.push_back(cls.get());
    }
    const auto depth = [](const ClassSymbol* cls) {
        int levels = 0;
        for (const ClassSymbol* p = cls->parent(); p; p = p->parent()) ++levels;
        return levels;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](const ClassSymbol* a, const ClassSymbol* b) { return depth(a) < depth(b); });
    for (ClassSymbol* cls : order) {
        std::string error;
        int32_t line = cls->line;
        if (!cls->checkProperties(error, &line)) c.failAt(line, "%s", error.c_str());
    }
}

// Numbers the functions and classes of the module: "_main" is function 0; then come the exported functions, the
// methods of exported classes, the other functions and the methods of the other classes, each group in declaration
// order; classes go exported first. Returns the module's functions visible to importers; `total` and `classes`
// receive the function count and the script's classes in class-index order. A class used but never defined is
// left out, the first of them named in `undefined`.
int numberFunctionsAndClasses(Compilation& c, int& total, std::vector<ClassSymbol*>& classes,
                              std::optional<CompileError>& undefined) {
    int next = 1;
    auto& functions = c.functions.functions();
    for (const auto& function : functions) {
        if (function->importedModule) continue;
        if (sameName(function->name, "_main")) {
            function->functionIndex = 0;
        } else if (function->isExported) {
            function->functionIndex = next++;
        }
    }
    std::vector<ClassSymbol*> others;
    for (const auto& cls : c.classes.classes()) {
        if (cls->importedModule) continue;
        if (cls->notYetDefined) {
            if (!undefined) {
                undefined = CompileError{kErrGeneral, "Line " + std::to_string(cls->line) + " : type '" + cls->name +
                                                          "' not found"};
            }
            continue;
        }
        (cls->isExported ? classes : others).push_back(cls.get());
    }
    const auto numberMethods = [&](const ClassSymbol* cls) {
        for (const auto& method : cls->methods) method->functionIndex = next++;
    };
    for (const ClassSymbol* cls : classes) numberMethods(cls);
    const int visible = next;
    for (const auto& function : functions) {
        if (!function->importedModule && !function->isExported && !sameName(function->name, "_main")) {
            function->functionIndex = next++;
        }
    }
    for (const ClassSymbol* cls : others) numberMethods(cls);
    classes.insert(classes.end(), others.begin(), others.end());
    for (std::size_t i = 0; i < classes.size(); ++i) classes[i]->index = static_cast<int32_t>(i);
    total = next;
    return visible;
}

// Per class the method-slot references of its special methods, each the class's own or its nearest ancestor's,
// looked up in this order, class by class in declaration order.
std::vector<std::array<int32_t, SPECIAL_METHOD_COUNT>> specialSlotsOf(Compilation& c, std::size_t classCount) {
    std::vector<std::array<int32_t, SPECIAL_METHOD_COUNT>> slots(classCount);
    for (const auto& cls : c.classes.classes()) {
        if (cls->importedModule || cls->notYetDefined) continue;
        std::array<int32_t, SPECIAL_METHOD_COUNT>& own = slots[static_cast<std::size_t>(cls->index)];
        own.fill(-1);
        for (int special : {SPECIAL_DELETE, SPECIAL_NEW, SPECIAL_ON_WRITE_OBJECT, SPECIAL_ON_READ_OBJECT, SPECIAL_CLONE,
                            SPECIAL_TO_STRING, SPECIAL_COMPARE}) {
            if (FuncSymbol* method = cls->findMethod(kSpecialMethodNames[static_cast<std::size_t>(special)])) {
                own[static_cast<std::size_t>(special)] = c.methodSlots.slotOf(*method).index;
            }
        }
    }
    return slots;
}

// Builds a compilation's module function by function as the full pass reads the bodies. Functions and classes are
// numbered once the declarations are known; each body is generated and laid out as soon as it is read. What
// depends on the order in which functions are built (command-binding indexes, the module's source-file names) is
// renumbered at the end in the module's own order: the functions in declaration order, "_main" after them, then
// the methods class by class. Errors found while building wait for the end of the parse, which reports its own
// first: then come signature visibility, property pairing, undefined types and the first build error in the
// module's order.
class ModuleAssembler final : public FunctionSink {
public:
    ModuleAssembler(Compilation& compilation, std::string moduleName, int flags)
        : c_(compilation), moduleName_(std::move(moduleName)), flags_(flags) {}

    void declarationsRead() override;
    void bodyRead(FuncSymbol& function, const ParsedFunction& parsed) override;
    void mainItemRead(const AstNode& item) override;
    void mainRead(FuncSymbol& main, const ParsedFunction& rest) override;
    // The module, once the full pass is done; throws the errors held.
    std::unique_ptr<Module> finish();

private:
    void hold(CompileError error, int rank);
    // Lays the function's code out as the module's function of that index and keeps its command bindings.
    void layOut(FuncSymbol& function, int32_t index, const std::string& shortName, FunctionBytecode& code,
                const SlotCounts& temporaries, const CommandIdMap& commands,
                const std::vector<std::unique_ptr<VarSymbol>>& locals);
    // The functions in the module's build order, by function index.
    std::vector<int32_t> buildOrder() const;
    // Command-binding indexes, numbered for each function alone, and the indexes of the module's source-file names,
    // numbered in the order bodies were read, become those of the module's build order.
    void renumberInBuildOrder();

    Compilation& c_;
    std::string moduleName_;
    int flags_;
    std::unique_ptr<Module> module_;
    std::vector<ClassSymbol*> classes_;  // by class index
    int visibleFunctions_ = 0;
    std::optional<CompileError> undefinedClass_;
    std::vector<int> rank_;  // by function index: the place in the build order
    std::vector<const FuncSymbol*> functionAt_;  // by function index; none for "_main"
    std::optional<CompileError> buildError_;  // the one of lowest rank
    int buildErrorRank_ = 0;
    // The commands of each function's own bindings 0, 1, ...: one list for all functions, in the order bodies were
    // read, and by function index where its own start in it and how many.
    std::vector<int32_t> commands_;
    struct CommandRun {
        uint32_t start = 0;
        uint32_t count = 0;
    };
    std::vector<CommandRun> commandsOf_;
    CommandIdMap commandIds_;                       // the module's bindings, once renumbered
    FunctionBytecode code_;  // written anew for each function, so that its room is made once
    // The main program's code, written item by item while the functions between its items are built in code_: its
    // locals are counted only at its end, so its scalar locals are placed then.
    struct MainProgram {
        FunctionBytecode code;
        CodeGenContext context;
        CommandIdMap commands;
        std::deque<std::string> sourceNames;  // of its file markers, for the context to name in errors
        bool failed = false;                  // its first error is held; the items after it make no code
    };
    std::unique_ptr<MainProgram> main_;
};

void ModuleAssembler::declarationsRead() {
    int functionCount = 0;
    visibleFunctions_ = numberFunctionsAndClasses(c_, functionCount, classes_, undefinedClass_);
    rank_.assign(static_cast<std::size_t>(functionCount), -1);
    functionAt_.assign(static_cast<std::size_t>(functionCount), nullptr);
    commandsOf_.assign(static_cast<std::size_t>(functionCount), {});
    int next = 0;
    const auto place = [&](const FuncSymbol& function) {
        rank_[static_cast<std::size_t>(function.functionIndex)] = next++;
        functionAt_[static_cast<std::size_t>(function.functionIndex)] = &function;
    };
    for (const auto& function : c_.functions.functions()) {
        if (!function->importedModule) place(*function);
    }
    if (rank_[0] < 0) rank_[0] = next++;  // "_main" joins the functions at the end of the full pass
    for (const ClassSymbol* cls : classes_) {
        for (const auto& method : cls->methods) place(*method);
    }
    module_ = std::make_unique<Module>(moduleName_, c_.commandSet ? c_.commandSet->name : "",
                                       std::vector<Annotation>{}, functionCount,
                                       static_cast<int32_t>(c_.imports.modules().size()),
                                       static_cast<int32_t>(classes_.size()), 0, flags_);
}

void ModuleAssembler::hold(CompileError error, int rank) {
    if (!buildError_ || rank < buildErrorRank_) {
        buildError_ = std::move(error);
        buildErrorRank_ = rank;
    }
}

void ModuleAssembler::layOut(FuncSymbol& function, int32_t index, const std::string& shortName, FunctionBytecode& code,
                             const SlotCounts& temporaries, const CommandIdMap& commands,
                             const std::vector<std::unique_ptr<VarSymbol>>& locals) {
    module_->setFunction(index, layOutFunction(shortName, function, code, temporaries, *module_, index,
                                               (flags_ & kModuleVariableInfo) != 0, locals));
    const auto start = static_cast<uint32_t>(commands_.size());
    commandsOf_[static_cast<std::size_t>(index)] = {start, static_cast<uint32_t>(commands.size())};
    commands_.resize(start + commands.size());
    for (const auto& [id, binding] : commands) commands_[start + static_cast<std::size_t>(binding)] = id;
}

void ModuleAssembler::bodyRead(FuncSymbol& function, const ParsedFunction& parsed) {
    if (!function.owner && sameName(function.name, "_main")) function.functionIndex = 0;
    const int32_t index = function.functionIndex;
    std::string shortName = function.owner ? function.owner->name + "." + function.name.str() : function.name.str();
    try {
        const bool isMain = index == 0 && !function.owner;
        CommandIdMap commands;  // numbered for the function alone until the module's order is known
        code_.start({function.localCounts(), FunctionRecord::isDestructorName(shortName),
                     (flags_ & kModuleDebugInfo) != 0, *function.sourceName, &commands});
        const SlotCounts temporaries = generateFunctionCode(parsed.body, *function.sourceName, c_.nesting, isMain,
                                                            static_cast<int>(c_.imports.modules().size()), code_);
        layOut(function, index, shortName, code_, temporaries, commands, parsed.locals);
    } catch (CompileError& error) {
        hold(std::move(error), rank_[static_cast<std::size_t>(index)]);
    }
}

void ModuleAssembler::mainItemRead(const AstNode& item) {
    if (!main_) {
        // The first item: the main program starts in its own bytecode, from the source the full pass began with.
        main_ = std::make_unique<MainProgram>();
        const std::string& sourceName = *c_.keepSourceName(c_.scanner.currentSourceName);
        main_->code.start({SlotCounts{}, false, (flags_ & kModuleDebugInfo) != 0, sourceName, &main_->commands, true});
        startFunctionCode(main_->context, sourceName, c_.nesting, true, static_cast<int>(c_.imports.modules().size()),
                          main_->code);
    }
    MainProgram& main = *main_;
    if (main.failed) return;
    const std::string* source = main.context.sourceName;
    try {
        generateCode(&item, main.context);
    } catch (CompileError& error) {
        main.failed = true;
        hold(std::move(error), rank_[0]);
        return;
    }
    // A file marker in the item named the source of what follows; its name goes with the item's nodes.
    if (main.context.sourceName != source) {
        main.context.sourceName = &main.sourceNames.emplace_back(*main.context.sourceName);
    }
}

void ModuleAssembler::mainRead(FuncSymbol& main, const ParsedFunction& rest) {
    main.functionIndex = 0;
    if (rest.body != nullptr) mainItemRead(*rest.body);
    const std::unique_ptr<MainProgram> program = std::move(main_);
    if (!program || program->failed) return;
    try {
        const SlotCounts temporaries = finishFunctionCode(program->context, true);
        program->code.placeLocals(main.localCounts());
        layOut(main, 0, main.name.str(), program->code, temporaries, program->commands, rest.locals);
    } catch (CompileError& error) {
        hold(std::move(error), rank_[0]);
    }
}

std::vector<int32_t> ModuleAssembler::buildOrder() const {
    std::vector<int32_t> order(rank_.size());
    for (std::size_t index = 0; index < rank_.size(); ++index) {
        order[static_cast<std::size_t>(rank_[index])] = static_cast<int32_t>(index);
    }
    return order;
}

void ModuleAssembler::renumberInBuildOrder() {
    const std::vector<int32_t> order = buildOrder();
    for (int32_t index : order) {
        const CommandRun run = commandsOf_[static_cast<std::size_t>(index)];
        const std::span<const int32_t> ids(commands_.data() + run.start, run.count);
        std::vector<int32_t> bindings(ids.size());
        bool renumbered = false;
        for (std::size_t own = 0; own < ids.size(); ++own) {
            bindings[own] = commandIds_.try_emplace(ids[own], static_cast<int32_t>(commandIds_.size())).first->second;
            renumbered = renumbered || bindings[own] != static_cast<int32_t>(own);
        }
        if (!renumbered) continue;
        FixedArray<uint8_t>& code = module_->function(index)->code;
        const int size = static_cast<int>(code.size());
        for (int at = 0, length = 0; at < size; at += length) {
            length = instructionLength(code.data(), size, at);
            if (length == 0) {  // code just laid out always decodes; never leave a binding half renumbered
                const FuncSymbol* function = functionAt_[static_cast<std::size_t>(index)];
                throwBuildError(kErrGeneral, "Fatal error while compiling function '%s'",
                                function ? function->name.c_str() : "_main");
            }
            if (code[static_cast<std::size_t>(at)] != op::CMD) continue;
            uint8_t* operand = code.data() + at + 1;
            const int32_t binding = readInt32(operand);
            if (binding < 0) writeInt32(operand, ~bindings[static_cast<std::size_t>(~binding)]);  // else not bound
        }
    }

    // With one source file the names cannot come in another order.
    if (!(flags_ & kModuleDebugInfo) || module_->sourceFileNames().size() < 2) return;
    struct Entries {
        std::vector<LineTable::LineEntry> lines;
        std::vector<LineTable::FileEntry> files;
    };
    std::vector<Entries> tables;
    tables.reserve(order.size());
    for (int32_t index : order) {
        const LineTable& table = module_->function(index)->lineTable;
        tables.push_back({table.lines(), table.files(module_->sourceFileNames())});
    }
    module_->sourceFileNames().clear();
    for (std::size_t i = 0; i < order.size(); ++i) {
        module_->function(order[i])->lineTable =
            LineTable(tables[i].lines, tables[i].files, module_->sourceFileNames(), &module_->store);
    }
}

std::unique_ptr<Module> ModuleAssembler::finish() {
    checkSignatureTypesVisible(c_);
    if (c_.options().properties) pairProperties(c_);
    if (undefinedClass_) throw *undefinedClass_;
    const std::vector<std::array<int32_t, SPECIAL_METHOD_COUNT>> specialSlots = specialSlotsOf(c_, classes_.size());
    for (std::size_t index = 0; index < rank_.size(); ++index) {
        if (!module_->function(static_cast<int32_t>(index))) {
            const char* name = functionAt_[index] ? functionAt_[index]->name.c_str() : "_main";
            hold(CompileError{kErrGeneral, std::string("Fatal error while compiling function '") + name + "'"},
                 rank_[index]);
        }
    }
    if (buildError_) throw *buildError_;
    renumberInBuildOrder();

    Module& module = *module_;
    module.annotations = c_.scanner.pendingModuleAnnotations;
    module.methodSlotRefs.resize(static_cast<std::size_t>(c_.methodSlots.count()));
    module.exportedFunctionCount = visibleFunctions_;
    module.exportedClassCount = static_cast<int32_t>(
        std::count_if(classes_.begin(), classes_.end(), [](const ClassSymbol* cls) { return cls->isExported; }));
    // Each import record names the module and, by their numbers in the import, the functions and classes taken
    // from it with the field layouts the classes had.
    for (const auto& import : c_.imports.modules()) {
        ImportRecord& record = module.imports[static_cast<size_t>(import->moduleIndex)];
        record.moduleName = import->name;
        record.functionNames = import->functionNames;
        record.typeNames = import->typeNames;
        record.typeFingerprints = import->typeFingerprints;
    }
    module.globalCounts = c_.scope.globalCounts();
    if (flags_ & kModuleVariableInfo) module.setGlobalVarInfo(c_.scope.globals());
    for (const ClassSymbol* cls : classes_) {
        module.classes[static_cast<size_t>(cls->index)] =
            ClassRecord::fromSymbol(*cls, module, specialSlots[static_cast<std::size_t>(cls->index)]);
    }

    // Command bindings carry the commands' internal full names, by which dynamic contexts relink them.
    module.commandBindings.resize(commandIds_.size());
    const CommandSet* root = c_.commandSet ? c_.commandSet->rootSet : nullptr;
    for (const auto& [id, binding] : commandIds_) {
        CommandBinding& entry = module.commandBindings[static_cast<size_t>(binding)];
        entry.commandId = id;
        const size_t number = static_cast<size_t>(id - commandIdBase);
        if (root && number < root->commandsById.size() && root->commandsById[number]) {
            entry.commandName = root->commandsById[number]->internalFullName();
        }
    }

    // Method-slot references: the name of each slot's root method and the class that declares it.
    for (const MethodSlot* slot : c_.methodSlots.inOrder()) {
        const ClassSymbol& owner = *slot->rootMethod->owner;
        module.methodSlotRefs[static_cast<size_t>(slot->index)] =
            MethodSlotRef{slot->rootMethod->name.str(), owner.index, owner.importedModule ? owner.importedModule->moduleIndex : -1};
    }

    std::string limitError;
    if (!module.fitsFileFormat(limitError)) {
        throwBuildError(kErrGeneral, "%s", limitError.c_str());
    }
    return std::move(module_);
}

}  // namespace

std::unique_ptr<Module> buildModule(Compilation& c, const std::string& moduleName, int flags) {
    ModuleAssembler assembler(c, moduleName, flags);
    assembler.declarationsRead();
    const auto build = [&](FuncSymbol& function) {
        auto parsed = c.parsedFunctions.find(&function);
        if (parsed != c.parsedFunctions.end() && parsed->second.body) assembler.bodyRead(function, parsed->second);
    };
    for (const auto& function : c.functions.functions()) {
        if (!function->importedModule) build(*function);
    }
    for (const auto& cls : c.classes.classes()) {
        if (cls->importedModule) continue;
        for (const auto& method : cls->methods) build(*method);
    }
    return assembler.finish();
}

std::unique_ptr<Module> buildModuleWhileParsing(Compilation& compilation, std::string_view text,
                                                std::string sourceName, const std::string& moduleName, int flags) {
    ModuleAssembler assembler(compilation, moduleName, flags);
    compilation.sink = &assembler;
    struct SinkGone {
        Compilation& compilation;
        ~SinkGone() { compilation.sink = nullptr; }
    } gone{compilation};
    compilation.parse(text, std::move(sourceName));
    return assembler.finish();
}

Module* compileModule(std::string_view text, const CommandSet& commandSet, const std::string& moduleName, int flags,
                      IncludeResolver includes, std::string sourceName) {
    std::unique_ptr<Module> module;
    try {
        // The compile runs where its nesting guard has a stack of known size to measure, whatever thread calls.
        runWithDeepStack([&] {
            Compilation compilation(&commandSet, std::move(includes));
            module = buildModuleWhileParsing(compilation, text, std::move(sourceName), moduleName, flags);
        });
    } catch (const CompileError& error) {
        setError(error.code, "%s", error.message.c_str());
        return nullptr;
    }
    Module* built = module.get();
    if (!engine().modules.addLoadedModule(std::move(module))) {
        setError(kErrGeneral, "Module '%s' already loaded", moduleName.c_str());
        return nullptr;
    }
    return built;
}

}  // namespace kestrel
