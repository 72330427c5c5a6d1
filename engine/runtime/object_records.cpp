// The write and read state machines of object records (object_records.h).
//
// Stream layout of one record: the marker 0xDEADBEEF, then the object as an object item: int 0 for null; else the
// class id (a class met for the first time is described right after it: its name, the number of fields carried,
// and per field its name, type code and flags), then the object id (an object met for the first time is followed by
// its scalar fields in field order, then an object item per object field). Transient fields and host handles are not
// carried. An array field is carried as its dimension count (0 for none), the element count of each dimension and
// its cells in cell order: scalar arrays among the scalar fields, object arrays (an object item per cell) among the
// object fields.
//
// Where the graph nests, the records keep the parents in a list of their own, not on the value stacks, so that a
// graph of any depth is written and read; the stream decides how much is read, and what it asks for is checked
// before it is made. What a record holds (the objects and arrays read, its id maps and nesting) is charged to the
// script heap, and a read's arrays grow with the cells the stream has given, not with the counts it claims.
#include "engine/runtime/object_records.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/runtime/class_record.h"
#include "engine/runtime/context.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/host_requests.h"
#include "engine/runtime/mapped_module.h"
#include "engine/runtime/module.h"
#include "engine/runtime/object_heap.h"
#include "engine/runtime/opcodes.h"
#include "engine/runtime/script_array.h"
#include "engine/runtime/script_heap.h"
#include "engine/runtime/value_text.h"

namespace kestrel {

namespace {

constexpr int32_t kStreamMarker = static_cast<int32_t>(0xDEADBEEFu);
// More fields than a module file can give a class, or more dimensions than an array can have, is no stream the
// engine wrote.
constexpr int32_t kMaxStreamFields = 65535;
constexpr int32_t kMaxStreamDimensions = 32;

// The fields a stream carries: neither transient nor a host handle, which means nothing outside its run.
bool carried(const FieldEntry& field) { return (field.flags & (FIELD_TRANSIENT | FIELD_HOST_TYPE)) == 0; }

// Whether a field slot of this value class goes with the object items (objects and object arrays) rather than with
// the scalar values.
bool holdsObjects(int valueClass) { return valueClass == VALUE_OBJECT || valueClass == VALUE_OBJECT_ARRAY; }

// The value class of a scalar stream type code (-3 int, -4 float, -5 string).
int scalarClassOf(int32_t typeCode) { return FIELD_TYPE_INT - typeCode; }

// Room for what a step pushes (the stream id and a value, or a method's object and the result).
bool hasRoom(const Context& ctx) {
    constexpr int kSpare = 2;
    return ctx.ints.used() + kSpare <= kValueStackCells && ctx.floats.used() + kSpare <= kValueStackCells &&
           ctx.strings.used() + kSpare <= kValueStackCells && ctx.objects.used() + kSpare <= kValueStackCells;
}

// Ends the run with a host request whose arguments are on the stacks: the host's answer must take them and leave
// what the request answers.
RecordStep hostRequest(Context& ctx, int32_t code) {
    const HostRequestInfo& info = *hostRequestInfo(code);
    std::array<int32_t, 4> change{-info.intsTaken, 0, 0, 0};
    const int taken = valueClassOf(info.taken);
    const int answered = valueClassOf(info.answered);
    if (taken >= 0) --change[static_cast<std::size_t>(taken)];
    if (answered >= 0) ++change[static_cast<std::size_t>(answered)];
    ctx.resumption = ctx.resumptionAsLeft(code);
    ctx.resumption.awaitAnswer(change, answered);
    return RecordStep{code, nullptr};
}

RecordStep failed() { return RecordStep{kRunFailed, nullptr}; }

// Pops a text that the host read from the stream into a name (up to a NUL); the text is freed either way.
void popName(Context& ctx, HeapString& name) {
    Text text = *ctx.strings.top--;
    try {
        name.assign(text);
    } catch (...) {
        freeText(text);
        throw;
    }
    freeText(text);
}

// Where a record stands in an array item: 0 the dimension count, 1 .. d the element count of each dimension, then
// the cells. The counts and the cells are those of the array written, or those read so far.
struct ArrayItem {
    int32_t position = -1;  // -1: not begun
    int32_t dimensions = 0;
    std::vector<int32_t> counts;
    std::size_t cellCount = 0;
    // Reading: once every count is read, the array that takes the cells when it goes into a field (none when the
    // cells are dropped), an arriving array (script_array.h): the script heap refuses an array too large before any
    // cell is read, and what it holds grows with the cells read. And the number of cells read so far.
    ScriptArray* array = nullptr;
    std::size_t cellsRead = 0;

