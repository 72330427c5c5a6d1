// Module files: the bytes of one small module, compiled modules written, read and written again unchanged, and
// damaged or hostile files (cut, bit-flipped, lying counts and indices, bad code) refused with "Invalid module
// file format" and never read outside the file.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/code_verifier.h"
#include "engine/runtime/disassembler.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/module_file.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/module_stream.h"
#include "engine/runtime/opcodes.h"
#include "engine_host.h"
#include "kestrel.h"

namespace {

using namespace kestrel;
using namespace kestrel::op;
using Bytes = std::vector<uint8_t>;

Bytes written(const Module& module) {
    ModuleStreamWriter out;
    EXPECT_TRUE(module.write(out)) << getErrorMessage();
    return out.bytes();
}

// "_main" pushes 7 and drops it, calls command binding 0 and returns; one int global, one binding, one annotation.
std::unique_ptr<Module> smallModule() {
    auto module = std::make_unique<Module>("t.bbm", "host", std::vector<Annotation>{{"Author", "me"}}, 1, 0, 0, 0, 0);
    module->globalCounts = {1, 0, 0, 0, 0, 0, 0, 0};
    module->exportedFunctionCount = 1;
    module->exportedClassCount = 0;
    auto main = module->store.make<FunctionRecord>(*module, 0);
    main->signature.setNames("_main", "_main%()");
    main->slotCounts = FunctionSlotCounts({}, {}, {1, 0, 0, 0, 0, 0, 0, 0});
    main->code = {ICONST, 7, 0, 0, 0, IPOP, CMD, 0xFF, 0xFF, 0xFF, 0xFF, RET};
    module->setFunction(0, std::move(main));
    module->commandBindings.push_back({256, "Print%($)"});
    return module;
}

TEST(ModuleFileTest, SmallModuleGolden) {
    // Every byte below is the plain byte XOR 0xB6 (strings chained); the comments give the plain meaning.
    const Bytes golden = {
        0xB7, 0xC8, 0xF5, 0xF8, 0x68,                    // magic 0x1FD0E75E
        0x36, 0x37,                                      // header words 0 and 1
        0x33, 0xDE, 0xB1, 0xC2, 0xB6, 0xB6,              // "host"
        0x36,                                            // flags 0
        0x37, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36,  // global counts 1 0 0 0 0 0 0 0
        // filler: 64 x 0
        0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6,
        0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6,
        0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6,
        0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6, 0xB6,
        0x36, 0x36,                                      // no classes, none exported
        0x36,                                            // no imports
        0x37, 0x37,                                      // 1 function, 1 exported
        0x30, 0xE9, 0x84, 0xE5, 0x8C, 0xE2, 0xE2,        // "_main"
        0x32, 0x93, 0xBB, 0x92, 0x92,                    // "%()"
        0x36,                                            // function flags 0
        0x33, 0x37, 0x36, 0x37,                          // return record: no value, module -1, flags 0, slot -1
        0x36,                                            // no parameters
        0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36,  // local slots 0
        0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36,  // parameters 0
        0x37, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36,  // frame sizes 1 0 0 0 0 0 0 0
        0xB6, 0xB6,                                      // no local names, no local records
        0x3A,                                            // code size 12
        0xB7, 0x38,                                      // ICONST 7
        0x92,                                            // IPOP
        0xCC, 0x37,                                      // CMD -1 (binding 0)
        0xC6,                                            // RET
        0x36, 0x36,                                      // no line entries, no file entries
        0x36,                                            // no method-slot references
        0x37,                                            // 1 command binding
        0xB4, 0x36,                                      // id hint 256
        0x3C, 0xE6, 0x94, 0xFD, 0x93, 0xE7, 0xC2, 0xEA, 0xCE, 0xE7, 0xE7,  // "Print%($)"
        0x34,                                            // 1 annotation
        0x31, 0xF7, 0x82, 0xF6, 0x9E, 0xF1, 0x83, 0x83,  // "Author"
        0x35, 0xDB, 0xBE, 0xBE,                          // "me"
    };
    EXPECT_EQ(written(*smallModule()), golden);

    std::unique_ptr<Module> back = readModule(golden, "t.bbm");
    ASSERT_NE(back, nullptr) << getErrorMessage();
    EXPECT_EQ(back->commandSetName, "host");
    EXPECT_EQ(back->globalCounts[0], 1);
    EXPECT_EQ(back->hostReferences, 0);
    ASSERT_EQ(back->functionCount(), 1);
    EXPECT_EQ(back->function(0)->signature.fullName(), "_main%()");
    EXPECT_EQ(back->function(0)->code, smallModule()->function(0)->code);
    ASSERT_EQ(back->commandBindings.size(), 1u);
    EXPECT_EQ(back->commandBindings[0].commandId, 256);
    EXPECT_EQ(back->annotations[0].value, "me");

    // The file has no version: the reader ignores both header words, whatever they hold.
    for (const auto& [at, stored] : {std::pair{5, 0x35}, std::pair{6, 0x36}, std::pair{6, 0x34}, std::pair{6, 0x30}}) {
        Bytes other = golden;
        other[static_cast<std::size_t>(at)] = static_cast<uint8_t>(stored);
        EXPECT_NE(readModule(other, "t.bbm"), nullptr) << "header byte " << at << " stored as " << stored;
    }
}

TEST(ModuleFileTest, WriterRefusesWhatHasNoFileForm) {
    auto module = smallModule();
    module->commandSetName.clear();
    ModuleStreamWriter out;
    EXPECT_FALSE(module->write(out));
    EXPECT_EQ(getErrorCode(), 1);
    EXPECT_STREQ(getErrorMessage(), "Invalid command set name in module 't.bbm'");

    module = smallModule();
    module->function(0)->signature.setNames("", "_main%()");
    EXPECT_FALSE(module->write(out));
    EXPECT_STREQ(getErrorMessage(), "Invalid function name");
}

// A function-pointer record always carries a signature, named or not, so the reader finds where the record ends.
TEST(ModuleFileTest, FunctionPointerRecordsWithoutANamedSignatureStayReadable) {
    for (const bool withSignature : {false, true}) {
        auto module = smallModule();
        FixedArray<VarRecord> parameters(2);
        parameters[0].typeCode = VAR_TYPE_FUNCTION_POINTER;
        if (withSignature) parameters[0].setSignature({});
        parameters[1].typeCode = VAR_TYPE_INT;
        parameters[1].slot = 7;
        module->function(0)->signature.parameters = std::move(parameters);
        ModuleStreamWriter out;
        ASSERT_TRUE(module->write(out));
        const auto back = readModule(out.bytes(), "p.bbm");
        ASSERT_NE(back, nullptr) << getErrorMessage();
        const auto& read = back->function(0)->signature.parameters;
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read[0].typeCode, VAR_TYPE_FUNCTION_POINTER);
        EXPECT_EQ(read[1].slot, 7) << "signature " << withSignature;
    }
}

