// Parser of command-set text: the ".set" header, options, nested sets, Include lines, commands and interface
// functions, Type blocks with fields and methods, globals, arrays and constants. Every failure ends the parse
// with code 2 (code 3 for files) and a message carrying the running line number.
#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/runtime/command_set.h"
#include "engine/runtime/file_bytes.h"
#include "engine/runtime/include_budget.h"
#include "engine/runtime/thread_stack.h"
#include "engine/runtime/value_text.h"

namespace kestrel {

namespace {

// Turns command-set text into a numbered CommandSet, working line by line. Parser::parse reads the
// header, and parseSetBody then picks a handler by each line's leading word, calling itself for
// nested sets and included files; a type block reads its own lines up to "End Type". LineSource
// hands out lines, Cursor walks along one of them, and the line number and include budget are
// shared by the whole parse. A syntax error is thrown as ParseFailure from whatever depth it
// occurs at, and parseAndNumberHere turns it into the result's code and message. Numbering comes
// last, since a class may be referenced before the block that defines it.
constexpr int maxInclusionDepth = 10;
// Nested sets and included files together; keeps the recursion of a hostile text off the end of the stack.
constexpr int maxNestingLevels = 256;
constexpr int fileErrorCode = 3;
constexpr int parseErrorCode = 2;

// Carries an error from fail() up to parseAndNumberHere. The unique_ptr owners on the way free the
// half-built sets and symbols.
struct ParseFailure {
    int code;
    std::string message;
};

std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // vsnprintf uses up the argument list it is given, so the measuring pass works on a copy and
    // the writing pass on the original.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative length means the format could not be applied; the text is then empty.
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The extra byte is the terminating null, which falls on the string's own terminator.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isWhite(char c) { return isBlank(c) || c == '\r' || c == '\n'; }
// '\0' counts as a line end because Cursor::peek returns it past the last character. Loops that
// test for a line end therefore also stop on a last line without a line feed.
bool isLineEnd(char c) { return c == '\0' || c == '\r' || c == '\n'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isIdentifierChar(char c) { return isLetter(c) || isDigit(c) || c == '_'; }

// A file's line is read in pieces of at most this many characters, each piece a line of its own.
constexpr size_t fileLinePiece = 2047;

// The lines of one input (a text or a file's contents), each with its line feed; a line longer than the piece
// length comes in pieces of that length.
class LineSource {
public:
    // Only a view is kept, so the input must outlive the source.
    explicit LineSource(std::string_view input, size_t pieceLength = std::string_view::npos)
        : input_(input), pieceLength_(pieceLength) {}
    bool next(std::string& line) {
        if (position_ >= input_.size()) return false;
        size_t end = input_.find('\n', position_);
        end = end == std::string_view::npos ? input_.size() : end + 1;
        // The piece length is cut to what remains before it is added, so the npos default cannot
        // overflow the sum. With pieces of 2047, a line of 5000 characters comes as 2047, 2047 and
        // 906, and readLine counts three lines.
        end = std::min(end, position_ + std::min(pieceLength_, input_.size() - position_));
        line.assign(input_.substr(position_, end - position_));
        position_ = end;
        return true;
    }

private:
    std::string_view input_;
    size_t pieceLength_;
    size_t position_ = 0;
};

// A position in one line; reading past the end gives '\0'.
class Cursor {
public:
    // The cursor refers to the caller's string, which must not be refilled while the cursor is in
    // use. Nested bodies and type blocks read into a line variable of their own for that reason.
    explicit Cursor(const std::string& line) : line_(line) {}
    char peek(size_t ahead = 0) const {
        return position_ + ahead < line_.size() ? line_[position_ + ahead] : '\0';
    }
    void advance(size_t count = 1) { position_ = std::min(position_ + count, line_.size()); }
    bool atEnd() const { return position_ >= line_.size(); }
    size_t position() const { return position_; }
    const std::string& line() const { return line_; }
    std::string textFrom(size_t start) const { return line_.substr(start, position_ - start); }
    void skipBlanks() {
        while (isBlank(peek())) advance();
    }
    void skipWhite() {
        while (isWhite(peek())) advance();
    }
    // The word at the cursor, without regard to case.
    bool startsWith(std::string_view word) const {
        // Tests a prefix only, so a longer word with the same beginning matches too. takeKeyword
        // adds the check on what follows.
        return sameName(std::string_view(line_).substr(std::min(position_, line_.size()), word.size()), word);
    }
    // The word followed by a space or tab; consumes both.
    bool takeKeyword(std::string_view word) {
        // The blank is what tells a keyword from a command name: "Global x" declares a variable,
        // while "Global(x)" goes on to be read as a command called Global.
        if (!startsWith(word) || !isBlank(peek(word.size()))) return false;
        advance(word.size() + 1);
        return true;
    }
    template <class Stop>
    std::string takeUntil(Stop stop) {
        // The stop character is not consumed. The text may also end at the end of the line, so
        // callers that need a delimiter must check peek() afterwards.
        const size_t start = position_;
        while (!atEnd() && !stop(peek())) advance();
        return textFrom(start);
    }

private:
    const std::string& line_;
    size_t position_ = 0;
};

// Decimal integer with optional sign, as C atoi reads it, saturating instead of overflowing.
int32_t readInteger(Cursor& c) {
    // Without a digit the result is 0, and a sign that was read stays consumed.
    bool negative = false;
    if (c.peek() == '+' || c.peek() == '-') {
        negative = c.peek() == '-';
        c.advance();
    }
    int64_t value = 0;
    while (isDigit(c.peek())) {
        // Once the value is beyond INT32_MAX further digits are consumed but not added, which
        // keeps the 64-bit value from overflowing. For "99999999999" it stops at 9999999999 after
        // ten digits, and the clamp below makes that 2147483647.
        if (value <= INT32_MAX) value = value * 10 + (c.peek() - '0');
        c.advance();
    }
    if (negative) value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A C float text, as atof reads it.
float readFloat(const std::string& text) { return textToFloat(text.c_str()); }

// The contents of a command-set file, or nothing when the name does not resolve or the file does not open.
std::optional<std::string> readResolvedFile(const CommandSetFileResolver& resolver, const std::string& fileName) {
    // An empty resolver is allowed and resolves no name.
    std::optional<std::string> path = resolver ? resolver(fileName) : std::nullopt;
    if (!path) return std::nullopt;
    FileBytes file = readFileBytes(*path);
    if (file.status != FileReadStatus::Ok) return std::nullopt;
    return std::string(file.bytes.begin(), file.bytes.end());
}

// The optional word in front of a declaration. Function changes nothing, EntryPoint sends a
// function to the interface functions, and Abstract matters only before Type. At most one is taken
// per line.
enum class LinePrefix { None, Function, EntryPoint, Abstract };

// Holds the state of one parse. A new parser is made for each text, so line numbers and the
// include budget start afresh.
class Parser {
public:
    explicit Parser(const CommandSetFileResolver& resolver) : resolver_(resolver) {}

    std::unique_ptr<CommandSet> parse(LineSource& source) {
        std::string line;
        // Empty input has no first line and fails here, before a header is looked for.
        if (!source.next(line)) fail(parseErrorCode, "Command set parse error: read error");
        lineNumber_ = 1;
        Cursor c(line);
        c.skipBlanks();
        auto set = std::make_unique<CommandSet>(readSetHeader(c));
        // The outermost body ends at ".endset" or at the end of the input; text after its
        // ".endset" is not read.
        parseSetBody(*set, source, maxInclusionDepth);
        return set;
    }

private:
    [[noreturn]] void fail(int code, std::string message) { throw ParseFailure{code, std::move(message)}; }

    // Reads the next line; false at the end of the input or at a ".endset" line.
    bool readLine(LineSource& source, std::string& line) {
        if (!source.next(line)) return false;
        ++lineNumber_;
        // The marker counts only in the first column, as no blanks are skipped before the test.
        // Since false also stands for the end of the input, a nested set may end with its source,
        // without a marker.
        return !Cursor(line).startsWith(".endset");
    }

    // ".set" (at the cursor), optional blanks, and the name in double quotes.
    std::string readSetHeader(Cursor& c) {
        if (!c.startsWith(".set")) failSetExpected();
        c.advance(4);
        c.skipBlanks();
        if (c.peek() != '"') failSetExpected();
        c.advance();
        // The name may hold anything but a double quote and must close on the same line. What
        // follows the closing quote is ignored.
        std::string setName = c.takeUntil([](char ch) { return ch == '"'; });
        if (c.peek() != '"') failSetExpected();
        return setName;
    }

    [[noreturn]] void failSetExpected() {
        fail(parseErrorCode, "Command set parse error: '.set <command set name>' expected in command set");
    }

    // Adds the declarations of one source to the set until readLine returns false. The depth
    // starts at 10 and drops by one for each nested set or included file, so below ten nested sets
    // it is 0 or less and Include is refused, though sets may still nest further.
    void parseSetBody(CommandSet& set, LineSource& source, int depth) {
        std::string line;
        while (readLine(source, line)) {
            Cursor c(line);
            c.skipWhite();
            if (c.startsWith(".set")) {
                // At the outermost depth of 10 the left side is 1. It reaches 256 at depth -245,
                // so up to 255 levels can lie below the outermost body.
                if (maxInclusionDepth - depth + 1 >= maxNestingLevels) {
                    fail(parseErrorCode,
                         formatText("Command set parse error: command sets nested too deeply (line %d)", lineNumber_));
                }
                auto nested = std::make_unique<CommandSet>(readSetHeader(c), set.rootSet);
                parseSetBody(*nested, source, depth - 1);
                // The nested set is attached only after its body is read, so until then lookups
                // from the enclosing set do not see its names. If the body fails, the local
                // pointer frees it.
                set.includedSets.push_back(std::move(nested));
                continue;
            }
            // Prefix words are taken off before the line is classified, so the tests below see the
            // declaration itself.
            LinePrefix prefix = LinePrefix::None;
            if (c.takeKeyword("Function")) {
                prefix = LinePrefix::Function;
            } else if (c.takeKeyword("EntryPoint")) {
                prefix = LinePrefix::EntryPoint;
            } else if (c.takeKeyword("Abstract")) {
                prefix = LinePrefix::Abstract;
            }
            c.skipBlanks();
            if (c.peek() == '!') {
                c.advance();
                const std::string optionName = c.takeUntil(isWhite);
                if (sameName(optionName, kHeapLimitOptionName)) {
                    setHeapLimit(set, c);
                } else {
                    setOption(set, optionName);
                }
                continue;
            }
            // Blank lines and comments, which start with ";" or a single quote, are skipped here,
            // before the check for a letter would reject them.
            if (isLineEnd(c.peek()) || c.peek() == ';' || c.peek() == '\'') continue;
            if (!isLetter(c.peek())) {
                fail(parseErrorCode,
                     formatText("Command set parse error: invalid first character in function identifier (line %d)",
                                lineNumber_));
            }
            if (c.takeKeyword("Include") || c.takeKeyword("Import")) {
                includeFile(set, c, depth);
            } else if (c.takeKeyword("Type")) {
                parseTypeBlock(set, source, c, prefix == LinePrefix::Abstract);
            } else if (c.takeKeyword("Global")) {
                parseVariable(set, c, STORAGE_GLOBAL, false);
            } else if (c.takeKeyword("Dim")) {
                parseVariable(set, c, STORAGE_GLOBAL, true);
            } else if (c.takeKeyword("Const")) {
                parseVariable(set, c, STORAGE_CONSTANT, false);
            } else {
                // A line that starts with a letter and matches no keyword above is read as a
                // command or interface function.
                registerFunction(set, parseFunctionDeclaration(set, c, nullptr), prefix == LinePrefix::EntryPoint);
            }
        }
    }

    void setOption(CommandSet& set, const std::string& optionName) {
        for (const CommandSetOptionName& option : commandSetOptionNames) {
            if (sameName(optionName, option.name)) {
                // An option line can only switch a flag on; repeating it changes nothing.
                set.options.*option.flag = true;
                return;
            }
        }
        fail(parseErrorCode, formatText("Command set parse error: unknown option '%s' (line %d)", optionName.c_str(),
                                        lineNumber_));
    }

    // The number of megabytes after "!heapLimit", at least 1.
    void setHeapLimit(CommandSet& set, Cursor& c) {
        c.skipBlanks();
        // A sign is not a digit, so "-5" gives 0 here and is refused below, as a missing number
        // is. Larger numbers saturate at INT32_MAX, and a later heapLimit line replaces an earlier
        // one.
        const int32_t megabytes = isDigit(c.peek()) ? readInteger(c) : 0;
        if (megabytes < 1) {
            fail(parseErrorCode,
                 formatText("Command set parse error: heap limit in megabytes expected (line %d)", lineNumber_));
        }
        set.options.heapLimitMegabytes = megabytes;
    }

    void includeFile(CommandSet& set, Cursor& c, int depth) {
        // Starting from 10, ten files may include one another in a chain; an Include in the tenth
        // finds depth 0 and fails. The test comes before the name is read or the file opened.
        if (depth < 1) fail(parseErrorCode, "Command set parse error: maximum inclusion depth exceeded");
        c.takeUntil([](char ch) { return ch == '"'; });
        if (c.peek() != '"') {
            fail(parseErrorCode, formatText("Command set parse error: expecting opening '\"' at line %d", lineNumber_));
        }
        c.advance();
        const std::string fileName = c.takeUntil([](char ch) { return ch == '"'; });
        if (c.peek() != '"') {
            fail(parseErrorCode, formatText("Command set parse error: expecting closing '\"' at line %d", lineNumber_));
        }
        std::vector<uint8_t> contents;
        // The budget belongs to the parser, not to this call, so its limits on files and bytes
        // apply to all includes of the parse together. fail() does not return, so no case below
        // runs into the next.
        switch (includeBudget_.read(resolver_ ? resolver_(fileName) : std::nullopt, contents)) {
            case IncludeBudget::Outcome::Read: break;
            case IncludeBudget::Outcome::NotFound:
                fail(fileErrorCode, formatText("Command set parse error: unable to open file '%s'", fileName.c_str()));
            case IncludeBudget::Outcome::TooManyFiles:
                fail(parseErrorCode, formatText("Command set parse error: too many included files (more than %d, "
                                                "line %d)", IncludeBudget::kMaxFiles, lineNumber_));
            case IncludeBudget::Outcome::TooManyBytes:
                fail(parseErrorCode, formatText("Command set parse error: included files too large (more than %zu "
                                                "MB, line %d)", IncludeBudget::kMaxMegabytes, lineNumber_));
        }
        // The source only views the contents, so the vector must live until parseSetBody returns.
        LineSource fileSource(std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()),
                              fileLinePiece);
        // The same set is passed on: the file's declarations go straight into the including set,
        // and a name it repeats there is a duplicate.
        parseSetBody(set, fileSource, depth - 1);
    }

    // Reads a type suffix at the cursor; nothing when none stands there.
    std::optional<TypeDesc> parseTypeSuffix(CommandSet& set, Cursor& c) {
        // When no suffix is present the cursor stays put and the caller chooses the type: int for
        // variables, parameters and fields, void for results.
        switch (c.peek()) {
            case '%': c.advance(); return TypeDesc(kTypeInt);
            case '#': c.advance(); return TypeDesc(kTypeFloat);
            case '$': c.advance(); return TypeDesc(kTypeString);
            case '.':
            case ':': {
                c.advance();
                c.skipBlanks();
                return TypeDesc(kTypeHostType, classNamed(set, c.takeUntil([](char ch) {
                    return !isIdentifierChar(ch);
                })));
            }
            default: return std::nullopt;
        }
    }

    // The class of that name in the set or its included sets; a forward class of this set when there is none.
    ClassSymbol* classNamed(CommandSet& set, const std::string& className) {
        // Enclosing sets are not searched. A nested set that names a class of its enclosing set
        // gets a forward class of its own, which it must then define itself.
        if (ClassSymbol* found = set.findClass(className, true)) return found;
        // The line of this first mention is stored in the class, and numberClasses reports it if
        // no definition follows.
        auto forward = std::make_unique<ClassSymbol>(className, "", lineNumber_);
        forward->isHostType = true;
        ClassSymbol* result = forward.get();
        set.classes.emplace(className, std::move(forward));
        return result;
    }

    // A name of letters, digits and underscores, optionally followed by the internal name in angle brackets.
    void parseDeclaredName(Cursor& c, std::string& declaredName, std::string& internalName) {
        declaredName = c.takeUntil([](char ch) { return !isIdentifierChar(ch); });
        // Without angle brackets both names are the same. "Move<MoveActor>" gives the declared
        // name Move and the internal name MoveActor.
        internalName = declaredName;
        if (c.peek() == '>') {
            fail(parseErrorCode, formatText("Command set parse error: No matching '<' for '>' at line %d", lineNumber_));
        }
        if (c.peek() != '<') return;
        c.advance();
        internalName = c.takeUntil([](char ch) { return !isIdentifierChar(ch); });
        if (c.peek() != '>') {
            fail(parseErrorCode, formatText("Command set parse error: expecting closing '>' at line %d", lineNumber_));
        }
        c.advance();
    }

    void parseVariable(CommandSet& set, Cursor& c, int32_t storage, bool isArray) {
        c.skipBlanks();
        std::string variableName = c.takeUntil([](char ch) { return !isIdentifierChar(ch); });
        // A class suffix may add a forward class to the set even if the variable is rejected
        // further down.
        auto variable = std::make_unique<VarSymbol>(variableName, parseTypeSuffix(set, c).value_or(TypeDesc(kTypeInt)),
                                                    storage);
        variable->isHostVariable = true;
        c.skipBlanks();
        if (isArray) {
            if (c.peek() != '(') {
                fail(parseErrorCode, formatText("Command set parse error: '(' expected (line %d)", lineNumber_));
            }
            // Only commas are counted; the sizes between them are not read, and each dimension is
            // stored as -1. "Dim grid%(3, 4)" gives two dimensions of -1, and empty parentheses
            // give one.
            int dimensions = 1;
            for (c.advance(); c.peek() != ')' && !isLineEnd(c.peek()); c.advance()) {
                const char ch = c.peek();
                if (ch == ':' || ch == ';' || ch == '\'') break;
                if (ch == ',') ++dimensions;
            }
            variable->type.setDimensions(dimensions, std::vector<int32_t>(dimensions, -1));
        } else if (storage == STORAGE_CONSTANT) {
            if (c.peek() != '=') {
                fail(parseErrorCode, formatText("Command set parse error: '=' expected (line %d)", lineNumber_));
            }
            c.advance();
            c.skipBlanks();
            readConstantValue(*variable, c);
        }
        // The rest of the line (a ":" with a number, a comment) carries nothing the set keeps.
        if (set.globals.count(variableName)) {
            fail(parseErrorCode,
                 formatText("Command set parse error: duplicate global variable or constant name '%s' (line %d)",
                            variableName.c_str(), lineNumber_));
        }
        set.globals.emplace(variableName, std::move(variable));
    }

    void readConstantValue(VarSymbol& constant, Cursor& c) {
        switch (constant.type.kind) {
            case kTypeInt: constant.setValue().intValue = readInteger(c); return;
            // The whole rest of the line is handed over, as the conversion stops at the first
            // character that does not belong to the number.
            case kTypeFloat: constant.setValue().floatValue = readFloat(c.takeUntil(isLineEnd)); return;
            case kTypeString:
                if (c.peek() != '"') {
                    fail(parseErrorCode,
                         formatText("Command set parse error: opening '\"' expected (line %d)", lineNumber_));
                }
                c.advance();
                // Unlike a parameter's default, a constant's text also stops at ";" and at a
                // single quote. Neither can stand in the text, since the check below then misses
                // the closing double quote.
                constant.setValue().text =
                    c.takeUntil([](char ch) { return ch == '"' || ch == ';' || ch == '\'' || isLineEnd(ch); });
                if (c.peek() != '"') {
                    fail(parseErrorCode,
                         formatText("Command set parse error: closing '\"' expected (line %d)", lineNumber_));
                }
                c.advance();
                return;
            // A host-type constant has no literal form and is refused.
            default:
                fail(parseErrorCode,
                     formatText("Command set parse error: invalid type for constant value (line %d)", lineNumber_));
        }
    }

    // Counts the parameters before ")" and the "=" of their defaults. Quoted default texts are skipped, so a
    // ",", ")" or "=" inside one neither ends nor splits a parameter.
    static void countParameters(const std::string& line, size_t start, int& parameters, int& defaults) {
        // Looks ahead without moving the cursor, so the caller knows how many parameters to
        // expect. For the text a%, b$ = "x,y") it finds one comma and one "=" outside quotes,
        // which makes two parameters and one default.
        parameters = 0;
        defaults = 0;
        bool inQuotes = false;
        bool anyText = false;
        int commas = 0;
        for (size_t i = start; i < line.size() && !isLineEnd(line[i]); ++i) {
            const char ch = line[i];
            if (ch == '"') inQuotes = !inQuotes;
            if (inQuotes) {
                anyText = true;
                continue;
            }
            if (ch == ')') break;
            if (ch == ',') ++commas;
            if (ch == '=') ++defaults;
            if (!isBlank(ch) && ch != '"') anyText = true;
        }
        // Commas separate parameters, so there is one more of them than commas. With neither text
        // nor a comma before ")" the list is empty.
        parameters = anyText || commas > 0 ? commas + 1 : 0;
    }

    // Steps shared by commands, interface functions and host methods: name, result, parameters with their slots
    // and defaults, and, for a method, the receiver "self" after the declared parameters.
    std::unique_ptr<FuncSymbol> parseFunctionDeclaration(CommandSet& set, Cursor& c, ClassSymbol* methodOf) {
        // The void result stays when no type suffix follows the name.
        auto function = std::make_unique<FuncSymbol>("", TypeDesc(kTypeVoid), set.name, lineNumber_);
        std::string name;
        std::string internalName;
        parseDeclaredName(c, name, internalName);
        function->name = name;
        function->setInternalName(std::move(internalName));
        c.skipBlanks();
        if (auto result = parseTypeSuffix(set, c)) function->setResultType(*result);
        c.skipBlanks();
        if (c.peek() != '(') {
            fail(parseErrorCode, formatText("Command set parse error: expecting '(' (line %d)", lineNumber_));
        }
        c.advance();
        c.skipBlanks();
        int expected = 0;
        int defaults = 0;
        countParameters(c.line(), c.position(), expected, defaults);
        function->defaultCount = defaults;

        // The scope belongs to the set and serves one declaration after another, so each one must
        // be opened here and closed with endFunction once its variables are taken out.
        set.scope.beginFunction();
        int read = 0;
        while (read < expected) {
            parseParameter(set, c);
            ++read;
            c.skipBlanks();
            // A missing comma leaves the loop early. The number read then falls short of the
            // number expected, or the cursor is not at ")", and the check below rejects the
            // declaration.
            if (c.peek() != ',') break;
            c.advance();
            c.skipBlanks();
        }
        if (c.peek() != ')' || read != expected) {
            fail(parseErrorCode, formatText("Command set parse error (line %d of command set %s)", lineNumber_,
                                            set.name.c_str()));
        }
        // The receiver is added after the declared parameters, so their slots are the same as in a
        // plain command.
        if (methodOf) {
            auto receiver = std::make_unique<VarSymbol>("self", TypeDesc(kTypeHostType, methodOf), STORAGE_LOCAL);
            set.scope.addVariable(receiver);
        }
        // The counts are saved while the scope still holds the variables, before takeLocals hands
        // them over to the function.
        set.scope.saveParamCounts(*function);
        function->setParameters(set.scope.takeLocals());
        set.scope.endFunction();
        return function;
    }

    void parseParameter(CommandSet& set, Cursor& c) {
        std::string name;
        std::string internalName;  // read past: calls hand parameters over by position
        parseDeclaredName(c, name, internalName);
        // The type is int unless a suffix replaces it, and it must be settled before a default is
        // read, since readDefaultValue goes by the type.
        auto parameter = std::make_unique<VarSymbol>(name, TypeDesc(kTypeInt), STORAGE_LOCAL);
        if (auto type = parseTypeSuffix(set, c)) parameter->type = *type;
        c.skipBlanks();
        if (c.peek() == '=') {
            c.advance();
            c.skipBlanks();
            readDefaultValue(set, *parameter, c);
        }
        set.scope.addVariable(parameter, true);
    }

    void readDefaultValue(const CommandSet& set, VarSymbol& parameter, Cursor& c) {
        switch (parameter.type.kind) {
            case kTypeInt:
                // An int default may be written as true or false in any case, stored as 1 and 0.
                // Otherwise a number is read; characters left after it make the caller fail, as it
                // expects "," or ")" next.
                if (c.startsWith("true")) {
                    parameter.setValue().intValue = 1;
                    c.advance(4);
                } else if (c.startsWith("false")) {
                    parameter.setValue().intValue = 0;
                    c.advance(5);
                } else {
                    parameter.setValue().intValue = readInteger(c);
                }
                return;
            case kTypeFloat:
                // The text must stop at "," and ")" so that the caller can go on with the
                // parameter list from there.
                parameter.setValue().floatValue =
                    readFloat(c.takeUntil([](char ch) { return isBlank(ch) || ch == ')' || ch == ','; }));
                return;
            case kTypeString:
                if (c.peek() != '"') {
                    fail(parseErrorCode, formatText("Command set parse error: Expecting `\"' at line %d of command set %s",
                                                    lineNumber_, set.name.c_str()));
                }
                c.advance();
                // Only a double quote or the line end stops the text, so commas, parentheses, ";"
                // and single quotes may be part of it. There is no escape for a double quote.
                parameter.setValue().text = c.takeUntil([](char ch) { return ch == '"' || isLineEnd(ch); });
                if (c.peek() != '"') {
                    fail(parseErrorCode,
                         formatText("Command set parse error: Unterminated string literal at line %d of command set %s",
                                    lineNumber_, set.name.c_str()));
                }
                c.advance();
                return;
            default:
                fail(parseErrorCode,
                     formatText("Command set parse error: Parameter %s cannot have a default value because it's not "
                                "of integer, float or string type (line %d of command set %s)",
                                parameter.name.c_str(), lineNumber_, set.name.c_str()));
        }
    }

    void registerFunction(CommandSet& set, std::unique_ptr<FuncSymbol> function, bool isInterface) {
        // The name is copied first because the function is moved into a map below while its name
        // is still needed.
        const std::string functionName = function->name.str();
        if (isInterface) {
            if (set.interfaceFunctions.count(functionName)) {
                fail(parseErrorCode,
                     formatText("Command set parse error: duplicate interface function name '%s' (line %d)",
                                functionName.c_str(), lineNumber_));
            }
            // Interface functions are kept out of the commands and of the map by internal full
            // name, so they get no command id and findFunctionByName does not return them.
            set.interfaceFunctions.emplace(functionName, std::move(function));
            return;
        }
        if (set.functions.count(functionName)) {
            fail(parseErrorCode, formatText("Command set parse error: duplicate command name '%s' (line %d)",
                                            functionName.c_str(), lineNumber_));
        }
        // This must come before the move in the next statement empties the pointer. The plain
        // pointer stays good, as moving a unique_ptr leaves the object where it is.
        set.commandsByInternalFullName.emplace(function->internalFullName(), function.get());
        set.functions.emplace(functionName, std::move(function));
    }

    void parseTypeBlock(CommandSet& set, LineSource& source, Cursor& c, bool isAbstract) {
        c.skipWhite();
        auto endsTypeName = [](char ch) { return isWhite(ch) || ch == ';' || ch == '\'' || ch == ':' || ch == '<'; };
        const std::string className = c.takeUntil(endsTypeName);
        // A name that runs to the very end of the text, with no line feed after it, is refused as
        // well; no members or "End Type" could follow it.
        if (className.empty() || c.atEnd()) {
            fail(parseErrorCode, formatText("Command set parse error: name of type expected (line %d)", lineNumber_));
        }
        // Kept optional so that a block without angle brackets leaves the class's internal name as
        // it is.
        std::optional<std::string> internalName;
        if (c.peek() == '<') {
            c.advance();
            internalName = c.takeUntil([](char ch) { return ch == '>'; });
            if (c.peek() != '>') {
                fail(parseErrorCode, formatText("Command set parse error: '>' expected (line %d)", lineNumber_));
            }
            c.advance();
        }
        c.skipBlanks();
        std::optional<std::string> parentName;
        if (c.takeKeyword("Extends")) {
            c.skipBlanks();
            parentName = c.takeUntil([](char ch) { return isWhite(ch) || ch == ';' || ch == '\'' || ch == ':'; });
            if (parentName->empty()) {
                fail(parseErrorCode, formatText("Command set parse error: name of type expected (line %d)", lineNumber_));
            }
        }

        // A forward class is completed in place rather than replaced, because types read earlier
        // already point to it. Included sets are searched too, so the class completed may belong
        // to one of them.
        ClassSymbol* cls = set.findClass(className, true);
        if (cls && !cls->notYetDefined) {
            fail(parseErrorCode, formatText("Command set parse error: duplicate class name '%s' (line %d)",
                                            className.c_str(), lineNumber_));
        }
        if (cls) {
            if (internalName) cls->internalName = *internalName;
            cls->setParent(nullptr);
        } else {
            auto created = std::make_unique<ClassSymbol>(className, set.name, lineNumber_);
            if (internalName) created->internalName = *internalName;
            cls = created.get();
            set.classes.emplace(className, std::move(created));
        }
        // Marked as defined before its members are read; a second block for the same name then
        // counts as a duplicate.
        cls->notYetDefined = false;
        if (parentName) {
            ClassSymbol* parent = set.findClass(*parentName, true);
            if (!parent) {
                auto created = std::make_unique<ClassSymbol>(*parentName, set.name, lineNumber_);
                // A parent not mentioned before is created as already defined, with no members, so
                // a later Type block for it is a duplicate. A parent known only as a forward class
                // stays undefined and still needs its block.
                created->notYetDefined = false;
                parent = created.get();
                set.classes.emplace(*parentName, std::move(created));
            }
            // Keeps the chain of parents free of loops. If B was declared to extend A while A was
            // only a forward class, a later "Type A Extends B" is refused here.
            if (parent->isSubclassOf(cls)) {
                fail(parseErrorCode, formatText("Command set parse error: type '%s' cannot extend '%s' (line %d)",
                                                className.c_str(), parentName->c_str(), lineNumber_));
            }
            cls->setParent(parent);
        }
        // numberClasses numbers only root classes whose index is -1, so the class must go in
        // unnumbered.
        cls->index = -1;
        cls->isAbstract = isAbstract;
        parseTypeMembers(set, source, *cls);
    }

    // Reads from the same source as the enclosing body, which goes on with the line after "End
    // Type". An ".endset" inside the block fails like the end of the input, as readLine returns
    // false for both.
    void parseTypeMembers(CommandSet& set, LineSource& source, ClassSymbol& cls) {
        std::string line;
        for (;;) {
            if (!readLine(source, line)) {
                fail(parseErrorCode, formatText("Command set parse error: end of file found while parsing type '%s' "
                                                "(line %d)",
                                                cls.name.c_str(), lineNumber_));
            }
            Cursor c(line);
            c.skipWhite();
            if (isLineEnd(c.peek()) || c.peek() == ';' || c.peek() == '\'') continue;
            // Tested before the member keywords. "End" must be followed by a blank and then
            // "Type", so "EndType" in one word is an error.
            if (c.startsWith("End")) {
                c.advance(3);
                const bool blankFollows = isBlank(c.peek());
                c.skipBlanks();
                if (!blankFollows || !c.startsWith("Type")) {
                    fail(parseErrorCode, formatText("Command set parse error: 'Type' expected (line %d)", lineNumber_));
                }
                cls.isHostType = true;
                return;
            }
            if (c.takeKeyword("Field")) {
                c.skipBlanks();
                parseFields(set, c, cls);
            } else if (c.takeKeyword("Method")) {
                parseMethod(set, c, cls);
            } else {
                fail(parseErrorCode, formatText("Command set parse error: 'Field' expected (line %d)", lineNumber_));
            }
        }
    }

    void parseFields(CommandSet& set, Cursor& c, ClassSymbol& cls) {
        // Takes a comma-separated list with a type for each name: "Field x#, y#, count" adds two
        // floats and an int. Fields are added in the order written.
        for (;;) {
            const std::string fieldName = c.takeUntil([](char ch) {
                return isWhite(ch) || ch == '%' || ch == '#' || ch == '$' || ch == '.' || ch == ':' || ch == ',' ||
                       ch == ';' || ch == '\'';
            });
            if (fieldName.empty()) {
                fail(parseErrorCode, formatText("Command set parse error: field name expected (line %d)", lineNumber_));
            }
            c.skipBlanks();
            TypeDesc type(kTypeInt);
            if (auto suffix = parseTypeSuffix(set, c)) {
                type = *suffix;
            } else if (!isLineEnd(c.peek()) && c.peek() != ',' && c.peek() != ';' && c.peek() != '\'') {
                fail(parseErrorCode, formatText("Command set parse error: unknown type for field '%s' (line %d)",
                                                fieldName.c_str(), lineNumber_));
            }
            cls.addField(std::make_unique<VarDecl>(fieldName, type));
            c.skipBlanks();
            if (isLineEnd(c.peek()) || c.peek() == ';' || c.peek() == '\'') return;
            if (c.peek() != ',') {
                fail(parseErrorCode, formatText("Command set parse error: expecting a coma (line %d)", lineNumber_));
            }
            c.advance();
            c.skipBlanks();
        }
    }

    void parseMethod(CommandSet& set, Cursor& c, ClassSymbol& cls) {
        std::unique_ptr<FuncSymbol> method = parseFunctionDeclaration(set, c, &cls);
        method->isMethod = true;
        // Built before the method is attached to its class, so the key has no class part.
        const std::string key = method->internalFullName();
        // An override must keep the inherited signature. The check sees only methods the parent
        // has at this point, so a parent whose block comes later is not compared.
        if (cls.parent()) {
            const FuncSymbol* inherited = cls.parent()->findMethod(method->name);
            if (inherited && !method->sameSignature(*inherited)) {
                fail(parseErrorCode, formatText("Command set parse error: Invalid override: method '%s' has a "
                                                "different signature in '%s' and '%s'",
                                                method->name.c_str(), cls.name.c_str(),
                                                inherited->owner ? inherited->owner->name.c_str() : ""));
            }
        }
        // addMethod is handed the owning pointer, and the symbol is still needed afterwards for
        // the message and the map entry.
        FuncSymbol* added = method.get();
        if (!cls.addMethod(method)) {
            fail(parseErrorCode, formatText("Command set parse error: Duplicate method name '%s' in class '%s'",
                                            added->name.c_str(), cls.name.c_str()));
        }
        // The key has no class part, so methods of different classes can share one; emplace keeps
        // the first, and the later method is still reachable through its class.
        set.commandsByInternalFullName.emplace(key, added);
    }

    // A reference, so the resolver must outlive the parser.
    const CommandSetFileResolver& resolver_;
    int lineNumber_ = 0;
    IncludeBudget includeBudget_;
};

void parseAndNumberHere(std::string_view input, size_t pieceLength, const CommandSetFileResolver& resolver,
                        CommandSetResult& result) {
    try {
        LineSource source(input, pieceLength);
        std::unique_ptr<CommandSet> set = Parser(resolver).parse(source);
        int functions = 0;
        int classes = 0;
        int variables = 0;
        // Numbering fails when a class was referenced but never defined, which can only be known
        // once everything is read. The set is then freed on return and the result holds only the
        // error.
        if (!set->assignCommandIds(functions, classes, variables, result.errorMessage)) {
            result.errorCode = parseErrorCode;
            return;
        }
        // Handed over only after numbering succeeds, so a result that holds a set holds a numbered
        // one.
        result.set = std::move(set);
    } catch (const ParseFailure& failure) {
        result.errorCode = failure.code;
        result.errorMessage = failure.message;
    }
}

CommandSetResult parseAndNumber(std::string_view input, size_t pieceLength, const CommandSetFileResolver& resolver) {
    // Lives in the caller's frame and is filled by reference from the function that runs on the
    // deep stack.
    CommandSetResult result;
    // Nested sets and included files are read recursively: on a stack of known size, whatever thread calls.
    runWithDeepStack([&] { parseAndNumberHere(input, pieceLength, resolver, result); });
    return result;
}

}  // namespace

CommandSetResult createCommandSetFromText(std::string_view text, const CommandSetFileResolver& resolver) {
    // The text is in memory already and its lines are not cut into pieces, however long they are.
    return parseAndNumber(text, std::string_view::npos, resolver);
}

CommandSetResult loadCommandSetFile(const std::string& fileName, const CommandSetFileResolver& resolver) {
    // The main file is read here, outside the parser, so it does not count towards the include
    // budget.
    std::optional<std::string> contents = readResolvedFile(resolver, fileName);
    if (!contents) {
        CommandSetResult result;
        result.errorCode = fileErrorCode;
        result.errorMessage = formatText("Command set file '%s' not found", fileName.c_str());
        return result;
    }
    // The contents stay in this frame for the whole parse, as the line source only views them.
    return parseAndNumber(*contents, fileLinePiece, resolver);
}

}  // namespace kestrel
