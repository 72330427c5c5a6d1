// Object records: writing a whole object graph to a host stream (WriteObject) and reading one back (ReadObject).
// The engine owns no stream. Each record is a state machine that one instruction steps again and again: whenever it
// needs the stream it leaves the stream id and the value on the value stacks and ends the run with a request code
// (24 to 29 for one value, 42 and 43 when the graph is complete) that the host serves before it runs again; it also
// has the run call the OnWriteObject, New and OnReadObject methods of the objects it handles.
//
// A stream describes each class it carries (name, then each field's name, type code and flags), so a reader matches
// fields by name and converts values, and reads streams written by an earlier version of its classes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/builtin_commands.h"

namespace kestrel {

class Context;
class ObjectRecord;
struct MethodTarget;

// What a record instruction leaves the run to do.
struct RecordStep {
    // 0 go on, a host request code (the context's resumption awaits the host's answer), -1 failed (error set).
    int result = 0;
    // With result 0: the method to call on the object on top of the object stack; the instruction runs again when
    // it returns.
    const MethodTarget* method = nullptr;
};

// The records in progress in one context. A record belongs to the call level (frame depth) whose code started it:
// a WriteObject or ReadObject inside an OnWriteObject or OnReadObject method, or in a host call made while a request
// is served, runs a level deeper and so keeps a record of its own, whatever stream it names.
class ObjectRecords {
public:
    ObjectRecords();
    ~ObjectRecords();
    ObjectRecords(const ObjectRecords&) = delete;
    ObjectRecords& operator=(const ObjectRecords&) = delete;

    // Runs the record instruction at the context's code position (START_WRITE_OBJ_REC .. END_READ_OBJ_REC, the
    // stacks published): the position stays on it when it is to run again and moves past it when it is done.
    RecordStep execute(Context& ctx);

    // Hands every object a record holds to mark: the objects being written or read stay alive until their record
    // ends, so that no id stands for a freed object.
    void visit(Context* ctx, MarkFunction mark) const;

    // A run failed: no record goes on (neither the failed run nor a run suspended below it can resume), so each
    // ends as its end instruction would end it and lets go of what it held.
    void abandon();

private:
    std::vector<std::unique_ptr<ObjectRecord>> records_;
};

}  // namespace kestrel
