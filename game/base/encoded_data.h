// Encoded data files: the keyless block codec the data folder's scripts and definitions are stored in, and
// resolveDataFile, which turns a coded file into a decoded temporary copy that readers open like a plain file.
//
// Coded layout (little-endian): a signed 32-bit L (plain length rounded down to a multiple of 512), then L / 512
// blocks of 512 move-to-front bytes of the block's Burrows-Wheeler transform plus its primary index (signed
// 32-bit, 0..511), then the last (plain length mod 512) plain bytes unchanged.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace game {

using Bytes = std::vector<uint8_t>;

// Codes a whole plain file. Fails (false, error set) only for a file too long for the 32-bit length header.
bool encodeData(std::span<const uint8_t> plain, Bytes& coded, std::string& error);

// Decodes a whole coded file. A truncated file, a bad length header or a primary index outside 0..511 fails
// with a clear error and leaves `plain` empty.
bool decodeData(std::span<const uint8_t> coded, Bytes& plain, std::string& error);

// File forms of the codec: true after writing `target` from `source`; false (error set) when either file cannot
// be opened or written, or the coded source is damaged.
bool encodeDataFile(const std::string& source, const std::string& target, std::string& error);
bool decodeDataFile(const std::string& source, const std::string& target, std::string& error);

// The temporary paths created in this run; the exit handler deletes every file named here.
extern std::vector<std::string> tempFileList;
void registerTempFile(const std::string& path);

// base lower-cased + "_" + 6 to 12 letters "A".."X". Draws 1 + k numbers from the shared generator: k first,
// then one per letter.
std::string randomTempName(const std::string& base);

// The text of the runtime error that ends the program when `path` cannot be decoded: that the file was not
// found or, with a `problem`, what is wrong with it; then where to get help.
std::string dataFileErrorText(const std::string& path, const std::string& problem = "");

// Returns `path` unchanged when it holds no lower-case "ovl"; otherwise decodes it into a new temporary file
// beside it (named randomTempName(path without extension) + ".tmp", created exclusively so that a stale or
// planted file of that name is never read), registers that file and returns its path. Ends the program with
// dataFileErrorText when the file cannot be read, decoded or its copy written.
std::string resolveDataFile(const std::string& path);
// resolveDataFile for files the program can do without: false (with dataFileErrorText in `error`) where
// resolveDataFile would end the program.
bool tryResolveDataFile(const std::string& path, std::string& resolved, std::string& error);

}  // namespace game
