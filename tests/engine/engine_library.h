// Test helper: loads one built edition of the engine library with dlopen and looks exports up by name, so that
// tests call the library exactly as a host does.
#pragma once

#include <dlfcn.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "kestrel.h"

namespace kestrel_test {

inline constexpr const char* kFullEdition = "libkestrel.so";
inline constexpr const char* kRuntimeEdition = "libkestrel-runtime.so";

// The path of a built edition, from the folder the build passes in KESTREL_DIR.
inline std::string editionPath(const char* fileName) {
    const char* folder = std::getenv("KESTREL_DIR");
    return std::string(folder ? folder : ".") + "/" + fileName;
}

class EngineLibrary {
public:
    explicit EngineLibrary(const char* fileName) : path_(editionPath(fileName)) {
        handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    ~EngineLibrary() {
        if (handle_) {
            dlclose(handle_);
        }
    }
    EngineLibrary(const EngineLibrary&) = delete;
    EngineLibrary& operator=(const EngineLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    const std::string& path() const { return path_; }
    void* symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

    // The export under its plain name, typed like its declaration; throws when it is missing.
    template <class F>
    F* get(const char* name) const {
        void* address = symbol(name);
        if (!address) {
            throw std::runtime_error(std::string("missing export ") + name);
        }
        return reinterpret_cast<F*>(address);
    }

private:
    std::string path_;
    void* handle_ = nullptr;
};

}  // namespace kestrel_test

// Looks an export up in a loaded library with the type of its declaration in kestrel.h.
#define KRL_FN(library, name) (library).get<decltype(::name)>(#name)
