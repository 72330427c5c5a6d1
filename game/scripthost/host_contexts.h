// The game's record of each script context, KRL_TContext: per host class of the command set, the ordered list of
// the game objects that scripts know, each carried by a KRL_TLink whose integer handle is what a script holds.
// The record wraps the engine context's queries, and the procedural layer at the end offers all of it under the
// engine's export names with host context handles (the integer handle of a KRL_TContext) in place of engine
// contexts. Object registration and the list walks act on the current context, KRL_TContext::gCurrent_.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "game/scripthost/host_handles.h"

namespace game {

class KRL_TLink;
using KRL_TLinkRef = std::shared_ptr<KRL_TLink>;
using KRL_TLinkList = std::list<KRL_TLinkRef>;

// One registered object in one context's list of its class. The link carries the object's host handle; its own
// host handle is what scripts hold.
class KRL_TLink {
public:
    int32_t classId = 0;

    // A new link carrying the object (by its host handle), not yet in a list.
    static KRL_TLinkRef Create(int32_t objectHandle, int32_t classId);

    int32_t Value() const { return objectHandle_; }
    int32_t Handle() const { return handle_; }
    KRL_TLinkRef NextLink() const;
    KRL_TLinkRef PrevLink() const;
    // Leaves its list and clears its value.
    void Remove();
    // Moves the link right after (or before) another link of the same list; nothing for no link.
    void InsertAfterLink(const KRL_TLink* other);
    void InsertBeforeLink(const KRL_TLink* other);

private:
    friend class KRL_TContext;
    int32_t objectHandle_ = 0;
    int32_t handle_ = 0;
    KRL_TLinkList* list_ = nullptr;
    KRL_TLinkList::iterator self_;
};

class KRL_TContext : public std::enable_shared_from_this<KRL_TContext> {
public:
    using Ref = std::shared_ptr<KRL_TContext>;

    // Every live context, and the current one (none at start).
    static std::vector<Ref>& GetContextList();
    static inline Ref gCurrent_;

    ~KRL_TContext();

    // Sets up a new context: `typeCount` empty lists, the engine context and the object map; it joins the context
    // list and becomes current when none is. The engine context is 0 when the engine refused it.
    static Ref NewImpl_(int32_t commandSet, const std::string& commandSetName, int32_t dynamic, int32_t typeCount);
    // Releases the context's objects, deletes its map and engine context, takes it out of the context list, ends
    // it being current and releases its handle.
    static void Destroy_(const Ref& context);
    static void DeleteAllContexts();
    static Ref GetSelectedContext() { return gCurrent_; }
    // Selects the context (none deselects) in the engine; it becomes current when the engine agrees.
    static int32_t SelectContext(const Ref& context);
    int32_t MakeCurrent() { return SelectContext(shared_from_this()); }

    // The context's host handle, given when it was set up.
    int32_t Handle() const { return handle_; }
    const std::string& GetCmdSetName() const { return cmdSetName_; }
    int32_t GetHostAppTypeCount() const { return typeCount_; }
    int32_t EngineContext() const { return hContext_; }
    void SetClassDescendantCount(int32_t classIndex, int32_t count);

    // ---- Objects ----
    // The link handle of the object in the list of class `classIndex`: the one it has, or a new one; 0 for no
    // object, a class index outside the set, or an engine map that refuses the entry.
    int32_t RegisterObject_(int32_t objectHandle, int32_t classIndex);
    template <class T>
    int32_t RegisterObject(const std::shared_ptr<T>& object, int32_t classIndex) {
        const int32_t objectHandle = acquireHostHandle(object);
        const int32_t link = RegisterObject_(objectHandle, classIndex);
        releaseHostHandle(objectHandle);  // the registration holds its own
        return link;
    }
    void UnregisterObject_(int32_t linkHandle);
    void ReleaseAllHostAppObjectsOfType_(int32_t classIndex);
    void ReleaseAllHostAppObjects_();
    static std::string HostAppObj2String_Hnd_(int32_t linkHandle);
    // Registers the object under the class index and pushes its link handle on the engine's value stack.
    template <class T>
    void PushObject(const std::shared_ptr<T>& object, int32_t classIndex) {
        PushObject_Internal_(RegisterObject(object, classIndex));
    }
    // Pops a link handle from the engine's value stack: the object of type T that its link carries, or null.
    template <class T>
    static std::shared_ptr<T> PopObject();
    // Push and pop a handle unchanged.
    static void PushObject_Internal_(int32_t handle);
    static int32_t PopObject_Internal_();

