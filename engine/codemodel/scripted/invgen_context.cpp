// Generator contexts: the registry of the objects a generator script holds, as circular lists per type id with one
// sentinel each, kept in one vector so that a handle is an index and never a truncated address.
#include "engine/codemodel/scripted/invgen_context.h"

#include <cstdio>

#include "engine/codemodel/scripted/invgen_command_set.h"
#include "engine/runtime/error_state.h"

namespace kestrel {

namespace {

// Not owned: the unique_ptr that create() returns holds the context, and the destructor clears
// this pointer when it names the context being destroyed.
InvgenContext* gCurrentInvgenContext = nullptr;

}  // namespace

// The given name is only stored and put into the error text; the engine context is made from the
// one InvgenSet whatever the name is. When KRL_CreateContext gives 0, null is returned and no
// error is set here.
std::unique_ptr<InvgenContext> InvgenContext::create(const std::string& commandSetName, bool dynamic) {
    const InvgenSet* invgen = InvgenSet::get();
    if (!invgen) {
        // Copied first, because the setError below replaces the last error whose text it quotes.
        const std::string reason = getErrorMessage();
        setError(kErrGeneral,
                 "Execution context creation failed : unable to create associated command set '%s'. Reason : %s",
                 commandSetName.c_str(), reason.c_str());
        return nullptr;
    }
    const KRL_Context engineContext = KRL_CreateContext(invgen->handle(), dynamic ? 1 : 0);
    if (engineContext == 0) return nullptr;
    std::unique_ptr<InvgenContext> context(new InvgenContext(*invgen, commandSetName, engineContext));
    if (!gCurrentInvgenContext) gCurrentInvgenContext = context.get();
    return context;
}

InvgenContext::InvgenContext(const InvgenSet& invgen, std::string commandSetName, KRL_Context engineContext)
    : invgen_(invgen),
      commandSetName_(std::move(commandSetName)),
      engineContext_(engineContext),
      sentinelCount_(invgen.typeCount()),
      links_(static_cast<std::size_t>(invgen.typeCount())) {
    // A type id is also the entry number of its sentinel, and a sentinel linked to itself is an
    // empty list. With 5 types, entries 0 to 4 are sentinels and the first object becomes entry 5,
    // handle 1.
    for (int id = 0; id < sentinelCount_; ++id) {
        links_[static_cast<std::size_t>(id)].typeId = id;
        links_[static_cast<std::size_t>(id)].next = id;
        links_[static_cast<std::size_t>(id)].prev = id;
    }
}

InvgenContext::~InvgenContext() {
    KRL_DeleteContext(engineContext_);
    if (gCurrentInvgenContext == this) gCurrentInvgenContext = nullptr;
}

// Both change together, since invgenInvoke runs the engine's selected context but answers its
// requests from current().
void InvgenContext::makeCurrent(InvgenContext* context) {
    KRL_SelectContext(context ? context->engineContext_ : 0);
    gCurrentInvgenContext = context;
}

InvgenContext* InvgenContext::current() { return gCurrentInvgenContext; }

// A handle is computed from the entry's position, so links_ may only grow: removing an entry would
// change what later handles mean. Only the address is kept, so the object must outlive the use of
// its handle.
int InvgenContext::registerObject(const void* object, int typeId) {
    if (!object || !validType(typeId)) return 0;
    const auto known = handles_.find(object);
    if (known != handles_.end()) return known->second;
    const int entry = static_cast<int>(links_.size());
    links_.push_back(Link{object, typeId, entry, entry});
    linkBefore(entry, links_[static_cast<std::size_t>(typeId)].next);
    const int handle = handleOf(entry);
    handles_.emplace(object, handle);
    return handle;
}

bool InvgenContext::isObjectLink(int handle) const {
    return handle > 0 && entryOf(handle) < static_cast<int>(links_.size());
}

const void* InvgenContext::object(int handle) const {
    return isObjectLink(handle) ? links_[static_cast<std::size_t>(entryOf(handle))].object : nullptr;
}

int InvgenContext::typeOf(int handle) const {
    return isObjectLink(handle) ? links_[static_cast<std::size_t>(entryOf(handle))].typeId : -1;
}

// Leaves the entry as a ring of its own; insertBefore and insertAfter link it again at once.
void InvgenContext::unlink(int entry) {
    Link& link = links_[static_cast<std::size_t>(entry)];
    links_[static_cast<std::size_t>(link.prev)].next = link.next;
    links_[static_cast<std::size_t>(link.next)].prev = link.prev;
    link.next = link.prev = entry;
}

// The entry must not be in a list, because its old neighbours are not updated. The successor may
// be a sentinel, which puts the entry last.
void InvgenContext::linkBefore(int entry, int successor) {
    Link& link = links_[static_cast<std::size_t>(entry)];
    Link& after = links_[static_cast<std::size_t>(successor)];
    link.next = successor;
    link.prev = after.prev;
    links_[static_cast<std::size_t>(after.prev)].next = entry;
    after.prev = entry;
}

// In an empty list the sentinel's next is the sentinel itself, which handleOf turns into 0; the
// other walks end the same way.
int InvgenContext::first(int typeId) const {
    return validType(typeId) ? handleOf(links_[static_cast<std::size_t>(typeId)].next) : 0;
}

int InvgenContext::last(int typeId) const {
    return validType(typeId) ? handleOf(links_[static_cast<std::size_t>(typeId)].prev) : 0;
}

int InvgenContext::after(int handle) const {
    return isObjectLink(handle) ? handleOf(links_[static_cast<std::size_t>(entryOf(handle))].next) : 0;
}

int InvgenContext::before(int handle) const {
    return isObjectLink(handle) ? handleOf(links_[static_cast<std::size_t>(entryOf(handle))].prev) : 0;
}

// The ids of a type and of every type below it form one range: the type's id up to its id plus its count below.
int InvgenContext::firstInRange(int from, int to) const {
    for (int id = from; id <= to; ++id) {
        if (const int handle = first(id)) return handle;
    }
    return 0;
}

int InvgenContext::lastInRange(int from, int to) const {
    for (int id = to; id >= from; --id) {
        if (const int handle = last(id)) return handle;
    }
    return 0;
}

int InvgenContext::firstRec(int typeId) const {
    return validType(typeId) ? firstInRange(typeId, typeId + invgen_.below(typeId)) : 0;
}

int InvgenContext::lastRec(int typeId) const {
    return validType(typeId) ? lastInRange(typeId, typeId + invgen_.below(typeId)) : 0;
}

// A type 3 with 2 types below covers ids 3 to 5. After the last object of type 4 the search goes
// on in list 5; after the last of type 5 the range 6 to 5 is empty and the answer is 0.
int InvgenContext::afterRec(int handle, int typeId) const {
    if (!isObjectLink(handle) || !validType(typeId)) return 0;
    if (const int next = after(handle)) return next;
    return firstInRange(typeOf(handle) + 1, typeId + invgen_.below(typeId));
}

int InvgenContext::beforeRec(int handle, int typeId) const {
    if (!isObjectLink(handle) || !validType(typeId)) return 0;
    if (const int previous = before(handle)) return previous;
    return lastInRange(typeId, typeOf(handle) - 1);
}

bool InvgenContext::insertBefore(int handle, int reference) {
    if (!isObjectLink(handle) || !isObjectLink(reference) || typeOf(handle) != typeOf(reference)) return false;
    // Without this, the entry would be unlinked and then linked to itself, lost from its list.
    if (handle == reference) return true;
    unlink(entryOf(handle));
    linkBefore(entryOf(handle), entryOf(reference));
    return true;
}

bool InvgenContext::insertAfter(int handle, int reference) {
    if (!isObjectLink(handle) || !isObjectLink(reference) || typeOf(handle) != typeOf(reference)) return false;
    if (handle == reference) return true;
    unlink(entryOf(handle));
    // The reference's next is read after the unlink; read earlier, it could be the moved entry
    // itself.
    linkBefore(entryOf(handle), links_[static_cast<std::size_t>(entryOf(reference))].next);
    return true;
}

std::string InvgenContext::objectToString(int handle) const {
    if (!object(handle)) return "[Null]";
    char text[24];
    // Handle 26 gives "[0x0000001a]", 12 characters and the terminator.
    std::snprintf(text, sizeof text, "[0x%08x]", static_cast<unsigned>(handle));
    return text;
}

}  // namespace kestrel
