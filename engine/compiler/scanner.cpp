// The script scanner. Each source is read whole where it is in memory (the caller's text, or an included file read
// once), so a token of any length scans without a fixed buffer; nothing is read past a source's last byte.
// Rules follow longest match: a word is a keyword only when the whole word is one, while the two-word keywords
// ("End Function", "Method New", "Else If" ...) take no notice of what follows their second word.
#include "engine/compiler/scanner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <iterator>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/compiler/compilation.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/value_text.h"

namespace kestrel {
namespace {

constexpr int kNoToken = -1;  // a rule that produced no token: scanning goes on

// Character classes, one table lookup a character.
enum CharClass : uint8_t {
    kLetter = 1,
    kDigit = 2,
    kWordChar = 4,  // a letter, a digit or "_": what follows a word's first letter
    kBlank = 8,  // a space, a tab or a carriage return, which reads as a space: CR LF and lone CR both work
    kHexDigit = 16,
    kBodyStop = 32,  // what pass 1's top level looks at: a letter, a line end, a quote, a comment, "." or a NUL
    kAnnotationStart = 64,  // "@", which the top level of pass 1 looks at besides
    kDecoded = 128,  // "~" or a carriage return: a string literal that holds one is decoded
};

constexpr std::array<uint8_t, 256> makeCharClasses() {
    std::array<uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        uint8_t bits = 0;
        if (letter) bits |= kLetter | kWordChar | kBodyStop;
        if (digit) bits |= kDigit | kWordChar;
        if (c == '_') bits |= kWordChar;
        if (c == ' ' || c == '\t' || c == '\r') bits |= kBlank;
        if (digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) bits |= kHexDigit;
        if (c == '\n' || c == '"' || c == ';' || c == '\'' || c == '.' || c == 0) bits |= kBodyStop;
        if (c == '@') bits |= kAnnotationStart;
        if (c == '~' || c == '\r') bits |= kDecoded;
        classes[static_cast<std::size_t>(c)] = bits;
    }
    return classes;
}

constexpr std::array<uint8_t, 256> charClasses = makeCharClasses();

constexpr bool hasClass(char c, uint8_t bits) { return (charClasses[static_cast<unsigned char>(c)] & bits) != 0; }
constexpr bool isLetter(char c) { return hasClass(c, kLetter); }
constexpr bool isDigit(char c) { return hasClass(c, kDigit); }
constexpr bool isHexDigit(char c) { return hasClass(c, kHexDigit); }
constexpr bool isBlank(char c) { return hasClass(c, kBlank); }
constexpr bool isWordChar(char c) { return hasClass(c, kWordChar); }
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// A space where the rules want one and no tab: a carriage return reads as a space.
constexpr bool isSpace(char c) { return c == ' ' || c == '\r'; }

// A text of a source as a token or documentation holds it: a carriage return reads as a space.
std::string withBlankCarriageReturns(std::string_view written) {
    std::string text(written);
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

// The bytes the token loop's fast path reads at once from where a token starts: a word's first eight, or a block.
constexpr std::size_t kFastReadBytes = 16;

// The place in text before which the token loop may start a token without checking for the end: the last byte
// that stops runs of word characters and of blanks (it is neither) and has kFastReadBytes from it in the text. Runs
// from before it stop at it at the latest, so that many bytes can be read wherever they stop. 0 when there is none.
std::size_t fastEndOf(std::string_view text) {
    if (text.size() < kFastReadBytes) {
        return 0;
    }
    std::size_t at = text.size() - kFastReadBytes;
    while (at > 0 && hasClass(text[at], kWordChar | kBlank)) {
        --at;
    }
    return at;
}

enum class Needs { nothing, altsyntax, scoping, reflection, classes, assertions, funcpointers };

// What a word means to the scanner beyond its token: the first words of two-word keywords, block comments and the
// Include and Using lines.
enum class Role : uint8_t { plain, end, rem, method, elseWord, include, usingWord };

// Headers know only some keywords: these in every header, New and Delete in method headers too.
constexpr uint8_t kInHeaders = 1;
constexpr uint8_t kInMethodHeaders = 2;

struct Keyword {
    int token;
    Needs option;
    Role role = Role::plain;
    uint8_t headers = 0;
};

// Keywords in lower case with their tokens, sorted by spelling, made when the engine is built: looking a word up
// allocates nothing and no table is made on first use. A few words that are names to the parser ("End", "Rem",
// "Include", "Using") are here for their role, with the token of a name.
struct KeywordEntry {
    char word[28] = {};
    Keyword keyword{};
    uint8_t length = 0;
    // The first eight letters as one number, as foldedWordHead reads a word; the bytes after a shorter word zero.
    uint64_t head = 0;
};

constexpr KeywordEntry plainKeywords[] = {
    {"or", {TOK_OR, Needs::nothing}},
    {"xor", {TOK_XOR, Needs::nothing}},
    {"and", {TOK_AND, Needs::nothing}},
    {"not", {TOK_NOT, Needs::nothing}},
    {"shl", {TOK_SHL, Needs::nothing}},
    {"shr", {TOK_SHR, Needs::nothing}},
    {"mod", {TOK_MOD, Needs::nothing}},
    {"isa", {TOK_ISA, Needs::nothing}},
    {"as", {TOK_AS, Needs::nothing}},
    {"extends", {TOK_EXTENDS, Needs::nothing}},
    {"inner", {TOK_INNER, Needs::nothing}},
    {"endinner", {TOK_END_INNER, Needs::nothing}},
    {"str", {TOK_STR, Needs::nothing}},
    {"int", {TOK_INT, Needs::altsyntax, Role::plain, kInHeaders}},
    {"float", {TOK_FLOAT, Needs::altsyntax, Role::plain, kInHeaders}},
    {"string", {TOK_STRING, Needs::altsyntax, Role::plain, kInHeaders}},
    {"friendly", {TOK_FRIENDLY, Needs::scoping}},
    {"private", {TOK_PRIVATE, Needs::scoping}},
    {"public", {TOK_PUBLIC, Needs::scoping}},
    {"protected", {TOK_PROTECTED, Needs::scoping}},
    {"abs", {TOK_ABS, Needs::nothing}},
    {"delete", {TOK_DELETE, Needs::nothing, Role::plain, kInMethodHeaders}},
    {"each", {TOK_EACH, Needs::nothing}},
    {"eachin", {TOK_EACHIN, Needs::nothing}},
    {"eachsub", {TOK_EACHSUB, Needs::classes}},
    {"insert", {TOK_INSERT, Needs::nothing}},
    {"before", {TOK_BEFORE, Needs::nothing}},
    {"after", {TOK_AFTER, Needs::nothing}},
    {"first", {TOK_FIRST, Needs::nothing}},
    {"last", {TOK_LAST, Needs::nothing}},
    {"new", {TOK_NEW, Needs::nothing, Role::plain, kInMethodHeaders}},
    {"assert", {TOK_ASSERT, Needs::assertions}},
    {"type", {TOK_TYPE, Needs::nothing}},
    {"field", {TOK_FIELD, Needs::nothing}},
    {"transient", {TOK_TRANSIENT, Needs::nothing}},
    {"function", {TOK_FUNCTION, Needs::nothing}},
    {"method", {TOK_FUNCTION, Needs::nothing, Role::method}},
    {"if", {TOK_IF, Needs::nothing}},
    {"then", {TOK_THEN, Needs::nothing}},
    {"else", {TOK_ELSE, Needs::nothing, Role::elseWord}},
    {"elseif", {TOK_ELSEIF, Needs::nothing}},
    {"endif", {TOK_ENDIF, Needs::nothing}},
    {"for", {TOK_FOR, Needs::nothing}},
    {"step", {TOK_STEP, Needs::nothing}},
    {"next", {TOK_NEXT, Needs::nothing}},
    {"select", {TOK_SELECT, Needs::nothing}},
    {"default", {TOK_DEFAULT, Needs::nothing}},
    {"case", {TOK_CASE, Needs::nothing}},
    {"to", {TOK_TO, Needs::nothing}},
    {"while", {TOK_WHILE, Needs::nothing}},
    {"wend", {TOK_WEND, Needs::nothing}},
    {"repeat", {TOK_REPEAT, Needs::nothing}},
    {"until", {TOK_UNTIL, Needs::nothing}},
    {"forever", {TOK_FOREVER, Needs::nothing}},
    {"exit", {TOK_EXIT, Needs::nothing}},
    {"return", {TOK_RETURN, Needs::nothing}},
    {"abort", {TOK_ABORT, Needs::nothing}},
    {"const", {TOK_CONST, Needs::nothing}},
    {"nop", {TOK_NOP, Needs::funcpointers, Role::plain, kInHeaders}},
    {"null", {TOK_NULL, Needs::nothing, Role::plain, kInHeaders}},
    {"local", {TOK_LOCAL, Needs::nothing}},
    {"global", {TOK_GLOBAL, Needs::nothing}},
    {"dim", {TOK_DIM, Needs::nothing}},
    {"stop", {TOK_STOP, Needs::nothing}},
    {"arraysize", {TOK_ARRAYSIZE, Needs::nothing}},
    {"true", {TOK_INTEGER_LITERAL, Needs::nothing, Role::plain, kInHeaders}},
    {"false", {TOK_INTEGER_LITERAL, Needs::nothing, Role::plain, kInHeaders}},
    {"pi", {TOK_FLOAT_LITERAL, Needs::nothing, Role::plain, kInHeaders}},
    {"end", {TOK_IDENTIFIER, Needs::nothing, Role::end}},
    {"rem", {TOK_IDENTIFIER, Needs::nothing, Role::rem}},
    {"include", {TOK_IDENTIFIER, Needs::nothing, Role::include}},
    {"using", {TOK_IDENTIFIER, Needs::nothing, Role::usingWord}},
};
constexpr std::size_t kKeywordCount = std::size(plainKeywords) + std::size(reflectionKeywords);
constexpr std::size_t kLongestKeyword = sizeof(KeywordEntry::word) - 1;
using KeywordTable = std::array<KeywordEntry, kKeywordCount>;

constexpr bool wordLess(const KeywordEntry& a, const KeywordEntry& b) {
    return std::string_view(a.word) < std::string_view(b.word);
}

constexpr KeywordTable makeKeywordTable() {
    KeywordTable table{};
    std::size_t next = 0;
    for (const KeywordEntry& entry : plainKeywords) table[next++] = entry;
    for (std::size_t i = 0; i < std::size(reflectionKeywords); ++i) {
        KeywordEntry& entry = table[next++];
        const std::string_view name = reflectionKeywords[i];
        for (std::size_t k = 0; k < name.size(); ++k) entry.word[k] = lower(name[k]);
        entry.keyword = {TOK_REFLECTION_FIRST + static_cast<int>(i), Needs::reflection};
    }
    for (KeywordEntry& entry : table) {
        entry.length = static_cast<uint8_t>(std::string_view(entry.word).size());
        for (std::size_t k = 0; k < 8; ++k) {
            entry.head |= static_cast<uint64_t>(static_cast<unsigned char>(entry.word[k])) << (8 * k);
        }
    }
    std::sort(table.begin(), table.end(), wordLess);
    return table;
}

constexpr KeywordTable keywordTable = makeKeywordTable();
static_assert(std::adjacent_find(keywordTable.begin(), keywordTable.end(),
                                 [](const KeywordEntry& a, const KeywordEntry& b) { return !wordLess(a, b); }) ==
                  keywordTable.end(),
              "every keyword is spelt once");

// Keywords are looked up for every word of a script: an open-addressing hash table over the sorted table, made at
// compile time. A word's slot comes from its length and its first and last letters, so that a word is neither
// lowered nor hashed a character at a time; a name usually meets an empty slot at once.
constexpr std::size_t kKeywordSlotBits = 9;
constexpr std::size_t kKeywordSlots = std::size_t{1} << kKeywordSlotBits;  // over twice the keyword count
static_assert(kKeywordSlots >= 2 * kKeywordCount);
constexpr uint8_t kNoKeyword = 0xff;  // an empty slot
static_assert(kKeywordCount < kNoKeyword);

// Setting bit 0x20 lowers a letter, keeps a digit and makes "_" no letter: a word character folded so equals a
// keyword's letter only when it is that letter in either case.
constexpr char foldCase(char c) { return static_cast<char>(c | 0x20); }

constexpr std::size_t keywordSlotOf(std::size_t length, char first, char last) {
    const std::uint32_t key = static_cast<std::uint32_t>(length) << 16 |
                              static_cast<std::uint32_t>(static_cast<unsigned char>(foldCase(first))) << 8 |
                              static_cast<unsigned char>(foldCase(last));
    return (key * 2654435761u) >> (32 - kKeywordSlotBits);
}

constexpr std::array<uint8_t, kKeywordSlots> makeKeywordSlots() {
    std::array<uint8_t, kKeywordSlots> slots{};
    for (uint8_t& slot : slots) slot = kNoKeyword;
    for (std::size_t i = 0; i < kKeywordCount; ++i) {
        const KeywordEntry& entry = keywordTable[i];
        std::size_t at = keywordSlotOf(entry.length, entry.word[0], entry.word[entry.length - 1]);
        while (slots[at] != kNoKeyword) at = (at + 1) & (kKeywordSlots - 1);
        slots[at] = static_cast<uint8_t>(i);
    }
    return slots;
}

constexpr std::array<uint8_t, kKeywordSlots> keywordSlots = makeKeywordSlots();

// The first eight bytes at word, byte k in bits 8k to 8k+7, each folded as foldCase does.
uint64_t foldedWordHead(const char* word) {
    uint64_t head = 0;
    std::memcpy(&head, word, sizeof head);
    if constexpr (std::endian::native == std::endian::big) {
        head = __builtin_bswap64(head);
    }
    return head | 0x2020202020202020ull;
}

// The keyword the word spells in any case, or none, probing from the slot of its length and first and last letters.
// The word is made of word characters, and the eight bytes from its start can be read (the source texts are padded).
__attribute__((always_inline)) inline const KeywordEntry* findKeywordFrom(std::size_t slot, const char* word,
                                                                          std::size_t length) {
    for (std::size_t at = slot;; at = (at + 1) & (kKeywordSlots - 1)) {
        const uint8_t index = keywordSlots[at];
        if (index == kNoKeyword) {
            return nullptr;
        }
        const KeywordEntry& entry = keywordTable[index];
        if (entry.length != length) {
            continue;
        }
        const uint64_t headMask = length >= 8 ? ~0ull : (1ull << (8 * length)) - 1;
        if ((foldedWordHead(word) & headMask) != entry.head) {
            continue;
        }
        std::size_t i = 8;
        while (i < length && foldCase(word[i]) == entry.word[i]) ++i;
        if (i >= length) {
            return &entry;
        }
    }
}

__attribute__((always_inline)) inline const KeywordEntry* findKeyword(const char* word, std::size_t length) {
    if (length > kLongestKeyword) {
        return nullptr;
    }
    return findKeywordFrom(keywordSlotOf(length, word[0], word[length - 1]), word, length);
}

// A word read at once: its length and the keyword it spells, if any.
struct ScannedWord {
    std::size_t length = 0;
    const KeywordEntry* entry = nullptr;
    const Keyword* keyword() const { return entry != nullptr ? &entry->keyword : nullptr; }
    Role role() const { return entry != nullptr ? entry->keyword.role : Role::plain; }
    std::string_view spelling() const { return entry != nullptr ? std::string_view(entry->word, entry->length) : ""; }
};

// Reads the word whose first letter is at start, before end. Inlined: it is called for every word the rules take.
__attribute__((always_inline)) inline ScannedWord readWord(const char* start, const char* end) {
    std::size_t length = 1;
    while (start + length < end && isWordChar(start[length])) {
        ++length;
    }
    if (end - start >= 8) {
        return {length, findKeyword(start, length)};
    }
    // Fewer than eight bytes to the end: the word is looked up in a copy padded as the keyword table's words are.
    char head[sizeof(KeywordEntry::word)] = {};
    std::memcpy(head, start, length);
    return {length, findKeyword(head, length)};
}

// The token of a keyword under the options, which switch some keywords on; a name when there is no keyword.
int keywordToken(const Keyword* keyword, const CommandSetOptions& options) {
    if (keyword == nullptr) {
        return TOK_IDENTIFIER;
    }
    bool enabled = true;
    switch (keyword->option) {
        case Needs::nothing: break;
        case Needs::altsyntax: enabled = options.altsyntax; break;
        case Needs::scoping: enabled = options.scoping; break;
        case Needs::reflection: enabled = options.reflection; break;
        case Needs::classes: enabled = options.classes; break;
        case Needs::assertions: enabled = options.assertions; break;
        case Needs::funcpointers: enabled = options.funcpointers; break;
    }
    return enabled ? keyword->token : TOK_IDENTIFIER;
}

// Access keywords of pass 2 and their pass-1 twins.
int declarationAccessToken(int token) { return token - TOK_FRIENDLY + TOK_DECL_FRIENDLY; }

bool isDeclarationCondition(Scanner::Condition condition) {
    return (condition >= Scanner::DECL_TOP && condition <= Scanner::DECL_INCLUDE) || condition == Scanner::DECL_USING;
}

constexpr float kPi = 3.14159274f;

// The one-character operators and brackets that mean the same in every syntax and every full-pass position.
constexpr std::array<int, 256> makeOperatorTokens() {
    std::array<int, 256> tokens{};
    for (int& token : tokens) token = kNoToken;
    const struct {
        char c;
        int token;
    } operators[] = {{'+', TOK_PLUS},     {'-', TOK_MINUS},    {'*', TOK_MULT},      {'/', TOK_DIV},
                     {'^', TOK_POW},      {'(', TOK_LPAREN},   {')', TOK_RPAREN},    {'[', TOK_LBRACKET},
                     {']', TOK_RBRACKET}, {',', TOK_COMMA},    {'%', TOK_INT_SUFFIX}, {'#', TOK_FLOAT_SUFFIX}};
    for (const auto& entry : operators) tokens[static_cast<unsigned char>(entry.c)] = entry.token;
    return tokens;
}

constexpr std::array<int, 256> operatorTokens = makeOperatorTokens();

// The next place at or after p and before end that a skipped body must look at: a quote, ";", "'", ".", a NUL, or an
// "e" or "r" in either case after no letter, which may start "End" or "Rem"; end when there is none. The line ends
// passed are added to lines. The byte before p can be read (a skipped body follows its head). Blocks of sixteen
// bytes while that many are left, then a byte at a time.
__attribute__((always_inline)) inline const char* nextBodyStop(const char* p, const char* end, int& lines) {
#if defined(__SSE2__)
    const __m128i fold = _mm_set1_epi8(0x20);
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1));
        const __m128i folded = _mm_or_si128(bytes, fold);
        const __m128i foldedBefore = _mm_or_si128(before, fold);
        const __m128i letterBefore = _mm_and_si128(_mm_cmpgt_epi8(foldedBefore, _mm_set1_epi8('a' - 1)),
                                                   _mm_cmplt_epi8(foldedBefore, _mm_set1_epi8('z' + 1)));
        const __m128i endOrRem =
            _mm_andnot_si128(letterBefore, _mm_or_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('e')),
                                                        _mm_cmpeq_epi8(folded, _mm_set1_epi8('r'))));
        const __m128i marks = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(';'))),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\'')),
                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'))),
                         _mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
        const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(marks, endOrRem)));
        unsigned lineEnds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
        if (stops != 0) {
            lineEnds &= (stops & (0u - stops)) - 1;  // those before the first stop
        }
        for (; lineEnds != 0; lineEnds &= lineEnds - 1) ++lines;
        if (stops != 0) {
            return p + __builtin_ctz(stops);
        }
    }