// The test host on a command set with a command that has a default; modules are compiled through the export.
class CompiledModuleFileTest : public kestrel_test::EngineTest {
protected:
    CompiledModuleFileTest() : EngineTest(".set \"host\"\nPrint(s$)\nRandomize(seed%=5)\n") {}

    Module* compile(const std::string& script, int flags) {
        const KRL_Module handle = host.compile(script, flags);
        return handle ? engine().modules.moduleOfHandle(handle) : nullptr;
    }
};

// A script with globals, arrays, functions with defaults, texts, floats, function pointers left out (the option is
// off), command calls, loops, and a class with fields of each kind, a constructor, a destructor, ToString and a
// method called on an object.
constexpr const char* kScript =
    "Type Cell\n"
    "  Field n%, f#, s$, link.Cell, cells#[2, 3]\n"
    "  Method New()\n"
    "    n = 1\n"
    "  End Method\n"
    "  Method Delete()\n"
    "  End Method\n"
    "  Method ToString$()\n"
    "    Return \"cell \" + n\n"
    "  End Method\n"
    "  Method Grow%(by% = 2)\n"
    "    n = n + by\n"
    "    Return n\n"
    "  End Method\n"
    "End Type\n"
    "Global count%, name$ = \"kestrel\", ratio# = -0.5\n"
    "Dim grid#(3, 4)\n"
    "Function greet$(who$ = \"you\", times% = 2, scale# = 1.5)\n"
    "  Local i%, out$\n"
    "  For i = 1 To times\n"
    "    out = out + \"hi \" + who + \" \"\n"
    "  Next\n"
    "  Return out + scale\n"
    "End Function\n"
    "Local n% = 3\n"
    "While n > 0\n"
    "  Print greet(name, n)\n"
    "  n = n - 1\n"
    "  grid(n, n) = ratio * n\n"
    "Wend\n"
    "Randomize\n"
    "Print \"tab~tand ~q\" + count\n"
    "Local c.Cell = New Cell\n"
    "Print c\\ToString() + c\\Grow()\n"
    "Delete c\n";

