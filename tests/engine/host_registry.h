// Test helper: the host side of host types and host globals, as an invoker keeps them. The registry holds, per host
// type of a command set, its objects in list order under handles that are never reused, each object's field values,
// and the host globals; it answers the run's host requests (the results 2 to 13, 20 to 23 and 32 to 35) on the
// selected context's stacks and logs each request with the ints it popped, in the order the script pushed them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/host_requests.h"
#include "kestrel.h"

namespace kestrel_test {

using namespace kestrel;

// One value of a field or global: the member of its value class is the one that counts.
struct HostValue {
    int i = 0;
    float f = 0.0f;
    std::string s;
};

// A request as the host received it: its code and its ints (ids, handles and indexes) in the order pushed.
struct LoggedRequest {
    int code;
    std::vector<int> ints;
    bool operator==(const LoggedRequest&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const LoggedRequest& request) {
    out << request.code << "{";
    for (std::size_t i = 0; i < request.ints.size(); ++i) out << (i ? "," : "") << request.ints[i];
    return out << "}";
}

class HostRegistry {
public:
    explicit HostRegistry(KRL_CommandSet handle) : set_(**engine().commandSets.find(handle)) {}

    // The type's index in the command set, or a test failure.
    int typeIndex(const char* name) const {
        const ClassSymbol* cls = set_.findClass(name, true);
        EXPECT_NE(cls, nullptr) << name;
        return cls ? cls->index : -1;
    }
    // The id of a field named by its declaring type: the type's index times 65536 plus the field's own index.
    int fieldId(const char* type, const char* field) const {
        const VarDecl* declared = set_.findClass(type, true)->findField(field);
        return declared->owner->index << 16 | declared->index;
    }
    int globalId(const char* name) const { return set_.findVariable(name, true)->slot; }
    // The command id of a command, or of a method when the type is given.
    int commandId(const char* name, const char* type = nullptr) const {
        const FuncSymbol* command =
            type ? set_.findClass(type, true)->findOwnMethod(name) : set_.findFunction(name, true);
        return command->functionIndex;
    }

    // Creates an object at the end of its type's list; its handle.
    int create(int type) {
        const int handle = nextHandle_++;
        objects_[handle] = Object{type, {}};
        lists_[type].push_back(handle);
        return handle;
    }
    int typeOf(int handle) const { return objects_.at(handle).type; }
    bool exists(int handle) const { return objects_.count(handle) != 0; }
    // The handles of the type's own list, in order.
    std::vector<int> list(int type) const {
        auto it = lists_.find(type);
        return it == lists_.end() ? std::vector<int>{} : std::vector<int>(it->second.begin(), it->second.end());
    }
    HostValue& field(int handle, int id) { return objects_.at(handle).fields[id]; }
    HostValue& global(int id, std::vector<int> indexes = {}) { return globals_[{id, indexes}]; }

    std::vector<LoggedRequest> log;