#endif
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '\n') {
            ++lines;
        } else if (c == '"' || c == ';' || c == '\'' || c == '.' || c == 0 ||
                   ((foldCase(c) == 'e' || foldCase(c) == 'r') && !isLetter(p[-1]))) {
            return p;
        }
    }
    return end;
}

}  // namespace

// ---- state ----------------------------------------------------------------------------------------------------

void Scanner::setOptions(const CommandSetOptions& options) {
    static_assert(kKeywordCount <= std::tuple_size_v<decltype(commonKeywordTokens_)>);
    options_ = options;
    // The full pass's common path takes a keyword whose token is all there is to it; the rules take the first words
    // of two-word keywords, keywords the options leave as names, Field and the literal keywords.
    for (std::size_t i = 0; i < kKeywordCount; ++i) {
        const Keyword& keyword = keywordTable[i].keyword;
        const int token = keywordToken(&keyword, options_);
        const bool common = keyword.role == Role::plain && token != TOK_IDENTIFIER && token != TOK_FIELD &&
                            token != TOK_INTEGER_LITERAL && token != TOK_FLOAT_LITERAL;
        commonKeywordTokens_[i] = static_cast<int16_t>(common ? token : kNoToken);
    }
}

void Scanner::setCompilePass(int pass) { condition_ = pass == 1 ? DECL_TOP : MAIN; }