TEST_F(CompiledModuleFileTest, CompiledModulesSurviveAWriteAndARead) {
    for (int flags : {0, 1, 2, 3}) {
        Module* module = compile(kScript, flags);
        ASSERT_NE(module, nullptr) << getErrorMessage();
        const Bytes bytes = written(*module);
        std::unique_ptr<Module> back = readModule(bytes, module->name);
        ASSERT_NE(back, nullptr) << getErrorMessage();
        EXPECT_EQ(written(*back), bytes) << "flags " << flags;
        EXPECT_EQ(disassembleModule(*back), disassembleModule(*module));
        EXPECT_EQ(back->flags, flags);
        EXPECT_EQ(back->exportedFunctionCount, module->exportedFunctionCount);
        ASSERT_EQ(back->classCount(), 1);
        const ClassRecord& cell = *back->classRecord(0);
        const ClassRecord& compiled = *module->classRecord(0);
        EXPECT_EQ(cell.name, "Cell");
        ASSERT_EQ(cell.fields.size(), 5u);
        EXPECT_EQ(cell.fields[3].name, "link");
        EXPECT_EQ(cell.fields[3].typeCode, 0);
        EXPECT_EQ(cell.fields[4].flags, FIELD_PUBLIC | FIELD_ARRAY);
        EXPECT_EQ(cell.fields[4].dimensions, (std::vector<int32_t>{2, 3}));
        EXPECT_EQ(cell.firstMethod, compiled.firstMethod);
        EXPECT_EQ(cell.lastMethod, compiled.lastMethod);
        // The file keeps four special slots; the reader finds ToString again among the method-slot references.
        EXPECT_EQ(cell.specialSlots, compiled.specialSlots);
        EXPECT_NE(cell.specialSlots[SPECIAL_TO_STRING], -1);
        if (flags & kModuleVariableInfo) {
            EXPECT_EQ(back->globalNames.names(), module->globalNames.names());
            const FunctionRecord* greet = back->function(back->findFunction("greet"));
            ASSERT_NE(greet, nullptr);
            EXPECT_EQ(greet->localNames.names(), module->function(module->findFunction("greet"))->localNames.names());
            EXPECT_EQ(greet->signature.parameters[0].textDefault(), "you");
            EXPECT_EQ(greet->signature.parameters[2].floatDefault(), 1.5f);
        }
        if (flags & kModuleDebugInfo) {
            const FunctionRecord* main = back->function(0);
            EXPECT_EQ(main->lineTable.lines(), module->function(0)->lineTable.lines());
            EXPECT_EQ(main->lineTable.fileAt(0, false, main->module->sourceFileNames()), "<string>");
        }
    }
}

// The record of a subclass: the parent's fields first, the parent by index, and the properties of the class and of
// its ancestors (the subclass's own after the inherited ones; an overriding getter supplies its property); all of it
// survives the module file.
class CompiledClassRecordTest : public kestrel_test::EngineTest {
protected:
    CompiledClassRecordTest() : EngineTest(".set \"oo\"\n!classes\n!properties\nPrint(s$)\n") {}
};