    void reset() {
        position = -1;
        dimensions = 0;
        counts.clear();
        cellCount = 0;
        delete array;
        array = nullptr;
        cellsRead = 0;
    }
    ~ArrayItem() { reset(); }
    ArrayItem() = default;
    ArrayItem(ArrayItem&& other) noexcept { *this = std::move(other); }
    ArrayItem& operator=(ArrayItem&& other) noexcept {
        if (this != &other) {
            reset();
            position = other.position;
            dimensions = other.dimensions;
            counts = std::move(other.counts);
            cellCount = other.cellCount;
            array = std::exchange(other.array, nullptr);
            cellsRead = other.cellsRead;
            other.reset();
        }
        return *this;
    }
    // Hands the objects read into the array so far to mark.
    void markCells(Context* ctx, MarkFunction mark) const {
        if (!array || array->elementClass != ARRAY_OBJECT) return;
        for (std::size_t i = 0; i < cellsRead; ++i) mark(ctx, array->as<ObjectHeader*>()[i]);
    }
};

// A vector whose storage is charged to the script heap.
template <class T>
using HeapVector = std::vector<T, ScriptHeapAllocator<T>>;

}  // namespace

// One record in progress: its stream, the call level that started it and its state.
class ObjectRecord {
public:
    ObjectRecord(bool writing, int32_t stream, int level) : write(writing), streamId(stream), depth(level) {}
    virtual ~ObjectRecord() = default;
    ObjectRecord(const ObjectRecord&) = delete;
    ObjectRecord& operator=(const ObjectRecord&) = delete;

    // One step: the context's code position is on the step instruction; the step moves it past the instruction
    // once the record is complete.
    RecordStep step(Context& ctx) {
        for (;;) {
            if (!hasRoom(ctx)) {
                ctx.runtimeError(kErrStackOverflow, "Stack overflow");
                return failed();
            }
            if (const std::optional<RecordStep> ended = advance(ctx)) return *ended;
        }
    }
    virtual void visit(Context* ctx, MarkFunction mark) const = 0;
    // The record ends (its end instruction ran).
    virtual void finish() {}

    const bool write;
    const int32_t streamId;
    const int depth;

protected:
    // One move of the state machine; what the step leaves the run to do once it needs the host, a method or a
    // failure, else none (the machine moves on).
    virtual std::optional<RecordStep> advance(Context& ctx) = 0;

    // Leaves the stream id and an int, float or text for the host to write.
    RecordStep writeInt(Context& ctx, int32_t value) {
        *++ctx.ints.top = streamId;
        *++ctx.ints.top = value;
        return hostRequest(ctx, HOST_STREAM_WRITE_INT);
    }
    RecordStep writeFloat(Context& ctx, float value) {
        *++ctx.ints.top = streamId;
        *++ctx.floats.top = value;
        return hostRequest(ctx, HOST_STREAM_WRITE_FLOAT);
    }
    RecordStep writeText(Context& ctx, Text text) {
        *++ctx.ints.top = streamId;
        *++ctx.strings.top = text;
        return hostRequest(ctx, HOST_STREAM_WRITE_STRING);
    }
    // Asks the host for a value of the stream: an int, float or text (by value class).
    RecordStep read(Context& ctx, int valueClass) {
        *++ctx.ints.top = streamId;
        return hostRequest(ctx, valueClass == VALUE_INT     ? HOST_STREAM_READ_INT
                                : valueClass == VALUE_FLOAT ? HOST_STREAM_READ_FLOAT
                                                            : HOST_STREAM_READ_STRING);
    }
    static void done(Context& ctx) { ++ctx.codePosition; }

    // Has the run call a special method of the object's class (the object pushed as Self); none when the class has
    // no such method.
    static const MethodTarget* callSpecial(Context& ctx, ObjectHeader* object, int special) {
        const MethodTarget& method = object->cls->specialMethods[static_cast<std::size_t>(special)];
        if (!method) return nullptr;
        *++ctx.objects.top = object;
        return &method;
    }
    // Offers the current object to its OnWriteObject or OnReadObject method, which may give another object in its
    // place: a call that the run makes (the step goes on in state `returned`, taking its result with
    // replacement()), or none when the class has no such method (the step goes on in state `next`).
    RecordStep offerReplacement(Context& ctx, ObjectHeader* object, int special, int returned, int next) {
        const MethodTarget* method = object ? callSpecial(ctx, object, special) : nullptr;
        state_ = method ? returned : next;
        return RecordStep{0, method};
    }
    // The object that the method returned in place of the current one; the current one when it returned Null.
    static ObjectHeader* replacement(Context& ctx, ObjectHeader* current) {
        ObjectHeader* returned = liveOrNull(*ctx.objects.top--);
        return returned ? returned : current;
    }