int Scanner::isDeclarationPass() const { return isDeclarationCondition(condition_) ? 1 : 2; }

void Scanner::beginSourceFile(std::string name) {
    currentSourceName = std::move(name);
    currentLine = 0;
    sourceFileChanged = false;
    pendingClassAnnotations.clear();
    pendingFieldAnnotations.clear();
    moduleDocText.clear();
    fieldDocText.clear();
    declarationDocText.clear();
    docCommentsEnabled = false;
    if (sources_.size() > 1) {
        sources_.resize(1);
    }
    if (!sources_.empty()) {
        sources_[0].pos = 0;
        sources_[0].name = currentSourceName;
        sources_[0].savedLine = 0;
    }
    enterCurrentSource();
}

void Scanner::setInput(std::string_view text) {
    sources_.clear();
    sources_.push_back(Source{text, nullptr, fastEndOf(text), 0, currentSourceName, 0});
    enterCurrentSource();
}

void Scanner::releaseInput() {
    sources_.clear();
    enterCurrentSource();
}

void Scanner::enterCurrentSource() {
    if (sources_.empty()) {
        text_ = "";
        size_ = 0;
        fastEnd_ = 0;
        pos_ = 0;
        return;
    }
    const Source& current = sources_.back();
    text_ = current.text.data();
    size_ = current.text.size();
    fastEnd_ = current.fastEnd;
    pos_ = current.pos;
}

