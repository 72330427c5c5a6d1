// The script parser. Precedence, loosest first: Or Xor And Shl Shr; a leading Not (its operand a comparison);
// comparisons; + -; ^ * Mod /; prefix operators; postfix IsA and As; primaries. All binary operators associate to
// the left. Every node takes the line of the last token taken before it is made (the lookahead does not count),
// so a statement's code names the line it is written on even when the parser has looked past the line end; the
// nodes of statements that span lines (If, loops, Select) take the line they start on. Chains that a script may
// write to any length (operators, prefix operators, ElseIf branches, declaration lists) are read in loops;
// nesting is bounded by the compilation's nesting limit.
#include "engine/compiler/parser.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "engine/compiler/compilation.h"
#include "engine/compiler/module_imports.h"
#include "engine/compiler/name_resolution.h"
#include "engine/compiler/type_check.h"
#include "engine/runtime/command_set.h"

namespace kestrel {
namespace {

// A name as written, with the type its suffix or class reference gives (unresolved when none is written).
struct Name {
    std::string text;
    TypeDesc type{kTypeUnresolved};
    bool written() const { return type.kind != kTypeUnresolved; }
    TypeDesc declaredType() const { return written() ? type : TypeDesc(kTypeInt); }
};

// The control variable of a For loop; an inferred one is declared once its type is known.
struct ForVariable {
    AstNode* node = nullptr;
    std::unique_ptr<VarSymbol> inferred;
};

bool isSeparator(int token) { return token == TOK_END_OF_LINE || token == TOK_STATEMENT_SEPARATOR; }
bool isReflection(int token) { return token >= TOK_REFLECTION_FIRST && token <= TOK_REFLECTION_LAST; }

bool startsStatement(int token) {
    switch (token) {
        case TOK_IDENTIFIER:
        case TOK_STOP:
        case TOK_DIM:
        case TOK_INSERT:
        case TOK_DELETE:
        case TOK_EXIT:
        case TOK_RETURN:
        case TOK_ABORT:
        case TOK_IF:
        case TOK_FOR:
        case TOK_ASSERT:
        case TOK_WHILE:
        case TOK_SELECT:
        case TOK_REPEAT:
        case TOK_LOCAL: return true;
        default: return isReflection(token);
    }
}

bool startsExpression(int token) {
    switch (token) {
        case TOK_NOT:
        case TOK_PLUS:
        case TOK_MINUS:
        case TOK_ABS:
        case TOK_ARRAYSIZE:
        case TOK_STR:
        case TOK_BEFORE:
        case TOK_AFTER:
        case TOK_LPAREN:
        case TOK_INTEGER_LITERAL:
        case TOK_FLOAT_LITERAL:
        case TOK_STRING_LITERAL:
        case TOK_IDENTIFIER:
        case TOK_NULL:
        case TOK_NOP:
        case TOK_NEW:
        case TOK_FIRST:
        case TOK_LAST: return true;
        default: return isReflection(token);
    }
}

bool isAccessKeyword(int token) { return token >= TOK_FRIENDLY && token <= TOK_DECL_PROTECTED; }

// Access level and spelling of an access keyword of either pass.
int32_t accessLevelOf(int token) {
    switch ((token - TOK_FRIENDLY) % 4) {
        case 0: return ACCESS_FRIENDLY;
        case 1: return ACCESS_PRIVATE;
        case 2: return ACCESS_PUBLIC;
        default: return ACCESS_PROTECTED;
    }
}
const char* accessNameOf(int token) {
    static constexpr const char* names[4] = {"Friendly", "Private", "Public", "Protected"};
    return names[(token - TOK_FRIENDLY) % 4];
}

// The reflection node kind of a reflection keyword (the keyword and kind orders differ in their first eight).
AstNodeKind reflectionKind(int token) {
    static constexpr int firstEight[8] = {85, 84, 87, 86, 88, 89, 91, 90};
    const int index = token - TOK_REFLECTION_FIRST;
    return static_cast<AstNodeKind>(index < 8 ? firstEight[index] : REFLECT_GET_CLASS_ATTRIBUTE_NAME + index);
}

// A chain of argument or index links: each link holds the list so far and one more expression.
AstNode* argumentLink(Compilation& c, AstNode* list, AstNode* expression) {
    if (list == nullptr) {
        return makeIntNode(c, EXPR_LIST, 0, {makeNode(c, EMPTY_EXPR), expression});
    }
    return makeIntNode(c, EXPR_LIST, list->intValue + 1, {list, expression});
}

class Parser {
public:
    explicit Parser(Compilation& compilation) : c_(compilation) {}
    void run();

private:
    // ---- tokens ----
    // The next token, scanned when it is first looked at. Every parse looks at tokens, so these few are defined
    // here to be inlined.
    int la() {
        if (lookahead_ == kNoLookahead) {
            lookahead_ = c_.scanner.scanToken();
        }
        return lookahead_;
    }
    void consume() {
        la();
        lookahead_ = kNoLookahead;
        c_.line = c_.scanner.value.line;
    }
    bool accept(int token) {
        if (la() != token) {
            return false;
        }
        consume();
        return true;
    }
    // Takes the next token; its value holds until the token after it is looked at.
    TokenValue& take() {
        consume();
        return c_.scanner.value;
    }
    // Takes the next token and copies its text.
    std::string takeText() {
        consume();
        return std::string(c_.scanner.value.text);
    }
    void expect(int token);
    [[noreturn]] void syntaxError();
    [[noreturn]] void fail(const char* message) { c_.fail("%s", message); }
    // The line of the next token, or of the statement that starts with it.
    int32_t nextLine();

    // ---- lists ----
    AstNode* takeFileMarker();
    AstNode* appendItem(AstNode* list, AstNode* marker, AstNode* item);
    AstNode* parseBodyItem();
    AstNode* parseTopLevelList();
    AstNode* streamTopLevelList();
    AstNode* parseTopLevelItem();
    AstNode* parseBlock();
    AstNode* parseLineStatements();
    void skipSeparators();

    // ---- declarations ----
    void parseUsingSection();
    Name parseDeclaredName(bool declaration);
    Name parseTypedName();
    ClassSymbol* classOfReference(const std::string& className, bool declaration);
    AstNode* parseTypeDeclaration();
    ClassSymbol* declareType(const std::string& name, const std::string& parentName, const TokenValue& head);
    void checkOverrides();
    void parseFieldGroup(bool declarationPass, bool transient, int32_t access, std::vector<std::unique_ptr<VarDecl>>& fields);
    AstNode* parseFunctionDeclaration(std::optional<int> accessToken = std::nullopt);
    AstNode* parseFunctionPass1(const Name& name, int32_t access);
    AstNode* parseFunctionPass2(const Name& name);
    AstNode* parseSpecialMethod(int head, int32_t access);
    void addReceiver(Scope& scope);
    bool declareMethod(std::unique_ptr<FuncSymbol>& method);
    void checkMethodSignature(const FuncSymbol& method);
    void parseBody(FuncSymbol& function, bool constructor, bool destructor);
    int parseParameterClause(bool declare, Scope& scope);
    void declareParameter(Scope& scope, const std::string& name, const TypeDesc& type,
                          const std::optional<Constant>& defaultValue);
    TypeDesc parseSignature(const Name& name, bool declare);
    AstNode* parseConst();
    AstNode* parseVariableList(int32_t storageClass);
    AstNode* parseVariableEntry(int32_t storageClass);
    AstNode* declareAndInitialize(const std::string& name, const TypeDesc& type, int32_t storageClass, AstNode* value);
    AstNode* parseDim();

    // ---- statements ----
    AstNode* parseStatement();
    AstNode* parseNameStatement();
    AstNode* assignment(const Name& name, AstNode* value);
    AstNode* callStatement(const Name& name, AstNode* arguments);
    AstNode* elementAssignment(const Name& name, AstNode* indexes, bool bracketed, AstNode* value);
    AstNode* parseFieldPathStatement(const Name& first);
    AstNode* parseIf();
    AstNode* parseFor();
    ForVariable parseForVariable();
    void declareInferred(ForVariable& variable, const TypeDesc& type);
    AstNode* parseCountingFor(ForVariable& variable, int32_t statementLine);
    AstNode* parseEachFor(ForVariable& variable, bool includeSubclasses, int32_t statementLine);
    AstNode* parseEachInFor(ForVariable& variable, int32_t statementLine);
    AstNode* parseLoopBody();
    AstNode* parseSelect();
    AstNode* parseReturn();
    AstNode* parseObjectStatement();

    // ---- expressions ----
    AstNode* parseExpression(AstNode* first = nullptr);
    AstNode* parseComparison(AstNode* first);
    AstNode* parseSum(AstNode* first);
    AstNode* parseProduct(AstNode* first);
    AstNode* parseUnary();
    AstNode* parseArraySize();
    AstNode* parsePostfix(AstNode* operand);
    AstNode* parsePrimary();
    AstNode* parseReference();
    AstNode* parseReflectionCall();
    AstNode* parseArguments();  // up to ")" (consumed): an EXPR_LIST chain or EMPTY_EXPR
    AstNode* parseExpressionList();
    AstNode* binary(AstNodeKind kind, AstNode* left, AstNode* right);
    AstNode* variableValue(const Name& name);
    AstNode* arrayElement(const Name& name, AstNode* indexes);
    // A link of a statement's field path reports a missing property without "(or not accessible)".
    AstNode* fieldOf(AstNode* object, const Name& field, const char* objectMessage, bool statementPath = false);
    ClassSymbol* classNamed(const std::string& className);
    void checkSuffix(const Name& name, const TypeDesc& actual, const char* format);

    // ---- constant expressions ----
    Constant parseConstExpression();
    Constant parseConstSum();
    Constant parseConstProduct();
    Constant parseConstUnary();
    Constant parseConstOperand();

    static constexpr int kNoLookahead = -1;