    // ---- Walking the lists (the _Hnd_ twins take and give link handles, 0 for none) ----
    KRL_TLinkRef First_(int32_t classIndex) const;
    KRL_TLinkRef Last_(int32_t classIndex) const;
    static KRL_TLinkRef After_(const KRL_TLinkRef& link, int32_t classIndex);
    static KRL_TLinkRef Before_(const KRL_TLinkRef& link, int32_t classIndex);
    KRL_TLinkRef FirstRec_(int32_t classIndex) const;
    KRL_TLinkRef LastRec_(int32_t classIndex) const;
    KRL_TLinkRef AfterRec_(const KRL_TLinkRef& link, int32_t classIndex) const;
    KRL_TLinkRef BeforeRec_(const KRL_TLinkRef& link, int32_t classIndex) const;
    bool IsA_(int32_t a, int32_t b) const;
    static int32_t InsertAfter_(const KRL_TLinkRef& link, const KRL_TLinkRef& other);
    static int32_t InsertBefore_(const KRL_TLinkRef& link, const KRL_TLinkRef& other);

    int32_t First_Hnd_(int32_t classIndex) const;
    int32_t Last_Hnd_(int32_t classIndex) const;
    int32_t After_Hnd_(int32_t linkHandle, int32_t classIndex) const;
    int32_t Before_Hnd_(int32_t linkHandle, int32_t classIndex) const;
    int32_t FirstRec_Hnd_(int32_t classIndex) const;
    int32_t LastRec_Hnd_(int32_t classIndex) const;
    int32_t AfterRec_Hnd_(int32_t linkHandle, int32_t classIndex) const;
    int32_t BeforeRec_Hnd_(int32_t linkHandle, int32_t classIndex) const;
    static int32_t InsertAfter_Hnd_(int32_t linkHandle, int32_t otherHandle);
    static int32_t InsertBefore_Hnd_(int32_t linkHandle, int32_t otherHandle);

    // ---- The engine context's queries, results passed through ----
    int32_t SetDynamic(int32_t commandSet) const;
    int32_t IsDynamic() const;
    int32_t StartDebug() const;
    int32_t EndDebug() const;
    int32_t GetStackHeight() const;
    std::string GetFuncName(int32_t frame) const;
    std::string GetModuleName(int32_t frame) const;
    std::string GetSourceFileName(int32_t frame) const;
    int32_t GetSourceLine(int32_t frame) const;
    int32_t CountLocals(int32_t frame) const;
    std::string GetLocalVarName(int32_t frame, int32_t variable) const;
    std::string GetLocalVarDesc(int32_t frame, int32_t variable) const;
    int32_t CountGlobals(int32_t module) const;
    std::string GetGlobalVarName(int32_t module, int32_t variable) const;
    std::string GetGlobalVarDesc(int32_t module, int32_t variable) const;
    int32_t GetEntryPoint(int32_t module, int32_t functionIndex) const;
    int32_t FindEntryPoint(int32_t module, const std::string& functionName) const;
    int32_t MapModule(int32_t module) const;
    int32_t CountMappedModules() const;
    int32_t GetMappedModule(int32_t index) const;
    int32_t FindMappedModule(const std::string& name) const;

private:
    bool validClass(int32_t classIndex) const { return classIndex >= 0 && classIndex < typeCount_; }
    // The first link of the first non-empty list among the indexes, walked upward or downward.
    KRL_TLinkRef firstInLists(int32_t from, int32_t to) const;
    KRL_TLinkRef lastInLists(int32_t from, int32_t to) const;
    void releaseLink(const KRL_TLinkRef& link);