std::string Scanner::currentSourceDisplayName() const {
    const std::size_t cut = currentSourceName.find_last_of("/\\");
    return cut == std::string::npos ? currentSourceName : currentSourceName.substr(cut + 1);
}

// ---- character helpers ----------------------------------------------------------------------------------------

std::size_t Scanner::find(char c, std::size_t from) const {
    return std::string_view(text_, size_).find(c, from);
}

bool Scanner::matchWordAt(std::size_t offset, std::string_view lowerWord) const {
    for (std::size_t i = 0; i < lowerWord.size(); ++i) {
        if (lower(peek(offset + i)) != lowerWord[i]) {
            return false;
        }
    }
    return true;
}

std::size_t Scanner::identifierLengthAt(std::size_t offset) const {
    if (!isLetter(peek(offset))) {
        return 0;
    }
    const char* const start = text_ + pos_ + offset;
    const std::size_t available = size_ - pos_ - offset;
    std::size_t length = 1;
    while (length < available && isWordChar(start[length])) {
        ++length;
    }
    return length;
}

std::size_t Scanner::blanksAt(std::size_t offset) const {
    if (pos_ + offset >= size_) {
        return 0;
    }
    const char* const start = text_ + pos_ + offset;
    const std::size_t available = size_ - pos_ - offset;
    std::size_t count = 0;
    while (count < available && isBlank(start[count])) {
        ++count;
    }
    return count;
}

std::string Scanner::takeText(std::size_t length) {
    std::string text(text_ + pos_, length);
    pos_ += length;
    return text;
}

bool Scanner::isCommentStart(char c) const {
    switch (condition_) {
        case MAIN: return c == (options_.altsyntax ? '\'' : ';');
        case DECL_METHOD_HEADER: return false;
        default: return c == ';' || c == '\'';
    }
}

void Scanner::fail(const char* format, ...) const {
    char message[kErrorMessageCapacity];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    throwCompileError(tokenLine_, currentSourceName, "%s", message);
}

void Scanner::report(const char* format, ...) {
    char message[kErrorMessageCapacity];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    reportedError = compileErrorText(tokenLine_, currentSourceName, message);
}

// ---- the token loop -------------------------------------------------------------------------------------------

// Kept out of the token loop, which would otherwise save registers for every token: the token is scanned again
// once the value is clear.
__attribute__((noinline)) int Scanner::scanTokenClearingExtras() {
    value.annotations.clear();
    value.docText.reset();
    valueExtras_ = false;
    return scanToken();
}

// A word of the full pass that may be a keyword (its slot in the keyword table is taken), at p with its length.
// Kept out of the token loop with the keyword comparison, like the rules it hands over to.
__attribute__((noinline)) int Scanner::scanCommonWord(const char* p, std::size_t length, std::size_t slot) {
    const KeywordEntry* entry = findKeywordFrom(slot, p, length);
    const int token = entry == nullptr ? static_cast<int>(TOK_IDENTIFIER)
                                       : commonKeywordTokens_[static_cast<std::size_t>(entry - keywordTable.data())];
    if (p[length] == '?' || token == kNoToken) {
        pos_ = static_cast<std::size_t>(p - text_);  // inferred names and the keywords left to the rules
        return scanTokenByRules();
    }
    if (token == TOK_IDENTIFIER) {
        value.text = std::string_view(p, length);
    }
    pos_ = static_cast<std::size_t>(p + length - text_);
    return token;
}

// The tokens most of a script is made of, in the full pass: names, keywords that stand alone, line ends, decimal
// integers and the operators and brackets. Straight-line code that keeps its place in a register and stores it once;
// anything else (and any error) goes to the rules, with nothing consumed but blanks. Every call it makes is its
// last, so the token loop saves no registers. Its reads are unchecked, so it takes only tokens that start before
// fastEnd_; the rules, whose reads are checked, take the last few bytes of a text.
int Scanner::scanToken() {
    value.text = {};
    value.intValue = 0;
    value.floatValue = 0.0f;
    if (valueExtras_) {
        return scanTokenClearingExtras();
    }
    if (condition_ != MAIN || pos_ >= fastEnd_) {
        return scanTokenByRules();
    }
    const char* p = text_ + pos_;
    while (isBlank(*p)) {
        ++p;
    }
    value.line = currentLine + 1;  // the rules set it again when they take the token over
    const char c = *p;
    int token = kNoToken;
    if (isLetter(c)) {
        std::size_t length = 1;
        while (isWordChar(p[length])) {
            ++length;
        }
        if (length <= kLongestKeyword) {
            const std::size_t slot = keywordSlotOf(length, c, p[length - 1]);
            if (keywordSlots[slot] != kNoKeyword) {
                return scanCommonWord(p, length, slot);
            }
        }
        if (p[length] == '?') {  // an inferred name
            pos_ = static_cast<std::size_t>(p - text_);
            return scanTokenByRules();
        }
        value.text = std::string_view(p, length);
        token = TOK_IDENTIFIER;
        p += length;
    } else if (isDigit(c)) {
        const char* end = p;
        uint64_t decimal = 0;
        while (isDigit(*end) && decimal <= 2147483647ull) {
            decimal = decimal * 10 + static_cast<uint64_t>(*end - '0');
            ++end;
        }
        if (*end == '.' || isDigit(*end) || decimal > 2147483647ull) {  // floats, and the error of a long integer
            pos_ = static_cast<std::size_t>(p - text_);
            return scanTokenByRules();
        }
        value.intValue = static_cast<int32_t>(decimal);
        token = TOK_INTEGER_LITERAL;
        p = end;
    } else if (c == '\n') {
        ++currentLine;
        token = TOK_END_OF_LINE;
        ++p;
    } else {
        const char next = p[1];
        switch (c) {
            case '=': token = next == '<' ? TOK_LE : next == '>' ? TOK_GE : TOK_EQ; break;
            case '<': token = next == '>' ? TOK_NE : next == '=' ? TOK_LE : TOK_LT; break;
            case '>': token = next == '=' ? TOK_GE : TOK_GT; break;
            default: token = operatorTokens[static_cast<unsigned char>(c)]; break;
        }
        if (token == kNoToken) {
            pos_ = static_cast<std::size_t>(p - text_);
            return scanTokenByRules();
        }
        p += token == TOK_LE || token == TOK_GE || token == TOK_NE ? 2 : 1;
    }
    pos_ = static_cast<std::size_t>(p - text_);
    return token;
}

