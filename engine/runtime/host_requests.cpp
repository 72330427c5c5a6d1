// The host requests' table, made from the request list.
#include "engine/runtime/host_requests.h"

#include "engine/runtime/symbol_table.h"

namespace kestrel {

namespace {

// Expands the request list into a constant table, finds a request's row by its code, and
// translates the host's value kinds into value classes.
#define KRL_HOST_REQUEST_INFO(code, name, ints, taken, answered) \
    HostRequestInfo{code, ints, HostValue::taken, HostValue::answered},
constexpr HostRequestInfo kRequests[] = {KRL_HOST_REQUEST_LIST(KRL_HOST_REQUEST_INFO)};
#undef KRL_HOST_REQUEST_INFO

}  // namespace

const HostRequestInfo* hostRequestInfo(int32_t code) {
    for (const HostRequestInfo& request : kRequests) {
        if (request.code == code) return &request;
    }
    // An unknown code gives null, so callers must test the result before reading it.
    return nullptr;
}

int valueClassOf(HostValue value) {
    switch (value) {
        case HostValue::INT: return VALUE_INT;
        case HostValue::FLOAT: return VALUE_FLOAT;
        case HostValue::STRING: return VALUE_STRING;
        // -1 stands for every kind without a value class here, so it must not be used as an index.
        default: return -1;
    }
}

}  // namespace kestrel
