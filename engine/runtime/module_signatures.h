// Module signatures: the MD5 digest of a module file as 32 lower-case hexadecimal digits, and the table of
// signatures the host accepts, keyed by module path in the module repository. A module file whose path has a
// signature in the table loads only when its digest matches.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/runtime/symbol_table.h"

namespace kestrel {

class Repository;

// The 16 bytes of the bytes' MD5 digest.
std::array<uint8_t, 16> md5Digest(std::span<const uint8_t> bytes);
// The digest of the bytes as 32 lower-case hexadecimal digits.
std::string md5Text(std::span<const uint8_t> bytes);

class ModuleSignatures {
public:
    // The signature of the file the name resolves to in the module repository. False, with the output empty and
    // the error set: "File %.256s not found" (code 3) or "Read error (file '%.256s')" (code 1).
    static bool computeSignature(std::string_view name, const Repository& modules, std::string& signature);

    // Accepts the signature for the name's path in the module repository (the name itself when it does not
    // resolve), replacing an earlier one; any text is stored.
    void addSignature(std::string_view name, std::string_view signature, const Repository& modules);
    void clearSignatures() { accepted_.clear(); }
    // The accepted signature of a repository path, or none.
    const std::string* find(std::string_view relativePath) const;

    // The text KRL_SignModule answers with, kept until its next call.
    std::string signatureText;

private:
    NameMap<std::string> accepted_;
};

}  // namespace kestrel
