// The script scanner. Each source is held whole in memory, so a token of any length scans without a fixed buffer.
// Rules follow longest match: a word is a keyword only when the whole word is one, while the two-word keywords
// ("End Function", "Method New", "Else If" ...) take no notice of what follows their second word.
#include "engine/compiler/scanner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>

#include <cstdarg>
#include <cstdio>

#include "engine/compiler/compilation.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/value_text.h"

namespace kestrel {
namespace {

constexpr int kNoToken = -1;  // a rule that produced no token: scanning goes on

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameNameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Copies a source text, turning carriage returns into blanks so that CR LF and lone CR line ends both work.
std::string sourceText(std::string_view text) {
    std::string copy(text);
    for (std::size_t at = copy.find('\r'); at != std::string::npos; at = copy.find('\r', at + 1)) {
        copy[at] = ' ';
    }
    return copy;
}

enum class Needs { nothing, altsyntax, scoping, reflection, classes, assertions, funcpointers };

struct Keyword {
    int token;
    Needs option;
};

// Keywords in lower case with their tokens, sorted by spelling, made when the engine is built: looking a word up
// allocates nothing and no table is made on first use.
struct KeywordEntry {
    char word[28] = {};
    Keyword keyword{};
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
    {"int", {TOK_INT, Needs::altsyntax}},
    {"float", {TOK_FLOAT, Needs::altsyntax}},
    {"string", {TOK_STRING, Needs::altsyntax}},
    {"friendly", {TOK_FRIENDLY, Needs::scoping}},
    {"private", {TOK_PRIVATE, Needs::scoping}},
    {"public", {TOK_PUBLIC, Needs::scoping}},
    {"protected", {TOK_PROTECTED, Needs::scoping}},
    {"abs", {TOK_ABS, Needs::nothing}},
    {"delete", {TOK_DELETE, Needs::nothing}},
    {"each", {TOK_EACH, Needs::nothing}},
    {"eachin", {TOK_EACHIN, Needs::nothing}},
    {"eachsub", {TOK_EACHSUB, Needs::classes}},
    {"insert", {TOK_INSERT, Needs::nothing}},
    {"before", {TOK_BEFORE, Needs::nothing}},
    {"after", {TOK_AFTER, Needs::nothing}},
    {"first", {TOK_FIRST, Needs::nothing}},
    {"last", {TOK_LAST, Needs::nothing}},
    {"new", {TOK_NEW, Needs::nothing}},
    {"assert", {TOK_ASSERT, Needs::assertions}},
    {"type", {TOK_TYPE, Needs::nothing}},
    {"field", {TOK_FIELD, Needs::nothing}},
    {"transient", {TOK_TRANSIENT, Needs::nothing}},
    {"function", {TOK_FUNCTION, Needs::nothing}},
    {"method", {TOK_FUNCTION, Needs::nothing}},
    {"if", {TOK_IF, Needs::nothing}},
    {"then", {TOK_THEN, Needs::nothing}},
    {"else", {TOK_ELSE, Needs::nothing}},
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
    {"nop", {TOK_NOP, Needs::funcpointers}},
    {"null", {TOK_NULL, Needs::nothing}},
    {"local", {TOK_LOCAL, Needs::nothing}},
    {"global", {TOK_GLOBAL, Needs::nothing}},
    {"dim", {TOK_DIM, Needs::nothing}},
    {"stop", {TOK_STOP, Needs::nothing}},
    {"arraysize", {TOK_ARRAYSIZE, Needs::nothing}},
    {"true", {TOK_INTEGER_LITERAL, Needs::nothing}},
    {"false", {TOK_INTEGER_LITERAL, Needs::nothing}},
    {"pi", {TOK_FLOAT_LITERAL, Needs::nothing}},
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
    std::sort(table.begin(), table.end(), wordLess);
    return table;
}

constexpr KeywordTable keywordTable = makeKeywordTable();
static_assert(std::adjacent_find(keywordTable.begin(), keywordTable.end(),
                                 [](const KeywordEntry& a, const KeywordEntry& b) { return !wordLess(a, b); }) ==
                  keywordTable.end(),
              "every keyword is spelt once");

// Keywords are looked up for every word of a script: an open-addressing hash table over the sorted table, made at
// compile time, finds a word with one hash and usually one comparison.
constexpr std::uint32_t wordHash(std::string_view word) {
    std::uint32_t hash = 2166136261u;
    for (const char c : word) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

constexpr std::size_t kKeywordSlots = 512;  // a power of two, over twice the keyword count
static_assert(kKeywordSlots >= 2 * kKeywordCount);
constexpr uint8_t kNoKeyword = 0xff;         // an empty slot
static_assert(kKeywordCount < kNoKeyword);

constexpr std::array<uint8_t, kKeywordSlots> makeKeywordSlots() {
    std::array<uint8_t, kKeywordSlots> slots{};
    for (uint8_t& slot : slots) slot = kNoKeyword;
    for (std::size_t i = 0; i < kKeywordCount; ++i) {
        std::size_t at = wordHash(keywordTable[i].word) & (kKeywordSlots - 1);
        while (slots[at] != kNoKeyword) at = (at + 1) & (kKeywordSlots - 1);
        slots[at] = static_cast<uint8_t>(i);
    }
    return slots;
}

constexpr std::array<uint8_t, kKeywordSlots> keywordSlots = makeKeywordSlots();

// The keyword spelt as the lower-case word, or none.
const Keyword* findKeyword(std::string_view lowerWord) {
    for (std::size_t at = wordHash(lowerWord) & (kKeywordSlots - 1);; at = (at + 1) & (kKeywordSlots - 1)) {
        const uint8_t index = keywordSlots[at];
        if (index == kNoKeyword) return nullptr;
        if (std::string_view(keywordTable[index].word) == lowerWord) return &keywordTable[index].keyword;
    }
}

// Access keywords of pass 2 and their pass-1 twins.
int declarationAccessToken(int token) { return token - TOK_FRIENDLY + TOK_DECL_FRIENDLY; }

bool isDeclarationCondition(Scanner::Condition condition) {
    return (condition >= Scanner::DECL_TOP && condition <= Scanner::DECL_INCLUDE) || condition == Scanner::DECL_USING;
}

constexpr float kPi = 3.14159274f;

}  // namespace

// ---- state ----------------------------------------------------------------------------------------------------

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
}

void Scanner::setInput(std::string_view text) {
    sources_.clear();
    sources_.push_back(Source{sourceText(text), 0, currentSourceName, 0});
}

void Scanner::releaseInput() { sources_.clear(); }

std::string Scanner::currentSourceDisplayName() const {
    const std::size_t cut = currentSourceName.find_last_of("/\\");
    return cut == std::string::npos ? currentSourceName : currentSourceName.substr(cut + 1);
}

// ---- character helpers ----------------------------------------------------------------------------------------

char Scanner::peek(std::size_t ahead) const {
    if (sources_.empty()) {
        return '\0';
    }
    const Source& current = sources_.back();
    return current.pos + ahead < current.text.size() ? current.text[current.pos + ahead] : '\0';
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
    std::size_t length = 1;
    for (char c = peek(offset + length); isLetter(c) || isDigit(c) || c == '_'; c = peek(offset + length)) {
        ++length;
    }
    return length;
}

std::size_t Scanner::blanksAt(std::size_t offset) const {
    std::size_t count = 0;
    while (isBlank(peek(offset + count))) {
        ++count;
    }
    return count;
}

std::string Scanner::takeText(std::size_t length) {
    Source& current = source();
    std::string text = current.text.substr(current.pos, length);
    current.pos += length;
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

// ---- the token loop -------------------------------------------------------------------------------------------

int Scanner::scanToken() {
    value.text.clear();
    value.annotations.clear();
    value.docText.reset();
    value.intValue = 0;
    value.floatValue = 0.0f;
    for (;;) {
        // Blanks, comments and continued line ends are skipped by earlier rounds, so the line at the start of the
        // round that produces the token is the line the token starts on.
        const int32_t startLine = currentLine + 1;
        tokenLine_ = startLine;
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
            value.line = startLine;
            return token;
        }
    }
}

int Scanner::endOfInput() {
    const bool mayLeaveInclude = condition_ == MAIN || condition_ == DECL_TOP || condition_ == DECL_CLASS_BODY;
    if (sources_.size() > 1 && mayLeaveInclude) {
        const int savedLine = sources_.back().savedLine;
        sources_.pop_back();
        currentSourceName = sources_.back().name;
        currentLine = savedLine + 1;
        sourceFileChanged = true;
        return TOK_END_OF_LINE;
    }
    return TOK_END_OF_INPUT;
}

// Main, the pass-1 class body and the pass-1 function and method headers: the tokens of code.
int Scanner::scanFullToken() {
    while (isBlank(peek())) {
        advance();
    }
    if (atEnd()) {
        return endOfInput();
    }
    const char c = peek();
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
        case '\'':  // only reached in the standard syntax of the full pass, where it is refused
            fail("Unexpected character '");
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
                    fail("%s", typeWord.message);
                }
            }
            advance();
            return alt ? TOK_TYPE_SEPARATOR : TOK_STATEMENT_SEPARATOR;
        }
        case '\\':
            advance();
            if (alt) {
                fail("Unexpected \\");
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

int Scanner::keywordToken(std::string_view lowerWord) const {
    const Keyword* found = findKeyword(lowerWord);
    if (found == nullptr) {
        return TOK_IDENTIFIER;
    }
    bool enabled = true;
    switch (found->option) {
        case Needs::nothing: break;
        case Needs::altsyntax: enabled = options_.altsyntax; break;
        case Needs::scoping: enabled = options_.scoping; break;
        case Needs::reflection: enabled = options_.reflection; break;
        case Needs::classes: enabled = options_.classes; break;
        case Needs::assertions: enabled = options_.assertions; break;
        case Needs::funcpointers: enabled = options_.funcpointers; break;
    }
    return enabled ? found->token : TOK_IDENTIFIER;
}

// A word in the code conditions: keyword, two-word keyword, identifier or inferred name.
int Scanner::scanWord() {
    const std::size_t length = identifierLengthAt(0);
    std::string word = takeText(length);
    // A word longer than every keyword stays a name: its lower-case form is left empty.
    char lowered[kLongestKeyword];
    const std::size_t lowerLength = length <= sizeof lowered ? length : 0;
    for (std::size_t i = 0; i < lowerLength; ++i) lowered[i] = lower(word[i]);
    const std::string_view lowerWord(lowered, lowerLength);

    if (peek() == '?') {
        advance();
        if (!options_.typeInference) {
            fail("Unexpected character '?'");
        }
        value.text = std::move(word);
        return TOK_INFERRED_NAME;
    }
    if (lowerWord == "rem" && tryBlockComment()) {
        return kNoToken;
    }

    const bool header = condition_ == DECL_FUNCTION_HEADER || condition_ == DECL_METHOD_HEADER;
    if (header) {
        // Headers know only literals, the type words and, in method headers, New and Delete.
        int token = TOK_IDENTIFIER;
        if (lowerWord == "null" || lowerWord == "nop" || lowerWord == "true" || lowerWord == "false" ||
            lowerWord == "pi" || lowerWord == "int" || lowerWord == "float" || lowerWord == "string") {
            token = keywordToken(lowerWord);
        } else if (condition_ == DECL_METHOD_HEADER && (lowerWord == "new" || lowerWord == "delete")) {
            token = keywordToken(lowerWord);
        }
        if (token == TOK_INTEGER_LITERAL) {
            value.intValue = lowerWord == "true" ? 1 : 0;
        } else if (token == TOK_FLOAT_LITERAL) {
            value.floatValue = kPi;
        } else if (token == TOK_IDENTIFIER) {
            value.text = std::move(word);
        }
        return token;
    }

    const bool classBody = condition_ == DECL_CLASS_BODY;
    const std::size_t blanks = blanksAt(0);
    if (lowerWord == "end") {
        if (peek() == ' ' && matchWordAt(1, "inner")) {
            advance(1 + 5);
            return TOK_END_INNER;
        }
        if (blanks > 0) {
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
        }
    } else if (lowerWord == "method") {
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
    } else if (lowerWord == "else") {
        if (blanks > 0 && matchWordAt(blanks, "if")) {
            advance(blanks + 2);
            return TOK_ELSEIF;
        }
    } else if (lowerWord == "include") {
        includeReturn_ = condition_;
        condition_ = MAIN_INCLUDE;
        return TOK_END_OF_LINE;
    } else if (lowerWord == "using" && blanks > 0 && peek(blanks) == '"') {
        // Imports are read in the declaration pass only: the whole line is skipped here.
        advance(blanks);
        if (skipQuoted()) {
            return kNoToken;
        }
        advance();
        return TOK_ERROR;
    }

    int token = keywordToken(lowerWord);
    switch (token) {
        case TOK_IDENTIFIER: value.text = std::move(word); break;
        case TOK_INTEGER_LITERAL: value.intValue = lowerWord == "true" ? 1 : 0; break;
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
    Source& current = source();
    const std::size_t start = current.pos;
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
            fail("Integer literal '%s' does not fit in 32 bits",
                 current.text.substr(start, current.pos - start).c_str());
        }
        value.intValue = static_cast<int32_t>(static_cast<uint32_t>(hex));
        return TOK_INTEGER_LITERAL;
    }
    while (isDigit(peek())) {
        advance();
    }
    if (peek() == '.') {  // "1.", "1.5" and ".5"
        advance();
        while (isDigit(peek())) {
            advance();
        }
    }
    const std::string_view text(current.text.data() + start, current.pos - start);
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

int Scanner::scanStringLiteral() {
    Source& current = source();
    const std::size_t close = current.text.find('"', current.pos + 1);
    if (close == std::string::npos) {  // no closing quote: no rule takes the quote
        advance();
        return TOK_ERROR;
    }
    const char* body = current.text.data() + current.pos + 1;
    const std::size_t length = close - current.pos - 1;
    for (std::size_t i = 0; i < length; ++i) {
        currentLine += body[i] == '\n';
    }
    std::optional<std::string> decoded = unescapeString(body, length);
    current.pos = close + 1;
    if (!decoded) {
        fail("Invalid escape sequence");
    }
    value.text = std::move(*decoded);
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
    Source& current = source();
    std::size_t end = current.text.find('\n', current.pos);
    if (end == std::string::npos) {
        end = current.text.size();
    }
    if (docCommentsEnabled && docKind != 0) {
        const std::size_t skip = docKind == 3 ? 3 : 2;
        const std::string text = current.text.substr(current.pos + skip, end - current.pos - skip) + "\n";
        (docKind == 1 ? declarationDocText : docKind == 2 ? fieldDocText : moduleDocText) += text;
    }
    current.pos = end;
}

// Skips a double-quoted text at the current position, counting its line ends; false when it is not closed.
bool Scanner::skipQuoted() {
    Source& current = source();
    const std::size_t close = current.text.find('"', current.pos + 1);
    if (close == std::string::npos) {
        return false;
    }
    for (std::size_t i = current.pos + 1; i < close; ++i) {
        currentLine += current.text[i] == '\n';
    }
    current.pos = close + 1;
    return true;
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
    Source& current = source();
    const std::string& text = current.text;
    auto skipLine = [&] {
        const std::size_t end = text.find('\n', current.pos);
        if (end == std::string::npos) {
            current.pos = text.size();
            return false;
        }
        current.pos = end + 1;
        ++currentLine;
        return true;
    };
    auto endsWord = [&](std::size_t at) { return at >= text.size() || isBlank(text[at]) || text[at] == '\n'; };
    int depth = 1;
    if (!skipLine()) {
        return;
    }
    while (current.pos < text.size()) {
        if (matchWordAt(0, "rem") && endsWord(current.pos + 3)) {
            ++depth;
        } else {
            const std::size_t blanks = blanksAt(0);
            if (matchWordAt(blanks, "endrem") && endsWord(current.pos + blanks + 6)) {
                if (--depth == 0) {
                    current.pos += blanks + 6;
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
// become tokens.
int Scanner::scanSkippingTop() {
    if (atEnd()) {
        return endOfInput();
    }
    const char c = peek();
    if (c == '\n') {
        advance();
        ++currentLine;
        return TOK_END_OF_LINE;
    }
    if (c == '"') {
        if (!skipQuoted()) {
            advance();
        }
        return kNoToken;
    }
    if (c == ';' || c == '\'') {
        if (peek(1) == '$') {
            advance(2);
        } else {
            skipComment(peek(1) == '_' && peek(2) != '_' ? 1 : 0);
        }
        return kNoToken;
    }
    if (c == '.' && peek(1) == '.') {
        return lineContinuation();
    }
    if (c == '@') {
        return annotation(false);
    }
    if (isDigit(c)) {
        while (isDigit(peek())) {
            advance();
        }
        return kNoToken;
    }
    if (!isLetter(c)) {
        advance();
        return kNoToken;
    }
    const std::size_t length = identifierLengthAt(0);
    std::string lowerWord = takeText(length);
    toLowerInPlace(lowerWord);
    if (lowerWord == "function") {
        condition_ = DECL_FUNCTION_HEADER;
        return TOK_DECL_FUNCTION;
    }
    if (lowerWord == "type") {
        condition_ = DECL_CLASS_HEADER;
        value.annotations = std::move(pendingClassAnnotations);
        pendingClassAnnotations.clear();
        return TOK_DECL_TYPE;
    }
    if (lowerWord == "include") {
        includeReturn_ = DECL_TOP;
        condition_ = DECL_INCLUDE;
        return TOK_END_OF_LINE;
    }
    if (lowerWord == "using") {
        condition_ = DECL_USING;
        return TOK_USING;
    }
    if (lowerWord == "inner") {
        return TOK_INNER;
    }
    if (lowerWord == "endinner") {
        return TOK_END_INNER;
    }
    if (lowerWord == "end" && peek() == ' ' && matchWordAt(1, "inner")) {
        advance(6);
        return TOK_END_INNER;
    }
    if (lowerWord == "rem") {
        tryBlockComment();
    }
    return kNoToken;
}

// A skipped function or method body: nothing but "End" blanks endWord ends it.
int Scanner::scanSkippingBody(std::string_view endWord) {
    // The rest of a line is skipped here in one go up to its line end, a text or a block comment, whose line ends
    // are counted by a round of their own so that a token keeps the line it starts on.
    for (;;) {
        skipPlainBodyText();
        if (atEnd()) {
            return TOK_END_OF_INPUT;
        }
        const char c = peek();
        if (c == '\n') {
            advance();
            ++currentLine;
            return kNoToken;
        }
        if (c == '"') {
            if (!skipQuoted()) {
                advance();
            }
            return kNoToken;
        }
        if (c == ';' || c == '\'') {
            skipComment(0);
        } else if (c == '.' && peek(1) == '.') {
            return lineContinuation();
        } else if (isLetter(c)) {  // a three-letter word: "End" or "Rem" perhaps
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
                return kNoToken;
            }
        } else {
            advance();
        }
    }
}

// Skips what a skipped body holds between the places that matter: characters that start nothing and words other
// than three letters long.
void Scanner::skipPlainBodyText() {
    Source& current = source();
    const std::string& text = current.text;
    std::size_t pos = current.pos;
    const auto wordCharAt = [&](std::size_t at) {
        const char c = text[at];
        return isLetter(c) || isDigit(c) || c == '_';
    };
    while (pos < text.size()) {
        const char c = text[pos];
        if (isLetter(c)) {
            std::size_t end = pos + 1;
            while (end < text.size() && wordCharAt(end)) ++end;
            if (end - pos == 3) break;
            pos = end;
        } else if (c == '\n' || c == '"' || c == ';' || c == '\'' || c == '.') {
            break;
        } else {
            ++pos;
        }
    }
    current.pos = pos;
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
        const std::size_t length = identifierLengthAt(0);
        std::string word = takeText(length);
        std::string lowerWord = word;
        toLowerInPlace(lowerWord);
        if (lowerWord == "rem" && tryBlockComment()) {
            return kNoToken;
        }
        if (lowerWord == "extends") {
            return TOK_EXTENDS;
        }
        value.text = std::move(word);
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
    Source& current = source();
    const std::size_t close = peek() == '"' ? current.text.find('"', current.pos + 1) : std::string::npos;
    if (close == std::string::npos) {
        return invalid();
    }
    entry.value = current.text.substr(current.pos + 1, close - current.pos - 1);
    for (const char c : entry.value) {
        currentLine += c == '\n';
    }
    current.pos = close + 1;

    AnnotationList& pending =
        module ? pendingModuleAnnotations : inClassBody ? pendingFieldAnnotations : pendingClassAnnotations;
    for (const Annotation& existing : pending) {
        if (sameNameNoCase(existing.name, entry.name)) {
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
    Source& current = source();
    const std::size_t close = peek() == '"' ? current.text.find('"', current.pos + 1) : std::string::npos;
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
    Source& current = source();
    const std::size_t close = peek() == '"' ? current.text.find('"', current.pos + 1) : std::string::npos;
    if (close == std::string::npos) {
        return invalid();
    }
    const std::string name = current.text.substr(current.pos + 1, close - current.pos - 1);
    current.pos = close + 1;
    advance(blanksAt(0));
    if (!atEnd() && peek() != '\n') {
        return invalid();
    }
    if (static_cast<int>(sources_.size()) > kMaxIncludeDepth) {
        fail("Included files nested too deeply");
    }
    std::optional<std::string> path = includeResolver ? includeResolver(name) : std::nullopt;
    std::ifstream file;
    if (path) {
        file.open(*path, std::ios::binary);
    }
    if (!path || !file) {
        fail("Include file '%s' not found", name.c_str());
    }
    const std::string contents{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!atEnd()) {
        advance();  // the line end of the Include line, counted in the including source on return
    }
    sources_.push_back(Source{sourceText(contents), 0, name, currentLine});
    currentSourceName = name;
    currentLine = 0;
    sourceFileChanged = true;
    if (declarationPass) {
        value.text = name;
    }
    return TOK_END_OF_LINE;
}

}  // namespace kestrel