TEST_F(CompiledClassRecordTest, SubclassesInheritFieldsAndProperties) {
    const KRL_Module handle = host.compile(
        "Type Base\n"
        "  Field a%, b$\n"
        "  Method getSize%()\n    Return a\n  End Method\n"
        "  Method setSize(v%)\n    a = v\n  End Method\n"
        "End Type\n"
        "Type Derived Extends Base\n"
        "  Field c#\n"
        "  Method getSize%()\n    Return 2\n  End Method\n"
        "  Method getLabel$()\n    Return b\n  End Method\n"
        "End Type\n",
        0);
    ASSERT_NE(handle, 0u) << host.lastError();
    Module* module = engine().modules.moduleOfHandle(handle);
    std::unique_ptr<Module> back = readModule(written(*module), module->name);
    ASSERT_NE(back, nullptr) << getErrorMessage();
    for (const Module* m : {static_cast<const Module*>(module), static_cast<const Module*>(back.get())}) {
        ASSERT_EQ(m->classCount(), 2);
        const ClassRecord& base = *m->classRecord(0);
        const ClassRecord& derived = *m->classRecord(1);
        EXPECT_EQ(base.parentClassIndex, kParentObject);
        EXPECT_EQ(derived.parentClassIndex, 0);
        EXPECT_EQ(derived.parentModuleIndex, -1);
        ASSERT_EQ(derived.fields.size(), 3u);
        EXPECT_EQ(derived.inheritedFieldCount, 2);
        EXPECT_EQ(derived.fields[0].name, "a");
        EXPECT_EQ(derived.fields[2].name, "c");
        EXPECT_EQ(derived.fields[2].typeCode, FIELD_TYPE_FLOAT);

        ASSERT_EQ(base.properties.size(), 1u);
        EXPECT_EQ(base.inheritedPropertyCount, 0);
        const PropertyEntry& baseSize = base.properties[0];
        EXPECT_EQ(baseSize.name, "Size");
        EXPECT_EQ(baseSize.typeCode, FIELD_TYPE_INT);
        EXPECT_EQ(m->function(baseSize.getterFunction)->signature.shortName(), "Base.getSize");
        EXPECT_EQ(m->function(baseSize.setterFunction)->signature.shortName(), "Base.setSize");

        ASSERT_EQ(derived.properties.size(), 2u);
        EXPECT_EQ(derived.inheritedPropertyCount, 1);
        const PropertyEntry& size = derived.properties[0];
        EXPECT_EQ(m->function(size.getterFunction)->signature.shortName(), "Derived.getSize");
        EXPECT_EQ(m->function(size.setterFunction)->signature.shortName(), "Base.setSize");
        const PropertyEntry& label = derived.properties[1];
        EXPECT_EQ(label.name, "Label");
        EXPECT_EQ(label.typeCode, FIELD_TYPE_STRING);
        EXPECT_EQ(label.setterFunction, -1);
    }
}

// Function-pointer types carry their signature in every record that has one, also where it has no name of its own.
TEST(ModuleFilePointerTest, PointerSignaturesSurviveAWriteAndARead) {
    kestrel_test::ScriptHost host(kestrel_test::EngineApi::linked(), ".set \"fp\"\n!funcpointers\nPrint(s$)\n");
    const KRL_Module handle = host.compile(
        "Function twice%(f%(x%), v%)\nReturn f(f(v))\nEnd Function\nFunction inc%(x%)\nReturn x + 1\nEnd Function\n"
        "Local p%(x%) = inc\nPrint \"\" + twice(p, 3)\n",
        KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO);
    ASSERT_NE(handle, 0u) << host.lastError();
    const Module& module = *engine().modules.moduleOfHandle(handle);
    const Bytes bytes = written(module);
    std::unique_ptr<Module> back = readModule(bytes, "fp.bbm");
    ASSERT_NE(back, nullptr) << getErrorMessage();
    EXPECT_EQ(written(*back), bytes);
    const VarRecord& pointer = back->function(back->findFunction("twice"))->signature.parameters[0];
    EXPECT_EQ(pointer.typeCode, VAR_TYPE_FUNCTION_POINTER);
    ASSERT_NE(pointer.signature(), nullptr);
    EXPECT_EQ(pointer.signature()->result.typeCode, VAR_TYPE_INT);
    ASSERT_EQ(pointer.signature()->parameters.size(), 1u);
    EXPECT_EQ(pointer.signature()->parameters[0].typeCode, VAR_TYPE_INT);
    ASSERT_FALSE(back->function(0)->localRecords.empty());
    EXPECT_EQ(back->function(0)->localRecords[0].typeCode, VAR_TYPE_FUNCTION_POINTER);
}

