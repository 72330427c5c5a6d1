// Module files: the writer of each record and of the whole file, the whole-file save, and the reader, which checks
// every count against the rest of the file before it allocates and every index against the tables it points into.
#include "engine/runtime/module_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "engine/runtime/error_state.h"
#include "engine/runtime/file_bytes.h"
#include "engine/runtime/module_stream.h"
#include "engine/runtime/opcodes.h"

namespace kestrel {

namespace {

// Turns a Module into the bytes of a module file and back. Module::write and readModule go through
// the same sections in the same order, and each record's write and read must agree field by field,
// because the position in the stream alone tells what a value is. Writers that can fail set the
// error and return false, which Module::save passes on before it touches the disk. Readers stop
// through ModuleStreamReader::fail, and readModule answers a ModuleFormatError with a null module.
// References between tables are checked once the tables are complete, and only then are the
// special slots worked out that the file does not hold.
constexpr int kFillerBytes = 64;

// Function-pointer signatures nest inside variable records; a reader follows them this deep at most.
constexpr int kMaxSignatureNesting = 64;

// The fewest file bytes each record form takes, so that a count can be checked against the rest of the file
// before anything is allocated for it.
constexpr std::size_t kMinStringBytes = 2;      // length, NUL
// These figures are lower bounds that count one byte for each number. One set too high would make
// the reader turn down valid files, so a field added to a record may raise its figure only by the
// least it can take.
constexpr std::size_t kMinVarRecordBytes = 4;   // type, module, flags, slot
constexpr std::size_t kMinImportBytes = 4;      // name, two counts
constexpr std::size_t kMinMethodSlotBytes = 4;  // name, two indices
constexpr std::size_t kMinBindingBytes = 3;     // id, name
constexpr std::size_t kMinAnnotationBytes = 4;  // name, value
constexpr std::size_t kMinFieldBytes = 7;      // name, type, module, dimensions, flags, annotations
constexpr std::size_t kMinPropertyBytes = kMinFieldBytes + 4;
constexpr std::size_t kMinClassBytes = 16;     // name, flags, parent, four counts, four slots, methods, annotations
constexpr std::size_t kMinLineEntryBytes = 2;
constexpr std::size_t kMinFileEntryBytes = 3;
// In order: two names, flags, result, parameter count, three groups of slot counts, two presence
// flags, code size, and the two counts of the line table. That makes 15 bytes plus three for each
// value class.
constexpr std::size_t kMinFunctionBytes =
    2 * kMinStringBytes + 1 + kMinVarRecordBytes + 1 + 3 * VALUE_CLASS_COUNT + 2 + 1 + 2;
// An instruction takes at most three times as many bytes in memory as in the file (two Ints behind an opcode).
constexpr std::size_t kCodeBytesPerFileByte = 3;
// Code sizes stay far below the int range the code walks use.
constexpr std::size_t kMaxCodeSize = 1u << 30;

// What the writer puts where the in-memory module has no record, so that the file stays readable.
const VarRecord kNoVarRecord;
const FunctionSignature kNoSignature;

// The int64_t start value makes accumulate add in 64 bits instead of the width of the counts.
// Counts must not be negative, since a negative sum would become a huge size.
std::size_t slotTotal(const SlotCounts& counts) {
    return static_cast<std::size_t>(std::accumulate(counts.begin(), counts.end(), int64_t{0}));
}

void writeAnnotations(ModuleStreamWriter& out, const std::vector<Annotation>& annotations) {
    out.writeVarInt(static_cast<int32_t>(annotations.size()));
    for (const Annotation& annotation : annotations) {
        out.writeScrambledString(annotation.name);
        out.writeScrambledString(annotation.value);
    }
}

// The count is held against the bytes left, at four per annotation, before the vector is sized, so
// a damaged count cannot cause a huge allocation.
std::vector<Annotation> readAnnotations(ModuleStreamReader& in) {
    std::vector<Annotation> annotations(in.readIntCount(kMinAnnotationBytes));
    for (Annotation& annotation : annotations) {
        annotation.name = in.readScrambledString();
        annotation.value = in.readScrambledString();
    }
    return annotations;
}

// Class references of variable records and method slots must name a class the module has or an import it has.
// Host types are classes of the command set, which is not known until the module is mapped.
void checkClassReference(const VarRecord& record, const Module& module) {
    // Negative codes name no class and need no check. For an imported class only the import index
    // can be tested, because the class table it points into belongs to another module. Otherwise
    // the code is an index here: with three classes, 2 passes and 3 fails.
    if (record.typeCode >= 0) {
        if (record.flags & VAR_IMPORTED_CLASS) {
            if (record.classModuleIndex < 0 || static_cast<std::size_t>(record.classModuleIndex) >= module.imports.size()) {
                ModuleStreamReader::fail();
            }
        } else if (!(record.flags & VAR_HOST_TYPE) && record.typeCode >= module.classCount()) {
            ModuleStreamReader::fail();
        }
    }
    // A function pointer brings a whole signature with class references of its own, so the check
    // recurses. For records read from a file the depth is bounded by the nesting limit in
    // VarRecord::read.
    if (const FunctionSignature* signature = record.signature()) {
        checkClassReference(signature->result, module);
        for (const VarRecord& parameter : signature->parameters) checkClassReference(parameter, module);
    }
}

// The class of a field: a class of the module, of an import, of the command set, or one of the roots.
void checkFieldReference(const FieldEntry& field, const Module& module) {
    if (field.typeCode < FIELD_TYPE_STRING) ModuleStreamReader::fail();
    // Unlike in checkClassReference, the import index is tested here even when the type code is
    // negative. Without the import flag, a negative code that got past the first test is below any
    // class count and so passes the last one.
    if (field.flags & FIELD_IMPORTED_CLASS) {
        if (field.classModuleIndex < 0 || static_cast<std::size_t>(field.classModuleIndex) >= module.imports.size()) {
            ModuleStreamReader::fail();
        }
    } else if (!(field.flags & FIELD_HOST_TYPE) && field.typeCode >= module.classCount()) {
        ModuleStreamReader::fail();
    }
}

// An accessor of a property: none, or a function of the module or of an import.
void checkAccessor(int32_t moduleIndex, int32_t function, const Module& module) {
    if (function == -1) return;
    // A module index of -1 means this module, where the function index must be in range: with five
    // functions, 4 passes and 5 fails. For an import only the import index is tested, as its
    // function table is not at hand.
    if (moduleIndex == -1 ? function < 0 || function >= module.functionCount()
                          : moduleIndex < 0 || static_cast<std::size_t>(moduleIndex) >= module.imports.size()) {
        ModuleStreamReader::fail();
    }
}

void checkClass(const ClassRecord& cls, const Module& module) {
    // With a parent module index of -1 the parent is one of this module's classes or a negative
    // root code, down to kParentCollectable. With any other value it lies in an import, and only
    // the import index can be tested.
    if (cls.parentModuleIndex == -1 ? cls.parentClassIndex < kParentCollectable ||
                                          cls.parentClassIndex >= module.classCount()
                                    : cls.parentModuleIndex < 0 ||
                                          static_cast<std::size_t>(cls.parentModuleIndex) >= module.imports.size()) {
        ModuleStreamReader::fail();
    }
    for (const FieldEntry& field : cls.fields) checkFieldReference(field, module);
    for (const PropertyEntry& property : cls.properties) {
        checkFieldReference(property, module);
        checkAccessor(property.getterModule, property.getterFunction, module);
        checkAccessor(property.setterModule, property.setterFunction, module);
    }
}

// The slots of Clone, ToString and Compare, which files do not keep: the method-slot reference of the module that
// names the method and the class or one of its ancestors. Overrides share the slot of the top-most declaration, so
// any such reference resolves to the class's method.
void findUnstoredSpecialSlots(Module& module) {
    // Must run after checkReferences: the walk below uses parent indices to fetch class records,
    // and it relies on references into this module having a class index of at least 0, so that a
    // chain that ended at a negative value cannot match.
    const int32_t count = module.classCount();
    for (int32_t c = 0; c < count; ++c) {
        ClassRecord& cls = *module.classRecord(c);
        for (int special : {SPECIAL_CLONE, SPECIAL_TO_STRING, SPECIAL_COMPARE}) {
            int32_t& slot = cls.specialSlots[static_cast<std::size_t>(special)];
            slot = -1;
            // The search stops at the first reference that fits. A slot stays at -1 if none does.
            for (std::size_t r = 0; r < module.methodSlotRefs.size() && slot == -1; ++r) {
                const MethodSlotRef& ref = module.methodSlotRefs[r];
                if (ref.importIndex != -1 || !sameName(ref.methodName, kSpecialMethodNames[static_cast<std::size_t>(special)])) {
                    continue;
                }
                // The class's chain, which a damaged file may make endless: no longer than the module's classes.
                int32_t at = c;
                // Climbs from the class towards its root until it meets the class of the
                // reference. If class 2 derives from 1 and 1 from 0, a reference to class 0 is
                // reached in two steps, within the limit of three. A parent in an import ends the
                // walk, because its index counts in another module's class table.
                for (int32_t steps = 0; at >= 0 && at != ref.classIndex && steps < count; ++steps) {
                    at = module.classRecord(at)->parentModuleIndex == -1 ? module.classRecord(at)->parentClassIndex
                                                                         : -1;
                }
                if (at == ref.classIndex) slot = static_cast<int32_t>(r);
            }
        }
    }
}

// Runs after the whole file is read, because references point forward: a field may name a later
// class, and classes come before the imports and functions that they refer to.
void checkReferences(const Module& module) {
    for (const auto& cls : module.classes) checkClass(*cls, module);
    for (const VarRecord& global : module.globalRecords) checkClassReference(global, module);
    for (const auto& function : module.functions) {
        checkClassReference(function->signature.result, module);
        for (const VarRecord& parameter : function->signature.parameters) checkClassReference(parameter, module);
        for (const VarRecord& local : function->localRecords) checkClassReference(local, module);
    }
    for (const MethodSlotRef& slot : module.methodSlotRefs) {
        if (slot.importIndex < -1 || slot.importIndex >= static_cast<int32_t>(module.imports.size())) {
            ModuleStreamReader::fail();
        }
        // The class index is tested only for references into this module; for an import it counts
        // in a table that is not available here.
        if (slot.importIndex == -1 && (slot.classIndex < 0 || slot.classIndex >= module.classCount())) {
            ModuleStreamReader::fail();
        }
    }
}

}  // namespace

// The optional parts follow the four fixed numbers, first the signature, then the default. The
// reader decides from the type code and the flags alone whether they are there, so both sides must
// use the same conditions.
void VarRecord::write(ModuleStreamWriter& out) const {
    out.writeVarInt(typeCode);
    out.writeVarInt(classModuleIndex);
    out.writeVarInt(flags);
    out.writeVarInt(slot);
    if (typeCode == VAR_TYPE_FUNCTION_POINTER) {
        // A pointer type always carries its signature, so that the reader finds the record's end.
        (signature() ? *signature() : kNoSignature).write(out);
    }
    // Only string, float and int defaults have a stored form. For another type the flag is kept
    // but no value follows, and the reader expects none.
    if (flags & VAR_HAS_DEFAULT) {
        if (typeCode == VAR_TYPE_STRING) out.writeScrambledString(textDefault());
        if (typeCode == VAR_TYPE_FLOAT) out.writeFloat(floatDefault());
        if (typeCode == VAR_TYPE_INT) out.writeVarInt(intDefault());
    }
}

// The nesting argument counts the function pointers around this record. A top-level pointer is
// read at 0 and the records of its signature at 1; a pointer met at 64 is refused, which keeps a
// damaged file from exhausting the stack.
VarRecord VarRecord::read(ModuleStreamReader& in, int nesting) {
    VarRecord record;
    record.typeCode = in.readVarInt();
    if (record.typeCode < VAR_TYPE_FUNCTION_POINTER) ModuleStreamReader::fail();
    record.classModuleIndex = in.readVarInt();
    record.flags = in.readVarInt();
    record.slot = in.readVarInt();
    if (record.typeCode == VAR_TYPE_FUNCTION_POINTER) {
        if (nesting >= kMaxSignatureNesting) ModuleStreamReader::fail();
        // The empty signature is put in place first, and the read then fills the one that the
        // record holds.
        record.setSignature({}).read(in, nesting + 1);
    }
    if (record.flags & VAR_HAS_DEFAULT) {
        if (record.typeCode == VAR_TYPE_STRING) record.setDefault().text = in.readScrambledString();
        if (record.typeCode == VAR_TYPE_FLOAT) record.setDefault().floatValue = in.readFloat();
        if (record.typeCode == VAR_TYPE_INT) record.setDefault().intValue = in.readVarInt();
    }
    return record;
}

void FunctionSignature::write(ModuleStreamWriter& out) const {
    const std::string_view shortText = shortName();
    const std::string_view fullText = fullName();
    out.writeScrambledString(shortText);
    // When the full name begins with the short one, only the rest is stored: "Add" and "Add(int)"
    // become "Add" and "(int)". The reader joins the two parts again.
    out.writeScrambledString(fullText.starts_with(shortText) ? fullText.substr(shortText.size()) : fullText);
    out.writeVarInt(flags);
    result.write(out);
    out.writeVarInt(static_cast<int32_t>(parameters.size()));
    for (const VarRecord& parameter : parameters) parameter.write(out);
}

// The store is handed on for the names and the parameter array. Nesting is passed on unchanged,
// since only a function pointer adds a level, not a result or a parameter as such.
void FunctionSignature::read(ModuleStreamReader& in, int nesting, RecordStore* store) {
    const std::string shortText = in.readScrambledString();
    setNames(shortText, shortText + in.readScrambledString(), store);
    flags = in.readVarInt();
    result = VarRecord::read(in, nesting);
    parameters = FixedArray<VarRecord>(in.readIntCount(kMinVarRecordBytes), store);
    for (VarRecord& parameter : parameters) parameter = VarRecord::read(in, nesting);
}

// The table is first expanded into plain lists, so each count comes from the very list written
// after it. Offsets are stored as they are, not as differences from the one before. The names
// parameter supplies the file names, which the table needs to list its files.
void LineTable::write(ModuleStreamWriter& out, const FileNames& names) const {
    const std::vector<LineEntry> lineEntries = lines();
    out.writeVarUInt(static_cast<uint32_t>(lineEntries.size()));
    for (const LineEntry& entry : lineEntries) {
        out.writeVarUInt(static_cast<uint32_t>(entry.offset));
        out.writeVarUInt(static_cast<uint32_t>(entry.line));
    }
    const std::vector<FileEntry> fileEntries = files(names);
    out.writeVarUInt(static_cast<uint32_t>(fileEntries.size()));
    for (const FileEntry& entry : fileEntries) {
        out.writeVarUInt(static_cast<uint32_t>(entry.offset));
        out.writeScrambledString(entry.name);
    }
}

// Needs the size of the code already read, as the offsets are checked against it. Offsets 0, 4, 4,
// 9 pass, while 0, 9, 4 fails at the 4; an offset equal to the code size is still accepted.
LineTable LineTable::read(ModuleStreamReader& in, std::size_t codeSize, FileNames& names, RecordStore* store) {
    // Offsets lie inside the code and never go back: the lookups walk the entries in order.
    auto readOffset = [&](int32_t previous) {
        const uint32_t offset = in.readVarUInt();
        if (offset > codeSize || static_cast<int64_t>(offset) < previous) ModuleStreamReader::fail();
        return static_cast<int32_t>(offset);
    };
    std::vector<LineEntry> lines(in.readCount(kMinLineEntryBytes));
    int32_t previous = 0;
    for (LineEntry& entry : lines) {
        entry.offset = previous = readOffset(previous);
        const uint32_t line = in.readVarUInt();
        // The file holds an unsigned number but the entry a signed one, so a value above INT32_MAX
        // would turn negative in the cast.
        if (line > static_cast<uint32_t>(INT32_MAX)) ModuleStreamReader::fail();
        entry.line = static_cast<int32_t>(line);
    }
    std::vector<FileEntry> files(in.readCount(kMinFileEntryBytes));
    // The file entries form a sequence of their own that starts again at the beginning of the
    // code, so the lower limit goes back to 0.
    previous = 0;
    for (FileEntry& entry : files) {
        entry.offset = previous = readOffset(previous);
        entry.name = in.readScrambledString();
    }
    return LineTable(lines, files, names, store);
}

// Stores the size that the code has in memory, not in the file; the reader allocates by it and
// uses it to find the end. On a false return the stream holds half a function and must be dropped,
// as Module::save does.
bool FunctionRecord::writeCode(ModuleStreamWriter& out) const {
    const int size = static_cast<int>(code.size());
    out.writeVarUInt(static_cast<uint32_t>(size));
    for (int position = 0; position < size;) {
        // A length of zero or less marks bytes that form no instruction. Stopping here also keeps
        // the loop from standing still.
        const int length = instructionLength(code.data(), size, position);
        if (length <= 0) {
            setError(kErrGeneral, "Invalid code in function '%s' at offset %d", signature.shortName().data(), position);
            return false;
        }
        const uint8_t* at = code.data() + position;
        out.writeByte(at[0]);
        switch (operandKind(at[0])) {
            case OPERAND_NONE:
                break;
            case OPERAND_INT:
                out.writeVarInt(readInt32(at + 1));
                break;
            case OPERAND_FLOAT:
                out.writeFloat(readFloat32(at + 1));
                break;
            // The two Ints lie at offsets 1 and 5 behind the opcode, so the instruction takes nine
            // bytes in memory but as few as three in the file.
            case OPERAND_INT2:
                out.writeVarInt(readInt32(at + 1));
                out.writeVarInt(readInt32(at + 5));
                break;
            case OPERAND_TEXT:
                // The block is the instruction without its opcode and includes the closing NUL,
                // which readCode insists on.
                out.writeScrambledBlock({at + 1, static_cast<std::size_t>(length - 1)});
                break;
        }
        position += length;
    }
    return true;
}

void FunctionRecord::readCode(ModuleStreamReader& in) {
    const std::size_t size = in.readVarUInt();
    // Dividing the size avoids the overflow that multiplying the remaining bytes could cause. With
    // 30 bytes left, a size of 92 gives 30 and passes, while 93 gives 31 and fails before anything
    // is allocated.
    if (size > kMaxCodeSize || size / kCodeBytesPerFileByte > in.remaining()) ModuleStreamReader::fail();
    code = FixedArray<uint8_t>(size, &module->store);
    std::size_t position = 0;
    // Each instruction must end inside the code size: an operand that would reach past it is a damaged file.
    auto operandRoom = [&](std::size_t bytes) {
        // The loop runs only while position is below size, so this subtraction cannot wrap. With a
        // size of 10, an opcode at 5 leaves four bytes and an Int fits; at 6 only three are left
        // and the read fails.
        if (bytes > size - position - 1) ModuleStreamReader::fail();
        return code.data() + position + 1;
    };
    while (position < size) {
        const uint8_t opcode = in.readByte();
        // Must come before operandKind, so that only known opcodes are looked up and stored.
        if (opcode > kLastOpcode) ModuleStreamReader::fail();
        code[position] = opcode;
        switch (operandKind(opcode)) {
            case OPERAND_NONE:
                position += 1;
                break;
            case OPERAND_INT:
                writeInt32(operandRoom(4), in.readVarInt());
                position += 5;
                break;
            case OPERAND_FLOAT: {
                uint8_t* operand = operandRoom(4);
                const float value = in.readFloat();
                uint32_t bits = 0;
                // The bits are copied, not converted, so that the operand keeps the exact float
                // and goes through the same writeInt32 as the integer operands.
                std::memcpy(&bits, &value, sizeof bits);
                writeInt32(operand, static_cast<int32_t>(bits));
                position += 5;
                break;
            }
            case OPERAND_INT2: {
                uint8_t* operand = operandRoom(8);
                writeInt32(operand, in.readVarInt());
                writeInt32(operand + 4, in.readVarInt());
                position += 9;
                break;
            }
            case OPERAND_TEXT: {
                // The text and its NUL, and no NUL before: in memory the text ends at its first NUL.
                uint8_t* text = code.data() + position + 1;
                const std::size_t length = in.readScrambledBlockInto(text, size - position - 1);
                // An empty block is refused first, since its last byte would lie before the text.
                // A block "ab" plus NUL has its first NUL at index 2, the last place, and passes;
                // one with a NUL at index 1 of four bytes fails, as does one without a NUL.
                if (length == 0 || std::memchr(text, 0, length) != text + length - 1) ModuleStreamReader::fail();
                position += 1 + length;
                break;
            }
        }
    }
}

// The slot counts come before the names and records because they, not a stored length, tell the
// reader how many of these follow. The order of the groups is locals, parameters, frame.
bool FunctionRecord::write(ModuleStreamWriter& out) const {
    signature.write(out);
    const SlotCounts localCounts = slotCounts.locals();
    for (const SlotCounts& group : {localCounts, slotCounts.parameters(), slotCounts.frame()}) {
        for (int32_t count : group) out.writeVarUInt16(static_cast<uint32_t>(count));
    }
    // Exactly as many names and records as the counts promise, so that the file stays readable whatever the
    // variable information holds.
    const std::size_t locals = slotTotal(localCounts);
    out.writeFlag(!localNames.empty());
    if (!localNames.empty()) {
        const std::vector<std::string_view> names = localNames.names();
        // Surplus names are dropped and absent ones written as empty, so that exactly as many go
        // out as the counts promise.
        for (std::size_t i = 0; i < locals; ++i) out.writeScrambledString(i < names.size() ? names[i] : "");
    }
    // The local count includes the parameters, whose records are already in the signature. With
    // five locals and two parameters, three records follow. Fewer locals than parameters would
    // make the unsigned difference wrap, so the flag is then written as false.
    const bool withRecords = !localRecords.empty() && locals >= signature.parameters.size();
    out.writeFlag(withRecords);
    if (withRecords) {
        for (std::size_t i = 0; i < locals - signature.parameters.size(); ++i) {
            (i < localRecords.size() ? localRecords[i] : kNoVarRecord).write(out);
        }
    }
    if (!writeCode(out)) return false;
    lineTable.write(out, module->sourceFileNames());
    return true;
}

// The record is made in the owner's store, which also serves its parameter array, local records,
// code and line table. They must therefore not outlive the module.
RecordStore::Owned<FunctionRecord> FunctionRecord::read(ModuleStreamReader& in, Module& owner, int32_t index) {
    auto record = owner.store.make<FunctionRecord>(owner, index);
    record->signature.read(in, 0, &owner.store);
    // Module::write refuses a function without a short name, so an empty one here means a damaged
    // file.
    if (record->signature.shortName().empty()) ModuleStreamReader::fail();
    std::array<SlotCounts, 3> counts;  // locals, parameters, frame
    for (SlotCounts& group : counts) {
        for (int32_t& count : group) count = in.readVarUInt16();
    }
    record->slotCounts = FunctionSlotCounts(counts[0], counts[1], counts[2]);
    const std::size_t locals = slotTotal(counts[0]);
    if (in.readFlag()) {
        // Room for the names is demanded up front, at two bytes each, before any is added.
        in.requireRoom(locals, kMinStringBytes);
        for (std::size_t i = 0; i < locals; ++i) record->localNames.add(in.readScrambledString());
        record->localNames.shrink();
    }
    if (in.readFlag()) {
        // Guards the subtraction below: an unsigned difference would wrap to a huge count if there
        // were fewer locals than parameters.
        if (locals < record->signature.parameters.size()) ModuleStreamReader::fail();
        const std::size_t count = locals - record->signature.parameters.size();
        in.requireRoom(count, kMinVarRecordBytes);
        record->localRecords = FixedArray<VarRecord>(count, &owner.store);
        for (VarRecord& local : record->localRecords) local = VarRecord::read(in, 0);
    }
    // The code has to be read before the line table, whose offsets are checked against the code
    // size.
    record->readCode(in);
    record->lineTable = LineTable::read(in, record->code.size(), owner.sourceFileNames(), &owner.store);
    return record;
}

void ImportRecord::write(ModuleStreamWriter& out) const {
    out.writeScrambledString(moduleName);
    out.writeVarUInt16(static_cast<uint32_t>(functionNames.size()));
    for (const std::string& name : functionNames) out.writeScrambledString(name);
    out.writeVarUInt16(static_cast<uint32_t>(typeNames.size()));
    for (std::size_t i = 0; i < typeNames.size(); ++i) {
        out.writeScrambledString(typeNames[i]);
        // A type without a fingerprint still gets a block of 16 zero bytes, because the reader
        // demands one of that length behind each type name.
        const std::array<uint8_t, 16> none{};
        out.writeScrambledBlock(i < typeFingerprints.size() ? typeFingerprints[i] : none);
    }
}

ImportRecord ImportRecord::read(ModuleStreamReader& in) {
    ImportRecord record;
    record.moduleName = in.readScrambledString();
    record.functionNames.resize(in.readUInt16Count(kMinStringBytes));
    for (std::string& name : record.functionNames) name = in.readScrambledString();
    // A type takes at least 19 bytes: two for the name, one for the length of the block and 16 for
    // the fingerprint.
    const std::size_t types = in.readUInt16Count(kMinStringBytes + 1 + 16);
    record.typeNames.resize(types);
    record.typeFingerprints.resize(types);
    for (std::size_t i = 0; i < types; ++i) {
        record.typeNames[i] = in.readScrambledString();
        // The limit keeps a longer block from running over the array, and the comparison refuses a
        // shorter one, which would leave the fingerprint partly filled.
        if (in.readScrambledBlockInto(record.typeFingerprints[i].data(), 16) != 16) ModuleStreamReader::fail();
    }
    return record;
}

// The number of dimensions goes out before the flags, and once more ahead of the sizes for an
// array. A field without FIELD_ARRAY must have no dimensions, or the reader will refuse the file.
void FieldEntry::write(ModuleStreamWriter& out) const {
    out.writeScrambledString(name);
    out.writeVarInt(typeCode);
    out.writeVarInt(classModuleIndex);
    out.writeVarInt(static_cast<int32_t>(dimensions.size()));
    out.writeVarInt(flags);
    if (flags & FIELD_ARRAY) {
        out.writeVarInt(static_cast<int32_t>(dimensions.size()));
        for (int32_t size : dimensions) out.writeVarInt(size);
    }
    writeAnnotations(out, annotations);
}

void FieldEntry::read(ModuleStreamReader& in) {
    name = in.readScrambledString();
    typeCode = in.readVarInt();
    classModuleIndex = in.readVarInt();
    const int32_t dimensionCount = in.readVarInt();
    flags = in.readVarInt();
    if (flags & FIELD_ARRAY) {
        const std::size_t count = in.readIntCount(1);
        // The two stored counts must agree. Comparing in 64 bits keeps a negative first count from
        // matching by conversion.
        if (static_cast<int64_t>(count) != dimensionCount) ModuleStreamReader::fail();
        dimensions.resize(count);
        for (int32_t& size : dimensions) size = in.readVarInt();
    } else if (dimensionCount != 0) {
        ModuleStreamReader::fail();
    }
    annotations = readAnnotations(in);
}

// The field part is written by an explicit call to the base version, followed by the getter pair
// and the setter pair, module index before function index.
void PropertyEntry::write(ModuleStreamWriter& out) const {
    FieldEntry::write(out);
    for (int32_t value : {getterModule, getterFunction, setterModule, setterFunction}) out.writeVarInt(value);
}

void PropertyEntry::read(ModuleStreamReader& in) {
    FieldEntry::read(in);
    // The loop goes over pointers, so the values land in the members themselves; a list of plain
    // values would only hold copies.
    for (int32_t* value : {&getterModule, &getterFunction, &setterModule, &setterFunction}) *value = in.readVarInt();
}

void ClassRecord::write(ModuleStreamWriter& out) const {
    out.writeScrambledString(name);
    out.writeVarUInt(static_cast<uint32_t>(flags));
    // Both parent indices are narrowed to 16 bits, so they must lie between -32768 and 32767 to be
    // read back unchanged.
    out.writeVarInt16(static_cast<int16_t>(parentModuleIndex));
    out.writeVarInt16(static_cast<int16_t>(parentClassIndex));
    out.writeVarUInt16(static_cast<uint32_t>(fields.size()));
    out.writeVarUInt16(static_cast<uint32_t>(inheritedFieldCount));
    for (const FieldEntry& field : fields) field.write(out);
    out.writeVarUInt16(static_cast<uint32_t>(properties.size()));
    out.writeVarUInt16(static_cast<uint32_t>(inheritedPropertyCount));
    for (const PropertyEntry& property : properties) property.write(out);
    // Only these four special slots are stored, in this order, which the reader repeats. Those of
    // Clone, ToString and Compare are found again after loading by findUnstoredSpecialSlots.
    for (int special : {SPECIAL_NEW, SPECIAL_DELETE, SPECIAL_ON_WRITE_OBJECT, SPECIAL_ON_READ_OBJECT}) {
        out.writeVarInt(specialSlots[static_cast<std::size_t>(special)]);
    }
    out.writeVarInt(firstMethod);
    out.writeVarInt(lastMethod);
    writeAnnotations(out, annotations);
}

std::unique_ptr<ClassRecord> ClassRecord::read(ModuleStreamReader& in, Module& owner, int32_t index) {
    auto record = std::make_unique<ClassRecord>(owner, index);
    record->name = in.readScrambledString();
    record->flags = static_cast<int32_t>(in.readVarUInt());
    record->parentModuleIndex = in.readVarInt16();
    record->parentClassIndex = in.readVarInt16();
    record->fields.resize(in.readUInt16Count(kMinFieldBytes));
    record->inheritedFieldCount = in.readVarUInt16();
    for (FieldEntry& field : record->fields) field.read(in);
    record->properties.resize(in.readUInt16Count(kMinPropertyBytes));
    record->inheritedPropertyCount = in.readVarUInt16();
    for (PropertyEntry& property : record->properties) property.read(in);
    // The inherited entries are part of the lists, so their number cannot exceed the length of the
    // list: of four fields at most four are inherited.
    if (static_cast<std::size_t>(record->inheritedFieldCount) > record->fields.size() ||
        static_cast<std::size_t>(record->inheritedPropertyCount) > record->properties.size()) {
        ModuleStreamReader::fail();
    }
    for (int special : {SPECIAL_NEW, SPECIAL_DELETE, SPECIAL_ON_WRITE_OBJECT, SPECIAL_ON_READ_OBJECT}) {
        record->specialSlots[static_cast<std::size_t>(special)] = in.readVarInt();
    }
    record->firstMethod = in.readVarInt();
    record->lastMethod = in.readVarInt();
    record->annotations = readAnnotations(in);
    return record;
}

// The import index is -1 for a class of this module; otherwise it selects the import that the
// class index belongs to. Both must fit into 16 signed bits.
void MethodSlotRef::write(ModuleStreamWriter& out) const {
    out.writeScrambledString(methodName);
    out.writeVarInt16(static_cast<int16_t>(classIndex));
    out.writeVarInt16(static_cast<int16_t>(importIndex));
}

MethodSlotRef MethodSlotRef::read(ModuleStreamReader& in) {
    MethodSlotRef slot;
    slot.methodName = in.readScrambledString();
    slot.classIndex = in.readVarInt16();
    slot.importIndex = in.readVarInt16();
    return slot;
}

// Writes the sections in the order in which readModule takes them; a change here needs the same
// change there. After a false return the error is set and the stream is incomplete.
bool Module::write(ModuleStreamWriter& out) const {
    out.writeVarUInt(kModuleMagic);
    for (uint32_t word : kModuleHeaderWords) out.writeVarUInt16(word);
    // An empty command set name is refused at once, because readModule would reject the finished
    // file for it.
    if (commandSetName.empty()) {
        setError(kErrGeneral, "Invalid command set name in module '%s'", name.c_str());
        return false;
    }
    out.writeScrambledString(commandSetName);
    out.writeVarUInt(static_cast<uint32_t>(flags));
    for (int32_t count : globalCounts) out.writeVarUInt16(static_cast<uint32_t>(std::max(count, 0)));
    for (int i = 0; i < kFillerBytes; ++i) out.writeFiller();
    if (flags & kModuleVariableInfo) {
        // The counts are clamped just as they were when written above, so that the number of
        // globals matches what the reader adds up. Counts of 3 and -1 are stored as 3 and 0, and
        // three globals follow.
        SlotCounts counts = globalCounts;
        for (int32_t& count : counts) count = std::max(count, 0);
        const std::size_t globals = slotTotal(counts);
        const std::vector<std::string_view> names = globalNames.names();
        for (std::size_t i = 0; i < globals; ++i) {
            out.writeScrambledString(i < names.size() ? names[i] : "");
            (i < globalRecords.size() ? globalRecords[i] : kNoVarRecord).write(out);
        }
    }
    out.writeVarUInt16(static_cast<uint32_t>(classes.size()));
    out.writeVarUInt16(static_cast<uint32_t>(exportedClassCount));
    for (const auto& cls : classes) cls->write(out);
    // Imports, method slots and annotations have a signed count, while classes, functions and
    // bindings have a 16-bit one. The reader must use readIntCount or readUInt16Count to match.
    out.writeVarInt(static_cast<int32_t>(imports.size()));
    for (const ImportRecord& import : imports) import.write(out);
    out.writeVarUInt16(static_cast<uint32_t>(functions.size()));
    out.writeVarUInt16(static_cast<uint32_t>(exportedFunctionCount));
    for (const auto& function : functions) {
        if (!function || function->signature.shortName().empty()) {
            setError(kErrGeneral, "Invalid function name");
            return false;
        }
        if (!function->write(out)) return false;
    }
    out.writeVarInt(static_cast<int32_t>(methodSlotRefs.size()));
    for (const MethodSlotRef& slot : methodSlotRefs) slot.write(out);
    out.writeVarUInt16(static_cast<uint32_t>(commandBindings.size()));
    for (const CommandBinding& binding : commandBindings) {
        out.writeVarUInt16(static_cast<uint32_t>(binding.commandId));
        out.writeScrambledString(binding.commandName);
    }
    writeAnnotations(out, annotations);
    return true;
}

// The whole file is built in memory first, so a module that cannot be written leaves the file on
// disk untouched. Messages give the module's name, not the path.
bool Module::save(const std::string& fullPath) const {
    ModuleStreamWriter out;
    if (!write(out)) return false;
    bool writeFailed = false;
    if (!writeFileReplacing(fullPath, out.bytes(), writeFailed)) {
        // The flag separates a failure while writing from one where the file could not be opened,
        // and the two get different error codes.
        if (writeFailed) {
            setError(kErrGeneral, "Write error (file '%s')", name.c_str());
        } else {
            setError(kErrFile, "Unable to find file '%s'", name.c_str());
        }
        return false;
    }
    return true;
}

// The module takes its name from the caller, as the file does not hold one. The result is either a
// complete, checked module or null with the error set.
std::unique_ptr<Module> readModule(std::span<const uint8_t> bytes, const std::string& moduleName) {
    try {
        ModuleStreamReader in(bytes);
        if (in.readVarUInt() != kModuleMagic) ModuleStreamReader::fail();
        // The two header words are read only to move past them; their values are not compared with
        // kModuleHeaderWords.
        for (int i = 0; i < 2; ++i) in.readVarUInt16();
        std::string commandSetName = in.readScrambledString();
        // Checked only after the magic and the command set name are read, so that a file that is
        // damaged there reports its format and not the module name.
        if (moduleName.empty()) {
            setError(kErrGeneral, "Invalid module name");
            return nullptr;
        }
        if (commandSetName.empty()) ModuleStreamReader::fail();
        const auto flags = static_cast<int32_t>(in.readVarUInt());
        auto module = std::make_unique<Module>(moduleName, std::move(commandSetName), std::vector<Annotation>{}, 0,
                                               0, 0, 0, flags);
        // The counts replace the zeros given to the constructor and must be in place before the
        // globals, whose number is their sum.
        for (int32_t& count : module->globalCounts) count = in.readVarUInt16();
        for (int i = 0; i < kFillerBytes; ++i) in.readByte();
        if (flags & kModuleVariableInfo) {
            const std::size_t globals = slotTotal(module->globalCounts);
            // Each global takes at least six bytes, two for its name and four for its record. This
            // is checked before the reserve, so the allocation stays in proportion to the file.
            in.requireRoom(globals, kMinStringBytes + kMinVarRecordBytes);
            module->globalRecords.reserve(globals);
            for (std::size_t i = 0; i < globals; ++i) {
                module->globalNames.add(in.readScrambledString());
                module->globalRecords.push_back(VarRecord::read(in, 0));
            }
            module->globalNames.shrink();
        }

        const std::size_t classCount = in.readUInt16Count(kMinClassBytes);
        module->exportedClassCount = in.readVarUInt16();
        if (static_cast<std::size_t>(module->exportedClassCount) > classCount) ModuleStreamReader::fail();
        // The table gets its full size first and is then filled by index, so the entries after the
        // current one are still null. Code that runs during this loop must not look up other
        // classes.
        module->classes.resize(classCount);
        for (std::size_t i = 0; i < classCount; ++i) {
            module->classes[i] = ClassRecord::read(in, *module, static_cast<int32_t>(i));
        }

        const std::size_t importCount = in.readIntCount(kMinImportBytes);
        module->imports.reserve(importCount);
        for (std::size_t i = 0; i < importCount; ++i) module->imports.push_back(ImportRecord::read(in));

        const std::size_t functionCount = in.readUInt16Count(kMinFunctionBytes);
        module->exportedFunctionCount = in.readVarUInt16();
        if (static_cast<std::size_t>(module->exportedFunctionCount) > functionCount) ModuleStreamReader::fail();
        module->functions.resize(functionCount);
        for (std::size_t i = 0; i < functionCount; ++i) {
            module->functions[i] = FunctionRecord::read(in, *module, static_cast<int32_t>(i));
        }

        module->methodSlotRefs.resize(in.readIntCount(kMinMethodSlotBytes));
        for (MethodSlotRef& slot : module->methodSlotRefs) slot = MethodSlotRef::read(in);
        module->commandBindings.resize(in.readUInt16Count(kMinBindingBytes));
        for (CommandBinding& binding : module->commandBindings) {
            binding.commandId = in.readVarUInt16();
            binding.commandName = in.readScrambledString();
        }
        module->annotations = readAnnotations(in);
        // Bytes left over mean that the counts and the contents do not agree, so the file is
        // refused even though each record could be read.
        if (!in.atEnd()) ModuleStreamReader::fail();
        // The order matters: the slot search follows parent and class indices that are proven to
        // be in range only by this check.
        checkReferences(*module);
        findUnstoredSpecialSlots(*module);
        return module;
    } catch (const ModuleFormatError&) {
        // The different causes of a failed read all end in this one message. The unfinished module
        // is owned by a unique_ptr inside the try block, so it has already been freed.
        setError(kErrGeneral, "Invalid module file format");
        return nullptr;
    }
}

}  // namespace kestrel