    int state_ = 1;  // the state machine's state: 1 at the start
};

namespace {

// ---- Writing ----

class WriteRecord final : public ObjectRecord {
public:
    WriteRecord(int32_t stream, int level, ObjectHeader* argument)
        : ObjectRecord(true, stream, level), object_(argument) {}

    std::optional<RecordStep> advance(Context& ctx) override;
    void visit(Context* ctx, MarkFunction mark) const override {
        mark(ctx, object_);
        for (const Level& level : levels_) mark(ctx, level.object);
        for (const auto& [object, id] : objectIds_) mark(ctx, const_cast<ObjectHeader*>(object));
    }

private:
    // A parent whose object fields are being written.
    struct Level {
        ObjectHeader* object;
        int32_t field;
        ArrayItem array;
    };

    // The next carried field of the current object from the cursor that goes with the object items (or not).
    bool nextField(bool objects) {
        const MappedClass& cls = *object_->cls;
        for (; static_cast<std::size_t>(field_) < cls.fieldCount(); ++field_) {
            const auto k = static_cast<std::size_t>(field_);
            if (carried(cls.record->fields[k]) && holdsObjects(cls.fieldClasses[k]) == objects) return true;
        }
        return false;
    }
    // The next item of the array at the cursor's field: a count to write (true, `value` set), or a cell (false,
    // `cell` set); `over` when the array is complete.
    enum class ArrayNext { COUNT, CELL, OVER };
    ArrayNext arrayNext(ArrayItem& item, const ScriptArray* array, int32_t& value, std::size_t& cell) const;
    RecordStep writeScalars(Context& ctx);
    RecordStep writeObjects(Context& ctx);

    template <class Key>
    using IdMap = std::unordered_map<Key, int32_t, std::hash<Key>, std::equal_to<Key>,
                                     ScriptHeapAllocator<std::pair<const Key, int32_t>>>;