// A loaded module passes the bytecode verifier before it runs: a well-formed file whose code pops below its frame
// loads, and mapping it is refused.
TEST_F(CompiledModuleFileTest, LoadedCodeIsVerifiedBeforeItIsMapped) {
    char pattern[] = "/tmp/kestrel-verify-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    ASSERT_EQ(KRL_SetRepository(root.c_str(), KRL_REPOSITORY_MODULE), 1);
    auto module = smallModule();
    module->function(0)->code = {IPOP, RET};
    ASSERT_TRUE(module->save(root + "/bad.bbm")) << getErrorMessage();

    const KRL_Module loaded = KRL_LoadModule("bad.bbm");
    ASSERT_NE(loaded, 0u) << getErrorMessage();
    host.keep(loaded);
    EXPECT_EQ(KRL_MapModule_(host.context(), loaded), 0);
    EXPECT_EQ(std::string(getErrorMessage()).rfind("Cannot map module 'bad.bbm': function '_main%()' is invalid", 0),
              0u)
        << getErrorMessage();
    KRL_SetRepository("", KRL_REPOSITORY_MODULE);
    std::filesystem::remove_all(root);
}

// Every prefix of a module file is refused, and every single-bit change is refused or gives a module, never more.
TEST_F(CompiledModuleFileTest, CutAndBitFlippedFilesFailCleanly) {
    Module* module = compile(kScript, 3);
    ASSERT_NE(module, nullptr) << getErrorMessage();
    const Bytes bytes = written(*module);
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        clearError();
        EXPECT_EQ(readModule(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)), "cut.bbm"),
                  nullptr)
            << length;
        ASSERT_STREQ(getErrorMessage(), "Invalid module file format") << length;
    }
    int refused = 0;
    for (std::size_t bit = 0; bit < bytes.size() * 8; ++bit) {
        Bytes flipped = bytes;
        flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        clearError();
        std::unique_ptr<Module> read = readModule(flipped, "flip.bbm");
        if (!read) {
            ++refused;
            ASSERT_EQ(getErrorCode(), 1);
            ASSERT_STREQ(getErrorMessage(), "Invalid module file format") << bit;
            continue;
        }
        // What reads must link and verify, or be refused by either, without reading outside its records.
        std::vector<VerifiedFunction> verified;
        std::string problem;
        if (read->link()) verifyModule(*read, nullptr, verified, problem);
    }
    EXPECT_GT(refused, 0);
    // Trailing bytes are damage too.
    Bytes longer = bytes;
    longer.push_back(0);
    EXPECT_EQ(readModule(longer, "long.bbm"), nullptr);
}

// The start of a hand-written file: magic, header words, command set "host", no flags, no globals, filler.
void writeFileStart(ModuleStreamWriter& out) {
    out.writeVarUInt(kModuleMagic);
    out.writeVarUInt16(0);
    out.writeVarUInt16(1);
    out.writeScrambledString("host");
    out.writeVarUInt(0);
    for (int i = 0; i < 8; ++i) out.writeVarUInt16(0);
    for (int i = 0; i < 64; ++i) out.writeFiller();
}

