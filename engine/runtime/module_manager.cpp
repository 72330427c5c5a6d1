// The module manager: registration, lookup by name and handle, loading and saving module files, reference counts
// and release.
#include "engine/runtime/module_manager.h"

#include "engine/runtime/file_bytes.h"
#include "engine/runtime/module_file.h"
#include "engine/paths/repository.h"

namespace kestrel {

// A name already taken gives false, and the rejected module is destroyed with the parameter. On
// success the handle table owns the module, byName_ holds a bare pointer to it, and the caller has
// its first host reference.
bool ModuleManager::addLoadedModule(std::unique_ptr<Module> module) {
    if (byName_.count(module->name)) return false;
    // Taken before the move, which leaves the parameter empty.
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

// The table stores owning pointers, so the result is borrowed and lasts only until the module is
// destroyed.
Module* ModuleManager::moduleOfHandle(Handle handle, bool failIfAbsent) {
    std::unique_ptr<Module>* found =
        failIfAbsent ? byHandle_.findOrFail(handle, kErrModuleHandle, "Invalid module handle") : byHandle_.find(handle);
    return found ? found->get() : nullptr;
}

// Dropping the last reference destroys the module, so the caller must not use it after a true
// result. While mappings keep it alive the host count can already be 0, and a further release is
// refused here.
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
    // Modules linked against it link again (against the module loaded then) before they are mapped.
    for (const auto& [name, other] : byName_) {
        for (ImportRecord& import : other->imports) {
            // A resolved import is used by linking without a lookup by name, so a pointer left
            // here would dangle.
            if (import.resolved != &module) continue;
            import.resolved = nullptr;
            // link() returns at once while this is set, and the import would stay unresolved.
            other->linked = false;
        }
    }
    // Must precede the removal, since it reads the module's name.
    forgetModule(module);
    byHandle_.remove(module.handle);  // destroys the module
}

void ModuleManager::forgetModule(Module& module) {
    auto it = byName_.find(module.name);
    // Erases the entry only if it points to this very module, not to another one registered under
    // the same name.
    if (it != byName_.end() && it->second == &module) byName_.erase(it);
}

Module* ModuleManager::loadModule(std::string_view name, const Repository& repository) {
    const std::optional<std::string> path = repository.resolve(name, false);
    const std::optional<std::string> relative = repository.relativePath(name, false);
    if (!path || !relative) return nullptr;
    FileBytes file;
    // Checked even when the module is already loaded; a path with no registered signature skips
    // the check.
    if (const std::string* accepted = signatures.find(*relative)) {
        file = readFileBytes(*path);
        if (file.status != FileReadStatus::Ok) {
            setError(kErrGeneral, "An error occured while computing the signature of module %s", relative->c_str());
            return nullptr;
        }
        if (!sameName(*accepted, md5Text(file.bytes))) {
            setError(kErrGeneral, "Signature mismatch for module %s", relative->c_str());
            return nullptr;
        }
    }
    Module* module = findModule(*relative);
    if (module) {
        addHostReference(*module);
    } else {
        // Bytes read for the signature check are reused, so what is parsed is exactly what was
        // hashed.
        if (file.status != FileReadStatus::Ok) file = readFileBytes(*path);
        if (file.status != FileReadStatus::Ok) return nullptr;
        std::unique_ptr<Module> read = readModule(file.bytes, *relative);
        if (!read) return nullptr;
        module = read.get();
        addLoadedModule(std::move(read));  // the name is free: no module is loaded under it
    }
    // The next mapping links the module afresh.
    module->linked = false;
    return module;
}

// The name doubles as the repository path, as loadModule registers modules under their relative
// path.
bool ModuleManager::saveModule(const Module& module, const Repository& repository) {
    const std::optional<std::string> path = repository.resolve(module.name, true);
    if (!path) {
        setError(kErrFile, "Unable to find file '%s'", module.name.c_str());
        return false;
    }
    return module.save(*path);
}

// Stops at the first module that accepts the break point, so one call sets it in at most one
// module.
bool ModuleManager::setBreakPoint(const std::string& file, int32_t line, bool on) {
    for (const auto& [name, module] : byName_) {
        if (module->setBreakPoint(file, line, on)) return true;
    }
    return false;
}

void ModuleManager::clearBreakPoints() {
    for (const auto& [name, module] : byName_) module->clearBreakPoints();
}

}  // namespace kestrel