    ObjectHeader* object_;
    int32_t field_ = 0;
    ArrayItem array_;
    HeapVector<Level> levels_;
    IdMap<const ObjectHeader*> objectIds_;
    IdMap<const ClassRecord*> classIds_;
    int32_t nextObjectId_ = 1;
    int32_t nextClassId_ = 1;
};

WriteRecord::ArrayNext WriteRecord::arrayNext(ArrayItem& item, const ScriptArray* array, int32_t& value,
                                              std::size_t& cell) const {
    const int32_t dimensions = array ? array->dimensionCount() : 0;
    const std::size_t cells = array ? array->cellCount : 0;
    const int32_t at = ++item.position;
    if (at == 0) {
        value = dimensions;
        return ArrayNext::COUNT;
    }
    if (at <= dimensions) {
        value = array->counts[static_cast<std::size_t>(at - 1)];
        return ArrayNext::COUNT;
    }
    cell = static_cast<std::size_t>(at - 1 - dimensions);
    return cell < cells ? ArrayNext::CELL : ArrayNext::OVER;
}

RecordStep WriteRecord::writeScalars(Context& ctx) {
    while (nextField(false)) {
        const auto k = static_cast<std::size_t>(field_);
        const int valueClass = object_->cls->fieldClasses[k];
        FieldSlot& slot = object_->fields()[k];
        switch (valueClass) {
            case VALUE_INT: ++field_; return writeInt(ctx, slot.intValue);
            case VALUE_FLOAT: ++field_; return writeFloat(ctx, slot.floatValue);
            case VALUE_STRING: ++field_; return writeText(ctx, retainText(slot.text));
            default: break;
        }
        int32_t value = 0;
        std::size_t cell = 0;
        switch (arrayNext(array_, slot.array, value, cell)) {
            case ArrayNext::COUNT: return writeInt(ctx, value);
            case ArrayNext::CELL:
                switch (valueClass) {
                    case VALUE_INT_ARRAY: return writeInt(ctx, slot.array->as<int32_t>()[cell]);
                    case VALUE_FLOAT_ARRAY: return writeFloat(ctx, slot.array->as<float>()[cell]);
                    default: return writeText(ctx, retainText(slot.array->as<Text>()[cell]));
                }
            case ArrayNext::OVER:
                array_.reset();
                ++field_;
                break;
        }
    }
    field_ = 0;
    state_ = 12;
    return RecordStep{};
}

RecordStep WriteRecord::writeObjects(Context& ctx) {
    while (nextField(true)) {
        const auto k = static_cast<std::size_t>(field_);
        FieldSlot& slot = object_->fields()[k];
        ObjectHeader* child = nullptr;
        if (object_->cls->fieldClasses[k] == VALUE_OBJECT) {
            child = liveOrNull(slot.object);
            levels_.push_back(Level{object_, field_ + 1, {}});
        } else {
            int32_t value = 0;
            std::size_t cell = 0;
            const ArrayNext next = arrayNext(array_, slot.array, value, cell);
            if (next == ArrayNext::COUNT) return writeInt(ctx, value);
            if (next == ArrayNext::OVER) {
                array_.reset();
                ++field_;
                continue;
            }
            child = liveOrNull(slot.array->as<ObjectHeader*>()[cell]);
            levels_.push_back(Level{object_, field_, std::move(array_)});
            array_.reset();
        }
        object_ = child;
        state_ = 0;
        return RecordStep{};
    }
    state_ = 15;
    return RecordStep{};
}

std::optional<RecordStep> WriteRecord::advance(Context& ctx) {
    switch (state_) {
        case 1:  // start
            if (streamId == 0) {
                --ctx.objects.top;
                *++ctx.ints.top = 0;
                done(ctx);
                return RecordStep{};
            }
            state_ = 0;
            return writeInt(ctx, kStreamMarker);
        case 0: {  // an object item begins: its OnWriteObject method may give another object to write
            const RecordStep call = offerReplacement(ctx, object_, SPECIAL_ON_WRITE_OBJECT, 11, 2);
            if (call.method) return call;
            break;
        }
        case 11:
            object_ = replacement(ctx, object_);
            state_ = 2;
            break;
        case 2: {  // the class id
            if (!object_) {
                state_ = 15;
                return writeInt(ctx, 0);
            }
            const auto [known, isNew] = classIds_.try_emplace(object_->cls->record, nextClassId_);
            if (isNew) {
                ++nextClassId_;
                state_ = 3;
            } else {
                state_ = 8;
            }
            return writeInt(ctx, known->second);
        }
        case 3:
            state_ = 4;
            return writeText(ctx, newText(object_->cls->record->name.c_str()));
        case 4: {
            const auto& fields = object_->cls->record->fields;
            field_ = 0;
            state_ = 5;
            return writeInt(ctx, static_cast<int32_t>(std::count_if(fields.begin(), fields.end(), carried)));
        }
        case 5: {  // the next carried field's name, type code and flags
            const auto& fields = object_->cls->record->fields;
            while (static_cast<std::size_t>(field_) < fields.size() && !carried(fields[static_cast<std::size_t>(field_)])) {
                ++field_;
            }
            if (static_cast<std::size_t>(field_) == fields.size()) {
                state_ = 8;
                break;
            }
            state_ = 6;
            return writeText(ctx, newText(fields[static_cast<std::size_t>(field_)].name.c_str()));
        }
        case 6:
            state_ = 7;
            return writeInt(ctx, object_->cls->record->fields[static_cast<std::size_t>(field_)].typeCode);
        case 7:
            state_ = 5;
            return writeInt(ctx, object_->cls->record->fields[static_cast<std::size_t>(field_++)].flags);
        case 8: {  // the object id; an object met for the first time is followed by its fields
            const auto [known, isNew] = objectIds_.try_emplace(object_, nextObjectId_);
            if (isNew) {
                ++nextObjectId_;
                field_ = 0;
                array_.reset();
                state_ = 9;
            } else {
                state_ = 15;
            }
            return writeInt(ctx, known->second);
        }
        case 9: {
            const RecordStep scalar = writeScalars(ctx);
            if (scalar.result != 0) return scalar;
            break;
        }
        case 12:
        case 13: {
            const RecordStep nested = writeObjects(ctx);
            if (nested.result != 0) return nested;
            break;
        }
        case 15:  // the item is complete: back to the parent, or the graph is written
            if (!levels_.empty()) {
                Level& parent = levels_.back();
                object_ = parent.object;
                field_ = parent.field;
                array_ = std::move(parent.array);
                levels_.pop_back();
                state_ = 13;
                break;
            }
            --ctx.objects.top;  // the object argument
            state_ = 14;
            break;
        case 14:
            *++ctx.ints.top = 1;
            *++ctx.ints.top = streamId;
            done(ctx);
            return hostRequest(ctx, HOST_RECORD_WRITTEN);
        default:
            return failed();
    }
    return std::nullopt;
}

// ---- Reading ----

// A field as the stream describes it, and the field of the matched class it goes to (-1: none, read and dropped).
struct StreamField {
    HeapString name;
    int32_t typeCode = FIELD_TYPE_INT;
    int32_t flags = 0;
    int32_t target = -1;