// Every condition, and the full pass's rarer tokens: the rules of the current condition, round after round, until
// one produces a token.
__attribute__((noinline)) int Scanner::scanTokenByRules() {
    for (;;) {
        // Blanks, comments and continued line ends are skipped by earlier rounds, so the line at the start of the
        // round that produces the token is the line the token starts on. A rule that skips line ends itself keeps
        // tokenLine_ up to date.
        tokenLine_ = currentLine + 1;
        int token = kNoToken;
        switch (condition_) {
            case DECL_TOP: token = scanSkippingTop(); break;
            case DECL_FUNCTION_BODY: token = scanSkippingBody("function"); break;
            case DECL_METHOD_BODY: token = scanSkippingBody("method"); break;
            case DECL_CLASS_HEADER: token = scanClassHeaderToken(); break;
            case DECL_INCLUDE:
            case MAIN_INCLUDE: token = scanIncludeLine(); break;
            case DECL_USING: token = scanUsingLine(); break;
            default: token = scanFullToken(); break;
        }
        if (token != kNoToken) {
            value.line = tokenLine_;
            return token;
        }
    }
}

int Scanner::endOfInput() {
    const bool mayLeaveInclude = condition_ == MAIN || condition_ == DECL_TOP || condition_ == DECL_CLASS_BODY;
    if (sources_.size() > 1 && mayLeaveInclude) {
        const int savedLine = sources_.back().savedLine;
        sources_.pop_back();
        enterCurrentSource();
        currentSourceName = sources_.back().name;
        currentLine = savedLine + 1;
        sourceFileChanged = true;
        return TOK_END_OF_LINE;
    }
    return TOK_END_OF_INPUT;
}

// Main, the pass-1 class body and the pass-1 function and method headers: the tokens of code. Inlined into the token
// loop, whose most frequent case it is: one call a token less.
__attribute__((always_inline)) inline int Scanner::scanFullToken() {
    while (pos_ < size_ && isBlank(text_[pos_])) {
        ++pos_;
    }
    if (atEnd()) {
        return endOfInput();
    }
    const char c = text_[pos_];
    if (c == '\n') {
        advance();
        ++currentLine;
        if (condition_ == DECL_FUNCTION_HEADER) {
            condition_ = DECL_FUNCTION_BODY;
            return kNoToken;
        }
        if (condition_ == DECL_METHOD_HEADER) {
            return kNoToken;
        }
        return TOK_END_OF_LINE;
    }
    if (isLetter(c)) {
        return scanWord();
    }
    if (isDigit(c) || (c == '.' && isDigit(peek(1)))) {
        return scanNumber();
    }
    if (c == '"') {
        return scanStringLiteral();
    }
    if (isCommentStart(c)) {
        if (peek(1) == '$') {  // the comment character and "$" are skipped and the line goes on as code
            advance(2);
            return kNoToken;
        }
        int docKind = 0;
        if (condition_ == MAIN && peek(1) == '_' && peek(2) == '_') {
            docKind = 3;
        } else if (condition_ == DECL_CLASS_BODY && peek(1) == '_') {
            docKind = 2;
        }
        skipComment(docKind);
        return kNoToken;
    }
    bool produced = false;
    const int token = scanSymbol(produced);
    return produced ? token : kNoToken;
}

// Punctuation, operators, suffixes and separators; produced is false when the rule yields no token.
int Scanner::scanSymbol(bool& produced) {
    produced = true;
    const char c = peek();
    const char next = peek(1);
    const bool alt = options_.altsyntax;
    if (condition_ == DECL_METHOD_HEADER && (c == ';' || c == '\'')) {  // no comments in method heads
        advance();
        return TOK_ERROR;
    }
    switch (c) {
        case '.':
            if (next == '.') {
                return lineContinuation();
            }
            advance();
            return alt ? TOK_FIELD_ACCESS : TOK_TYPE_SEPARATOR;
        case '$':
            if (isHexDigit(next)) {
                return scanNumber();
            }
            advance();
            return TOK_STRING_SUFFIX;
        case '%': advance(); return TOK_INT_SUFFIX;
        case '#': advance(); return TOK_FLOAT_SUFFIX;
        case ';':  // only reached as the alternative syntax's separator
            if (next == '$') {
                advance(2);
                return TOK_STRING_SUFFIX;
            }
            advance();
            if (next == '\n') {  // a separator right before the line end is dropped
                produced = false;
                return kNoToken;
            }
            return TOK_STATEMENT_SEPARATOR;
        case '\'':  // only reached in the standard syntax of the full pass, where it is refused and skipped
            // with the character after it; a line end after it stays to end the line.
            advance(peek(1) == '\n' || pos_ + 1 >= size_ ? 1 : 2);
            report("Unexpected character '");
            produced = false;
            return kNoToken;
        case ':': {
            const std::size_t blanks = blanksAt(1);
            static constexpr struct {
                const char* word;
                int suffix;
                const char* message;
            } typeWords[] = {
                {"int", TOK_INT_SUFFIX, "'Int' keyword requires option 'altSyntax'"},
                {"float", TOK_FLOAT_SUFFIX, "'Float' keyword requires option 'altSyntax'"},
                {"string", TOK_STRING_SUFFIX, "'String' keyword requires option 'altSyntax'"},
            };
            for (const auto& typeWord : typeWords) {
                if (matchWordAt(1 + blanks, typeWord.word)) {
                    advance(1 + blanks + std::string_view(typeWord.word).size());
                    if (alt) {
                        return typeWord.suffix;
                    }
                    report("%s", typeWord.message);  // the word is skipped
                    produced = false;
                    return kNoToken;
                }
            }
            advance();
            return alt ? TOK_TYPE_SEPARATOR : TOK_STATEMENT_SEPARATOR;
        }
        case '\\':
            advance();
            if (alt) {
                report("Unexpected \\");  // the character is skipped
                produced = false;
                return kNoToken;
            }
            return TOK_FIELD_ACCESS;
        case '=':
            if (next == '<') {
                advance(2);
                return TOK_LE;
            }
            if (next == '>') {
                advance(2);
                return TOK_GE;
            }
            advance();
            return TOK_EQ;
        case '<':
            if (next == '>') {
                advance(2);
                return TOK_NE;
            }
            if (next == '=') {
                advance(2);
                return TOK_LE;
            }
            advance();
            return TOK_LT;
        case '>':
            if (next == '=') {
                advance(2);
                return TOK_GE;
            }
            advance();
            return TOK_GT;
        case '+': advance(); return TOK_PLUS;
        case '-': advance(); return TOK_MINUS;
        case '*': advance(); return TOK_MULT;
        case '/': advance(); return TOK_DIV;
        case '^': advance(); return TOK_POW;
        case '(': advance(); return TOK_LPAREN;
        case ')':
            advance();
            if (condition_ == DECL_METHOD_HEADER) {
                condition_ = DECL_METHOD_BODY;
            }
            return TOK_RPAREN;
        case '[': advance(); return TOK_LBRACKET;
        case ']': advance(); return TOK_RBRACKET;
        case ',': advance(); return TOK_COMMA;
        case '@':
            if (condition_ == DECL_CLASS_BODY) {
                const int token = annotation(true);
                produced = token != kNoToken;
                return token;
            }
            if (condition_ == MAIN) {
                skipMainAnnotation();
                produced = false;
                return kNoToken;
            }
            advance();
            return TOK_ERROR;
        default:
            advance();
            return TOK_ERROR;
    }
}