    Compilation& c_;
    int lookahead_ = kNoLookahead;  // its value stays in the scanner until it is taken
    int loopDepth_ = 0;
    bool exportDeclarations_ = true;  // outside an Inner section
};

// One level of nesting (a statement inside a statement, an expression inside an expression): beyond the
// compilation's nesting limit the parse ends with "parser stack overflow".
class Nested {
public:
    explicit Nested(Compilation& compilation) : compilation_(compilation) {
        if (!compilation_.nesting.enter()) {
            compilation_.failAt(compilation_.line, "parser stack overflow");
        }
    }
    ~Nested() { compilation_.nesting.leave(); }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

private:
    Compilation& compilation_;
};

// ---- tokens -----------------------------------------------------------------------------------------------------

int32_t Parser::nextLine() {
    la();
    return c_.scanner.value.line;
}

void Parser::expect(int token) {
    if (!accept(token)) {
        syntaxError();
    }
}

// A syntax error names the line of the token that no rule takes; an error reported before it stays the error.
void Parser::syntaxError() {
    c_.stopAtReportedError();
    c_.failAt(nextLine(), "parse error");
}

void Parser::run() {
    skipSeparators();
    if (la() == TOK_USING) {
        parseUsingSection();
    }
    Scanner& source = c_.scanner;
    const bool declarationPass = source.isDeclarationPass() == 1;
    // The main program opens with a marker naming its source. With a sink the full pass hands it over first, then
    // each item as it is read.
    const bool streamed = !declarationPass && c_.sink != nullptr;
    if (streamed) {
        const AstArena::Mark start = c_.nodes.mark();
        c_.sink->mainItemRead(*makeTextNode(c_, CHANGE_FILE, source.currentSourceDisplayName()));
        c_.nodes.release(start);
    }
    AstNode* items = streamed ? streamTopLevelList() : parseTopLevelList();
    if (la() != TOK_END_OF_INPUT) {
        syntaxError();
    }
    if (declarationPass) {
        checkOverrides();
        return;
    }
    Scope& scope = c_.scope;
    auto main = std::make_unique<FuncSymbol>("_main", TypeDesc(kTypeInt), "", 1);
    ParsedFunction& record = c_.parsedFunctions[main.get()];
    record.body = streamed ? items
                           : makeNode(c_, STMT_LIST,
                                      {makeTextNode(c_, CHANGE_FILE, source.currentSourceDisplayName()), items});
    record.locals = scope.takeLocals();
    main->sourceName = c_.keepSourceName(source.currentSourceName);
    scope.saveLocalCounts(*main);
    FuncSymbol* added = main.get();
    if (!c_.functions.add(main)) {
        c_.parsedFunctions.erase(added);
        fail("Duplicate function name '_main'");
    }
    if (streamed) {
        c_.mainRead(*added);
    } else {
        c_.bodyRead(*added);
    }
}

// ---- lists ------------------------------------------------------------------------------------------------------

// In bodies and the top level, a switch of source file at the separators before an item puts a marker naming the
// new source before it. The marker is taken before the item is parsed: an included file that ends without a line
// end switches back while its last item is being parsed, and that item still belongs to the included file.
AstNode* Parser::takeFileMarker() {
    Scanner& source = c_.scanner;
    if (!source.sourceFileChanged) {
        return nullptr;
    }
    source.sourceFileChanged = false;
    return makeTextNode(c_, CHANGE_FILE, source.currentSourceDisplayName());
}

// Appends a statement, after its file marker if it has one, to a list: the first item is the list, a second makes
// it a STMT_LIST.
AstNode* Parser::appendItem(AstNode* list, AstNode* marker, AstNode* item) {
    if (list == nullptr) {
        return marker != nullptr ? makeNode(c_, STMT_LIST, {marker, item}) : item;
    }
    if (list->kind != STMT_LIST) {
        list = makeNode(c_, STMT_LIST, {list});
    }
    if (marker != nullptr) {
        list->children.push_back(c_.nodes, marker);
    }
    list->children.push_back(c_.nodes, item);
    return list;
}

void Parser::skipSeparators() {
    while (isSeparator(la())) {
        consume();
    }
}

// The main program's list lives until the end of the full pass, while the bodies between its items come and go:
// an empty item (a declaration, a blank line) stays out of it and gives its room back. Only the last item's line
// counts in the code (the main program's closing instructions take it), so a trailing empty item is kept.
AstNode* Parser::parseTopLevelList() {
    AstNode* list = nullptr;
    AstNode* trailingEmpty = nullptr;
    for (bool first = true; first || isSeparator(la()); first = false) {
        if (!first) consume();
        AstNode* marker = takeFileMarker();
        AstNode* item = parseTopLevelItem();
        if (item->kind != EMPTY_STMT) {
            list = appendItem(list, marker, item);
            trailingEmpty = nullptr;
            continue;
        }
        if (marker != nullptr) list = appendItem(list, nullptr, marker);
        if (trailingEmpty != nullptr) {
            trailingEmpty->line = item->line;
            c_.nodes.takeBack(item);
        } else {
            trailingEmpty = item;
        }
    }
    return trailingEmpty != nullptr ? appendItem(list, nullptr, trailingEmpty) : list;
}

// The same with a sink in the full pass: each item goes to the sink as soon as it is read, and its nodes take the
// next item's room. The trailing empty item alone is made again at the end, for its line.
AstNode* Parser::streamTopLevelList() {
    int32_t trailingEmptyLine = -1;  // none: the last item made code
    const AstArena::Mark itemStart = c_.nodes.mark();  // where every item starts
    for (bool first = true; first || isSeparator(la()); first = false) {
        if (!first) consume();
        AstNode* marker = takeFileMarker();
        const AstNode* item = parseTopLevelItem();
        if (marker != nullptr) c_.sink->mainItemRead(*marker);
        if (item->kind != EMPTY_STMT) {
            c_.sink->mainItemRead(*item);
            trailingEmptyLine = -1;
        } else {
            trailingEmptyLine = item->line;
        }
        c_.nodes.release(itemStart);
    }
    if (trailingEmptyLine < 0) return nullptr;
    AstNode* empty = makeNode(c_, EMPTY_STMT);
    empty->line = trailingEmptyLine;
    return empty;
}

AstNode* Parser::parseTopLevelItem() {
    const int token = la();
    switch (token) {
        case TOK_CONST: return parseConst();
        case TOK_GLOBAL: return parseVariableList(STORAGE_GLOBAL);
        case TOK_INNER:
            consume();
            if (!exportDeclarations_) {
                fail("Unexpected 'Inner' statement");
            }
            exportDeclarations_ = false;
            return makeNode(c_, EMPTY_STMT);
        case TOK_END_INNER:
            consume();
            if (exportDeclarations_) {
                fail("Unexpected 'EndInner' statement");
            }
            exportDeclarations_ = true;
            return makeNode(c_, EMPTY_STMT);
        case TOK_TYPE:
        case TOK_DECL_TYPE: return parseTypeDeclaration();
        case TOK_FUNCTION:
        case TOK_DECL_FUNCTION:
        case TOK_METHOD_NEW:
        case TOK_METHOD_DELETE:
        case TOK_DECL_METHOD_NEW:
        case TOK_DECL_METHOD_DELETE: return parseFunctionDeclaration();
        default: break;
    }
    if (isAccessKeyword(token)) {
        return parseFunctionDeclaration();
    }
    if (startsStatement(token)) {
        return parseStatement();
    }
    return makeNode(c_, EMPTY_STMT);
}

// A statement, or an empty one where none starts.
AstNode* Parser::parseBodyItem() {
    return startsStatement(la()) ? parseStatement() : makeNode(c_, EMPTY_STMT);
}

AstNode* Parser::parseBlock() {
    AstNode* marker = takeFileMarker();
    AstNode* list = appendItem(nullptr, marker, parseBodyItem());
    while (isSeparator(la())) {
        consume();
        marker = takeFileMarker();
        list = appendItem(list, marker, parseBodyItem());
    }
    return list;
}

AstNode* Parser::parseLineStatements() {
    AstNode* list = parseStatement();
    while (la() == TOK_STATEMENT_SEPARATOR) {
        consume();
        list = appendItem(list, nullptr, parseBodyItem());
    }
    return list;
}

// ---- declarations -----------------------------------------------------------------------------------------------

// Imports are read in the declaration pass only (the full pass skips Using lines); the modules are imported from
// the last Using line to the first.
void Parser::parseUsingSection() {
    std::vector<std::pair<std::string, int32_t>> modules;  // with the line that names them, which errors name
    while (accept(TOK_USING)) {
        if (la() != TOK_STRING_LITERAL) {
            syntaxError();
        }
        std::string module = takeText();
        modules.emplace_back(std::move(module), c_.line);
        if (!isSeparator(la()) && la() != TOK_END_OF_INPUT) {
            syntaxError();
        }
        skipSeparators();
    }
    const int32_t after = c_.line;
    for (auto module = modules.rbegin(); module != modules.rend(); ++module) {
        c_.line = module->second;
        importModule(c_, module->first);
    }
    c_.line = after;
}

// identifier [suffix] or identifier typeSeparator Class. In a declaration a class not known yet is created as a
// forward reference; elsewhere it must be defined.
Name Parser::parseDeclaredName(bool declaration) {
    Name name = parseTypedName();
    if (!name.written() && accept(TOK_TYPE_SEPARATOR)) {
        if (la() != TOK_IDENTIFIER) {
            syntaxError();
        }
        const std::string className = takeText();
        name.type = objectTypeOf(classOfReference(className, declaration));
    }
    return name;
}

Name Parser::parseTypedName() {
    if (la() != TOK_IDENTIFIER) {
        syntaxError();
    }
    Name name{takeText()};
    // The name's type is unresolved so far, a plain kind: setting the kind makes the suffix's type.
    switch (la()) {
        case TOK_INT_SUFFIX: name.type.kind = kTypeInt; break;
        case TOK_FLOAT_SUFFIX: name.type.kind = kTypeFloat; break;
        case TOK_STRING_SUFFIX: name.type.kind = kTypeString; break;
        default: return name;
    }
    consume();
    return name;
}

ClassSymbol* Parser::classOfReference(const std::string& className, bool declaration) {
    ClassSymbol* found = findClassByName(c_, className);
    if (found != nullptr && (declaration || !found->notYetDefined)) {
        return found;
    }
    if (!declaration) {
        c_.fail("Type '%s' not found", className.c_str());
    }
    auto forward = std::make_unique<ClassSymbol>(className, "", c_.line);
    ClassSymbol* created = forward.get();
    c_.classes.add(forward);
    return created;
}

ClassSymbol* Parser::classNamed(const std::string& className) {
    ClassSymbol* found = findClassByName(c_, className);
    if (found == nullptr) {
        c_.fail("Type '%s' not found", className.c_str());
    }
    return found;
}

// A type: in the declaration pass its class symbol with its fields and the heads of its methods, constructor and
// destructor; in the full pass the bodies of its methods (its fields are read again and dropped).
AstNode* Parser::parseTypeDeclaration() {
    const bool declarationPass = la() == TOK_DECL_TYPE;
    const TokenValue head = std::move(take());
    if (la() != TOK_IDENTIFIER) {
        syntaxError();
    }
    const std::string name = takeText();
    std::string parentName = "Object";
    if (accept(TOK_EXTENDS)) {
        if (!c_.options().classes) {
            fail("Parse error");
        }
        if (la() != TOK_IDENTIFIER) {
            syntaxError();
        }
        parentName = takeText();
    }
    expect(TOK_END_OF_LINE);
    ClassSymbol* cls = declarationPass ? declareType(name, parentName, head) : findClassByName(c_, name);
    if (cls == nullptr || cls->isHostType) {
        fail("Internal compiler error");
    }
    c_.currentClass = cls;
    std::vector<std::unique_ptr<VarDecl>> fields;
    for (;;) {
        skipSeparators();
        if (accept(TOK_END_TYPE)) {
            break;
        }
        const bool transient = accept(TOK_TRANSIENT);
        std::optional<int> accessToken;
        if (isAccessKeyword(la())) {
            accessToken = la();
            consume();
        }
        if (la() == TOK_FIELD) {
            const int32_t level =
                accessToken ? accessLevelOf(*accessToken) : (c_.options().scoping ? ACCESS_FRIENDLY : ACCESS_PUBLIC);
            parseFieldGroup(declarationPass, transient, level, fields);
            continue;
        }
        if (transient) {
            syntaxError();
        }
        parseFunctionDeclaration(accessToken);
    }
    if (declarationPass) {
        for (auto& field : fields) {
            cls->fields.push_back(std::move(field));
        }
        cls->layoutFields();
    }
    c_.currentClass = nullptr;
    return makeNode(c_, EMPTY_STMT);
}

// The class symbol a pass-1 type head defines: a class known so far only by reference becomes defined, an unknown
// name a new class. A parent declared further down is known by reference until its own head defines it.
ClassSymbol* Parser::declareType(const std::string& name, const std::string& parentName, const TokenValue& head) {
    ClassSymbol* cls = findClassByName(c_, name);
    if (cls != nullptr && !cls->notYetDefined) {
        c_.fail("Duplicate type name '%s'", name.c_str());
    }
    ClassSymbol* parent = classOfReference(parentName, true);
    if (parent->isHostType) {
        c_.fail("Type '%s' cannot extend '%s', a type of the main application", name.c_str(), parent->name.c_str());
    }
    if (cls == nullptr) {
        cls = findClassByName(c_, name);  // "Type A Extends A" has just made A known by reference
    }
    if (cls == nullptr) {
        auto created = std::make_unique<ClassSymbol>(name, "", c_.line);
        cls = created.get();
        c_.classes.add(created);
    }
    // A chain of Extends that comes back to the type would never reach a root.
    if (parent->isSubclassOf(cls)) {
        c_.fail("Type '%s' cannot extend '%s', which derives from it", name.c_str(), parent->name.c_str());
    }
    cls->setParent(parent);
    cls->notYetDefined = false;
    cls->line = c_.line;
    cls->annotations = head.annotations;
    cls->isExported = exportDeclarations_;
    Scanner& source = c_.scanner;
    cls->description = std::move(source.declarationDocText);
    source.declarationDocText.clear();
    return cls;
}

// [Transient] [access] Field entry, entry, ...: in the declaration pass each entry becomes a field of the class (the
// first one takes the Field token's annotations, the others copies); the full pass reads them and drops them.
void Parser::parseFieldGroup(bool declarationPass, bool transient, int32_t access,
                             std::vector<std::unique_ptr<VarDecl>>& fields) {
    const TokenValue fieldToken = std::move(take());
    do {
        const Name name = parseDeclaredName(declarationPass);
        TypeDesc type = name.declaredType();
        if (accept(TOK_LBRACKET)) {
            std::vector<int32_t> sizes;
            do {
                sizes.push_back(convertConstant(parseConstExpression(), kTypeInt).intValue);
            } while (accept(TOK_COMMA));
            expect(TOK_RBRACKET);
            const auto count = static_cast<int32_t>(sizes.size());
            type.setDimensions(count, std::move(sizes));
        }
        if (!declarationPass) {
            continue;
        }
        const bool duplicate = std::any_of(fields.begin(), fields.end(), [&](const std::unique_ptr<VarDecl>& field) {
            return sameName(field->name, name.text);
        });
        if (duplicate || c_.currentClass->findField(name.text) != nullptr) {
            c_.fail("Duplicate field name '%s' in type '%s'", name.text.c_str(), c_.currentClass->name.c_str());
        }
        auto field = std::make_unique<VarDecl>(name.text, type);
        field->accessLevel = access;
        field->isTransient = transient;
        field->annotations = fieldToken.annotations;
        if (fieldToken.docText) field->description = *fieldToken.docText;
        fields.push_back(std::move(field));
    } while (accept(TOK_COMMA));
}

AstNode* Parser::parseFunctionDeclaration(std::optional<int> accessToken) {
    if (!accessToken && isAccessKeyword(la())) {
        accessToken = la();
        consume();
    }
    const int32_t level =
        accessToken ? accessLevelOf(*accessToken) : (c_.options().scoping ? ACCESS_FRIENDLY : ACCESS_PUBLIC);
    const int head = la();
    consume();
    if (accessToken && c_.currentClass == nullptr) {
        c_.report("'%s' access specifier used on a function instead of a method", accessNameOf(*accessToken));
    }
    switch (head) {
        case TOK_FUNCTION:
        case TOK_DECL_FUNCTION: {
            const bool declarationPass = head == TOK_DECL_FUNCTION;
            const Name name = parseDeclaredName(declarationPass);
            return declarationPass ? parseFunctionPass1(name, level) : parseFunctionPass2(name);
        }
        case TOK_METHOD_NEW:
        case TOK_DECL_METHOD_NEW:
        case TOK_METHOD_DELETE:
        case TOK_DECL_METHOD_DELETE: return parseSpecialMethod(head, level);
        default: syntaxError();
    }
}

// Inside a type, a method's last parameter is its receiver "self", of the type's class.
void Parser::addReceiver(Scope& scope) {
    if (c_.currentClass == nullptr) {
        return;
    }
    auto self = std::make_unique<VarSymbol>("self", objectTypeOf(c_.currentClass), STORAGE_LOCAL);
    if (!scope.addVariable(self)) {
        c_.fail("Duplicate variable name 'self'");
    }
}

// The methods that objects answer for the engine must have the signature the engine calls them with.
void Parser::checkMethodSignature(const FuncSymbol& method) {
    const char* className = c_.currentClass->name.c_str();
    const TypeDesc& result = method.resultType();
    const int parameters = method.parameterCount();
    const bool returnsObject = isObjectType(result);
    const bool returnsScalar = result.dimensionCount == 0;
    for (const char* name : {"OnReadObject", "OnWriteObject", "Clone"}) {
        if (sameName(method.name, name) && (parameters != 1 || !returnsObject)) {
            c_.report("Invalid signature for %s.%s", className, name);
        }
    }
    if (sameName(method.name, "ToString") && (parameters != 1 || !returnsScalar || result.kind != kTypeString)) {
        c_.report("Invalid signature for %s.ToString", className);
    }
    if (sameName(method.name, "Compare") &&
        (parameters != 2 || !returnsScalar || result.kind != kTypeInt || !isObjectType(method.parameterType(0)))) {
        c_.report("Invalid signature for %s.Compare", className);
    }
}

// Adds a method to the current class (false when the class has one of that name); an ancestor's method of that
// name must have the same signature.
bool Parser::declareMethod(std::unique_ptr<FuncSymbol>& method) {
    ClassSymbol& cls = *c_.currentClass;
    for (const ClassSymbol* ancestor = cls.parent(); ancestor != nullptr; ancestor = ancestor->parent()) {
        const FuncSymbol* other = ancestor->findOwnMethod(method->name);
        if (other == nullptr) {
            continue;
        }
        if (!method->sameSignature(*other)) {
            c_.fail("Invalid override: method '%s' has a different signature in '%s' and '%s'", method->name.c_str(),
                    cls.name.c_str(), ancestor->name.c_str());
        }
        break;
    }
    FuncSymbol* declared = method.get();
    if (!cls.addMethod(method)) {
        return false;
    }
    declared->sourceName = c_.keepSourceName(c_.scanner.currentSourceDisplayName());
    return true;
}

// Once every type is declared: a method that an ancestor declared further down also has must have its signature
// (methods of types declared after their ancestors were checked as they were declared).
void Parser::checkOverrides() {
    for (const auto& cls : c_.classes.classes()) {
        for (const auto& method : cls->methods) {
            for (const ClassSymbol* ancestor = cls->parent(); ancestor != nullptr; ancestor = ancestor->parent()) {
                const FuncSymbol* other = ancestor->findOwnMethod(method->name);
                if (other == nullptr) {
                    continue;
                }
                if (!method->sameSignature(*other)) {
                    c_.failAt(method->line, "Invalid override: method '%s' has a different signature in '%s' and '%s'",
                              method->name.c_str(), cls->name.c_str(), ancestor->name.c_str());
                }
                break;
            }
        }
    }
}

// The declaration pass: the head declares the function or method with its parameters; the scanner skips the body.
AstNode* Parser::parseFunctionPass1(const Name& name, int32_t access) {
    Scope& scope = c_.scope;
    scope.beginFunction();
    const int defaults = parseParameterClause(true, scope);
    addReceiver(scope);
    Scanner& source = c_.scanner;
    std::string& docText = c_.currentClass ? source.fieldDocText : source.declarationDocText;
    auto function = std::make_unique<FuncSymbol>(name.text, name.declaredType(), docText, c_.line);
    docText.clear();
    function->isMethod = c_.currentClass != nullptr;
    function->isExported = exportDeclarations_;
    function->defaultCount = defaults;
    function->accessLevel = access;
    scope.saveParamCounts(*function);
    function->setParameters(scope.takeLocals());
    if (c_.currentClass != nullptr) {
        checkMethodSignature(*function);
        if (!declareMethod(function)) {
            c_.stopAtReportedError();  // a wrong signature reported just above stays the error
            c_.fail("Duplicate method name '%s' in class '%s'", name.text.c_str(), c_.currentClass->name.c_str());
        }
    } else {
        FuncSymbol* declared = function.get();
        if (!c_.functions.add(function)) {
            scope.endFunction();
            c_.fail("Duplicate function name '%s'", name.text.c_str());
        }
        declared->sourceName = c_.keepSourceName(source.currentSourceDisplayName());
    }
    expect(TOK_END_FUNCTION);
    scope.endFunction();
    return makeNode(c_, EMPTY_STMT);
}

// The full pass: the symbol of the declaration pass takes its body.
AstNode* Parser::parseFunctionPass2(const Name& name) {
    Scope& scope = c_.scope;
    scope.beginFunction();
    FuncSymbol* function =
        c_.currentClass != nullptr ? c_.currentClass->findOwnMethod(name.text) : c_.functions.find(name.text);
    if (function == nullptr || function->sourceName == nullptr) {  // not declared by the script's first pass
        fail("Internal compiler error");
    }
    parseParameterClause(false, scope);
    if (c_.scanner.isDeclarationPass() == 1) {
        scope.endFunction();
        c_.fail("Duplicate function name '%s'", name.text.c_str());
    }
    parseBody(*function, false, false);
    return makeNode(c_, EMPTY_STMT);
}

// Method New and Method Delete: a constructor or destructor "new" or "delete" of the current type, whose only
// parameter is its receiver.
AstNode* Parser::parseSpecialMethod(int head, int32_t access) {
    const bool constructor = head == TOK_METHOD_NEW || head == TOK_DECL_METHOD_NEW;
    const bool declarationPass = head == TOK_DECL_METHOD_NEW || head == TOK_DECL_METHOD_DELETE;
    expect(TOK_LPAREN);
    expect(TOK_RPAREN);
    if (c_.currentClass == nullptr) {
        fail(constructor ? "Attempt to declare a constructor outside of a type"
                         : "Attempt to declare a destructor outside of a type");
    }
    const char* name = constructor ? "new" : "delete";
    Scope& scope = c_.scope;
    scope.beginFunction();
    if (declarationPass) {
        addReceiver(scope);
        Scanner& source = c_.scanner;
        auto method = std::make_unique<FuncSymbol>(name, TypeDesc(kTypeVoid), source.fieldDocText, c_.line);
        source.fieldDocText.clear();
        method->isMethod = true;
        method->isExported = exportDeclarations_;
        method->accessLevel = access;
        scope.saveParamCounts(*method);
        method->setParameters(scope.takeLocals());
        if (!declareMethod(method)) {
            if (constructor) {
                fail("Duplicate constructor");
            }
            c_.fail("Duplicate destructor in type %s", c_.currentClass->name.c_str());
        }
        expect(TOK_END_FUNCTION);
        scope.endFunction();
        return makeNode(c_, EMPTY_STMT);
    }
    FuncSymbol* method = c_.currentClass->findOwnMethod(name);
    if (method == nullptr || method->sourceName == nullptr) {
        fail("Internal compiler error");
    }
    if (c_.scanner.isDeclarationPass() == 1) {
        scope.endFunction();
        fail(constructor ? "Duplicate constructor" : "Duplicate destructor");
    }
    parseBody(*method, constructor, !constructor);
    return makeNode(c_, EMPTY_STMT);
}

// A body of the full pass: the parameters (the receiver last) are visible in the slots they were given in the
// declaration pass. A constructor first calls the nearest ancestor's constructor, a destructor last calls the
// nearest ancestor's destructor.
void Parser::parseBody(FuncSymbol& function, bool constructor, bool destructor) {
    Scope& scope = c_.scope;
    // While the body is read its parameters are variables, which go with the body; the function keeps its own
    // records of them, so that the body can call the function itself.
    for (std::unique_ptr<VarSymbol>& parameter : function.parameterVariables()) {
        c_.parameterVariables.push_back(std::move(parameter));
        if (!scope.addKeptLocal(*c_.parameterVariables.back())) {
            c_.fail("Duplicate variable name '%s'", c_.parameterVariables.back()->name.c_str());
        }
    }
    c_.currentFunction = &function;
    const AstArena::Mark bodyStart = c_.nodes.mark();
    AstNode* body = parseBlock();
    expect(TOK_END_FUNCTION);
    if (constructor || destructor) {
        const ClassSymbol* parent = c_.currentClass->parent();
        if (FuncSymbol* inherited = parent != nullptr ? parent->findMethod(function.name) : nullptr) {
            VarSymbol* self = scope.findVariable("self");
            AstNode* arguments = argumentLink(c_, nullptr, makeVariableNode(c_, VAR_VALUE, self));
            AstNode* call = makeFunctionNode(c_, FUNC_CALL, inherited, {arguments});
            body = constructor ? makeNode(c_, STMT_LIST, {call, body}) : makeNode(c_, STMT_LIST, {body, call});
        }
    }
    scope.saveLocalCounts(function);
    ParsedFunction& record = c_.parsedFunctions[&function];
    record.locals = scope.takeLocals();
    record.body = body;
    function.isExported = exportDeclarations_;
    scope.endFunction();
    c_.currentFunction = nullptr;
    c_.bodyRead(function);
    if (c_.sink != nullptr) c_.nodes.release(bodyStart);  // the body is built: its nodes take the next body
}

// "(" parameters ")": plain parameters first, then those with defaults. With declare the parameters are entered
// into the scope; the result is the number of defaults.
int Parser::parseParameterClause(bool declare, Scope& scope) {
    expect(TOK_LPAREN);
    if (accept(TOK_RPAREN)) {
        return 0;
    }
    int defaults = 0;
    do {
        const Name name = parseDeclaredName(true);
        if (accept(TOK_EQ)) {
            std::optional<Constant> value;
            if (isObjectType(name.type)) {
                expect(TOK_NULL);
            } else {
                value = convertConstant(parseConstExpression(), name.declaredType().kind);
            }
            ++defaults;
            if (declare) {
                declareParameter(scope, name.text, name.declaredType(), value);
            }
            continue;
        }
        if (defaults > 0) {
            syntaxError();
        }
        if (la() == TOK_LPAREN) {
            const TypeDesc pointerType = parseSignature(name, declare);
            if (declare) {
                auto symbol =
                    std::make_unique<VarSymbol>(name.text, pointerType, STORAGE_LOCAL);
                if (!scope.addVariable(symbol)) {
                    c_.fail("Duplicate variable name '%s'", name.text.c_str());
                }
            }
        } else if (declare) {
            declareParameter(scope, name.text, name.declaredType(), std::nullopt);
        }
    } while (accept(TOK_COMMA));
    expect(TOK_RPAREN);
    return defaults;
}

// A parameter becomes a new local unless its name is already visible (a command-set global or constant, or an
// earlier parameter of the clause).
void Parser::declareParameter(Scope& scope, const std::string& name, const TypeDesc& type,
                              const std::optional<Constant>& defaultValue) {
    const bool visible = (c_.commandSet != nullptr && c_.commandSet->findVariable(name, true) != nullptr) ||
                         scope.findVariable(name) != nullptr;
    if (visible) {
        return;
    }
    auto symbol = std::make_unique<VarSymbol>(name, type, STORAGE_LOCAL);
    if (defaultValue) {
        symbol->setValue() = VarDefault{defaultValue->intValue, defaultValue->floatValue, defaultValue->text};
    }
    if (!scope.addVariable(symbol)) {
        c_.fail("Duplicate variable name '%s'", name.c_str());
    }
}

// The parameter clause of a function pointer, read into a scope of its own so that the enclosing function's scope
// stays open. With declare the result is the function-pointer type of that signature.
TypeDesc Parser::parseSignature(const Name& name, bool declare) {
    Scope signatureScope;
    const int defaults = parseParameterClause(declare, signatureScope);
    if (!declare) {
        return TypeDesc(kTypeUnresolved);
    }
    auto* signature = new FuncSymbol(name.text, name.declaredType(), "", c_.line);
    signature->defaultCount = defaults;
    signatureScope.saveParamCounts(*signature);
    signature->setParameters(signatureScope.takeLocals());
    return TypeDesc(kTypeFunctionPointer, signature);  // the types holding the signature own it
}

AstNode* Parser::parseConst() {
    consume();
    AstNode* list = nullptr;
    do {
        const Name name = parseTypedName();
        expect(TOK_EQ);
        const Constant value = convertConstant(parseConstExpression(), name.declaredType().kind);
        auto symbol =
            std::make_unique<VarSymbol>(name.text, name.declaredType(), STORAGE_CONSTANT);
        symbol->setValue() = VarDefault{value.intValue, value.floatValue, value.text};
        if (!c_.scope.addVariable(symbol)) {
            c_.fail("Duplicate variable name '%s'", name.text.c_str());
        }
        list = appendItem(list, nullptr, makeNode(c_, EMPTY_STMT));
    } while (accept(TOK_COMMA));
    return list;
}

AstNode* Parser::parseVariableList(int32_t storageClass) {
    consume();
    AstNode* list = parseVariableEntry(storageClass);
    while (accept(TOK_COMMA)) {
        list = appendItem(list, nullptr, parseVariableEntry(storageClass));
    }
    return list;
}

AstNode* Parser::parseVariableEntry(int32_t storageClass) {
    if (la() == TOK_INFERRED_NAME) {
        const std::string name = takeText();
        expect(TOK_EQ);
        AstNode* value = parseExpression();
        return declareAndInitialize(name, *value->valueType, storageClass, value);
    }
    const Name name = parseDeclaredName(false);
    if (storageClass == STORAGE_GLOBAL && accept(TOK_LBRACKET)) {
        AstNode* sizes = parseExpressionList();
        expect(TOK_RBRACKET);
        if (findVariableByName(c_, name.text) != nullptr) {
            c_.fail("Duplicate variable name '%s'", name.text.c_str());
        }
        TypeDesc type = name.declaredType();
        type.setDimensions(countListLinks(sizes));
        VarSymbol* array = declareVariable(c_, name.text, type, STORAGE_GLOBAL);
        AstNode* creation = makeVariableNode(c_, NEW_ARRAY, array, {sizes});
        return makeNode(c_, ASSIGN, {makeVariableNode(c_, VAR_IDENT, array), creation});
    }
    const TypeDesc type = la() == TOK_LPAREN ? parseSignature(name, true) : name.declaredType();
    AstNode* value = accept(TOK_EQ) ? parseExpression() : nullptr;
    return declareAndInitialize(name.text, type, storageClass, value);
}

AstNode* Parser::declareAndInitialize(const std::string& name, const TypeDesc& type, int32_t storageClass,
                                      AstNode* value) {
    VarSymbol* variable = declareVariable(c_, name, type, storageClass);
    if (value == nullptr) {
        return makeNode(c_, EMPTY_STMT);
    }
    return makeNode(c_, ASSIGN, {makeVariableNode(c_, VAR_IDENT, variable), value});
}

// Dim creates a global array, or creates an existing one anew with the same number of dimensions.
AstNode* Parser::parseDim() {
    consume();
    AstNode* list = nullptr;
    do {
        const Name name = parseDeclaredName(false);
        expect(TOK_LPAREN);
        AstNode* sizes = parseExpressionList();
        expect(TOK_RPAREN);
        const int dimensions = countListLinks(sizes);
        TypeDesc type = name.declaredType();
        type.setDimensions(dimensions);
        VarSymbol* array = findVariableByName(c_, name.text);
        if (array == nullptr) {
            array = declareVariable(c_, name.text, type, STORAGE_GLOBAL);
        } else if (!array->type.sameType(type)) {
            c_.fail("Duplicate variable name '%s'", name.text.c_str());
        } else if (array->type.dimensionCount != dimensions) {
            c_.fail("Attempt to redimension the '%s' array with a different number of dimensions",
                    name.text.c_str());
        }
        AstNode* creation = makeVariableNode(c_, NEW_ARRAY, array, {sizes});
        AstNode* entry = makeNode(c_, ASSIGN, {makeVariableNode(c_, VAR_IDENT, array), creation});
        list = appendItem(list, nullptr, entry);
    } while (accept(TOK_COMMA));
    return list;
}

// ---- statements -------------------------------------------------------------------------------------------------

AstNode* Parser::parseStatement() {
    const Nested level(c_);
    switch (la()) {
        case TOK_IDENTIFIER: return parseNameStatement();
        case TOK_STOP: consume(); return makeNode(c_, STOP);
        case TOK_DIM: return parseDim();
        case TOK_INSERT:
        case TOK_DELETE: return parseObjectStatement();
        case TOK_EXIT:
            consume();
            if (loopDepth_ == 0) {
                fail("'Exit' used outside of a loop");
            }
            return makeNode(c_, EXIT);
        case TOK_RETURN: return parseReturn();
        case TOK_ABORT: {
            consume();
            AstNode* code = startsExpression(la()) ? parseExpression() : nullptr;
            return makeNode(c_, ABORT, {code});
        }
        case TOK_IF: return parseIf();
        case TOK_FOR: return parseFor();
        case TOK_ASSERT: {
            consume();
            AstNode* condition = parseExpression();
            AstNode* message = accept(TOK_ELSE) ? parseExpression() : makeTextNode(c_, STRING_LITERAL, "");
            return makeNode(c_, ASSERT, {condition, message});
        }
        case TOK_WHILE: {
            const int32_t whileLine = nextLine();
            consume();
            AstNode* condition = parseExpression();
            AstNode* body = parseLoopBody();
            expect(TOK_WEND);
            c_.line = whileLine;
            return makeNode(c_, WHILE, {condition, body});
        }
        case TOK_SELECT: return parseSelect();
        case TOK_REPEAT: {
            consume();
            AstNode* body = parseLoopBody();
            if (accept(TOK_UNTIL)) {
                const int32_t untilLine = c_.line;
                AstNode* condition = parseExpression();
                c_.line = untilLine;
                return makeNode(c_, REPEAT, {body, condition});
            }
            expect(TOK_FOREVER);
            return makeNode(c_, REPEAT, {body});
        }
        case TOK_LOCAL: return parseVariableList(STORAGE_LOCAL);
        default: break;
    }
    if (isReflection(la())) {
        return makeNode(c_, DISCARD_EXPR, {parseReflectionCall()});
    }
    syntaxError();
}

AstNode* Parser::parseNameStatement() {
    const Name name = parseDeclaredName(false);
    switch (la()) {
        case TOK_EQ: {
            consume();
            return assignment(name, parseExpression());
        }
        case TOK_LBRACKET: {
            consume();
            AstNode* indexes = parseExpressionList();
            expect(TOK_RBRACKET);
            expect(TOK_EQ);
            return elementAssignment(name, indexes, true, parseExpression());
        }
        case TOK_FIELD_ACCESS: return parseFieldPathStatement(name);
        case TOK_LPAREN: {
            consume();
            if (accept(TOK_RPAREN)) {
                return callStatement(name, makeNode(c_, EMPTY_EXPR));
            }
            AstNode* first = parseExpression();
            AstNode* list = argumentLink(c_, nullptr, first);
            if (la() == TOK_COMMA) {
                while (accept(TOK_COMMA)) {
                    list = argumentLink(c_, list, parseExpression());
                }
                expect(TOK_RPAREN);
                if (accept(TOK_EQ)) {
                    return elementAssignment(name, list, false, parseExpression());
                }
                return callStatement(name, list);
            }
            expect(TOK_RPAREN);
            if (accept(TOK_EQ)) {
                return elementAssignment(name, list, false, parseExpression());
            }
            // "(first)" is the beginning of the first argument of a call without parentheses.
            list = argumentLink(c_, nullptr, parseExpression(first));
            while (accept(TOK_COMMA)) {
                list = argumentLink(c_, list, parseExpression());
            }
            return callStatement(name, list);
        }
        default: {
            AstNode* arguments = startsExpression(la()) ? parseExpressionList() : makeNode(c_, EMPTY_EXPR);
            return callStatement(name, arguments);
        }
    }
}

// name = value. With the option properties, a name that does not resolve is, inside a method, a property written
// through its setter on Self.
AstNode* Parser::assignment(const Name& name, AstNode* value) {
    AstNode* target = nullptr;
    try {
        target = resolveVariable(c_, name.text, name.type, false);
    } catch (const CompileError&) {
        if (!c_.options().properties) throw;
        VarSymbol* self = c_.currentFunction != nullptr ? findVariableByName(c_, "self") : nullptr;
        if (self == nullptr || c_.currentClass == nullptr) c_.fail("Field or property '%s'", name.text.c_str());
        try {
            return resolveCall(c_, "set" + name.text, argumentLink(c_, nullptr, value), false,
                               makeVariableNode(c_, VAR_VALUE, self));
        } catch (const CompileError&) {
            c_.fail("Field or property '%s' not found in type '%s'", name.text.c_str(), c_.currentClass->name.c_str());
        }
    }
    checkSuffix(name, *target->valueType, "Variable type mismatch for '%s'");
    return makeNode(c_, ASSIGN, {target, value});
}

AstNode* Parser::callStatement(const Name& name, AstNode* arguments) {
    if (sameName(name.text, "WriteObject")) {
        if (countListLinks(arguments) != 2) {
            fail("2 parameters expected");
        }
        // As a statement its result is dropped, with or without parentheses.
        return makeNode(c_, DISCARD_EXPR,
                        {makeNode(c_, WRITE_OBJ_REC, {arguments->child(0)->child(1), arguments->child(1)})});
    }
    return resolveCall(c_, name.text, arguments, false, nullptr);
}

AstNode* Parser::elementAssignment(const Name& name, AstNode* indexes, bool bracketed, AstNode* value) {
    VarSymbol* array = findVariableByName(c_, name.text);
    if (array == nullptr && bracketed) {
        c_.fail("Variable '%s' not found", name.text.c_str());
    }
    if (array == nullptr || array->type.dimensionCount == 0) {
        fail("Variable is not an array");
    }
    const int found = countListLinks(indexes);
    if (found != array->type.dimensionCount) {
        if (!bracketed) {
            fail("Incorrect number of dimensions");
        }
        c_.fail("Incorrect number of dimensions (found %d, expected %d)", found, array->type.dimensionCount);
    }
    return makeNode(c_, ASSIGN_ARRAY_ELT, {makeVariableNode(c_, VAR_IDENT, array), indexes, value});
}

// A statement that begins with name \ member: a method call on the name, or an assignment to the last field of a
// path (a path of two or more links keeps extending, so it cannot end in a method call).
AstNode* Parser::parseFieldPathStatement(const Name& first) {
    consume();
    Name pending = parseDeclaredName(false);
    if (accept(TOK_LPAREN)) {
        AstNode* arguments = parseArguments();
        return resolveCall(c_, pending.text, arguments, false, variableValue(first));
    }
    AstNode* object = variableValue(first);
    if (!isObjectType(*object->valueType)) {
        fail("Variable must be a type instance");
    }
    while (accept(TOK_FIELD_ACCESS)) {
        const Name next = parseDeclaredName(false);
        object = fieldOf(object, pending, "Variable must be a type instance", true);
        pending = next;
    }
    if (accept(TOK_EQ)) {
        AstNode* value = parseExpression();
        if (!isObjectType(*object->valueType)) {
            fail("Variable must be a type instance");
        }
        const auto* objectClass = static_cast<const ClassSymbol*>(object->valueType->classSymbol);
        if (objectClass->findField(pending.text) == nullptr && c_.options().properties) {
            try {
                return resolveCall(c_, "set" + pending.text, argumentLink(c_, nullptr, value), false, object);
            } catch (const CompileError&) {
                c_.fail("Field or property '%s' not found in type '%s'", pending.text.c_str(),
                        objectClass->name.c_str());
            }
        }
        return makeNode(c_, ASSIGN, {fieldOf(object, pending, "Variable must be a type instance", true), value});
    }
    if (!accept(TOK_LBRACKET)) {
        syntaxError();
    }
    AstNode* indexes = parseExpressionList();
    expect(TOK_RBRACKET);
    expect(TOK_EQ);
    AstNode* value = parseExpression();
    AstNode* field = fieldOf(object, pending, "Expression must be a type instance", true);
    const int dimensions = field->valueType->dimensionCount;
    if (dimensions == 0) {
        fail("Expression is not an array");
    }
    const int found = countListLinks(indexes);
    if (found != dimensions) {
        c_.fail("Incorrect number of dimensions (found %d, expected %d)", found, dimensions);
    }
    return makeNode(c_, ASSIGN_ARRAY_ELT, {field, indexes, value});
}

// After If and its condition (and an optional Then) a separator starts a block If; anything else a one-line If,
// which ends at the line end without taking it, so that the line end also ends what encloses it.
AstNode* Parser::parseIf() {
    const int32_t ifLine = nextLine();
    consume();
    AstNode* condition = parseExpression();
    accept(TOK_THEN);
    if (!isSeparator(la())) {
        AstNode* thenPart = parseLineStatements();
        AstNode* elsePart = accept(TOK_ELSE) ? parseLineStatements() : nullptr;
        if (la() != TOK_END_OF_LINE && la() != TOK_END_OF_INPUT) {
            syntaxError();
        }
        c_.line = ifLine;
        return makeNode(c_, IF, {condition, thenPart, elsePart});
    }
    consume();
    // Each ElseIf branch is an If in the else part of the branch before it; the branches are read in a loop and
    // their nodes made from the last one back, so a chain of any length takes no nesting.
    struct Branch {
        int32_t line;
        AstNode* condition;
        AstNode* block;
    };
    std::vector<Branch> branches{{ifLine, condition, parseBlock()}};
    AstNode* elsePart = nullptr;
    for (;;) {
        if (accept(TOK_ELSE)) {
            elsePart = parseBlock();
            break;
        }
        if (la() != TOK_ELSEIF) {
            break;
        }
        const int32_t line = nextLine();
        consume();
        AstNode* branchCondition = parseExpression();
        accept(TOK_THEN);
        if (!isSeparator(la())) {
            syntaxError();
        }
        consume();
        branches.push_back({line, branchCondition, parseBlock()});
    }
    expect(TOK_ENDIF);
    for (auto branch = branches.rbegin(); branch != branches.rend(); ++branch) {
        c_.line = branch->line;
        elsePart = makeNode(c_, IF, {branch->condition, branch->block, elsePart});
    }
    return elsePart;
}

AstNode* Parser::parseLoopBody() {
    ++loopDepth_;
    AstNode* body = parseBlock();
    --loopDepth_;
    return body;
}

// The checks made after a loop's body name the For line.
AstNode* Parser::parseFor() {
    const int32_t forLine = nextLine();
    consume();
    ForVariable variable = parseForVariable();
    expect(TOK_EQ);
    if (accept(TOK_EACHIN)) {
        return parseEachInFor(variable, forLine);
    }
    if (accept(TOK_EACH)) {
        return parseEachFor(variable, false, forLine);
    }
    if (accept(TOK_EACHSUB)) {
        return parseEachFor(variable, true, forLine);
    }
    return parseCountingFor(variable, forLine);
}

ForVariable Parser::parseForVariable() {
    ForVariable variable;
    if (!accept(TOK_LOCAL)) {
        const Name name = parseDeclaredName(false);
        variable.node = resolveIdentifier(c_, name.text, name.type);
        checkSuffix(name, *variable.node->valueType, "Variable type mismatch for %s");
        return variable;
    }
    if (la() == TOK_INFERRED_NAME) {
        const std::string name = takeText();
        variable.inferred = std::make_unique<VarSymbol>(name, TypeDesc(kTypeUnresolved), STORAGE_LOCAL);
        variable.node = makeVariableNode(c_, VAR_IDENT, variable.inferred.get());
        return variable;
    }
    const Name name = parseDeclaredName(false);
    VarSymbol* local = declareVariable(c_, name.text, name.declaredType(), STORAGE_LOCAL);
    variable.node = makeVariableNode(c_, VAR_IDENT, local);
    return variable;
}

// Enters an inferred control variable with the type it now has.
void Parser::declareInferred(ForVariable& variable, const TypeDesc& type) {
    variable.inferred->type = type;
    variable.node->valueType = c_.nodes.keepType(type);
    const std::string name = variable.inferred->name.str();
    if (!c_.scope.addVariable(variable.inferred)) {
        c_.fail("Duplicate variable name '%s'", name.c_str());
    }
    variable.inferred.reset();
}

AstNode* Parser::parseCountingFor(ForVariable& variable, int32_t statementLine) {
    AstNode* start = parseExpression();
    const bool until = la() == TOK_UNTIL;
    if (!accept(TOK_TO) && !accept(TOK_UNTIL)) {
        syntaxError();
    }
    AstNode* limit = parseExpression();
    Constant step;
    step.intValue = 1;
    if (accept(TOK_STEP)) {
        step = parseConstExpression();
    }
    AstNode* body = parseLoopBody();
    expect(TOK_NEXT);
    c_.line = statementLine;
    if (variable.inferred) {
        fail("Cannot infer type");
    }
    const TypeDesc& type = *variable.node->valueType;
    const bool isInt = type.dimensionCount == 0 && type.kind == kTypeInt;
    const bool isFloat = type.dimensionCount == 0 && type.kind == kTypeFloat;
    if (!isInt && !isFloat) {
        fail("Variable type mismatch");
    }
    step = convertConstant(step, type.kind);
    if (until) {
        AstNode* one = isInt ? makeIntNode(c_, INT_LITERAL, 1) : makeFloatNode(c_, FLOAT_LITERAL, 1.0f);
        limit = makeNode(c_, SUB, {limit, one});
    }
    AstNode* loop = newNode(c_, FOR, {variable.node, start, limit, body});
    loop->intValue = step.intValue;
    loop->floatValue = step.floatValue;
    loop->isFloatStep = isFloat;
    return finishNode(c_, loop);
}

AstNode* Parser::parseEachFor(ForVariable& variable, bool includeSubclasses, int32_t statementLine) {
    if (la() != TOK_IDENTIFIER) {
        syntaxError();
    }
    const std::string className = takeText();
    ClassSymbol* classSymbol = findClassByName(c_, className);
    if (classSymbol == nullptr) {
        c_.fail("Unknown type %s", className.c_str());
    }
    if (variable.inferred) {
        declareInferred(variable, objectTypeOf(classSymbol));
    }
    AstNode* body = parseLoopBody();
    expect(TOK_NEXT);
    c_.line = statementLine;
    const TypeDesc& type = *variable.node->valueType;
    if (!isObjectType(type) || type.classSymbol != classSymbol) {
        fail("Type mismatch");
    }
    return makeClassNode(c_, includeSubclasses ? FOREACH_SUB : FOREACH, classSymbol, {variable.node, body});
}

// For x = EachIn collection: a loop over the enumerator that the collection's GetEnumerator method returns.
AstNode* Parser::parseEachInFor(ForVariable& variable, int32_t statementLine) {
    AstNode* collection = parseExpression();
    const TypeDesc collectionType = *collection->valueType;
    const bool scriptObject = collectionType.kind == kTypeScriptClass && collectionType.dimensionCount == 0;
    FuncSymbol* getEnumerator = nullptr;
    FuncSymbol* getItem = nullptr;
    auto checkMethods = [&] {
        getEnumerator = static_cast<ClassSymbol*>(collectionType.classSymbol)->findMethod("GetEnumerator");
        if (getEnumerator == nullptr) {
            fail("'EachIn' applied on an object that lacks the 'GetEnumerator' method");
        }
        const TypeDesc& enumeratorType = getEnumerator->resultType();
        const auto* enumeratorClass =
            isObjectType(enumeratorType) ? static_cast<ClassSymbol*>(enumeratorType.classSymbol) : nullptr;
        getItem = enumeratorClass != nullptr ? enumeratorClass->findMethod("GetItem") : nullptr;
        if (getItem == nullptr || enumeratorClass->findMethod("MoveNext") == nullptr) {
            fail(
                "Invalid use of 'EachIn', method 'GetEnumerator' must return an object with methods 'MoveNext' and "
                "'GetItem'");
        }
    };
    if (scriptObject) {
        checkMethods();
        if (variable.inferred) {
            declareInferred(variable, getItem->resultType());
        }
    }
    AstNode* body = parseLoopBody();
    expect(TOK_NEXT);
    c_.line = statementLine;
    if (!scriptObject) {
        fail("Invalid variable type for 'EachIn'");
    }
    checkMethods();
    const std::string enumeratorName = "_tmpEnumerator" + std::to_string(++c_.eachInCounter);
    auto enumeratorSymbol =
        std::make_unique<VarSymbol>(enumeratorName, getEnumerator->resultType(), STORAGE_LOCAL);
    VarSymbol* enumerator = enumeratorSymbol.get();
    if (!c_.scope.addVariable(enumeratorSymbol)) {
        c_.fail("Duplicate variable name '%s'", enumeratorName.c_str());
    }
    AstNode* empty = makeNode(c_, EMPTY_EXPR);
    AstNode* init = makeNode(c_, ASSIGN, {makeVariableNode(c_, VAR_IDENT, enumerator),
                                           resolveCall(c_, "GetEnumerator", empty, true, collection)});
    AstNode* condition =
        resolveCall(c_, "MoveNext", makeNode(c_, EMPTY_EXPR), true, makeVariableNode(c_, VAR_VALUE, enumerator));
    AstNode* item =
        resolveCall(c_, "GetItem", makeNode(c_, EMPTY_EXPR), true, makeVariableNode(c_, VAR_VALUE, enumerator));
    const TypeDesc& target = *variable.node->valueType;
    if (item->valueType->kind == kTypeScriptClass && target.kind == kTypeScriptClass &&
        !static_cast<ClassSymbol*>(item->valueType->classSymbol)
             ->isSubclassOf(static_cast<ClassSymbol*>(target.classSymbol))) {
        item = makeClassNode(c_, CAST, static_cast<ClassSymbol*>(target.classSymbol), {item});
    }
    AstNode* fetch = makeNode(c_, ASSIGN, {variable.node, item});
    if (isObjectType(target)) {
        AstNode* current = variable.node->variable != nullptr
                               ? makeVariableNode(c_, VAR_VALUE, variable.node->variable)
                               : variable.node;
        AstNode* notNull = makeNode(c_, NE, {current, makeNode(c_, NULL_LITERAL)});
        body = makeNode(c_, IF, {notNull, body});
    }
    AstNode* cleanup = makeNode(c_, DELETE, {makeVariableNode(c_, VAR_IDENT, enumerator)});
    AstNode* loopBody =
        makeNode(c_, STMT_LIST, {fetch, makeNode(c_, STMT_LIST, {body, makeNode(c_, EMPTY_STMT)})});
    AstNode* loop = makeNode(c_, WHILE, {condition, loopBody});
    AstNode* ending = makeNode(c_, STMT_LIST, {cleanup, makeNode(c_, EMPTY_STMT)});
    return makeNode(c_, STMT_LIST, {init, makeNode(c_, STMT_LIST, {loop, ending})});
}

AstNode* Parser::parseSelect() {
    const int32_t selectLine = nextLine();
    consume();
    AstNode* selector = parseExpression();
    skipSeparators();
    AstNode* lastCase = nullptr;
    while (accept(TOK_CASE)) {
        AstNode* value = parseExpression();
        AstNode* body = parseBlock();
        lastCase = makeNode(c_, CASE, {lastCase, value, body});
    }
    AstNode* defaultBody = accept(TOK_DEFAULT) ? parseBlock() : nullptr;
    expect(TOK_END_SELECT);
    c_.line = selectLine;
    return makeNode(c_, SELECT, {selector, lastCase, defaultBody});
}

AstNode* Parser::parseReturn() {
    consume();
    AstNode* value = startsExpression(la()) ? parseExpression() : nullptr;
    if (c_.currentFunction == nullptr) {
        fail(value != nullptr ? "Return can't appear in main program" : "Return cannot appear in main program");
    }
    return makeFunctionNode(c_, RETURN, c_.currentFunction, {value});
}

AstNode* Parser::parseObjectStatement() {
    if (accept(TOK_INSERT)) {
        AstNode* object = parseExpression();
        const int where = la();
        if (where != TOK_BEFORE && where != TOK_AFTER) {
            syntaxError();
        }
        consume();
        AstNode* reference = parseExpression();
        if (!isObjectType(*object->valueType) || !isObjectType(*reference->valueType)) {
            fail("Objects expected");
        }
        if (!object->valueType->equals(*reference->valueType)) {
            fail("Objects types are different");
        }
        return makeNode(c_, where == TOK_BEFORE ? INSERT_BEFORE : INSERT_AFTER, {object, reference});
    }
    consume();
    if (la() == TOK_EACH || la() == TOK_EACHSUB) {
        const AstNodeKind kind = la() == TOK_EACH ? DEL_EACH : DEL_EACH_SUB;
        consume();
        if (la() != TOK_IDENTIFIER) {
            syntaxError();
        }
        return makeClassNode(c_, kind, classNamed(takeText()));
    }
    AstNode* object = parseExpression();
    if (!isObjectType(*object->valueType)) {
        fail("Object expected");
    }
    return makeNode(c_, DELETE, {object});
}

// ---- expressions ------------------------------------------------------------------------------------------------

void Parser::checkSuffix(const Name& name, const TypeDesc& actual, const char* format) {
    if (name.written() && !name.type.sameType(actual)) {
        c_.fail(format, name.text.c_str());
    }
}

// Of the arithmetic operators only + has a string instruction (joining); ^ converts its operands to floats.
AstNode* Parser::binary(AstNodeKind kind, AstNode* left, AstNode* right) {
    const bool numericOnly = kind == SUB || kind == MULT || kind == DIV || kind == MOD;
    if (numericOnly && (left->valueType->kind == kTypeString || right->valueType->kind == kTypeString)) {
        fail("This operator cannot be applied to strings");
    }
    return makeNode(c_, kind, {left, right});
}

// A leading Not takes a comparison; the level-1 operators that follow apply to the negation. "Not Not ..." of any
// length is counted in a loop.
AstNode* Parser::parseExpression(AstNode* first) {
    const Nested level(c_);
    AstNode* left = nullptr;
    if (first == nullptr && la() == TOK_NOT) {
        int negations = 0;
        while (accept(TOK_NOT)) {
            ++negations;
        }
        left = parseComparison(nullptr);
        for (; negations > 0; --negations) {
            left = makeNode(c_, NOT, {left});
        }
    } else {
        left = parseComparison(first);
    }
    for (;;) {
        AstNodeKind kind;
        switch (la()) {
            case TOK_OR: kind = OR; break;
            case TOK_XOR: kind = XOR; break;
            case TOK_AND: kind = AND; break;
            case TOK_SHL: kind = SHL; break;
            case TOK_SHR: kind = SHR; break;
            default: return left;
        }
        consume();
        left = binary(kind, left, parseComparison(nullptr));
    }
}

AstNode* Parser::parseComparison(AstNode* first) {
    AstNode* left = parseSum(first);
    for (;;) {
        AstNodeKind kind;
        switch (la()) {
            case TOK_EQ: kind = EQ; break;
            case TOK_NE: kind = NE; break;
            case TOK_LT: kind = LT; break;
            case TOK_LE: kind = LE; break;
            case TOK_GT: kind = GT; break;
            case TOK_GE: kind = GE; break;
            default: return left;
        }
        consume();
        left = binary(kind, left, parseSum(nullptr));
    }
}

AstNode* Parser::parseSum(AstNode* first) {
    AstNode* left = parseProduct(first);
    while (la() == TOK_PLUS || la() == TOK_MINUS) {
        const AstNodeKind kind = la() == TOK_PLUS ? ADD : SUB;
        consume();
        left = binary(kind, left, parseProduct(nullptr));
    }
    return left;
}

AstNode* Parser::parseProduct(AstNode* first) {
    AstNode* left = first != nullptr ? parsePostfix(first) : parseUnary();
    for (;;) {
        AstNodeKind kind;
        switch (la()) {
            case TOK_POW: kind = POW; break;
            case TOK_MULT: kind = MULT; break;
            case TOK_MOD: kind = MOD; break;
            case TOK_DIV: kind = DIV; break;
            default: return left;
        }
        consume();
        left = binary(kind, left, parseUnary());
    }
}

// A run of prefix operators is read in a loop and applied to its operand from the innermost out, so "- - - x" of
// any length takes no nesting.
AstNode* Parser::parseUnary() {
    std::vector<int> prefixes;
    for (;;) {
        const int token = la();
        if (token == TOK_PLUS || token == TOK_MINUS || token == TOK_ABS || token == TOK_BEFORE || token == TOK_AFTER) {
            consume();
        } else if (token == TOK_STR) {
            consume();
            accept(TOK_STRING_SUFFIX);
        } else {
            break;
        }
        prefixes.push_back(token);
    }
    AstNode* operand = la() == TOK_ARRAYSIZE ? parseArraySize() : parsePostfix(parsePrimary());
    for (auto prefix = prefixes.rbegin(); prefix != prefixes.rend(); ++prefix) {
        // Signs and Abs take numbers: no instruction negates a text.
        if ((*prefix == TOK_PLUS || *prefix == TOK_MINUS || *prefix == TOK_ABS) &&
            operand->valueType->kind == kTypeString) {
            fail("Operator cannot be applied to strings");
        }
        switch (*prefix) {
            case TOK_MINUS: operand = makeNode(c_, NEG, {operand}); break;
            case TOK_ABS: operand = makeNode(c_, ABS, {operand}); break;
            case TOK_STR:
                if (isObjectType(*operand->valueType)) {
                    operand = makeNode(c_, REF2STRING, {operand});
                }
                break;
            case TOK_BEFORE:
            case TOK_AFTER:
                if (!isObjectType(*operand->valueType)) {
                    fail(*prefix == TOK_BEFORE ? "'Before' must be used with a custom type object"
                                               : "'After' must be used with a custom type object");
                }
                operand = makeNode(c_, *prefix == TOK_BEFORE ? BEFORE_OBJECT : AFTER_OBJECT, {operand});
                break;
            default: break;  // a leading + changes nothing
        }
    }
    return operand;
}

AstNode* Parser::parseArraySize() {
    const Nested level(c_);
    consume();
    AstNode* array = nullptr;
    if (accept(TOK_LPAREN)) {
        array = parseUnary();
        if (accept(TOK_COMMA)) {
            AstNode* dimension = parseUnary();
            expect(TOK_RPAREN);
            return makeNode(c_, ARRAY_SIZE, {array, dimension});
        }
        array = parseExpression(array);
        expect(TOK_RPAREN);
        array = parsePostfix(array);
    } else {
        array = parseUnary();
    }
    return makeNode(c_, ARRAY_SIZE, {array, makeIntNode(c_, INT_LITERAL, 0)});
}

// IsA and As bind tighter than the prefix operators.
AstNode* Parser::parsePostfix(AstNode* operand) {
    for (;;) {
        if (accept(TOK_ISA)) {
            if (la() != TOK_IDENTIFIER) {
                syntaxError();
            }
            operand = makeClassNode(c_, ISA, classNamed(takeText()), {operand});
            continue;
        }
        if (!accept(TOK_AS)) {
            return operand;
        }
        const TypeDesc& type = *operand->valueType;
        const int kind = type.dimensionCount == 0 ? type.kind : kTypeUnresolved;
        switch (la()) {
            case TOK_INT:
            case TOK_FLOAT:
            case TOK_STRING: {
                static constexpr const char* refusals[3] = {"This type cannot be converted to an integer",
                                                            "This type cannot be converted to a float",
                                                            "This type cannot be converted to a string"};
                const int wanted = la() - TOK_INT;  // the type words come in the order of the kinds
                consume();
                if (kind < kTypeInt || kind > kTypeString) {
                    fail(refusals[wanted]);
                }
                operand = convertToType(c_, operand, TypeDesc(wanted));
                break;
            }
            case TOK_IDENTIFIER: operand = makeClassNode(c_, CAST, classNamed(takeText()), {operand}); break;
            default: syntaxError();
        }
    }
}

AstNode* Parser::parsePrimary() {
    switch (la()) {
        case TOK_LPAREN: {
            consume();
            AstNode* inner = parseExpression();
            expect(TOK_RPAREN);
            return inner;
        }
        case TOK_INTEGER_LITERAL: return makeIntNode(c_, INT_LITERAL, take().intValue);
        case TOK_FLOAT_LITERAL: return makeFloatNode(c_, FLOAT_LITERAL, take().floatValue);
        case TOK_STRING_LITERAL: return makeTextNode(c_, STRING_LITERAL, takeText());
        case TOK_IDENTIFIER: return parseReference();
        case TOK_NULL: consume(); return makeNode(c_, NULL_LITERAL);
        case TOK_NOP: consume(); return makeNode(c_, NOP_LITERAL);
        case TOK_NEW:
        case TOK_FIRST:
        case TOK_LAST: {
            const int token = la();
            consume();
            if (la() != TOK_IDENTIFIER) {
                syntaxError();
            }
            const std::string className = takeText();
            if (token == TOK_NEW && sameName(className, "Object")) {
                fail("New on 'Object' class : invalid");
            }
            if (token == TOK_NEW && sameName(className, "Collectable")) {
                fail("New on 'Collectable' class : invalid");
            }
            const AstNodeKind kind = token == TOK_NEW ? NEW : token == TOK_FIRST ? FIRST_OBJECT : LAST_OBJECT;
            return makeClassNode(c_, kind, classNamed(className));
        }
        default: break;
    }
    if (isReflection(la())) {
        return parseReflectionCall();
    }
    syntaxError();
}

AstNode* Parser::variableValue(const Name& name) {
    AstNode* value = resolveVariable(c_, name.text, name.type);
    checkSuffix(name, *value->valueType, "Variable type mismatch for '%s'");
    return value;
}

AstNode* Parser::arrayElement(const Name& name, AstNode* indexes) {
    VarSymbol* array = findVariableByName(c_, name.text);
    if (array == nullptr) {
        c_.fail("Variable '%s' not found", name.text.c_str());
    }
    if (array->type.dimensionCount == 0) {
        c_.fail("Variable '%s' is not an array", name.text.c_str());
    }
    checkSuffix(name, array->type, "Variable type mismatch for %s");
    if (countListLinks(indexes) != array->type.dimensionCount) {
        fail("Incorrect number of dimensions");
    }
    return makeVariableNode(c_, VAR_ARRAY_ELT_VALUE, array, {indexes});
}

// The field of an object, or with the option properties its getter.
AstNode* Parser::fieldOf(AstNode* object, const Name& field, const char* objectMessage, bool statementPath) {
    if (!isObjectType(*object->valueType)) {
        fail(objectMessage);
    }
    const auto* objectClass = static_cast<const ClassSymbol*>(object->valueType->classSymbol);
    VarDecl* declaration = objectClass->findField(field.text);
    if (declaration == nullptr) {
        if (c_.options().properties) {
            try {
                return resolveCall(c_, "get" + field.text, makeNode(c_, EMPTY_EXPR), true, object);
            } catch (const CompileError&) {
                if (statementPath) {
                    c_.fail("Field or property '%s' not found in type '%s'", field.text.c_str(),
                            objectClass->name.c_str());
                }
                c_.fail("Field or property '%s' not found (or not accessible) in type '%s'", field.text.c_str(),
                        objectClass->name.c_str());
            }
        }
        c_.fail("Field '%s' not found in type '%s'", field.text.c_str(), objectClass->name.c_str());
    }
    if (field.written() && !field.type.sameType(declaration->type)) {
        const std::string written = field.type.toString();
        c_.fail("Type mismatch (found %s, %s expected)", written.c_str(), declaration->type.toString());
    }
    checkFieldAccess(c_, *declaration);
    return makeFieldNode(c_, FIELD_VALUE, declaration, {object});
}

AstNode* Parser::parseReference() {
    const Name name = parseDeclaredName(false);
    AstNode* node = nullptr;
    if (accept(TOK_LPAREN)) {
        AstNode* arguments = parseArguments();
        const int count = countListLinks(arguments);
        if (sameName(name.text, "ReadObject")) {
            if (count != 1) {
                fail("1 parameter expected");
            }
            node = makeNode(c_, READ_OBJ_REC, {arguments->child(1)});
        } else if (sameName(name.text, "WriteObject")) {
            if (count != 2) {
                fail("2 parameters expected");
            }
            node = makeNode(c_, WRITE_OBJ_REC, {arguments->child(0)->child(1), arguments->child(1)});
        } else if (VarSymbol* array = findVariableByName(c_, name.text); array && array->type.dimensionCount > 0) {
            node = arrayElement(name, arguments);
        } else {
            node = resolveCall(c_, name.text, arguments, true, nullptr);
        }
    } else if (accept(TOK_LBRACKET)) {
        AstNode* indexes = parseExpressionList();
        expect(TOK_RBRACKET);
        node = arrayElement(name, indexes);
    } else {
        node = variableValue(name);
    }
    while (accept(TOK_FIELD_ACCESS)) {
        const Name member = parseDeclaredName(false);
        if (accept(TOK_LPAREN)) {
            AstNode* arguments = parseArguments();
            if (!isObjectType(*node->valueType)) {
                fail("Variable must be a type instance");
            }
            node = resolveCall(c_, member.text, arguments, true, node);
        } else if (accept(TOK_LBRACKET)) {
            AstNode* indexes = parseExpressionList();
            expect(TOK_RBRACKET);
            AstNode* field = fieldOf(node, member, "Variable must be a type instance");
            if (field->kind != FIELD_VALUE || field->valueType->dimensionCount == 0) {
                fail("Field is not an array");
            }
            if (countListLinks(indexes) != field->valueType->dimensionCount) {
                fail("Incorrect number of dimensions");
            }
            node = makeFieldNode(c_, FIELD_ARRAY_ELT_VALUE, field->field, {node, indexes});
        } else {
            node = fieldOf(node, member, "Variable must be a type instance");
        }
    }
    return node;
}

// A reflection built-in with its fixed number of arguments in parentheses; none when its node cannot be made
// (the statement or expression using it reports).
AstNode* Parser::parseReflectionCall() {
    const AstNodeKind kind = reflectionKind(la());
    consume();
    expect(TOK_LPAREN);
    AstNode* call = newNode(c_, kind);
    if (kind == REFLECT_COUNT_SUB_CLASSES && accept(TOK_RPAREN)) {
        call->children[0] = makeIntNode(c_, INT_LITERAL, 0);
        return finishNode(c_, call);
    }
    const int count = reflectionArgumentCount(kind);
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            expect(TOK_COMMA);
        }
        call->children[static_cast<std::size_t>(i)] = parseExpression();
    }
    expect(TOK_RPAREN);
    return finishNode(c_, call);
}

