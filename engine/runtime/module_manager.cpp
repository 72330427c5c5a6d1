// The module manager: registration, lookup by name and handle, reference counts and release.
#include "engine/runtime/module_manager.h"

namespace kestrel {

bool ModuleManager::addLoadedModule(std::unique_ptr<Module> module) {
    if (byName_.count(module->name)) return false;
    Module* registered = module.get();
    registered->hostReferences = 1;
    registered->handle = byHandle_.add(std::move(module));
    byName_.emplace(registered->name, registered);
    return true;
}

Module* ModuleManager::findModule(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

Module* ModuleManager::moduleOfHandle(Handle handle, bool failIfAbsent) {
    std::unique_ptr<Module>* found =
        failIfAbsent ? byHandle_.findOrFail(handle, kErrModuleHandle, "Invalid module handle") : byHandle_.find(handle);
    return found ? found->get() : nullptr;
}

bool ModuleManager::releaseHostReference(Module& module) {
    if (module.hostReferences == 0) {
        setError(kErrModuleHandle, "Module '%s' holds no reference of the host to release", module.name.c_str());
        return false;
    }
    --module.hostReferences;
    destroyIfUnused(module);
    return true;
}

void ModuleManager::releaseMapping(Module& module) {
    --module.mappingReferences;
    destroyIfUnused(module);
}

void ModuleManager::destroyIfUnused(Module& module) {
    if (module.hostReferences > 0 || module.mappingReferences > 0) return;
    forgetModule(module);
    byHandle_.remove(module.handle);  // destroys the module
}

void ModuleManager::forgetModule(Module& module) {
    auto it = byName_.find(module.name);
    if (it != byName_.end() && it->second == &module) byName_.erase(it);
}

}  // namespace kestrel