// A word in the code conditions: keyword, two-word keyword, identifier or inferred name.
int Scanner::scanWord() {
    const char* const start = text_ + pos_;
    const ScannedWord word = readWord(start, text_ + size_);
    advance(word.length);

    if (peek() == '?') {
        advance();
        if (!options_.typeInference) {
            fail("Unexpected character '?'");
        }
        value.text = std::string_view(start, word.length);
        return TOK_INFERRED_NAME;
    }
    if (word.role() == Role::rem && tryBlockComment()) {
        return kNoToken;
    }

    const bool header = condition_ == DECL_FUNCTION_HEADER || condition_ == DECL_METHOD_HEADER;
    if (header) {
        // Headers know only literals, the type words and, in method headers, New and Delete.
        const uint8_t inHeader = condition_ == DECL_METHOD_HEADER ? kInHeaders | kInMethodHeaders : kInHeaders;
        const bool known = word.entry != nullptr && (word.entry->keyword.headers & inHeader) != 0;
        const int token = known ? keywordToken(word.keyword(), options_) : TOK_IDENTIFIER;
        if (token == TOK_INTEGER_LITERAL) {
            value.intValue = word.spelling() == "true" ? 1 : 0;
        } else if (token == TOK_FLOAT_LITERAL) {
            value.floatValue = kPi;
        } else if (token == TOK_IDENTIFIER) {
            value.text = std::string_view(start, word.length);
        }
        return token;
    }

    const bool classBody = condition_ == DECL_CLASS_BODY;
    switch (word.role()) {
        case Role::end: {
            if (isSpace(peek()) && matchWordAt(1, "inner")) {
                advance(1 + 5);
                return TOK_END_INNER;
            }
            const std::size_t blanks = blanksAt(0);
            if (blanks == 0) {
                break;
            }
            static constexpr struct {
                const char* word;
                int token;
            } endWords[] = {{"function", TOK_END_FUNCTION}, {"method", TOK_END_FUNCTION}, {"type", TOK_END_TYPE},
                            {"select", TOK_END_SELECT}, {"if", TOK_ENDIF}};
            for (const auto& endWord : endWords) {
                if (matchWordAt(blanks, endWord.word)) {
                    advance(blanks + std::string_view(endWord.word).size());
                    if (classBody && endWord.token == TOK_END_TYPE) {
                        condition_ = DECL_TOP;
                    }
                    return endWord.token;
                }
            }
            break;
        }
        case Role::method: {
            const std::size_t blanks = blanksAt(0);
            if (blanks > 0 && (matchWordAt(blanks, "new") || matchWordAt(blanks, "delete"))) {
                const bool isNew = matchWordAt(blanks, "new");
                advance(blanks + (isNew ? 3 : 6));
                value.intValue = 1;
                if (classBody) {
                    condition_ = DECL_METHOD_HEADER;
                    return isNew ? TOK_DECL_METHOD_NEW : TOK_DECL_METHOD_DELETE;
                }
                return isNew ? TOK_METHOD_NEW : TOK_METHOD_DELETE;
            }
            if (classBody) {
                condition_ = DECL_METHOD_HEADER;
                return TOK_DECL_FUNCTION;
            }
            break;
        }
        case Role::elseWord: {
            const std::size_t blanks = blanksAt(0);
            if (blanks > 0 && matchWordAt(blanks, "if")) {
                advance(blanks + 2);
                return TOK_ELSEIF;
            }
            break;
        }
        case Role::include:
            includeReturn_ = condition_;
            condition_ = MAIN_INCLUDE;
            return TOK_END_OF_LINE;
        case Role::usingWord: {
            const std::size_t blanks = blanksAt(0);
            if (blanks > 0 && peek(blanks) == '"') {
                // Imports are read in the declaration pass only: the whole line is skipped here.
                advance(blanks);
                if (skipQuoted()) {
                    return kNoToken;
                }
                advance();
                return TOK_ERROR;
            }
            break;
        }
        case Role::plain:
        case Role::rem: break;
    }

    int token = keywordToken(word.keyword(), options_);
    switch (token) {
        case TOK_IDENTIFIER: value.text = std::string_view(start, word.length); break;
        case TOK_INTEGER_LITERAL: value.intValue = word.spelling() == "true" ? 1 : 0; break;
        case TOK_FLOAT_LITERAL: value.floatValue = kPi; break;
        case TOK_FRIENDLY:
        case TOK_PRIVATE:
        case TOK_PUBLIC:
        case TOK_PROTECTED:
            if (classBody) {
                token = declarationAccessToken(token);
            }
            break;
        case TOK_FIELD:
            value.annotations = std::move(pendingFieldAnnotations);
            pendingFieldAnnotations.clear();
            valueExtras_ = true;
            if (docCommentsEnabled && !fieldDocText.empty()) {
                value.docText = std::move(fieldDocText);
                fieldDocText.clear();
            }
            break;
        default: break;
    }
    return token;
}

int Scanner::scanNumber() {
    const std::size_t start = pos_;
    if (peek() == '$') {
        advance();
        uint64_t hex = 0;
        bool tooLong = false;
        while (isHexDigit(peek())) {
            const char d = lower(peek());
            hex = hex * 16 + static_cast<uint64_t>(isDigit(d) ? d - '0' : d - 'a' + 10);
            tooLong = tooLong || hex > 0xFFFFFFFFull;
            if (tooLong) {
                hex = 0;
            }
            advance();
        }
        if (tooLong) {
            fail("Integer literal '%s' does not fit in 32 bits", std::string(text_ + start, pos_ - start).c_str());
        }
        value.intValue = static_cast<int32_t>(static_cast<uint32_t>(hex));
        return TOK_INTEGER_LITERAL;
    }
    while (isDigit(peek())) {
        ++pos_;
    }
    if (peek() == '.') {  // "1.", "1.5" and ".5"
        ++pos_;
        while (isDigit(peek())) {
            ++pos_;
        }
    }
    const std::string_view text(text_ + start, pos_ - start);
    if (text.find('.') != std::string_view::npos) {
        float parsed = 0.0f;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::fixed);
        value.floatValue = result.ec == std::errc() ? parsed : kFloatInfinity;
        return TOK_FLOAT_LITERAL;
    }
    uint64_t decimal = 0;
    for (const char d : text) {
        decimal = decimal * 10 + static_cast<uint64_t>(d - '0');
        if (decimal > 2147483647ull) {
            fail("Integer literal '%s' does not fit in 32 bits", std::string(text).c_str());
        }
    }
    value.intValue = static_cast<int32_t>(decimal);
    return TOK_INTEGER_LITERAL;
}

// One pass over the literal finds its closing quote, counts its line ends and sees whether it has escapes or
// carriage returns: literals are short, and a plain loop is less code to fetch than several library searches.
int Scanner::scanStringLiteral() {
    const char* const body = text_ + pos_ + 1;
    const char* const end = text_ + size_;
    const char* p = body;
    int lines = 0;
    bool decoded = false;
    for (; p < end && *p != '"'; ++p) {
        lines += *p == '\n';
        decoded |= hasClass(*p, kDecoded);
    }
    if (p == end) {  // no closing quote: no rule takes the quote
        advance();
        return TOK_ERROR;
    }
    const std::size_t length = static_cast<std::size_t>(p - body);
    currentLine += lines;
    pos_ = static_cast<std::size_t>(p + 1 - text_);
    if (!decoded) {  // the text as written
        value.text = std::string_view(body, length);
        return TOK_STRING_LITERAL;
    }
    ownText_ = withBlankCarriageReturns(std::string_view(body, length));
    if (ownText_.find('~') != std::string::npos) {
        std::optional<std::string> unescaped = unescapeString(ownText_.data(), ownText_.size());
        if (!unescaped) {
            fail("Invalid escape sequence");
        }
        ownText_ = std::move(*unescaped);
    }
    value.text = ownText_;
    return TOK_STRING_LITERAL;
}

