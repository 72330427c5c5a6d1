// The file-local names of source files: a tokenizer that drops comments, literals and preprocessor lines (keeping
// the names of #define), and a reader of namespace-scope declarations that skips class and function bodies.
#include "tests/layout/file_local_names.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace layout {
namespace {

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

struct Tokens {
    std::vector<std::string> code;   // names, numbers and one-character punctuation ("::" as one)
    std::vector<std::string> macros; // names of #define
};

// The end of a quoted literal starting at `i` (the opening quote), past the closing quote.
size_t skipQuoted(const std::string& s, size_t i) {
    const char quote = s[i];
    for (++i; i < s.size() && s[i] != quote && s[i] != '\n'; ++i)
        if (s[i] == '\\')
            ++i;
    return i + 1;
}

Tokens tokenize(const std::string& s) {
    Tokens t;
    bool lineStart = true;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
        } else if (s.compare(i, 2, "/*") == 0) {
            const size_t end = s.find("*/", i + 2);
            i = end == std::string::npos ? end : end + 2;
        } else if (c == '#' && lineStart) {
            // A preprocessor line, with its continuations; only a defined macro's name is kept.
            size_t end = i;
            while ((end = s.find('\n', end)) != std::string::npos && end > 0 && s[end - 1] == '\\')
                ++end;
            const std::string line = s.substr(i, end == std::string::npos ? std::string::npos : end - i);
            size_t p = line.find_first_not_of(" \t", 1);
            if (p != std::string::npos && line.compare(p, 6, "define") == 0) {
                p = line.find_first_not_of(" \t", p + 6);
                size_t q = p;
                while (q < line.size() && isNameChar(line[q]))
                    ++q;
                if (p != std::string::npos && q > p)
                    t.macros.push_back(line.substr(p, q - p));
            }
            i = end;
        } else if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"' && (i == 0 || !isNameChar(s[i - 1]))) {
            // A raw string: R"delim( ... )delim"
            const size_t open = s.find('(', i);
            const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
            const size_t end = s.find(close, open);
            i = end == std::string::npos ? end : end + close.size();
            t.code.push_back("\"\"");
        } else if (c == '"' || (c == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(s[i - 1]))))) {
            i = skipQuoted(s, i);
            t.code.push_back("\"\"");
        } else if (isNameChar(c)) {
            size_t end = i;
            while (end < s.size() && (isNameChar(s[end]) || s[end] == '\''))
                ++end; // digit separators stay inside numbers
            t.code.push_back(s.substr(i, end - i));
            i = end;
        } else if (s.compare(i, 2, "::") == 0) {
            t.code.push_back("::");
            i += 2;
        } else {
            t.code.push_back(std::string(1, c));
            ++i;
        }
        if (c != '\n' && c != ' ' && c != '\t' && c != '#')
            lineStart = false;
    }
    return t;
}

bool isName(const std::string& token) {
    return !token.empty() && (std::isalpha(static_cast<unsigned char>(token[0])) || token[0] == '_');
}

bool contains(const std::vector<std::string>& tokens, const char* word) {
    return std::find(tokens.begin(), tokens.end(), word) != tokens.end();
}

// Whether a variable declaration, whose name stands at `name`, declares a const object (not a pointer to const)
// that is not inline: such a variable at namespace scope is file-local.
bool topLevelConst(const std::vector<std::string>& decl, size_t name) {
    if (contains(decl, "inline"))
        return false;
    if (contains(decl, "constexpr"))
        return true;
    const auto begin = decl.begin();
    const auto lastPointer = std::find(std::make_reverse_iterator(begin + name), decl.rend(), "*");
    const auto from = lastPointer == decl.rend() ? begin : lastPointer.base();
    return std::find(from, begin + name, "const") != begin + name;
}

