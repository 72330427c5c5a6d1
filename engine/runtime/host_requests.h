// The requests a run hands to the host besides command calls (the run results below 256 that a script's CMD
// instruction makes), written once: what each takes off the value stacks and what the host's answer leaves there.
// The code generator emits them, the verifier checks the code around them, and a run that resumes checks that the
// host answered as the request needs.
#pragma once

#include <cstdint>

namespace kestrel {

// What a request takes besides its ints, or what the answer leaves: nothing, a value of a fixed class, or a value of
// the class of the host field or global the request names (MEMBER).
enum class HostValue : uint8_t { NONE, INT, FLOAT, STRING, MEMBER };

// code, name, ints taken (the ids and handles the request names), value taken, value answered. The element requests
// take one more int per index of the host global array.
#define KRL_HOST_REQUEST_LIST(X)                         \
    X(2, FIELD_LOAD, 2, NONE, MEMBER)                    \
    X(3, FIELD_STORE, 2, MEMBER, NONE)                   \
    X(4, FIRST, 1, NONE, INT)                            \
    X(5, LAST, 1, NONE, INT)                             \
    X(6, BEFORE, 2, NONE, INT)                           \
    X(7, AFTER, 2, NONE, INT)                            \
    X(8, NEW, 1, NONE, INT)                              \
    X(9, DELETE, 2, NONE, NONE)                          \
    X(10, DELETE_EACH, 1, NONE, NONE)                    \
    X(11, OBJECT_TEXT, 2, NONE, STRING)                  \
    X(12, INSERT_BEFORE, 3, NONE, NONE)                  \
    X(13, INSERT_AFTER, 3, NONE, NONE)                   \
    X(20, GLOBAL_LOAD, 1, NONE, MEMBER)                  \
    X(21, GLOBAL_STORE, 1, MEMBER, NONE)                 \
    X(22, GLOBAL_ELEMENT_LOAD, 1, NONE, MEMBER)          \
    X(23, GLOBAL_ELEMENT_STORE, 1, MEMBER, NONE)         \
    X(24, STREAM_WRITE_INT, 1, INT, NONE)                \
    X(25, STREAM_WRITE_FLOAT, 1, FLOAT, NONE)            \
    X(26, STREAM_WRITE_STRING, 1, STRING, NONE)          \
    X(27, STREAM_READ_INT, 1, NONE, INT)                 \
    X(28, STREAM_READ_FLOAT, 1, NONE, FLOAT)             \
    X(29, STREAM_READ_STRING, 1, NONE, STRING)           \
    X(32, FIRST_OF_KIND, 1, NONE, INT)                   \
    X(33, LAST_OF_KIND, 1, NONE, INT)                    \
    X(34, BEFORE_OF_KIND, 2, NONE, INT)                  \
    X(35, AFTER_OF_KIND, 2, NONE, INT)                   \
    X(40, OPEN_WRITE_STREAM, 0, STRING, INT)             \
    X(41, OPEN_READ_STREAM, 0, STRING, INT)              \
    X(42, RECORD_WRITTEN, 1, NONE, NONE)                 \
    X(43, RECORD_READ, 1, NONE, NONE)

#define KRL_HOST_REQUEST_ENUM(code, name, ...) HOST_##name = code,
enum HostRequest : int32_t { KRL_HOST_REQUEST_LIST(KRL_HOST_REQUEST_ENUM) };
#undef KRL_HOST_REQUEST_ENUM

struct HostRequestInfo {
    int32_t code;
    int8_t intsTaken;
    HostValue taken;
    HostValue answered;
};

// The request of a run result, or none for a code that is no request.
const HostRequestInfo* hostRequestInfo(int32_t code);

// The value class of a fixed HostValue (int, float or string), or -1 for NONE and MEMBER.
int valueClassOf(HostValue value);

// The request names a host field (its id is the declaring type's index times 65536 plus the field's index) or a
// host global (its variable id); the element requests also take one int per index.
inline bool namesHostField(int32_t code) { return code == HOST_FIELD_LOAD || code == HOST_FIELD_STORE; }
inline bool takesIndexes(int32_t code) { return code == HOST_GLOBAL_ELEMENT_LOAD || code == HOST_GLOBAL_ELEMENT_STORE; }

}  // namespace kestrel
