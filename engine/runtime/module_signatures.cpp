// Module signatures: MD5 digests of module files (the digest comes from libmd) and the table of accepted ones.
#include "engine/runtime/module_signatures.h"

#include <md5.h>

#include "engine/runtime/error_state.h"
#include "engine/runtime/file_bytes.h"
#include "engine/paths/repository.h"

namespace kestrel {

std::array<uint8_t, 16> md5Digest(std::span<const uint8_t> bytes) {
    // MD5Final writes MD5_DIGEST_LENGTH bytes through a bare pointer, so the array's size has to
    // match it.
    static_assert(MD5_DIGEST_LENGTH == 16);
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, bytes.data(), bytes.size());
    std::array<uint8_t, 16> digest;
    MD5Final(digest.data(), &context);
    return digest;
}

std::string md5Text(std::span<const uint8_t> bytes) {
    const std::array<uint8_t, 16> digest = md5Digest(bytes);
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : digest) {
        // The high half goes first: 0x3A appends '3' (0x3A >> 4), then 'a' (0x3A & 15 is 10).
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 15];
    }
    return text;
}

bool ModuleSignatures::computeSignature(std::string_view name, const Repository& modules, std::string& signature) {
    signature.clear();
    // The view need not end in a NUL, which %s relies on, so the messages use this shortened copy.
    const std::string shown(name.substr(0, 256));
    std::optional<std::string> path = modules.resolve(name, false);
    // An unresolved name reads nothing and goes through the same switch with the status of a
    // default FileBytes.
    const FileBytes file = path ? readFileBytes(*path) : FileBytes{};
    switch (file.status) {
        case FileReadStatus::NotOpened:
            setError(kErrFile, "File %s not found", shown.c_str());
            return false;
        case FileReadStatus::ReadError:
        case FileReadStatus::TooLarge:
            setError(kErrGeneral, "Read error (file '%s')", shown.c_str());
            return false;
        case FileReadStatus::Ok:
            break;
    }
    signature = md5Text(file.bytes);
    return true;
}

void ModuleSignatures::addSignature(std::string_view name, std::string_view signature, const Repository& modules) {
    // The key must have the form find is given, since find looks its argument up as it stands,
    // without resolving it.
    std::optional<std::string> key = modules.relativePath(name, false);
    accepted_.insert_or_assign(key ? *key : std::string(name), std::string(signature));
}

// The pointer leads into the table: clearSignatures leaves it dangling, and adding the same path
// again changes the text behind it.
const std::string* ModuleSignatures::find(std::string_view relativePath) const {
    auto it = accepted_.find(relativePath);
    return it == accepted_.end() ? nullptr : &it->second;
}

}  // namespace kestrel
