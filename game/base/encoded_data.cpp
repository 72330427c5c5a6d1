// The block codec of the data folder and the decoding of coded files into registered temporary copies.
#include "game/base/encoded_data.h"

#include "game/base/diagnostics.h"

#include "platform/files.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numeric>
#include <utility>

namespace game {

std::vector<std::string> tempFileList;

namespace {

constexpr size_t kBlock = 512;
constexpr size_t kCodedBlock = kBlock + 4;

void putInt32(Bytes& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

int32_t getInt32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

// Sorts the 512 rotations of the block, writes the move-to-front codes of their last bytes and returns the
// primary index: the first sorted row equal to the block rotated left by one.
int32_t encodeBlock(const uint8_t* block, uint8_t* codes) {
    std::array<uint16_t, kBlock> rows;
    std::iota(rows.begin(), rows.end(), uint16_t{0});
    const auto rowLess = [block](uint16_t a, uint16_t b) {
        for (size_t k = 0; k < kBlock; ++k) {
            const uint8_t ca = block[(a + k) % kBlock], cb = block[(b + k) % kBlock];
            if (ca != cb) return ca < cb;
        }
        return false;
    };
    std::sort(rows.begin(), rows.end(), rowLess);  // equal rows end in equal bytes, so their order is immaterial
    const auto primary = std::lower_bound(rows.begin(), rows.end(), uint16_t{1}, rowLess) - rows.begin();

    std::array<uint8_t, 256> order;
    std::iota(order.begin(), order.end(), uint8_t{0});
    for (size_t i = 0; i < kBlock; ++i) {
        const uint8_t last = block[(rows[i] + kBlock - 1) % kBlock];
        const auto pos = std::find(order.begin(), order.end(), last);
        codes[i] = static_cast<uint8_t>(pos - order.begin());
        std::rotate(order.begin(), pos, pos + 1);
    }
    return static_cast<int32_t>(primary);
}

// Undoes move-to-front into the last column C, links each row of the first column to the same occurrence of its
// byte in C (earliest free occurrence first) and walks the links from the primary index.
void decodeBlock(const uint8_t* codes, int32_t primary, uint8_t* block) {
    std::array<uint8_t, kBlock> last;
    std::array<uint8_t, 256> order;
    std::iota(order.begin(), order.end(), uint8_t{0});
    for (size_t i = 0; i < kBlock; ++i) {
        const auto pos = order.begin() + codes[i];
        last[i] = *pos;
        std::rotate(order.begin(), pos, pos + 1);
    }
    std::array<size_t, 256> next{};  // first position in the sorted column of each byte value, then advancing
    for (uint8_t c : last) ++next[c];
    for (size_t c = 0, sum = 0; c < 256; ++c) sum += std::exchange(next[c], sum);
    std::array<uint16_t, kBlock> link;
    for (size_t j = 0; j < kBlock; ++j) link[next[last[j]]++] = static_cast<uint16_t>(j);
    size_t j = static_cast<size_t>(primary);
    for (size_t i = 0; i < kBlock; ++i) {
        block[i] = last[j];
        j = link[j];
    }
}

bool readFile(const std::string& path, Bytes& bytes, std::string& error) {
    const auto in = platform::Stream::open(path, platform::OpenMode::Read);
    if (!in) {
        error = "cannot open \"" + path + "\"";
        return false;
    }
    bytes.resize(static_cast<size_t>(in->size()));
    if (in->readBytes(bytes.data(), bytes.size()) != bytes.size()) {
        error = "cannot read \"" + path + "\"";
        return false;
    }
    return true;
}

bool writeFile(const std::string& path, const Bytes& bytes, std::string& error) {
    const bool ok = platform::writeFileAtomically(path, [&bytes](platform::Stream& out) {
        out.writeBytes(bytes.data(), bytes.size());
        return true;
    });
    if (!ok) error = "cannot write \"" + path + "\"";
    return ok;
}

// Creates a file that did not exist before this call. Whatever lies under the name (a copy left by a run that
// ended early, or a link planted there) is removed, never followed or read; O_EXCL then guarantees that the
// file written is a new one of ours, readable by this user only. A failed write removes the file.
bool writeNewFile(const std::string& path, const Bytes& bytes, std::string& error) {
    const std::string host = platform::resolvePath(path);
    if (::unlink(host.c_str()) != 0 && errno != ENOENT) {
        error = "cannot replace \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    const int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!file) {
        error = "cannot create \"" + path + "\": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    platform::Stream out(file, 0);
    out.writeBytes(bytes.data(), bytes.size());
    if (out.close() && !out.failed()) return true;
    error = "cannot write \"" + path + "\"";
    ::unlink(host.c_str());
    return false;
}

}  // namespace

bool encodeData(std::span<const uint8_t> plain, Bytes& coded, std::string& error) {
    coded.clear();
    if (plain.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        error = "file too long for a coded data file";
        return false;
    }
    const size_t blocks = plain.size() / kBlock;
    coded.reserve(4 + blocks * kCodedBlock + plain.size() % kBlock);
    putInt32(coded, static_cast<int32_t>(blocks * kBlock));
    std::array<uint8_t, kBlock> codes;
    for (size_t b = 0; b < blocks; ++b) {
        const int32_t primary = encodeBlock(plain.data() + b * kBlock, codes.data());
        coded.insert(coded.end(), codes.begin(), codes.end());
        putInt32(coded, primary);
    }
    coded.insert(coded.end(), plain.begin() + static_cast<ptrdiff_t>(blocks * kBlock), plain.end());
    return true;
}

bool decodeData(std::span<const uint8_t> coded, Bytes& plain, std::string& error) {
    plain.clear();
    if (coded.size() < 4) {
        error = "coded data file truncated: no length header";
        return false;
    }
    const int32_t length = getInt32(coded.data());
    if (length < 0 || length % static_cast<int32_t>(kBlock) != 0) {
        error = "coded data file damaged: bad length header " + std::to_string(length);
        return false;
    }
    const size_t blocks = static_cast<size_t>(length) / kBlock;
    const size_t body = coded.size() - 4;
    if (body / kCodedBlock < blocks) {
        error = "coded data file truncated: " + std::to_string(blocks) + " blocks announced, " +
                std::to_string(body / kCodedBlock) + " present";
        return false;
    }
    if (body - blocks * kCodedBlock >= kBlock) {
        error = "coded data file damaged: more data than its length header announces";
        return false;
    }
    Bytes out(blocks * kBlock);
    for (size_t b = 0; b < blocks; ++b) {
        const uint8_t* in = coded.data() + 4 + b * kCodedBlock;
        const int32_t primary = getInt32(in + kBlock);
        if (primary < 0 || primary >= static_cast<int32_t>(kBlock)) {
            error = "coded data file damaged: primary index " + std::to_string(primary) + " in block " +
                    std::to_string(b);
            return false;
        }
        decodeBlock(in, primary, out.data() + b * kBlock);
    }
    out.insert(out.end(), coded.begin() + static_cast<ptrdiff_t>(4 + blocks * kCodedBlock), coded.end());
    plain = std::move(out);
    return true;
}

bool encodeDataFile(const std::string& source, const std::string& target, std::string& error) {
    Bytes plain, coded;
    return readFile(source, plain, error) && encodeData(plain, coded, error) && writeFile(target, coded, error);
}

bool decodeDataFile(const std::string& source, const std::string& target, std::string& error) {
    Bytes coded, plain;
    if (!readFile(source, coded, error)) return false;
    if (!decodeData(coded, plain, error)) {
        error = "\"" + source + "\": " + error;
        return false;
    }
    return writeFile(target, plain, error);
}

void registerTempFile(const std::string& path) { tempFileList.push_back(path); }

std::string randomTempName(const std::string& base) {
    std::string name = platform::lower(base) + "_";
    const int32_t letters = platform::Rand(6, 12);
    for (int32_t i = 0; i < letters; ++i) name += static_cast<char>(platform::Rand('A', 'X'));
    return name;
}

std::string dataFileErrorText(const std::string& path, const std::string& problem) {
    const std::string what = problem.empty() ? "There was a problem trying to find the file:\r\r" + path
                                             : "There was a problem reading the file:\r\r" + path + "\r\r" + problem;
    return what + "\r\r" + kReinstallOrContactSupport;
}

bool tryResolveDataFile(const std::string& path, std::string& resolved, std::string& error) {
    resolved = path;
    if (path.find("ovl") == std::string::npos) return true;
    const std::string temp = randomTempName(platform::stripExtension(path)) + ".tmp";
    Bytes coded, plain;
    std::string problem;
    if (!readFile(path, coded, problem)) {
        error = dataFileErrorText(path);
        return false;
    }
    // The file is there: say what is wrong with it.
    if (!decodeData(coded, plain, problem) || !writeNewFile(temp, plain, problem)) {
        error = dataFileErrorText(path, problem);
        return false;
    }
    registerTempFile(temp);
    resolved = temp;
    return true;
}

std::string resolveDataFile(const std::string& path) {
    std::string resolved, error;
    if (!tryResolveDataFile(path, resolved, error)) platform::runtimeError(error);
    return resolved;
}

}  // namespace game
