// Script contexts as the game keeps them: object registration by integer handle, the list walks the invoker
// serves, the engine context's queries, and the procedural layer with host context handles.
#include "game/scripthost/host_contexts.h"

#include <algorithm>
#include <utility>

#include "game/scripthost/engine_binding.h"

namespace game {

// ---- KRL_TLink ----

KRL_TLinkRef KRL_TLink::Create(int32_t objectHandle, int32_t classId) {
    // The link starts outside any list, with no handle of its own; RegisterObject_ fills list_,
    // self_ and handle_. Until then NextLink and PrevLink answer null.
    auto link = std::make_shared<KRL_TLink>();
    link->objectHandle_ = objectHandle;
    link->classId = classId;
    return link;
}

KRL_TLinkRef KRL_TLink::NextLink() const {
    // self_ is only meaningful while list_ is set, so this test must come before any use of the
    // iterator.
    if (!list_) return nullptr;
    const auto next = std::next(self_);
    return next == list_->end() ? nullptr : *next;
}

KRL_TLinkRef KRL_TLink::PrevLink() const {
    // The first link has to be caught here, since stepping back from begin() is undefined.
    if (!list_ || self_ == list_->begin()) return nullptr;
    return *std::prev(self_);
}

// Clearing objectHandle_ comes first, so whoever needs the object handle, as releaseLink does,
// must run before Remove. The link's own handle_ stays as it was and is not released here.
void KRL_TLink::Remove() {
    objectHandle_ = 0;
    if (!list_) return;
    // The list and the position are copied to locals because the erase may destroy this link; no
    // member may be touched after it.
    KRL_TLinkList* list = list_;
    const auto self = self_;
    list_ = nullptr;
    list->erase(self);  // may drop the list's reference to this link last
}

// Splicing moves the node itself, so self_ stays valid and no reference count changes. In the list
// A B C D, moving A after C inserts it before D and gives B C A D; after the last link the
// position is end(), so the link becomes the last. A link that already follows the other one stays
// where it is.
void KRL_TLink::InsertAfterLink(const KRL_TLink* other) {
    if (!list_ || !other || !other->list_ || other == this) return;
    other->list_->splice(std::next(other->self_), *list_, self_);
    list_ = other->list_;
}

// With A B C, moving C before A gives C A B. As in InsertAfterLink, list_ is set to the
// destination because self_ now points into that list.
void KRL_TLink::InsertBeforeLink(const KRL_TLink* other) {
    if (!list_ || !other || !other->list_ || other == this) return;
    other->list_->splice(other->self_, *list_, self_);
    list_ = other->list_;
}

KRL_TLinkRef linkOfHandle(int32_t linkHandle) { return hostObject<KRL_TLink>(linkHandle); }

namespace {

// Turns "no link" into 0, which is how the _Hnd_ walks report their end.
int32_t handleOfLink(const KRL_TLinkRef& link) { return link ? link->Handle() : 0; }

}  // namespace

// ---- Context life ----

// Never destroyed, like the handle table its contexts release their handles into.
std::vector<KRL_TContext::Ref>& KRL_TContext::GetContextList() {
    static auto* list = new std::vector<Ref>;
    return *list;
}

// Destroy_ sets both engine handles to 0, so a context that went through it does nothing here. The
// same holds for a record that NewImpl_ never set up.
KRL_TContext::~KRL_TContext() {
    // A context let go without Destroy_ still frees its objects and its engine context.
    if (hObjToNodeMap_ != 0 || hContext_ != 0) {
        ReleaseAllHostAppObjects_();
        KRL_I2IMap_Delete_(hObjToNodeMap_);
        kestrel().KRL_DeleteContext(static_cast<KRL_Context>(hContext_));
    }
}

KRL_TContext::Ref KRL_TContext::NewImpl_(int32_t commandSet, const std::string& commandSetName, int32_t dynamic,
                                         int32_t typeCount) {
    auto context = std::make_shared<KRL_TContext>();
    context->cmdSetName_ = commandSetName;
    // A negative count becomes 0, which leaves a context where validClass rejects every index and
    // no object can be registered.
    context->typeCount_ = std::max(typeCount, 0);
    // The lists are sized once and must not be resized later: each link keeps a raw pointer to its
    // list inside this vector, and a reallocation would leave those pointers dangling.
    context->objectLists_.resize(static_cast<size_t>(context->typeCount_));
    // With a count of 0 a class covers only itself, so until SetClassDescendantCount is called the
    // Rec walks and IsA_ see no descendants.
    context->classDescendantCount_.assign(static_cast<size_t>(context->typeCount_), 0);
    context->hContext_ =
        static_cast<int32_t>(kestrel().KRL_CreateContext(static_cast<KRL_CommandSet>(commandSet), dynamic));
    context->hObjToNodeMap_ = KRL_I2IMap_Create_();
    // The handle is acquired whether or not the engine granted a context, so a non-zero handle
    // does not prove success; EngineContext() tells the two cases apart.
    context->handle_ = acquireHostHandle(context);
    GetContextList().push_back(context);
    // A later context leaves the current one alone; it has to be chosen through SelectContext.
    if (!gCurrent_) gCurrent_ = context;
    return context;
}

// The objects go first because releasing them still clears the map, which is deleted next. Zeroing
// both engine handles afterwards keeps the destructor from deleting them a second time.
void KRL_TContext::Destroy_(const Ref& context) {
    if (!context) return;
    context->ReleaseAllHostAppObjects_();
    KRL_I2IMap_Delete_(context->hObjToNodeMap_);
    kestrel().KRL_DeleteContext(static_cast<KRL_Context>(context->hContext_));
    context->hObjToNodeMap_ = 0;
    context->hContext_ = 0;
    std::erase(GetContextList(), context);
    if (gCurrent_ == context) gCurrent_ = nullptr;
    // Once only: a second Destroy_ must not release a handle given meanwhile to another object.
    if (context->handle_ != 0) releaseHostHandle(std::exchange(context->handle_, 0));
}

void KRL_TContext::DeleteAllContexts() {
    // The loop runs over a copy of the list because Destroy_ erases from the original, which would
    // invalidate the iteration. The copy also keeps each context alive until its Destroy_ has
    // finished.
    for (const Ref& context : std::vector<Ref>(GetContextList())) Destroy_(context);
}

// The engine is asked first, with 0 standing for no context. When it answers 0, gCurrent_ keeps
// its former value.
int32_t KRL_TContext::SelectContext(const Ref& context) {
    const int32_t answer = kestrel().KRL_SelectContext(static_cast<KRL_Context>(context ? context->hContext_ : 0));
    if (answer != 0) gCurrent_ = context;
    return answer;
}

// The count is how many class indexes directly after classIndex belong to its descendants, so
// classes must be numbered with descendants right behind their ancestor. A count of 3 for class 2
// makes it cover classes 2 to 5. An index outside the set is ignored.
void KRL_TContext::SetClassDescendantCount(int32_t classIndex, int32_t count) {
    if (validClass(classIndex)) classDescendantCount_[static_cast<size_t>(classIndex)] = count;
}

// ---- Objects ----

int32_t KRL_TContext::RegisterObject_(int32_t objectHandle, int32_t classIndex) {
    if (objectHandle == 0 || !validClass(classIndex)) return 0;
    // An object has at most one link per context, whatever class is asked for. If object handle 7
    // was registered under class 1 and got link handle 12, registering 7 under class 3 returns 12
    // again and leaves the link in list 1. A cell of 0 means the map has no entry.
    if (const int32_t cell = KRL_I2IMap_Find_(hObjToNodeMap_, objectHandle); cell != 0)
        return KRL_I2IMap_GetValue_(cell);
    const KRL_TLinkRef link = KRL_TLink::Create(objectHandle, classIndex);
    KRL_TLinkList& list = objectLists_[static_cast<size_t>(classIndex)];
    link->list_ = &list;
    // Appending keeps each list in order of registration until a script moves links. The returned
    // iterator is kept so that the link can later be moved or erased without a search.
    link->self_ = list.insert(list.end(), link);
    link->handle_ = acquireHostHandle(link);
    // The object handle is held once more for as long as the link carries it.
    holdHostHandle(objectHandle);
    // The map must know the link, or the next registration of the same object would create a
    // second one. When the entry is refused, both handles are given back before Remove, which
    // clears the object handle that releaseLink reads. There is no map entry to erase in this
    // case.
    if (KRL_I2IMap_Insert_(hObjToNodeMap_, objectHandle, link->handle_) == 0) {
        releaseLink(link);
        link->Remove();
        return 0;
    }
    return link->handle_;
}

// Undoes the two handle steps of RegisterObject_: the extra hold on the object and the link's own
// handle. The list and the map are left to the caller, which must also hold a reference to the
// link while this runs.
void KRL_TContext::releaseLink(const KRL_TLinkRef& link) {
    releaseHostHandle(link->objectHandle_);
    releaseHostHandle(link->handle_);
}

// The local reference keeps the link alive through all steps, and a handle that names no link is
// ignored. The map entry is erased while the object handle is still known; a leftover entry would
// hand out the old link if that handle number were later given to another object.
void KRL_TContext::UnregisterObject_(int32_t linkHandle) {
    const KRL_TLinkRef link = linkOfHandle(linkHandle);
    if (!link) return;
    KRL_I2IMap_Erase_(hObjToNodeMap_, link->objectHandle_);
    releaseLink(link);
    link->Remove();
}

void KRL_TContext::ReleaseAllHostAppObjectsOfType_(int32_t classIndex) {
    if (!validClass(classIndex)) return;
    KRL_TLinkList& list = objectLists_[static_cast<size_t>(classIndex)];
    // Iterating over a copy keeps every link alive after its handle is released. Only the list of
    // this exact class is emptied; descendants keep their objects.
    for (const KRL_TLinkRef& link : KRL_TLinkList(list)) {
        KRL_I2IMap_Erase_(hObjToNodeMap_, link->objectHandle_);
        releaseLink(link);
        // A link that someone still holds must not point into the list about to be cleared;
        // without a list it simply reports no neighbours.
        link->list_ = nullptr;
    }
    list.clear();
}

void KRL_TContext::ReleaseAllHostAppObjects_() {
    for (KRL_TLinkList& list : objectLists_) {
        for (const KRL_TLinkRef& link : KRL_TLinkList(list)) {
            releaseLink(link);
            link->list_ = nullptr;
        }
        list.clear();
    }
    // The map is emptied in one call instead of entry by entry. It is 0 once the context has been
    // destroyed, and then there is nothing to clear.
    if (hObjToNodeMap_ != 0) KRL_I2IMap_Clear_(hObjToNodeMap_);
}

std::string KRL_TContext::HostAppObj2String_Hnd_(int32_t linkHandle) {
    const KRL_TLinkRef link = linkOfHandle(linkHandle);
    return link ? hostHandleText(link->Value()) : "[Null]";
}

// Only the number is pushed. No hold is added for the script, so the registration is what keeps a
// link handle valid while it sits on the stack.
void KRL_TContext::PushObject_Internal_(int32_t handle) { KRL_PushInt(handle); }
int32_t KRL_TContext::PopObject_Internal_() { return KRL_PopInt(); }

// ---- Walking ----

KRL_TLinkRef KRL_TContext::First_(int32_t classIndex) const {
    if (!validClass(classIndex)) return nullptr;
    const KRL_TLinkList& list = objectLists_[static_cast<size_t>(classIndex)];
    return list.empty() ? nullptr : list.front();
}

KRL_TLinkRef KRL_TContext::Last_(int32_t classIndex) const {
    if (!validClass(classIndex)) return nullptr;
    const KRL_TLinkList& list = objectLists_[static_cast<size_t>(classIndex)];
    return list.empty() ? nullptr : list.back();
}

// The class index is not used: the walk stays in the list the link is in. AfterRec_ is the variant
// that goes on into descendant classes.
KRL_TLinkRef KRL_TContext::After_(const KRL_TLinkRef& link, int32_t) { return link ? link->NextLink() : nullptr; }
KRL_TLinkRef KRL_TContext::Before_(const KRL_TLinkRef& link, int32_t) { return link ? link->PrevLink() : nullptr; }

// Both bounds are inclusive and cut to the existing lists: with 6 classes, a search from 2 to 9
// looks at lists 2 to 5. When from is greater than to, the answer is null.
KRL_TLinkRef KRL_TContext::firstInLists(int32_t from, int32_t to) const {
    for (int32_t i = std::max(from, 0); i <= to && i < typeCount_; ++i)
        if (KRL_TLinkRef found = First_(i)) return found;
    return nullptr;
}

// Here from is the upper bound and to the lower one, and each list is entered at its end, which
// makes this the exact reverse of firstInLists.
KRL_TLinkRef KRL_TContext::lastInLists(int32_t from, int32_t to) const {
    for (int32_t i = std::min(from, typeCount_ - 1); i >= to && i >= 0; --i)
        if (KRL_TLinkRef found = Last_(i)) return found;
    return nullptr;
}

// The recursive order is class index first, then position in the list. For class 2 with two
// descendants, where list 2 is empty, list 3 holds X and list 4 holds Y, the walk starts at X.
KRL_TLinkRef KRL_TContext::FirstRec_(int32_t classIndex) const {
    if (!validClass(classIndex)) return nullptr;
    return firstInLists(classIndex, classIndex + classDescendantCount_[static_cast<size_t>(classIndex)]);
}

KRL_TLinkRef KRL_TContext::LastRec_(int32_t classIndex) const {
    if (!validClass(classIndex)) return nullptr;
    return lastInLists(classIndex + classDescendantCount_[static_cast<size_t>(classIndex)], classIndex);
}

// The rest of the link's own list comes first, then the lists after its class up to the last
// descendant of classIndex. For class 2 with two descendants, the last link of list 3 is followed
// by the first of list 4, and the last of list 4 by null. Pass the same classIndex throughout a
// walk, since it sets where the walk ends.
KRL_TLinkRef KRL_TContext::AfterRec_(const KRL_TLinkRef& link, int32_t classIndex) const {
    if (!link || !validClass(classIndex)) return nullptr;
    if (KRL_TLinkRef next = link->NextLink()) return next;
    return firstInLists(link->classId + 1, classIndex + classDescendantCount_[static_cast<size_t>(classIndex)]);
}

KRL_TLinkRef KRL_TContext::BeforeRec_(const KRL_TLinkRef& link, int32_t classIndex) const {
    if (!link || !validClass(classIndex)) return nullptr;
    if (KRL_TLinkRef previous = link->PrevLink()) return previous;
    // Going backward, the walk stops at classIndex itself, because an ancestor has the lowest
    // index of its range.
    return lastInLists(link->classId - 1, classIndex);
}

// A class counts as its own descendant. With a count of 3 for class 2, IsA_(5, 2) and IsA_(2, 2)
// are true, while IsA_(6, 2) and IsA_(1, 2) are false.
bool KRL_TContext::IsA_(int32_t a, int32_t b) const {
    if (!validClass(b)) return false;
    return b <= a && a <= b + classDescendantCount_[static_cast<size_t>(b)];
}

int32_t KRL_TContext::InsertAfter_(const KRL_TLinkRef& link, const KRL_TLinkRef& other) {
    // The classes must match because the move does not change classId, and AfterRec_ and
    // BeforeRec_ use classId to find the neighbouring lists.
    if (!link || !other || link->classId != other->classId || !link->list_) return 0;
    link->InsertAfterLink(other.get());
    return 1;
}

int32_t KRL_TContext::InsertBefore_(const KRL_TLinkRef& link, const KRL_TLinkRef& other) {
    if (!link || !other || link->classId != other->classId || !link->list_) return 0;
    link->InsertBeforeLink(other.get());
    return 1;
}

int32_t KRL_TContext::First_Hnd_(int32_t classIndex) const { return handleOfLink(First_(classIndex)); }
int32_t KRL_TContext::Last_Hnd_(int32_t classIndex) const { return handleOfLink(Last_(classIndex)); }
// A handle that names no link gives 0, just like the end of the list. A loop that unregisters the
// link it stands on must fetch the next handle beforehand, since a removed link has no neighbours.
int32_t KRL_TContext::After_Hnd_(int32_t linkHandle, int32_t classIndex) const {
    return handleOfLink(After_(linkOfHandle(linkHandle), classIndex));
}
int32_t KRL_TContext::Before_Hnd_(int32_t linkHandle, int32_t classIndex) const {
    return handleOfLink(Before_(linkOfHandle(linkHandle), classIndex));
}
int32_t KRL_TContext::FirstRec_Hnd_(int32_t classIndex) const { return handleOfLink(FirstRec_(classIndex)); }
int32_t KRL_TContext::LastRec_Hnd_(int32_t classIndex) const { return handleOfLink(LastRec_(classIndex)); }
int32_t KRL_TContext::AfterRec_Hnd_(int32_t linkHandle, int32_t classIndex) const {
    return handleOfLink(AfterRec_(linkOfHandle(linkHandle), classIndex));
}
int32_t KRL_TContext::BeforeRec_Hnd_(int32_t linkHandle, int32_t classIndex) const {
    return handleOfLink(BeforeRec_(linkOfHandle(linkHandle), classIndex));
}
int32_t KRL_TContext::InsertAfter_Hnd_(int32_t linkHandle, int32_t otherHandle) {
    return InsertAfter_(linkOfHandle(linkHandle), linkOfHandle(otherHandle));
}
int32_t KRL_TContext::InsertBefore_Hnd_(int32_t linkHandle, int32_t otherHandle) {
    return InsertBefore_(linkOfHandle(linkHandle), linkOfHandle(otherHandle));
}

// ---- Engine queries ----

namespace {
// Scripts and the game carry engine handles as plain 32-bit integers; these casts restore the
// engine's own types at the call.
KRL_Context engine(int32_t context) { return static_cast<KRL_Context>(context); }
KRL_Module engineModule(int32_t module) { return static_cast<KRL_Module>(module); }
}  // namespace

int32_t KRL_TContext::SetDynamic(int32_t commandSet) const {
    return kestrel().KRL_SetContextDynamic(engine(hContext_), static_cast<KRL_CommandSet>(commandSet));
}
int32_t KRL_TContext::IsDynamic() const { return kestrel().KRL_IsContextDynamic(engine(hContext_)); }
int32_t KRL_TContext::StartDebug() const { return kestrel().KRL_StartDebug(engine(hContext_)); }
int32_t KRL_TContext::EndDebug() const { return kestrel().KRL_EndDebug(engine(hContext_)); }
int32_t KRL_TContext::GetStackHeight() const { return kestrel().KRL_GetContextStackHeight(engine(hContext_)); }
// The text is copied before returning, so callers do not depend on how long the engine keeps its
// own buffer. The other text queries work the same way.
std::string KRL_TContext::GetFuncName(int32_t frame) const {
    return hostText(kestrel().KRL_GetContextFuncName(engine(hContext_), frame));
}
std::string KRL_TContext::GetModuleName(int32_t frame) const {
    return hostText(kestrel().KRL_GetContextModuleName(engine(hContext_), frame));
}
std::string KRL_TContext::GetSourceFileName(int32_t frame) const {
    return hostText(kestrel().KRL_GetContextSourceFileName(engine(hContext_), frame));
}
int32_t KRL_TContext::GetSourceLine(int32_t frame) const {
    return kestrel().KRL_GetContextSourceLine(engine(hContext_), frame);
}
int32_t KRL_TContext::CountLocals(int32_t frame) const {
    return kestrel().KRL_CountContextLocals(engine(hContext_), frame);
}
std::string KRL_TContext::GetLocalVarName(int32_t frame, int32_t variable) const {
    return hostText(kestrel().KRL_GetContextLocalVarName(engine(hContext_), frame, variable));
}
std::string KRL_TContext::GetLocalVarDesc(int32_t frame, int32_t variable) const {
    return hostText(kestrel().KRL_GetContextLocalVarDesc(engine(hContext_), frame, variable));
}
// The module number goes to the engine as a plain integer in the three global-variable queries,
// whereas GetEntryPoint, FindEntryPoint and MapModule convert it to a KRL_Module handle.
int32_t KRL_TContext::CountGlobals(int32_t module) const {
    return kestrel().KRL_CountContextGlobals(engine(hContext_), module);
}
std::string KRL_TContext::GetGlobalVarName(int32_t module, int32_t variable) const {
    return hostText(kestrel().KRL_GetContextGlobalVarName(engine(hContext_), module, variable));
}
std::string KRL_TContext::GetGlobalVarDesc(int32_t module, int32_t variable) const {
    return hostText(kestrel().KRL_GetContextGlobalVarDesc(engine(hContext_), module, variable));
}
int32_t KRL_TContext::GetEntryPoint(int32_t module, int32_t functionIndex) const {
    return kestrel().KRL_GetEntryPoint(engine(hContext_), engineModule(module), functionIndex);
}
int32_t KRL_TContext::FindEntryPoint(int32_t module, const std::string& functionName) const {
    return kestrel().KRL_FindEntryPoint(engine(hContext_), engineModule(module), functionName.c_str());
}
int32_t KRL_TContext::MapModule(int32_t module) const {
    return kestrel().KRL_MapModule_(engine(hContext_), engineModule(module));
}
int32_t KRL_TContext::CountMappedModules() const { return kestrel().KRL_CountMappedModules(engine(hContext_)); }
int32_t KRL_TContext::GetMappedModule(int32_t index) const {
    return static_cast<int32_t>(kestrel().KRL_GetMappedModule(engine(hContext_), index));
}
int32_t KRL_TContext::FindMappedModule(const std::string& name) const {
    return static_cast<int32_t>(kestrel().KRL_FindMappedModule(engine(hContext_), name.c_str()));
}

// ---- Procedural layer ----

KRL_TContext::Ref contextOfHandle(int32_t context) { return hostObject<KRL_TContext>(context); }

namespace {

// The context the handle names, or a record without engine context, so that a handle naming no context gets the
// engine's "Invalid context handle" and the failure result of each query.
KRL_TContext::Ref contextOrNone(int32_t context) {
    if (KRL_TContext::Ref found = contextOfHandle(context)) return found;
    // One shared record serves every unknown handle. That works because the queries are const and
    // leave it unchanged, and since its engine handles are 0 its destructor makes no engine call
    // at program exit.
    static const auto none = std::make_shared<KRL_TContext>();
    return none;
}

}  // namespace

int32_t KRL_CreateUninitializedContext_(int32_t commandSet, const std::string& commandSetName, int32_t dynamic,
                                        int32_t typeCount) {
    // The returned reference is dropped at once; the context list keeps the context alive. The
    // descendant counts are still 0 and have to be set with KRL_SetClassDescendantCount_ before
    // recursive walks or IsA_ give full results.
    return KRL_TContext::NewImpl_(commandSet, commandSetName, dynamic, typeCount)->Handle();
}

void KRL_SetClassDescendantCount_(int32_t context, int32_t classIndex, int32_t count) {
    if (const KRL_TContext::Ref found = contextOfHandle(context)) found->SetClassDescendantCount(classIndex, count);
}

// A handle that names no context becomes a null reference and so asks the engine to deselect,
// exactly as 0 does.
int32_t KRL_SelectContext(int32_t context) { return KRL_TContext::SelectContext(contextOfHandle(context)); }
// Answers from the game's own record of the current context, without asking the engine.
int32_t KRL_GetSelectedContext() { return KRL_TContext::gCurrent_ ? KRL_TContext::gCurrent_->Handle() : 0; }
int32_t KRL_CountContexts() { return static_cast<int32_t>(KRL_TContext::GetContextList().size()); }
// Indexes follow creation order and close up after a deletion: with contexts at 0, 1 and 2,
// deleting the one at 1 moves the last to 1. An index outside the list gives 0.
int32_t KRL_GetContext(int32_t index) {
    const auto& list = KRL_TContext::GetContextList();
    return index >= 0 && index < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(index)]->Handle() : 0;
}
void KRL_DeleteAllContexts() { KRL_TContext::DeleteAllContexts(); }

