// The owner of loaded modules (the engine holds one): keeps each module under its name and its handle, loads module
// files from the module repository (checking the signatures the host accepts) and saves them there, counts the
// host's references and the mappings apart, and destroys a module when the last of either goes.
#pragma once

#include <memory>
#include <string_view>

#include "engine/runtime/handle_registry.h"
#include "engine/runtime/module.h"
#include "engine/runtime/module_signatures.h"

namespace kestrel {

class Repository;

class ModuleManager {
public:
    ModuleManager() = default;
    ModuleManager(const ModuleManager&) = delete;
    ModuleManager& operator=(const ModuleManager&) = delete;

    // Registers the module under its name with one reference of the host and gives it its handle. Refused (false,
    // the module is destroyed) when a module of that name is already loaded.
    bool addLoadedModule(std::unique_ptr<Module> module);
    // The loaded module of that name (compared without regard to case), or none.
    Module* findModule(std::string_view name) const;
    // The module of a handle, or none; with failIfAbsent an absent handle sets "Invalid module handle" (code 5).
    Module* moduleOfHandle(Handle handle, bool failIfAbsent = true);
    void addHostReference(Module& module) { ++module.hostReferences; }
    // Drops one reference of the host; false, with code 5, when the host holds none (the module may still be mapped).
    bool releaseHostReference(Module& module);
    void addMapping(Module& module) { ++module.mappingReferences; }
    void releaseMapping(Module& module);
    // Removes the name's entry without touching the module (the module keeps its handle).
    void forgetModule(Module& module);

    // The module of the file the name resolves to in the module repository, with one more reference of the host:
    // the module loaded under that path, or the file read, checked and registered. A file whose path has an
    // accepted signature is read once, and its bytes are both checked and loaded. None when the name does not
    // resolve or the file does not open (no error set), or with the error of a signature or file-format failure.
    Module* loadModule(std::string_view name, const Repository& repository);
    // Writes the module's file under its name in the module repository; false with code 3 "Unable to find file
    // '%s'" (named by the module's name) when its folder is not there, or the error of Module::save.
    bool saveModule(const Module& module, const Repository& repository);

    // Sets or clears a breakpoint in the loaded modules, tried in name order: the first module that has a hook at the
    // line of the file takes it; false when none has. Clearing all empties every loaded module's breakpoints.
    bool setBreakPoint(const std::string& file, int32_t line, bool on);
    void clearBreakPoints();

    ModuleSignatures signatures;

    std::size_t loadedCount() const { return byName_.size(); }

private:
    void destroyIfUnused(Module& module);

    NameMap<Module*> byName_;
    HandleRegistry<std::unique_ptr<Module>> byHandle_{HandleFamily::Module};
};

}  // namespace kestrel