    std::vector<KRL_TLinkList> objectLists_;
    std::vector<int32_t> classDescendantCount_;
    int32_t hObjToNodeMap_ = 0;
    int32_t hContext_ = 0;
    std::string cmdSetName_;
    int32_t typeCount_ = 0;
    int32_t handle_ = 0;
};

// The link that the handle names; null when it names none.
KRL_TLinkRef linkOfHandle(int32_t linkHandle);

// ---- Procedural layer: context arguments are host context handles ----

int32_t KRL_CreateUninitializedContext_(int32_t commandSet, const std::string& commandSetName, int32_t dynamic,
                                        int32_t typeCount);
void KRL_SetClassDescendantCount_(int32_t context, int32_t classIndex, int32_t count);
// The context a host context handle names; null when it names none.
KRL_TContext::Ref contextOfHandle(int32_t context);

// The object of class T that the link carries; null when the handle names no link or no such object.
template <class T>
std::shared_ptr<T> KRL_Hnd2RealObj_(int32_t linkHandle) {
    const KRL_TLinkRef link = linkOfHandle(linkHandle);
    return link ? hostObject<T>(link->Value()) : nullptr;
}
template <class T>
std::shared_ptr<T> KRL_TContext::PopObject() {
    return KRL_Hnd2RealObj_<T>(PopObject_Internal_());
}

// Registers the object in the current context under the class index; its link handle, 0 for no object or no
// current context.
template <class T>
int32_t KRL_RealObj2Hnd_(const std::shared_ptr<T>& object, int32_t classIndex) {
    const KRL_TContext::Ref& current = KRL_TContext::gCurrent_;
    return current && object ? current->RegisterObject(object, classIndex) : 0;
}

int32_t KRL_SelectContext(int32_t context);
int32_t KRL_GetSelectedContext();
int32_t KRL_CountContexts();
int32_t KRL_GetContext(int32_t index);
void KRL_DeleteAllContexts();
// Ends the context: its objects are released, its engine context deleted, and the handle released.
void KRL_DeleteContext(int32_t context);

int32_t KRL_StartDebug(int32_t context);
int32_t KRL_EndDebug(int32_t context);
int32_t KRL_GetContextStackHeight(int32_t context);
std::string KRL_GetContextFuncName(int32_t context, int32_t frame);
std::string KRL_GetContextModuleName(int32_t context, int32_t frame);
std::string KRL_GetContextSourceFileName(int32_t context, int32_t frame);
int32_t KRL_GetContextSourceLine(int32_t context, int32_t frame);
int32_t KRL_CountContextLocals(int32_t context, int32_t frame);
std::string KRL_GetContextLocalVarName(int32_t context, int32_t frame, int32_t variable);
std::string KRL_GetContextLocalVarDesc(int32_t context, int32_t frame, int32_t variable);
int32_t KRL_CountContextGlobals(int32_t context, int32_t module);
std::string KRL_GetContextGlobalVarName(int32_t context, int32_t module, int32_t variable);
std::string KRL_GetContextGlobalVarDesc(int32_t context, int32_t module, int32_t variable);
std::string KRL_GetContextCmdSetName(int32_t context);
int32_t KRL_GetEntryPoint(int32_t context, int32_t module, int32_t functionIndex);
int32_t KRL_FindEntryPoint(int32_t context, int32_t module, const std::string& functionName);
int32_t KRL_MapModule_(int32_t context, int32_t module);
int32_t KRL_CountMappedModules(int32_t context);
int32_t KRL_GetMappedModule(int32_t context, int32_t index);
int32_t KRL_FindMappedModule(int32_t context, const std::string& name);
int32_t KRL_IsContextDynamic(int32_t context);
int32_t KRL_SetContextDynamic(int32_t context, int32_t commandSet);

}  // namespace game