// A hand-written file around one function whose code comes from the caller, for code the writer would never make.
Bytes fileWithCode(uint32_t codeSize, const std::function<void(ModuleStreamWriter&)>& writeCode) {
    ModuleStreamWriter out;
    writeFileStart(out);
    out.writeVarUInt16(0);
    out.writeVarUInt16(0);
    out.writeVarInt(0);
    out.writeVarUInt16(1);
    out.writeVarUInt16(1);
    FunctionSignature signature;
    signature.setNames("_main", "_main");
    signature.write(out);
    for (int i = 0; i < 24; ++i) out.writeVarUInt16(i >= 16 ? 1 : 0);
    out.writeFlag(false);
    out.writeFlag(false);
    out.writeVarUInt(codeSize);
    writeCode(out);
    LineTable().write(out, {});
    out.writeVarInt(0);
    out.writeVarUInt16(0);
    out.writeVarInt(0);
    return out.bytes();
}

TEST(ModuleFileTest, HostileFilesAreRefused) {
    const uint8_t textWithoutNul[] = {'a', 'b'};
    const uint8_t textWithEarlyNul[] = {'a', 0, 'b', 0};
    const struct {
        const char* what;
        uint32_t codeSize;
        std::function<void(ModuleStreamWriter&)> code;
    } cases[] = {
        {"opcode above the last", 1, [](ModuleStreamWriter& out) { out.writeByte(kLastOpcode + 1); }},
        {"operand past the code size", 3, [](ModuleStreamWriter& out) {
             out.writeByte(ICONST);
             out.writeVarInt(5);
         }},
        {"instructions short of the code size", 6, [](ModuleStreamWriter& out) {
             out.writeByte(ICONST);
             out.writeVarInt(5);
         }},
        {"text without its NUL", 3, [&](ModuleStreamWriter& out) {
             out.writeByte(SCONST);
             out.writeScrambledBlock(textWithoutNul);
         }},
        {"text with a NUL inside", 5, [&](ModuleStreamWriter& out) {
             out.writeByte(SCONST);
             out.writeScrambledBlock(textWithEarlyNul);
         }},
        {"empty text block", 1, [](ModuleStreamWriter& out) {
             out.writeByte(SCONST);
             out.writeScrambledBlock({});
         }},
        {"code size far beyond the file", 0x7FFFFFFF, [](ModuleStreamWriter& out) { out.writeByte(RET); }},
    };
    for (const auto& c : cases) {
        clearError();
        EXPECT_EQ(readModule(fileWithCode(c.codeSize, c.code), "h.bbm"), nullptr) << c.what;
        EXPECT_STREQ(getErrorMessage(), "Invalid module file format") << c.what;
    }
    // The frame the hand-written file gives is sound: the same file with good code loads.
    const Bytes good = fileWithCode(1, [](ModuleStreamWriter& out) { out.writeByte(RET); });
    EXPECT_NE(readModule(good, "h.bbm"), nullptr) << getErrorMessage();
    clearError();
    EXPECT_EQ(readModule(good, ""), nullptr);
    EXPECT_STREQ(getErrorMessage(), "Invalid module name");
}