    bool isArray() const { return (flags & FIELD_ARRAY) != 0; }
    bool holdsObjects() const { return typeCode >= 0; }
};

// A class as the stream describes it, matched to a class of the running module or its imports.
struct StreamClassDesc {
    HeapString name;
    int32_t fieldCount = 0;
    HeapVector<StreamField> fields;
    MappedClass* cls = nullptr;
};

class ReadRecord final : public ObjectRecord {
public:
    ReadRecord(int32_t stream, int level) : ObjectRecord(false, stream, level) {}

    std::optional<RecordStep> advance(Context& ctx) override;
    void visit(Context* ctx, MarkFunction mark) const override {
        mark(ctx, object_);
        array_.markCells(ctx, mark);
        for (const Level& level : levels_) {
            mark(ctx, level.object);
            level.array.markCells(ctx, mark);
        }
        for (const auto& [id, object] : objects_) mark(ctx, object);
        for (ObjectHeader* orphan : orphans_) mark(ctx, orphan);
    }
    // Objects read only for fields that the class no longer has are deleted; an orphan that the graph refers to
    // elsewhere stays.
    void finish() override {
        for (ObjectHeader* orphan : orphans_) {
            if (!stored_.contains(orphan) && !orphan->collected() && !(orphan->flags & OBJECT_AWAITING_DELETE)) {
                deleteObject(*orphan);
            }
        }
        orphans_.clear();
    }

private:
    struct Level {
        ObjectHeader* object;
        StreamClassDesc* desc;
        int32_t field;
        ArrayItem array;
    };

    RecordStep corrupt(Context& ctx, const char* what) {
        ctx.runtimeError(kErrGeneral, "Invalid object stream while deserializing : %s", what);
        return failed();
    }
    bool resolve(Context& ctx, StreamClassDesc& desc);
    // Stores a value popped for the scalar stream field into the current object's target field, converting it.
    void storeScalar(Context& ctx, const StreamField& field);
    // Takes a count of the current array item; false when the stream cannot be describing an array. Once every
    // count is read, the arriving array that takes the cells is made when the current object's target field has its
    // shape (std::bad_alloc when the whole array would not fit in the script heap), else its cells are read and
    // dropped.
    bool takeCount(int32_t value, const StreamField& field);
    // Pops the value read for the next cell of the current scalar array item into its array, or drops it.
    void takeCell(Context& ctx, int valueClass);
    RecordStep readScalars(Context& ctx);
    RecordStep readObjects(Context& ctx);
    // Stores the completed array item into the object's target field: its array, or Null for an item of no
    // dimensions.
    void storeArray(const StreamField& field);
    // Stores the completed child item into the parent's field or array; false after an incompatible object.
    bool storeChild(Context& ctx, ObjectHeader* child);

    template <class Value>
    using IdMap = std::map<int32_t, Value, std::less<int32_t>, ScriptHeapAllocator<std::pair<const int32_t, Value>>>;