// ".." skips the blanks after it; the line goes on when the line end follows.
int Scanner::lineContinuation() {
    advance(2);
    while (isBlank(peek())) {
        advance();
    }
    if (peek() == '\n') {
        advance();
        ++currentLine;
        return kNoToken;
    }
    fail("Line continuation token must appear at the end of a line");
}

// A comment runs to the end of the line; the line end stays for the next rule. docKind: 1 declaration,
// 2 field, 3 module documentation.
void Scanner::skipComment(int docKind) {
    std::size_t end = find('\n', pos_);
    if (end == std::string::npos) {
        end = size_;
    }
    if (docCommentsEnabled && docKind != 0) {
        const std::size_t skip = docKind == 3 ? 3 : 2;
        std::string& doc = docKind == 1 ? declarationDocText : docKind == 2 ? fieldDocText : moduleDocText;
        doc += withBlankCarriageReturns(std::string_view(text_ + pos_ + skip, end - pos_ - skip));
        doc += '\n';
    }
    pos_ = end;
}

// Skips a double-quoted text at the current position, counting its line ends; false when it is not closed.
bool Scanner::skipQuoted() {
    const std::size_t close = find('"', pos_ + 1);
    if (close == std::string::npos) {
        return false;
    }
    currentLine += static_cast<int>(std::count(text_ + pos_ + 1, text_ + close, '\n'));
    pos_ = close + 1;
    return true;
}

// In pass 1's skipping: a text, or the lone quote of one that is not closed.
void Scanner::skipTextOrQuote() {
    if (!skipQuoted()) {
        advance();
    }
}

// In pass 1's skipping: ".." with the line end after it, or a lone ".".
void Scanner::skipContinuationOrDot() {
    if (peek(1) == '.') {
        lineContinuation();
    } else {
        advance();
    }
}

// Called just after the word "Rem": a blank, a line end or the end of input starts a block comment.
bool Scanner::tryBlockComment() {
    if (!atEnd() && !isBlank(peek()) && peek() != '\n') {
        return false;
    }
    skipBlockComment();
    return true;
}

// Skips the rest of the "Rem" line and every line up to the matching "EndRem"; the rest of that line is scanned in
// the condition that was current. A "Rem" in the first column of a line nests.
void Scanner::skipBlockComment() {
    auto skipLine = [&] {
        const std::size_t end = find('\n', pos_);
        if (end == std::string::npos) {
            pos_ = size_;
            return false;
        }
        pos_ = end + 1;
        ++currentLine;
        return true;
    };
    auto endsWord = [&](std::size_t at) { return at >= size_ || isBlank(text_[at]) || text_[at] == '\n'; };
    int depth = 1;
    if (!skipLine()) {
        return;
    }
    while (pos_ < size_) {
        if (matchWordAt(0, "rem") && endsWord(pos_ + 3)) {
            ++depth;
        } else {
            const std::size_t blanks = blanksAt(0);
            if (matchWordAt(blanks, "endrem") && endsWord(pos_ + blanks + 6)) {
                if (--depth == 0) {
                    pos_ += blanks + 6;
                    return;
                }
            }
        }
        if (!skipLine()) {
            return;
        }
    }
}

// ---- pass-1 conditions ----------------------------------------------------------------------------------------

// The top level of pass 1: only function and type heads, Include, Using, Inner sections, annotations and line ends
// become tokens; every other word (an access keyword before "Function" too) is skipped. What makes no token is passed
// over here, keeping tokenLine_ at the line being read: runs of characters that start nothing in one go through a
// local pointer, the rest by their rules.
int Scanner::scanSkippingTop() {
    for (;;) {
        const char* p = text_ + pos_;
        const char* const end = text_ + size_;
        while (p < end && !hasClass(*p, kBodyStop | kAnnotationStart)) {
            ++p;
        }
        pos_ = static_cast<std::size_t>(p - text_);
        tokenLine_ = currentLine + 1;
        if (p == end) {
            return endOfInput();
        }
        const char c = *p;
        if (!isLetter(c)) {
            switch (c) {
                case '\n':
                    advance();
                    ++currentLine;
                    return TOK_END_OF_LINE;
                case '"': skipTextOrQuote(); break;
                case ';':
                case '\'':
                    if (peek(1) == '$') {
                        advance(2);
                    } else {
                        skipComment(peek(1) == '_' && peek(2) != '_' ? 1 : 0);
                    }
                    break;
                case '.': skipContinuationOrDot(); break;
                case '@': annotation(false); break;
                default: advance(); break;  // a NUL byte of the text
            }
            continue;
        }
        const ScannedWord word = readWord(p, end);
        advance(word.length);
        if (word.entry == nullptr) {
            continue;
        }
        switch (word.entry->keyword.token) {
            case TOK_FUNCTION:
                if (word.role() == Role::method) {
                    continue;
                }
                condition_ = DECL_FUNCTION_HEADER;
                return TOK_DECL_FUNCTION;
            case TOK_TYPE:
                condition_ = DECL_CLASS_HEADER;
                value.annotations = std::move(pendingClassAnnotations);
                pendingClassAnnotations.clear();
                valueExtras_ = true;
                return TOK_DECL_TYPE;
            case TOK_INNER: return TOK_INNER;
            case TOK_END_INNER: return TOK_END_INNER;
            default: break;
        }
        switch (word.role()) {
            case Role::include:
                includeReturn_ = DECL_TOP;
                condition_ = DECL_INCLUDE;
                return TOK_END_OF_LINE;
            case Role::usingWord: condition_ = DECL_USING; return TOK_USING;
            case Role::end:
                if (isSpace(peek()) && matchWordAt(1, "inner")) {
                    advance(6);
                    return TOK_END_INNER;
                }
                break;
            case Role::rem: tryBlockComment(); break;
            default: break;
        }
    }
}

