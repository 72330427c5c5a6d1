// Files and folders as the game names them. Game paths may use `\` or `/`; a path that does not exist as
// written is looked up component by component without regard to case, so "data\Images\x.PNG" finds
// "data/images/x.png". Relative paths are relative to the folder the game runs in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Stream;

// The path to use on this machine: `\` becomes `/`; when the path does not exist as written, each component
// that exists in another case is replaced by the name on disk (the first in listing order when several
// match); components that do not exist at all are kept as written, so that new files can be created.
std::string resolvePath(std::string_view path);

// A file is a regular file; Other is anything else that exists (a FIFO, a device, a socket), which the game never
// opens.
enum class FileType { None, File, Folder, Other };

FileType fileType(std::string_view path);
bool fileExists(std::string_view path);
// Size in bytes; -1 when there is no such file (a folder has size 0).
int64_t fileSize(std::string_view path);
// Modification time in seconds since 1970; 0 when there is no such file or folder.
int64_t fileTime(std::string_view path);

// The names in a folder, without "." and "..", sorted by name without regard to case (names equal but for
// case in byte order), so that listings come out the same on every machine. Empty when there is no folder.
std::vector<std::string> listFolder(std::string_view path);

// Creates the folder and any missing parents; true when the folder exists afterwards.
bool createFolder(std::string_view path);
// The absolute path with every link, "." and ".." resolved; empty when the path does not exist.
std::string canonicalPath(std::string_view path);

// Deletes a file (never a folder); true when it was deleted.
bool deleteFile(std::string_view path);

// Path helpers; both separators count.
std::string extension(std::string_view path);       // "data/a.b/x.png" -> "png"; no extension -> ""
std::string stripExtension(std::string_view path);  // "data/x.png" -> "data/x"
std::string stripFolder(std::string_view path);     // "data\\images\\x.png" -> "x.png"
std::string folderPart(std::string_view path);      // "data/images/x.png" -> "data/images/"; "x.png" -> ""

// The temporary files of writeFileAtomically are hidden names beside the target ("." + name + "." + process +
// "-" + number + ".tmp"); an interrupted write (a killed process) leaves one behind.
inline constexpr const char* kAtomicWriteSuffix = ".tmp";
bool isAtomicWriteLeftover(std::string_view name);
// Removes such leftovers from the folder itself (not its subfolders): only regular files, never through a link,
// and nothing when the folder is itself a link. Returns how many were removed.
int32_t removeAtomicWriteLeftovers(std::string_view folder);

// Writes a file so that it is never left half-written: `fill` writes a temporary file in the same folder,
// which then replaces `path` by a rename. True only when `fill` returned true, every write reached the disk
// and the rename worked; otherwise the old file is left as it was, the temporary file is removed and `reason`
// (when given) says which step failed and the system's error ("cannot create a file in its folder (Not a
// directory)").
bool writeFileAtomically(std::string_view path, const std::function<bool(Stream&)>& fill,
                         std::string* reason = nullptr);

}  // namespace platform