TEST(ModuleFileTest, RecordsPointingOutsideTheModuleAreRefused) {
    const std::vector<std::pair<const char*, std::function<void(Module&)>>> damages = {
        {"global of a class the module lacks",
         [](Module& m) {
             m.flags = kModuleVariableInfo;
             m.globalNames.add("g");
             m.globalRecords.resize(1);
             m.globalRecords[0].typeCode = 0;
         }},
        {"parameter of a class from an import the module lacks",
         [](Module& m) {
             FixedArray<VarRecord> parameters(1);
             parameters[0].typeCode = 2;
             parameters[0].flags = VAR_IMPORTED_CLASS;
             parameters[0].classModuleIndex = 0;
             m.function(0)->signature.parameters = std::move(parameters);
         }},
        {"method slot of an import the module lacks", [](Module& m) { m.methodSlotRefs.push_back({"New", 0, 3}); }},
        {"method slot of an own class the module lacks", [](Module& m) { m.methodSlotRefs.push_back({"New", 0, -1}); }},
        {"more exported functions than functions", [](Module& m) { m.exportedFunctionCount = 2; }},
        {"line entry beyond the code",
         [](Module& m) { m.function(0)->lineTable = LineTable({{100, 1}}, {}, m.sourceFileNames()); }},
        {"line entries out of order",
         [](Module& m) { m.function(0)->lineTable = LineTable({{5, 1}, {2, 2}}, {}, m.sourceFileNames()); }},
    };
    for (const auto& [what, damage] : damages) {
        auto module = smallModule();
        damage(*module);
        clearError();
        EXPECT_EQ(readModule(written(*module), "d.bbm"), nullptr) << what;
        EXPECT_STREQ(getErrorMessage(), "Invalid module file format") << what;
    }
    // Function-pointer signatures nested deeper than a reader follows.
    auto module = smallModule();
    VarRecord* innermost = &module->function(0)->signature.result;
    for (int level = 0; level < 100; ++level) {
        innermost->typeCode = VAR_TYPE_FUNCTION_POINTER;
        innermost = &innermost->setSignature({}).result;
    }
    EXPECT_EQ(readModule(written(*module), "deep.bbm"), nullptr);
}

// smallModule with one class "C" of one int field and no methods.
std::unique_ptr<Module> moduleWithClass() {
    auto module = smallModule();
    auto cls = std::make_unique<ClassRecord>(*module, 0);
    cls->name = "C";
    cls->fields.push_back(FieldEntry{"n", FIELD_TYPE_INT, -1, FIELD_PUBLIC, {}, {}});
    module->classes.push_back(std::move(cls));
    module->exportedClassCount = 1;
    return module;
}

TEST(ModuleFileTest, DamagedClassRecordsAreRefused) {
    ASSERT_NE(readModule(written(*moduleWithClass()), "c.bbm"), nullptr) << getErrorMessage();
    const std::vector<std::pair<const char*, std::function<void(ClassRecord&)>>> damages = {
        {"field of a class the module lacks", [](ClassRecord& c) { c.fields[0].typeCode = 1; }},
        {"field of an import the module lacks",
         [](ClassRecord& c) {
             c.fields[0].typeCode = 0;
             c.fields[0].flags |= FIELD_IMPORTED_CLASS;
             c.fields[0].classModuleIndex = 0;
         }},
        {"field type code below the string's", [](ClassRecord& c) { c.fields[0].typeCode = -6; }},
        {"parent the module lacks", [](ClassRecord& c) { c.parentClassIndex = 3; }},
        {"parent below the roots", [](ClassRecord& c) { c.parentClassIndex = -3; }},
        {"parent in an import the module lacks",
         [](ClassRecord& c) {
             c.parentModuleIndex = 0;
             c.parentClassIndex = 0;
         }},
        {"more inherited fields than fields", [](ClassRecord& c) { c.inheritedFieldCount = 2; }},
        {"getter outside the functions",
         [](ClassRecord& c) {
             PropertyEntry property;
             property.name = "Size";
             property.getterFunction = 4;
             c.properties.push_back(property);
         }},
    };
    for (const auto& [what, damage] : damages) {
        auto module = moduleWithClass();
        damage(*module->classRecord(0));
        clearError();
        EXPECT_EQ(readModule(written(*module), "d.bbm"), nullptr) << what;
        EXPECT_STREQ(getErrorMessage(), "Invalid module file format") << what;
    }
    // An array field whose two counts of dimensions disagree.
    auto module = moduleWithClass();
    module->classRecord(0)->fields[0].flags |= FIELD_ARRAY;
    module->classRecord(0)->fields[0].dimensions = {4};
    Bytes bytes = written(*module);
    ASSERT_NE(readModule(bytes, "a.bbm"), nullptr) << getErrorMessage();
    module->classRecord(0)->fields[0].flags &= ~FIELD_ARRAY;  // the first count stays 1, the sizes go
    EXPECT_EQ(readModule(written(*module), "a.bbm"), nullptr);
}

}  // namespace