    ObjectHeader* object_ = nullptr;
    StreamClassDesc* desc_ = nullptr;
    int32_t field_ = 0;
    bool awaiting_ = false;  // a scalar value or count asked for is on the stack
    ArrayItem array_;
    HeapVector<Level> levels_;
    IdMap<ObjectHeader*> objects_;
    IdMap<StreamClassDesc> classes_;
    HeapVector<ObjectHeader*> orphans_;
    std::unordered_set<const ObjectHeader*, std::hash<const ObjectHeader*>, std::equal_to<const ObjectHeader*>,
                       ScriptHeapAllocator<const ObjectHeader*>>
        stored_;
};

bool ReadRecord::resolve(Context& ctx, StreamClassDesc& desc) {
    MappedModule& running = *ctx.currentMapped;
    std::vector<MappedModule*> searched{&running};
    for (int32_t index : running.importMap) {
        if (index >= 0) searched.push_back(ctx.mappedModules[static_cast<std::size_t>(index)].get());
    }
    for (MappedModule* mapping : searched) {
        const int32_t found = mapping->module->findClass(desc.name, false);
        if (found >= 0) {
            desc.cls = &mapping->classes[static_cast<std::size_t>(found)];
            break;
        }
    }
    if (!desc.cls) return false;
    const ClassRecord& record = *desc.cls->record;
    for (StreamField& field : desc.fields) {
        const int32_t k = record.findField(field.name);
        field.target = -1;
        if (k < 0 || !carried(record.fields[static_cast<std::size_t>(k)])) continue;
        const int slot = desc.cls->fieldClasses[static_cast<std::size_t>(k)];
        bool fits;
        if (field.holdsObjects()) {
            fits = slot == (field.isArray() ? VALUE_OBJECT_ARRAY : VALUE_OBJECT);
        } else if (field.isArray()) {
            fits = slot == VALUE_INT_ARRAY + scalarClassOf(field.typeCode);
        } else {
            fits = slot == VALUE_INT || slot == VALUE_FLOAT || slot == VALUE_STRING;
        }
        if (fits) field.target = k;
    }
    return true;
}

void ReadRecord::storeScalar(Context& ctx, const StreamField& field) {
    const int from = scalarClassOf(field.typeCode);
    int32_t intValue = 0;
    float floatValue = 0.0f;
    Text text = nullptr;
    switch (from) {
        case VALUE_INT: intValue = *ctx.ints.top--; break;
        case VALUE_FLOAT: floatValue = *ctx.floats.top--; break;
        default: text = *ctx.strings.top--; break;
    }
    if (field.target < 0) {
        if (text) freeText(text);
        return;
    }
    const auto k = static_cast<std::size_t>(field.target);
    FieldSlot& slot = object_->fields()[k];
    switch (object_->cls->fieldClasses[k]) {
        case VALUE_INT:
            slot.intValue = from == VALUE_INT ? intValue : from == VALUE_FLOAT ? floatToInt(floatValue) : textToInt(text);
            break;
        case VALUE_FLOAT:
            slot.floatValue = from == VALUE_INT     ? static_cast<float>(intValue)
                              : from == VALUE_FLOAT ? floatValue
                                                    : textToFloat(text);
            break;
        default: {
            Text value = from == VALUE_STRING ? retainText(text)
                         : from == VALUE_INT  ? newText(intToNewString(intValue).c_str())
                                              : newText(floatToText(floatValue));
            freeText(slot.text);
            slot.text = value;
            break;
        }
    }
    if (text) freeText(text);
}

bool ReadRecord::takeCount(int32_t value, const StreamField& field) {
    ArrayItem& item = array_;
    if (item.position == 0) {
        if (value < 0 || value > kMaxStreamDimensions) return false;
        item.dimensions = value;
        item.cellCount = value == 0 ? 0 : 1;
    } else {
        if (value < 0 || static_cast<std::size_t>(value) > kMaxArrayCells) return false;
        item.counts.push_back(value);
        item.cellCount *= static_cast<std::size_t>(value);
        if (item.cellCount > kMaxArrayCells) return false;
    }
    if (item.position < item.dimensions || item.dimensions == 0 || field.target < 0) return true;
    const auto k = static_cast<std::size_t>(field.target);
    if (static_cast<std::size_t>(item.dimensions) != object_->cls->record->fields[k].dimensions.size()) return true;
    const auto elementClass = static_cast<ArrayClass>(object_->cls->fieldClasses[k] - VALUE_INT_ARRAY);
    item.array = createArrivingArray(elementClass, item.counts);
    return true;
}

void ReadRecord::takeCell(Context& ctx, int valueClass) {
    ScriptArray* array = array_.array;
    const std::size_t cell = array_.cellsRead;
    if (array) makeRoomForCell(*array, cell);
    ++array_.cellsRead;
    switch (valueClass) {
        case VALUE_INT: {
            const int32_t value = *ctx.ints.top--;
            if (array) array->as<int32_t>()[cell] = value;
            break;
        }
        case VALUE_FLOAT: {
            const float value = *ctx.floats.top--;
            if (array) array->as<float>()[cell] = value;
            break;
        }
        default: {
            Text value = *ctx.strings.top--;
            if (array) std::swap(array->as<Text>()[cell], value);
            freeText(value);
            break;
        }
    }
}

void ReadRecord::storeArray(const StreamField& field) {
    if (field.target < 0) return;
    FieldSlot& slot = object_->fields()[static_cast<std::size_t>(field.target)];
    if (array_.dimensions == 0) {
        slot.array = nullptr;
    } else if (array_.array) {
        object_->cls->owner->adoptArray(array_.array);
        slot.array = std::exchange(array_.array, nullptr);
    }
}

RecordStep ReadRecord::readScalars(Context& ctx) {
    for (; static_cast<std::size_t>(field_) < desc_->fields.size(); ++field_) {
        const StreamField& field = desc_->fields[static_cast<std::size_t>(field_)];
        if (field.holdsObjects()) continue;
        const int valueClass = scalarClassOf(field.typeCode);
        if (!field.isArray()) {
            if (!awaiting_) {
                awaiting_ = true;
                return read(ctx, valueClass);
            }
            awaiting_ = false;
            storeScalar(ctx, field);
            continue;
        }
        // An array: its counts, then its cells.
        if (awaiting_) {
            awaiting_ = false;
            if (array_.position <= array_.dimensions) {
                if (!takeCount(*ctx.ints.top--, field)) return corrupt(ctx, "array size out of range");
            } else {
                takeCell(ctx, valueClass);
            }
        }
        ++array_.position;
        if (array_.position <= array_.dimensions || array_.cellsRead < array_.cellCount) {
            awaiting_ = true;
            return read(ctx, array_.position <= array_.dimensions ? VALUE_INT : valueClass);
        }
        storeArray(field);
        array_.reset();
    }
    field_ = 0;
    state_ = 21;
    return RecordStep{};
}

RecordStep ReadRecord::readObjects(Context& ctx) {
    for (; static_cast<std::size_t>(field_) < desc_->fields.size(); ++field_) {
        const StreamField& field = desc_->fields[static_cast<std::size_t>(field_)];
        if (!field.holdsObjects()) continue;
        if (!field.isArray()) {
            if (array_.position >= 0) {  // the child has been stored
                array_.reset();
                continue;
            }
            array_.position = 0;
        } else {
            if (awaiting_) {
                awaiting_ = false;
                if (!takeCount(*ctx.ints.top--, field)) return corrupt(ctx, "array size out of range");
            }
            if (array_.position < array_.dimensions) {
                ++array_.position;
                awaiting_ = true;
                return read(ctx, VALUE_INT);
            }
            if (array_.cellsRead == array_.cellCount) {
                storeArray(field);
                array_.reset();
                continue;
            }
        }
        // A nested object item.
        levels_.push_back(Level{object_, desc_, field_, std::move(array_)});
        array_.reset();
        object_ = nullptr;
        state_ = 0;
        return RecordStep{};
    }
    state_ = 19;
    return RecordStep{};
}

bool ReadRecord::storeChild(Context& ctx, ObjectHeader* child) {
    const StreamField& field = desc_->fields[static_cast<std::size_t>(field_)];
    if (field.target < 0) {
        if (child) orphans_.push_back(child);
        if (field.isArray()) ++array_.cellsRead;
        return true;
    }
    // Every object stored must be of the field's class or derive from it: code that reads the field relies on it.
    if (child) {
        const FieldEntry& entry = object_->cls->record->fields[static_cast<std::size_t>(field.target)];
        const MappedClass* declared = declaredClassOf(*object_->cls, entry);
        if (!declared || !child->cls->isSameOrSubclassOf(*declared)) {
            ctx.runtimeError(kErrGeneral,
                             "Incompatible object when deserializing : cannot convert '%s' to '%s' for field '%s.%s'",
                             child->cls->record->name.c_str(), declared ? declared->record->name.c_str() : "?",
                             desc_->name.c_str(), field.name.c_str());
            return false;
        }
        stored_.insert(child);
    }
    if (field.isArray()) {
        if (ScriptArray* array = array_.array) {
            makeRoomForCell(*array, array_.cellsRead);
            array->as<ObjectHeader*>()[array_.cellsRead] = child;
        }
        ++array_.cellsRead;
    } else {
        object_->fields()[static_cast<std::size_t>(field.target)].object = child;
    }
    return true;
}

std::optional<RecordStep> ReadRecord::advance(Context& ctx) {
    switch (state_) {
        case 1:  // start
            if (streamId == 0) {
                *++ctx.objects.top = nullptr;
                done(ctx);
                return RecordStep{};
            }
            state_ = 2;
            return read(ctx, VALUE_INT);
        case 2:  // a stream of another kind reads as null, without an error
            if (*ctx.ints.top-- == kStreamMarker) {
                state_ = 3;
            } else {
                object_ = nullptr;
                state_ = 23;
            }
            break;
        case 0:
        case 3:  // an object item: its class id
            state_ = 4;
            return read(ctx, VALUE_INT);
        case 4: {
            const int32_t id = *ctx.ints.top--;
            if (id == 0) {
                object_ = nullptr;
                state_ = 24;
                break;
            }
            auto [known, isNew] = classes_.try_emplace(id);
            desc_ = &known->second;
            if (!isNew) {
                state_ = 15;
                break;
            }
            state_ = 6;
            return read(ctx, VALUE_STRING);
        }
        case 6:
            popName(ctx, desc_->name);
            state_ = 8;
            return read(ctx, VALUE_INT);
        case 8:
            desc_->fieldCount = *ctx.ints.top--;
            if (desc_->fieldCount < 0 || desc_->fieldCount > kMaxStreamFields) {
                return corrupt(ctx, "field count out of range");
            }
            state_ = 9;
            break;
        case 9:  // the next field's name, type code and flags
            if (static_cast<int32_t>(desc_->fields.size()) == desc_->fieldCount) {
                if (!resolve(ctx, *desc_)) {
                    ctx.runtimeError(kErrGeneral, "Incompatible object when deserializing : class '%s' not found",
                                     desc_->name.c_str());
                    return failed();
                }
                state_ = 15;
                break;
            }
            state_ = 10;
            return read(ctx, VALUE_STRING);
        case 10:
            desc_->fields.emplace_back();
            popName(ctx, desc_->fields.back().name);
            state_ = 12;
            return read(ctx, VALUE_INT);
        case 12: {
            const int32_t code = *ctx.ints.top--;
            if (code < FIELD_TYPE_STRING || code == -1 || code == -2) return corrupt(ctx, "unknown field type");
            desc_->fields.back().typeCode = code;
            state_ = 14;
            return read(ctx, VALUE_INT);
        }
        case 14:
            desc_->fields.back().flags = *ctx.ints.top--;
            state_ = 9;
            break;
        case 15:  // the object id
            state_ = 16;
            return read(ctx, VALUE_INT);
        case 16: {
            const int32_t id = *ctx.ints.top--;
            if (const auto known = objects_.find(id); known != objects_.end()) {
                object_ = known->second;
                state_ = 24;
                break;
            }
            if (id <= 0) return corrupt(ctx, "invalid object id");
            object_ = allocateObject(*desc_->cls);
            objects_.emplace(id, object_);
            ctx.garbagePossible = true;
            field_ = 0;
            awaiting_ = false;
            array_.reset();
            state_ = 17;
            // The New method runs before the fields are filled.
            if (const MethodTarget* method = callSpecial(ctx, object_, SPECIAL_NEW)) return RecordStep{0, method};
            break;
        }
        case 17: {
            const RecordStep scalar = readScalars(ctx);
            if (scalar.result != 0) return scalar;
            break;
        }
        case 21: {
            const RecordStep nested = readObjects(ctx);
            if (nested.result != 0) return nested;
            break;
        }
        case 19: {  // the object is read: its OnReadObject method may give another object in its place
            const RecordStep call = offerReplacement(ctx, object_, SPECIAL_ON_READ_OBJECT, 20, 24);
            if (call.method) return call;
            break;
        }
        case 20:
            object_ = replacement(ctx, object_);
            state_ = 24;
            break;
        case 24: {  // the item is complete: into the parent's field, or the graph is read
            if (levels_.empty()) {
                state_ = 23;
                break;
            }
            ObjectHeader* child = object_;
            Level& parent = levels_.back();
            object_ = parent.object;
            desc_ = parent.desc;
            field_ = parent.field;
            array_ = std::move(parent.array);
            levels_.pop_back();
            if (!storeChild(ctx, child)) return failed();
            state_ = 21;
            break;
        }
        case 23:
            if (object_) stored_.insert(object_);
            *++ctx.objects.top = object_;
            *++ctx.ints.top = streamId;
            done(ctx);
            return hostRequest(ctx, HOST_RECORD_READ);
        default:
            return failed();
    }
    return std::nullopt;
}

}  // namespace

ObjectRecords::ObjectRecords() = default;
ObjectRecords::~ObjectRecords() = default;

RecordStep ObjectRecords::execute(Context& ctx) {
    const int opcode = *ctx.codePosition;
    const int level = ctx.frames.used();
    switch (opcode) {
        case op::START_WRITE_OBJ_REC:
        case op::START_READ_OBJ_REC: {
            // A record left at this level or above by a run that failed is over.
            while (!records_.empty() && records_.back()->depth >= level) records_.pop_back();
            const int32_t stream = *ctx.ints.top--;
            if (opcode == op::START_WRITE_OBJ_REC) {
                records_.push_back(std::make_unique<WriteRecord>(stream, level, *ctx.objects.top));
            } else {
                records_.push_back(std::make_unique<ReadRecord>(stream, level));
            }
            ++ctx.codePosition;
            return RecordStep{};
        }
        default: break;
    }
    const bool writing = opcode == op::WRITE_OBJ_REC || opcode == op::END_WRITE_OBJ_REC;
    if (records_.empty() || records_.back()->depth != level || records_.back()->write != writing) {
        ctx.runtimeError(kErrGeneral, "Object record not started");
        return failed();
    }
    if (opcode == op::WRITE_OBJ_REC || opcode == op::READ_OBJ_REC) return records_.back()->step(ctx);
    records_.back()->finish();
    records_.pop_back();
    ++ctx.codePosition;
    return RecordStep{};
}

void ObjectRecords::visit(Context* ctx, MarkFunction mark) const {
    for (const auto& record : records_) record->visit(ctx, mark);
}

void ObjectRecords::abandon() {
    for (const auto& record : records_) record->finish();
    records_.clear();
}

}  // namespace kestrel