void KRL_DeleteContext(int32_t context) {
    // This local reference keeps the context alive while Destroy_ takes it out of the list, ends
    // it being current and releases its handle.
    const KRL_TContext::Ref found = contextOfHandle(context);
    if (!found) return;
    KRL_TContext::Destroy_(found);
}

// From here on the queries look the handle up through contextOrNone, so the pointer is never null
// and an unknown handle reaches the engine as context 0.
int32_t KRL_StartDebug(int32_t context) { return contextOrNone(context)->StartDebug(); }
int32_t KRL_EndDebug(int32_t context) { return contextOrNone(context)->EndDebug(); }
int32_t KRL_GetContextStackHeight(int32_t context) { return contextOrNone(context)->GetStackHeight(); }
std::string KRL_GetContextFuncName(int32_t context, int32_t frame) {
    return contextOrNone(context)->GetFuncName(frame);
}
std::string KRL_GetContextModuleName(int32_t context, int32_t frame) {
    return contextOrNone(context)->GetModuleName(frame);
}
std::string KRL_GetContextSourceFileName(int32_t context, int32_t frame) {
    return contextOrNone(context)->GetSourceFileName(frame);
}
int32_t KRL_GetContextSourceLine(int32_t context, int32_t frame) {
    return contextOrNone(context)->GetSourceLine(frame);
}
int32_t KRL_CountContextLocals(int32_t context, int32_t frame) { return contextOrNone(context)->CountLocals(frame); }
std::string KRL_GetContextLocalVarName(int32_t context, int32_t frame, int32_t variable) {
    return contextOrNone(context)->GetLocalVarName(frame, variable);
}
std::string KRL_GetContextLocalVarDesc(int32_t context, int32_t frame, int32_t variable) {
    return contextOrNone(context)->GetLocalVarDesc(frame, variable);
}
int32_t KRL_CountContextGlobals(int32_t context, int32_t module) {
    return contextOrNone(context)->CountGlobals(module);
}
std::string KRL_GetContextGlobalVarName(int32_t context, int32_t module, int32_t variable) {
    return contextOrNone(context)->GetGlobalVarName(module, variable);
}
std::string KRL_GetContextGlobalVarDesc(int32_t context, int32_t module, int32_t variable) {
    return contextOrNone(context)->GetGlobalVarDesc(module, variable);
}
// The name comes from the record made at creation. The engine is not called, so unlike the queries
// around it an unknown handle causes no engine error here.
std::string KRL_GetContextCmdSetName(int32_t context) { return contextOrNone(context)->GetCmdSetName(); }
int32_t KRL_GetEntryPoint(int32_t context, int32_t module, int32_t functionIndex) {
    return contextOrNone(context)->GetEntryPoint(module, functionIndex);
}
int32_t KRL_FindEntryPoint(int32_t context, int32_t module, const std::string& functionName) {
    return contextOrNone(context)->FindEntryPoint(module, functionName);
}
int32_t KRL_MapModule_(int32_t context, int32_t module) { return contextOrNone(context)->MapModule(module); }
int32_t KRL_CountMappedModules(int32_t context) { return contextOrNone(context)->CountMappedModules(); }
int32_t KRL_GetMappedModule(int32_t context, int32_t index) {
    return contextOrNone(context)->GetMappedModule(index);
}
int32_t KRL_FindMappedModule(int32_t context, const std::string& name) {
    return contextOrNone(context)->FindMappedModule(name);
}
int32_t KRL_IsContextDynamic(int32_t context) { return contextOrNone(context)->IsDynamic(); }
int32_t KRL_SetContextDynamic(int32_t context, int32_t commandSet) {
    return contextOrNone(context)->SetDynamic(commandSet);
}

}  // namespace game