    // Answers one host request; false when the invoker stops its loop (the engine's last error is then set).
    bool serve(int code) {
        LoggedRequest request{code, {}};
        auto popInt = [&] {
            const int value = KRL_PopInt();
            request.ints.insert(request.ints.begin(), value);
            return value;
        };
        auto fail = [&](int error, const char* message) {
            log.push_back(request);
            KRL_SetLastError(error, message);
            return false;
        };
        auto outOfSync = [&] { return fail(1, "The invoker is out of sync with its command set"); };
        switch (code) {
            case HOST_FIELD_LOAD:
            case HOST_FIELD_STORE: {
                const int id = popInt();
                const int handle = popInt();
                const VarDecl* declared = fieldOfId(id);
                if (!declared) return outOfSync();
                if (handle == 0) return fail(11, "Object does not exist");
                if (!exists(handle) || !typeDerivesFrom(typeOf(handle), id >> 16)) return outOfSync();
                HostValue& value = field(handle, id);
                if (code == HOST_FIELD_LOAD) {
                    push(valueClassOf(declared->type), value);
                } else {
                    pop(valueClassOf(declared->type), value);
                }
                break;
            }
            case HOST_FIRST:
            case HOST_LAST:
            case HOST_FIRST_OF_KIND:
            case HOST_LAST_OF_KIND: {
                const int type = popInt();
                if (!knownType(type)) return outOfSync();
                const std::vector<int> order = code == HOST_FIRST || code == HOST_LAST ? list(type) : kindOrder(type);
                const bool first = code == HOST_FIRST || code == HOST_FIRST_OF_KIND;
                KRL_PushInt(order.empty() ? 0 : first ? order.front() : order.back());
                break;
            }
            case HOST_BEFORE:
            case HOST_AFTER:
            case HOST_BEFORE_OF_KIND:
            case HOST_AFTER_OF_KIND: {
                const int type = popInt();
                const int handle = popInt();
                if (!knownType(type)) return outOfSync();
                if (handle == 0) return fail(11, "Object does not exist");
                const bool ownList = code == HOST_BEFORE || code == HOST_AFTER;
                const std::vector<int> order = ownList ? list(typeOf(handle)) : kindOrder(type);
                auto at = std::find(order.begin(), order.end(), handle);
                if (at == order.end()) return outOfSync();
                const bool next = code == HOST_AFTER || code == HOST_AFTER_OF_KIND;
                int neighbour = 0;
                if (next && at + 1 != order.end()) neighbour = *(at + 1);
                if (!next && at != order.begin()) neighbour = *(at - 1);
                KRL_PushInt(neighbour);
                break;
            }
            case HOST_NEW: {
                const int type = popInt();
                if (!knownType(type)) return outOfSync();
                KRL_PushInt(create(type));
                break;
            }
            case HOST_DELETE: {
                popInt();
                const int handle = popInt();
                if (exists(handle)) erase(handle);
                break;
            }
            case HOST_DELETE_EACH: {
                const int type = popInt();
                for (int handle : list(type)) erase(handle);
                break;
            }
            case HOST_OBJECT_TEXT: {
                popInt();
                const int handle = popInt();
                const std::string text =
                    exists(handle) ? set_.rootSet->classesByIndex[typeOf(handle)]->name + "#" + std::to_string(handle)
                                   : "Null";
                KRL_PushString(text.c_str());
                break;
            }
            case HOST_INSERT_BEFORE:
            case HOST_INSERT_AFTER: {
                popInt();
                const int b = popInt();
                const int a = popInt();
                if (a == 0 || b == 0) return fail(11, "Object does not exist");
                std::list<int>& own = lists_[typeOf(a)];
                if (a == b || std::find(own.begin(), own.end(), b) == own.end()) break;
                own.remove(a);
                auto at = std::find(own.begin(), own.end(), b);
                own.insert(code == HOST_INSERT_BEFORE ? at : std::next(at), a);
                break;
            }
            case HOST_GLOBAL_LOAD:
            case HOST_GLOBAL_STORE:
            case HOST_GLOBAL_ELEMENT_LOAD:
            case HOST_GLOBAL_ELEMENT_STORE: {
                const int id = popInt();
                if (id < 0 || static_cast<std::size_t>(id) >= set_.rootSet->globalsBySlot.size()) return outOfSync();
                const VarSymbol& variable = *set_.rootSet->globalsBySlot[static_cast<std::size_t>(id)];
                std::vector<int> indexes;
                if (takesIndexes(code)) {
                    for (int d = 0; d < variable.type.dimensionCount; ++d) indexes.insert(indexes.begin(), popInt());
                }
                TypeDesc element = variable.type;
                element.setDimensions(0);
                HostValue& value = global(id, indexes);
                if (code == HOST_GLOBAL_LOAD || code == HOST_GLOBAL_ELEMENT_LOAD) {
                    push(valueClassOf(element), value);
                } else {
                    pop(valueClassOf(element), value);
                }
                break;
            }
            default: return fail(1, "The invoker does not know this request");
        }
        log.push_back(request);
        return true;
    }

    // The codes of the logged requests, in order.
    std::vector<int> codes() const {
        std::vector<int> result;
        for (const LoggedRequest& request : log) result.push_back(request.code);
        return result;
    }

private:
    struct Object {
        int type;
        std::map<int, HostValue> fields;
    };

    bool knownType(int type) const {
        return type >= 0 && static_cast<std::size_t>(type) < set_.rootSet->classesByIndex.size();
    }
    const ClassSymbol& typeAt(int type) const { return *set_.rootSet->classesByIndex[static_cast<std::size_t>(type)]; }
    bool typeDerivesFrom(int type, int ancestor) const {
        return knownType(ancestor) && typeAt(type).isSubclassOf(&typeAt(ancestor));
    }
    const VarDecl* fieldOfId(int id) const {
        const int type = id >> 16;
        const int index = id & 0xFFFF;
        if (!knownType(type) || static_cast<std::size_t>(index) >= typeAt(type).fields.size()) return nullptr;
        return typeAt(type).fields[static_cast<std::size_t>(index)].get();
    }
    // The type's own list, then those of its descendants in index order.
    std::vector<int> kindOrder(int type) const {
        std::vector<int> order;
        for (int t = 0; knownType(t); ++t) {
            if (!typeDerivesFrom(t, type)) continue;
            const std::vector<int> own = list(t);
            order.insert(order.end(), own.begin(), own.end());
        }
        return order;
    }
    void erase(int handle) {
        lists_[typeOf(handle)].remove(handle);
        objects_.erase(handle);
    }
    static void push(int valueClass, const HostValue& value) {
        if (valueClass == VALUE_FLOAT) {
            KRL_PushFloat(value.f);
        } else if (valueClass == VALUE_STRING) {
            KRL_PushString(value.s.c_str());
        } else {
            KRL_PushInt(value.i);
        }
    }
    static void pop(int valueClass, HostValue& value) {
        if (valueClass == VALUE_FLOAT) {
            value.f = KRL_PopFloat();
        } else if (valueClass == VALUE_STRING) {
            value.s = KRL_PopString();
        } else {
            value.i = KRL_PopInt();
        }
    }

    const CommandSet& set_;
    int nextHandle_ = 1;
    std::map<int, Object> objects_;
    std::map<int, std::list<int>> lists_;
    std::map<std::pair<int, std::vector<int>>, HostValue> globals_;
};

}  // namespace kestrel_test