// A skipped function or method body: nothing but "End" blanks endWord ends it. The text between the places that
// need a look (nextBodyStop) is passed over in blocks; texts, comments, block comments and continued lines are
// skipped by their rules. tokenLine_ follows the line ends passed, so that the end token and an error name their own
// line. Kept out of the token loop, which would otherwise save its registers for every token.
__attribute__((noinline)) int Scanner::scanSkippingBody(std::string_view endWord) {
    const char* p = text_ + pos_;
    const char* const end = text_ + size_;
    const auto wordCharAt = [end](const char* at) { return at < end && isWordChar(*at); };
    for (;;) {
        p = nextBodyStop(p, end, currentLine);
        if (p < end && isLetter(*p)) {
            // An "e" or "r" after no letter: "End" or "Rem" when a word of three letters starts here.
            const char* wordStart = p;
            while (wordStart > text_ && (isDigit(wordStart[-1]) || wordStart[-1] == '_')) --wordStart;
            if ((wordStart > text_ && isLetter(wordStart[-1])) || !wordCharAt(p + 1) || !wordCharAt(p + 2) ||
                wordCharAt(p + 3)) {
                ++p;
                continue;
            }
            pos_ = static_cast<std::size_t>(p - text_);
            tokenLine_ = currentLine + 1;
            const bool isEnd = matchWordAt(0, "end");
            const bool isRem = matchWordAt(0, "rem");
            advance(3);
            const std::size_t blanks = blanksAt(0);
            if (isEnd && blanks > 0 && matchWordAt(blanks, endWord)) {
                advance(blanks + endWord.size());
                condition_ = endWord == "function" ? DECL_TOP : DECL_CLASS_BODY;
                return TOK_END_FUNCTION;
            }
            if (isRem) {
                tryBlockComment();
            }
            p = text_ + pos_;
            continue;
        }
        pos_ = static_cast<std::size_t>(p - text_);
        tokenLine_ = currentLine + 1;
        if (p == end) {
            return TOK_END_OF_INPUT;
        }
        switch (*p) {
            case '"': skipTextOrQuote(); break;
            case ';':
            case '\'': skipComment(0); break;
            case '.': skipContinuationOrDot(); break;
            default: advance(); break;  // a NUL byte of the text
        }
        p = text_ + pos_;
    }
}

// A pass-1 class head: Extends, names, comments and the line end that opens the body.
int Scanner::scanClassHeaderToken() {
    if (atEnd()) {
        return TOK_END_OF_INPUT;
    }
    const char c = peek();
    if (isBlank(c)) {
        advance();
        return kNoToken;
    }
    if (c == '\n') {
        advance();
        ++currentLine;
        condition_ = DECL_CLASS_BODY;
        return TOK_END_OF_LINE;
    }
    if (c == ';' || c == '\'') {
        skipComment(0);
        return kNoToken;
    }
    if (c == '.' && peek(1) == '.') {
        return lineContinuation();
    }
    if (isLetter(c)) {
        const char* const start = text_ + pos_;
        const ScannedWord word = readWord(start, text_ + size_);
        advance(word.length);
        if (word.role() == Role::rem && tryBlockComment()) {
            return kNoToken;
        }
        if (word.entry != nullptr && word.entry->keyword.token == TOK_EXTENDS) {
            return TOK_EXTENDS;
        }
        value.text = std::string_view(start, word.length);
        return TOK_IDENTIFIER;
    }
    advance();
    return TOK_ERROR;
}

// An annotation line: "@" (class or field) or "@@" (module), a name, "=" and a quoted value taken as written.
int Scanner::annotation(bool inClassBody) {
    if (!options_.annotations) {
        fail("Unexpected character '@'");
    }
    advance();
    const bool module = !inClassBody && peek() == '@';
    if (module) {
        advance();
    }
    auto invalid = [this]() -> int { fail("Invalid token found"); };
    advance(blanksAt(0));
    const std::size_t nameLength = identifierLengthAt(0);
    if (nameLength == 0) {
        return invalid();
    }
    Annotation entry;
    entry.name = takeText(nameLength);
    advance(blanksAt(0));
    if (peek() != '=') {
        return invalid();
    }
    advance();
    advance(blanksAt(0));
    const std::size_t close = peek() == '"' ? find('"', pos_ + 1) : std::string::npos;
    if (close == std::string::npos) {
        return invalid();
    }
    entry.value = withBlankCarriageReturns(std::string_view(text_ + pos_ + 1, close - pos_ - 1));
    currentLine += static_cast<int>(std::count(entry.value.begin(), entry.value.end(), '\n'));
    pos_ = close + 1;

    AnnotationList& pending =
        module ? pendingModuleAnnotations : inClassBody ? pendingFieldAnnotations : pendingClassAnnotations;
    for (const Annotation& existing : pending) {
        if (sameName(existing.name, entry.name)) {
            fail(module        ? "Duplicate module annotation '%s'"
                 : inClassBody ? "Duplicate field annotation '%s'"
                               : "Duplicate type annotation '%s'",
                 entry.name.c_str());
        }
    }
    pending.push_back(std::move(entry));
    return kNoToken;
}

// In the full pass an annotation is skipped whole, whatever the options.
void Scanner::skipMainAnnotation() {
    std::size_t at = 1;
    if (peek(at) == '@') {
        ++at;
    }
    at += blanksAt(at);
    const std::size_t nameLength = identifierLengthAt(at);
    if (nameLength > 0) {
        at += nameLength;
        at += blanksAt(at);
        if (peek(at) == '=') {
            ++at;
            at += blanksAt(at);
            if (peek(at) == '"') {
                advance(at);
                if (skipQuoted()) {
                    return;
                }
            }
        }
    }
    fail("Invalid token found");
}

// "Using", blanks and the imported module's name (pass 1).
int Scanner::scanUsingLine() {
    advance(blanksAt(0));
    condition_ = DECL_TOP;
    const std::size_t close = peek() == '"' ? find('"', pos_ + 1) : std::string::npos;
    if (close == std::string::npos) {
        fail("Invalid token found");
    }
    return scanStringLiteral();
}

// The rest of an Include line: blanks, the quoted file name and the line end, which switches to the included file.
// The included file is scanned in the condition the Include line appeared in.
int Scanner::scanIncludeLine() {
    const bool declarationPass = condition_ == DECL_INCLUDE;
    condition_ = includeReturn_;
    auto invalid = [this]() -> int { fail("Invalid token found"); };
    advance(blanksAt(0));
    const std::size_t close = peek() == '"' ? find('"', pos_ + 1) : std::string::npos;
    if (close == std::string::npos) {
        return invalid();
    }
    const std::string name = withBlankCarriageReturns(std::string_view(text_ + pos_ + 1, close - pos_ - 1));
    pos_ = close + 1;
    advance(blanksAt(0));
    if (!atEnd() && peek() != '\n') {
        return invalid();
    }
    if (static_cast<int>(sources_.size()) > kMaxIncludeDepth) {
        fail("Included files nested too deeply");
    }
    auto contents = std::make_unique<std::vector<uint8_t>>();
    switch (includeBudget_.read(includeResolver ? includeResolver(name) : std::nullopt, *contents)) {
        case IncludeBudget::Outcome::Read: break;
        case IncludeBudget::Outcome::NotFound: fail("Include file '%s' not found", name.c_str());
        case IncludeBudget::Outcome::TooManyFiles:
            fail("Too many included files (more than %d in one compilation)", IncludeBudget::kMaxFiles);
        case IncludeBudget::Outcome::TooManyBytes:
            fail("Included files too large (more than %zu MB in one compilation)", IncludeBudget::kMaxMegabytes);
    }
    if (!atEnd()) {
        advance();  // the line end of the Include line, counted in the including source on return
    }
    sources_.back().pos = pos_;
    const std::string_view text(reinterpret_cast<const char*>(contents->data()), contents->size());
    sources_.push_back(Source{text, std::move(contents), fastEndOf(text), 0, name, currentLine});
    enterCurrentSource();
    currentSourceName = name;
    currentLine = 0;
    sourceFileChanged = true;
    if (declarationPass) {
        ownText_ = name;
        value.text = ownText_;
    }
    return TOK_END_OF_LINE;
}

}  // namespace kestrel