AstNode* Parser::parseArguments() {
    if (accept(TOK_RPAREN)) {
        return makeNode(c_, EMPTY_EXPR);
    }
    AstNode* list = parseExpressionList();
    expect(TOK_RPAREN);
    return list;
}

AstNode* Parser::parseExpressionList() {
    AstNode* list = argumentLink(c_, nullptr, parseExpression());
    while (accept(TOK_COMMA)) {
        list = argumentLink(c_, list, parseExpression());
    }
    return list;
}

// ---- constant expressions ---------------------------------------------------------------------------------------

Constant Parser::parseConstExpression() {
    const Nested level(c_);
    Constant left = parseConstSum();
    for (;;) {
        const int op = la();
        if (op < TOK_EQ || op > TOK_GE) {
            return left;
        }
        consume();
        Constant right = parseConstSum();
        promoteConstants(left, right);
        int order = 0;
        if (left.kind == kTypeString) {
            order = left.text.compare(right.text);  // byte by byte as unsigned characters
        } else if (left.kind == kTypeFloat) {
            order = left.floatValue < right.floatValue ? -1 : left.floatValue > right.floatValue ? 1 : 0;
        } else {
            order = left.intValue < right.intValue ? -1 : left.intValue > right.intValue ? 1 : 0;
        }
        bool holds = false;
        switch (op) {
            case TOK_EQ: holds = order == 0; break;
            case TOK_NE: holds = order != 0; break;
            case TOK_LT: holds = order < 0; break;
            case TOK_LE: holds = order <= 0; break;
            case TOK_GT: holds = order > 0; break;
            default: holds = order >= 0; break;
        }
        left = Constant{};
        left.intValue = holds ? 1 : 0;
    }
}