// The name a namespace-scope declaration (its tokens up to its body or its end) defines, and whether that name is
// file-local; "" where it defines no name of its own (out-of-line definitions, operators, using-directives).
std::string declaredName(const std::vector<std::string>& decl, bool inAnonymousNamespace, bool& fileLocal) {
    fileLocal = inAnonymousNamespace || contains(decl, "static");
    size_t i = 0;
    // Leading template parameters and attributes.
    while (i < decl.size()) {
        if (decl[i] == "template" && i + 1 < decl.size() && decl[i + 1] == "<") {
            int depth = 0;
            for (++i; i < decl.size(); ++i) {
                depth += decl[i] == "<" ? 1 : decl[i] == ">" ? -1 : 0;
                if (depth == 0)
                    break;
            }
            ++i;
        } else if (decl[i] == "[" && i + 1 < decl.size() && decl[i + 1] == "[") {
            while (i < decl.size() && !(decl[i] == "]" && i + 1 < decl.size() && decl[i + 1] == "]"))
                ++i;
            i += 2;
        } else {
            break;
        }
    }
    if (i >= decl.size())
        return "";
    const std::string& head = decl[i];
    if (head == "static_assert" || head == "friend" || head == "extern")
        return "";
    if (head == "using") {
        if (i + 2 >= decl.size() || !isName(decl[i + 1]) || decl[i + 2] != "=")
            return "";
        // An alias is listed with what it stands for: files may share an alias of one meaning.
        std::string alias = decl[i + 1] + " =";
        for (size_t j = i + 3; j < decl.size() && decl[j] != ";"; ++j)
            alias += " " + decl[j];
        return alias;
    }
    if (head == "typedef")
        return isName(decl.back()) ? decl.back() : "";
    if (head == "struct" || head == "class" || head == "union" || head == "enum") {
        for (size_t j = i + 1; j < decl.size() && decl[j] != "{"; ++j)
            if (isName(decl[j]) && decl[j] != "class" && decl[j] != "struct")
                return decl[j];
        return ""; // an unnamed type, whose variable has no const or static to make it file-local
    }
    // A function or variable: its name stands before the first '(', '=', '[', '{', ';' or ',' outside template
    // arguments.
    int angles = 0;
    for (size_t j = i; j < decl.size(); ++j) {
        const std::string& tok = decl[j];
        if (tok == "operator")
            return "";
        if (tok == "<" && j > 0 && isName(decl[j - 1]))
            ++angles;
        else if (tok == ">" && angles > 0)
            --angles;
        else if (tok == "{" && (decl[j - 1] == "struct" || decl[j - 1] == "class" || decl[j - 1] == "union"))
            continue; // an unnamed type's body: the variable's name follows
        else if (angles == 0 && (tok == "(" || tok == "=" || tok == "[" || tok == "{" || tok == ";" || tok == ",")) {
            if (j == i || !isName(decl[j - 1]) || (j >= 2 && decl[j - 2] == "::"))
                return "";
            // A const variable at namespace scope is file-local unless declared inline.
            if (tok != "(" && topLevelConst(decl, j - 1))
                fileLocal = true;
            return decl[j - 1];
        }
    }
    return "";
}

} // namespace

std::vector<std::string> fileLocalNames(const std::string& source) {
    const Tokens t = tokenize(source);
    const std::vector<std::string>& code = t.code;
    std::set<std::string> names(t.macros.begin(), t.macros.end());

    // The namespaces around the current position: true for an anonymous one.
    std::vector<bool> namespaces;
    std::vector<std::string> decl;
    bool inInitializer = false;
    int parens = 0;
    auto finish = [&]() {
        bool fileLocal = false;
        const bool anonymous = std::find(namespaces.begin(), namespaces.end(), true) != namespaces.end();
        const std::string name = declaredName(decl, anonymous, fileLocal);
        if (fileLocal && !name.empty())
            names.insert(name);
        decl.clear();
        inInitializer = false;
        parens = 0;
    };
    auto skipBraces = [&](size_t& i) {
        int depth = 0;
        for (; i < code.size(); ++i) {
            depth += code[i] == "{" ? 1 : code[i] == "}" ? -1 : 0;
            if (depth == 0)
                return;
        }
    };
    for (size_t i = 0; i < code.size(); ++i) {
        const std::string& tok = code[i];
        if (tok == "}") {
            if (!decl.empty())
                finish(); // a declaration without its ';', such as a macro's
            if (!namespaces.empty())
                namespaces.pop_back();
            continue;
        }
        if (tok == ";" && parens == 0) {
            decl.push_back(tok);
            finish();
            continue;
        }
        if (tok != "{") {
            parens += tok == "(" ? 1 : tok == ")" ? -1 : 0;
            inInitializer = inInitializer || (tok == "=" && parens == 0);
            decl.push_back(tok);
            continue;
        }
        // An opening brace: a namespace, or a body or initializer that is skipped whole.
        if (!decl.empty() && (decl.front() == "namespace" || (decl.front() == "extern" && decl.size() == 2))) {
            const bool anonymous = decl.front() == "namespace" && decl.size() == 1;
            namespaces.push_back(anonymous);
            decl.clear();
            continue;
        }
        const bool typeBody = contains(decl, "struct") || contains(decl, "class") || contains(decl, "union") ||
                              contains(decl, "enum");
        const bool functionBody = !inInitializer && parens == 0 && !typeBody && contains(decl, "(");
        if (inInitializer || parens > 0 || !functionBody) {
            // An initializer, a braced default argument or a type's body: the declaration goes on to its ';'.
            if (decl.empty() || (typeBody && !inInitializer && parens == 0))
                decl.push_back("{");
            skipBraces(i);
            continue;
        }
        decl.push_back("{");
        skipBraces(i);
        finish();
    }
    return {names.begin(), names.end()};
}

std::vector<std::string> sharedFileLocalNames(const std::map<std::string, std::string>& sourcesByPath) {
    std::map<std::string, std::vector<std::string>> filesByName;
    // What each name stands for: an alias its meaning, any other name the file it is defined in.
    std::map<std::string, std::set<std::string>> meaningsByName;
    for (const auto& [path, source] : sourcesByPath)
        for (const std::string& entry : fileLocalNames(source)) {
            const size_t alias = entry.find(" = ");
            const std::string name = entry.substr(0, alias);
            filesByName[name].push_back(path);
            meaningsByName[name].insert(alias == std::string::npos ? path : entry);
        }
    std::vector<std::string> shared;
    for (const auto& [name, files] : filesByName) {
        if (meaningsByName[name].size() < 2)
            continue;
        std::string line = name + ":";
        for (const std::string& file : files)
            line += " " + file;
        shared.push_back(line);
    }
    return shared;
}

} // namespace layout