int32_t wrapping(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

Constant Parser::parseConstSum() {
    Constant left = parseConstProduct();
    while (la() == TOK_PLUS || la() == TOK_MINUS) {
        const bool plus = la() == TOK_PLUS;
        consume();
        Constant right = parseConstProduct();
        promoteConstants(left, right);
        if (left.kind == kTypeString) {
            if (!plus) {
                fail("Operator cannot be applied to strings");
            }
            left.text += right.text;
        } else if (left.kind == kTypeFloat) {
            left.floatValue = plus ? left.floatValue + right.floatValue : left.floatValue - right.floatValue;
        } else {
            left.intValue =
                wrapping(plus ? int64_t{left.intValue} + right.intValue : int64_t{left.intValue} - right.intValue);
        }
    }
    return left;
}

Constant Parser::parseConstProduct() {
    Constant left = parseConstUnary();
    while (la() == TOK_MULT || la() == TOK_DIV) {
        const bool multiply = la() == TOK_MULT;
        consume();
        Constant right = parseConstUnary();
        promoteConstants(left, right);
        if (left.kind == kTypeString) {
            fail("Operator cannot be applied to strings");
        }
        if (left.kind == kTypeFloat) {
            left.floatValue = multiply ? left.floatValue * right.floatValue : left.floatValue / right.floatValue;
        } else if (multiply) {
            left.intValue = wrapping(int64_t{left.intValue} * right.intValue);
        } else {
            if (right.intValue == 0) {
                fail("Division by zero");
            }
            left.intValue = wrapping(int64_t{left.intValue} / right.intValue);  // truncates toward zero
        }
    }
    return left;
}

// A run of signs is counted in a loop; each applies to a number only.
Constant Parser::parseConstUnary() {
    int signs = 0;
    bool negate = false;
    while (la() == TOK_PLUS || la() == TOK_MINUS) {
        negate = negate != (la() == TOK_MINUS);
        ++signs;
        consume();
    }
    Constant value = parseConstOperand();
    if (signs > 0 && value.kind == kTypeString) {
        fail("Operator cannot be applied to strings");
    }
    if (negate) {
        value.intValue = wrapping(-int64_t{value.intValue});
        value.floatValue = -value.floatValue;
    }
    return value;
}

Constant Parser::parseConstOperand() {
    Constant value;
    switch (la()) {
        case TOK_LPAREN: {
            consume();
            value = parseConstExpression();
            expect(TOK_RPAREN);
            return value;
        }
        case TOK_INTEGER_LITERAL: value.intValue = take().intValue; return value;
        case TOK_FLOAT_LITERAL:
            value.kind = kTypeFloat;
            value.floatValue = take().floatValue;
            return value;
        case TOK_STRING_LITERAL:
            value.kind = kTypeString;
            value.text = takeText();
            return value;
        default: break;
    }
    const Name name = parseTypedName();
    const VarSymbol* constant = findVariableByName(c_, name.text);
    if (constant == nullptr || constant->storageClass != STORAGE_CONSTANT) {
        fail("Expression must be constant");
    }
    checkSuffix(name, constant->type, "Variable type mismatch for %s");
    value.kind = constant->type.kind;
    value.intValue = constant->value().intValue;
    value.floatValue = constant->value().floatValue;
    value.text = constant->value().text;
    return value;
}

}  // namespace

void parseScript(Compilation& compilation) { Parser(compilation).run(); }

}  // namespace kestrel
