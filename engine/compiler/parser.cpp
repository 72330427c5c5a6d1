// The script parser. Precedence, loosest first: Or Xor And Shl Shr; a leading Not (its operand a comparison);
// comparisons; + -; ^ * Mod /; prefix operators; postfix IsA and As; primaries. All binary operators associate to
// the left. Every node takes the line of the last token taken before it is made (the lookahead does not count),
// so a statement's code names the line it is written on even when the parser has looked past the line end.
#include "engine/compiler/parser.h"

#include <optional>

#include "engine/compiler/compile_error.h"
#include "engine/compiler/front_end.h"
#include "engine/compiler/name_resolution.h"
#include "engine/compiler/scanner.h"
#include "engine/compiler/type_check.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/compiler_tables.h"
#include "engine/runtime/error_state.h"

namespace kestrel {
namespace {

struct ParseAbort {};     // an error is reported: the parse ends with result 1
struct ParseOverflow {};  // nesting too deep: the parse ends with result 2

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

const CommandSetOptions& options() {
    static const CommandSetOptions none;
    return compileCommandSet != nullptr ? compileCommandSet->options : none;
}

int eachInCounter = 0;  // numbers the enumerator variables of EachIn loops for the life of the library

class Parser {
public:
    int run();

private:
    // ---- tokens ----
    int la();
    TokenValue take();
    void consume() { take(); }
    bool accept(int token);
    void expect(int token);
    [[noreturn]] void syntaxError();
    [[noreturn]] void fail() { throw ParseAbort{}; }
    [[noreturn]] void fail(const char* message);
    AstNode* need(AstNode* node);
    AstNode* needResolved(AstNode* node);

    // ---- lists ----
    AstNode* takeFileMarker();
    AstNode* appendItem(AstNode* list, AstNode* marker, AstNode* item);
    AstNode* parseBodyItem();
    AstNode* parseTopLevelList();
    AstNode* parseTopLevelItem();
    AstNode* parseBlock();
    AstNode* parseLineStatements();
    void skipSeparators();

    // ---- declarations ----
    void parseUsingSection();
    Name parseDeclaredName(bool declaration);
    Name parseTypedName();
    ClassSymbol* classOfReference(const std::string& className, bool declaration);
    AstNode* parseFunctionDeclaration();
    AstNode* parseFunctionPass1(const Name& name, int32_t access);
    AstNode* parseFunctionPass2(const Name& name);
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
    AstNode* callStatement(const Name& name, AstNode* arguments, bool parenthesized);
    AstNode* elementAssignment(const Name& name, AstNode* indexes, bool bracketed, AstNode* value);
    AstNode* parseFieldPathStatement(const Name& first);
    AstNode* parseIf();
    AstNode* parseElseBlock();
    AstNode* parseFor();
    ForVariable parseForVariable();
    AstNode* parseCountingFor(ForVariable& variable);
    AstNode* parseEachFor(ForVariable& variable, bool includeSubclasses);
    AstNode* parseEachInFor(ForVariable& variable);
    AstNode* parseLoopBody();
    AstNode* parseSelect();
    AstNode* parseReturn();
    AstNode* parseObjectStatement();

    // ---- expressions ----
    AstNode* parseExpression(AstNode* first = nullptr);
    AstNode* parseNotOperand();
    AstNode* parseComparison(AstNode* first);
    AstNode* parseSum(AstNode* first);
    AstNode* parseProduct(AstNode* first);
    AstNode* parseUnary();
    AstNode* parsePostfix(AstNode* operand);
    AstNode* parsePrimary();
    AstNode* parseReference();
    AstNode* parseReflectionCall();
    AstNode* parseArguments();  // up to ")" (consumed): an EXPR_LIST chain or EMPTY_EXPR
    AstNode* parseExpressionList();
    AstNode* binary(AstNodeKind kind, AstNode* left, AstNode* right);
    AstNode* variableValue(const Name& name);
    AstNode* arrayElement(const Name& name, AstNode* indexes);
    AstNode* fieldOf(AstNode* object, const Name& field, const char* objectMessage);
    ClassSymbol* classNamed(const std::string& className);
    void checkSuffix(const Name& name, const TypeDesc& actual, const char* format);

    // ---- constant expressions ----
    Constant parseConstExpression();
    Constant parseConstSum();
    Constant parseConstProduct();
    Constant parseConstUnary();

    std::optional<int> lookahead_;
    TokenValue lookaheadValue_;
    int depth_ = 0;
    int loopDepth_ = 0;
};

struct ParserState {
    FuncSymbol* currentFunction = nullptr;
    bool exportDeclarations = true;
};
ParserState state;

// ---- tokens -----------------------------------------------------------------------------------------------------

int Parser::la() {
    if (!lookahead_) {
        lookahead_ = scanner().scanToken();
        lookaheadValue_ = std::move(scanner().value);
    }
    return *lookahead_;
}

TokenValue Parser::take() {
    la();
    lookahead_.reset();
    setNodeLine(lookaheadValue_.line);
    return std::move(lookaheadValue_);
}

bool Parser::accept(int token) {
    if (la() != token) {
        return false;
    }
    consume();
    return true;
}

void Parser::expect(int token) {
    if (!accept(token)) {
        syntaxError();
    }
}

void Parser::syntaxError() {
    parserErrorHook("parse error");
    throw ParseAbort{};
}

void Parser::fail(const char* message) {
    reportCompileError("%s", message);
    throw ParseAbort{};
}

// A node that could not be made ends the parse with the recorded message, or "Invalid conversion" when the check
// failed without one. A message that already carries its position is not prefixed a second time.
AstNode* Parser::need(AstNode* node) {
    if (node != nullptr) {
        return node;
    }
    if (!compileErrorRecorded()) {
        reportCompileError("Invalid conversion");
    } else if (std::string_view(getErrorMessage()).rfind("Line ", 0) != 0) {
        reportCompileError("%s", std::string(getErrorMessage()).c_str());
    }
    throw ParseAbort{};
}

// The result of a resolver, which has reported already when it gives none.
AstNode* Parser::needResolved(AstNode* node) {
    if (node == nullptr) {
        fail();
    }
    return node;
}

int Parser::run() {
    try {
        skipSeparators();
        if (la() == TOK_USING) {
            parseUsingSection();
        }
        AstNode* items = parseTopLevelList();
        if (la() != TOK_END_OF_INPUT) {
            syntaxError();
        }
        Scanner& source = scanner();
        AstNode* marker = need(makeTextNode(CHANGE_FILE, source.currentSourceDisplayName()));
        AstNode* program = need(makeNode(STMT_LIST, {marker, items}));
        if (source.isDeclarationPass() == 2) {
            Scope& scope = getProgramScope();
            auto main = std::make_unique<FuncSymbol>("_main", TypeDesc(kTypeInt), "", 1);
            ParsedFunction& record = functionRecords()[main.get()];
            record.body = program;
            record.locals = scope.takeLocals();
            record.sourceName = source.currentSourceName;
            scope.saveLocalCounts(*main);
            const FuncSymbol* added = main.get();
            if (!getFunctionTable().add(main)) {
                functionRecords().erase(added);
                fail("Duplicate function name '_main'");
            }
        }
        return 0;
    } catch (const ParseAbort&) {
        return 1;
    } catch (const ParseOverflow&) {
        return 2;
    }
}

// ---- lists ------------------------------------------------------------------------------------------------------

// In bodies and the top level, a switch of source file at the separators before an item puts a marker naming the
// new source before it. The marker is taken before the item is parsed: an included file that ends without a line
// end switches back while its last item is being parsed, and that item still belongs to the included file.
AstNode* Parser::takeFileMarker() {
    Scanner& source = scanner();
    if (!source.sourceFileChanged) {
        return nullptr;
    }
    source.sourceFileChanged = false;
    return need(makeTextNode(CHANGE_FILE, source.currentSourceDisplayName()));
}

// Appends a statement, after its file marker if it has one, to a list: the first item is the list, a second makes
// it a STMT_LIST.
AstNode* Parser::appendItem(AstNode* list, AstNode* marker, AstNode* item) {
    if (list == nullptr) {
        return marker != nullptr ? need(makeNode(STMT_LIST, {marker, item})) : item;
    }
    if (list->kind != STMT_LIST) {
        list = need(makeNode(STMT_LIST, {list}));
    }
    if (marker != nullptr) {
        list->children.push_back(marker);
    }
    list->children.push_back(item);
    return list;
}

void Parser::skipSeparators() {
    while (isSeparator(la())) {
        consume();
    }
}

AstNode* Parser::parseTopLevelList() {
    AstNode* marker = takeFileMarker();
    AstNode* list = appendItem(nullptr, marker, parseTopLevelItem());
    while (isSeparator(la())) {
        consume();
        marker = takeFileMarker();
        list = appendItem(list, marker, parseTopLevelItem());
    }
    return list;
}

AstNode* Parser::parseTopLevelItem() {
    const int token = la();
    switch (token) {
        case TOK_CONST: return parseConst();
        case TOK_GLOBAL: return parseVariableList(STORAGE_GLOBAL);
        case TOK_INNER:
            consume();
            if (!state.exportDeclarations) {
                fail("Unexpected 'Inner' statement");
            }
            state.exportDeclarations = false;
            return need(makeNode(EMPTY_STMT));
        case TOK_END_INNER:
            consume();
            if (state.exportDeclarations) {
                fail("Unexpected 'EndInner' statement");
            }
            state.exportDeclarations = true;
            return need(makeNode(EMPTY_STMT));
        case TOK_TYPE:
        case TOK_DECL_TYPE: fail("Type declarations are not implemented");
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
    return need(makeNode(EMPTY_STMT));
}

// A statement, or an empty one where none starts.
AstNode* Parser::parseBodyItem() {
    return startsStatement(la()) ? parseStatement() : need(makeNode(EMPTY_STMT));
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

// Imports are read in the declaration pass only; this build cannot load modules yet.
void Parser::parseUsingSection() {
    consume();
    if (la() != TOK_STRING_LITERAL) {
        syntaxError();
    }
    const std::string module = take().text;
    reportCompileError("Module import of '%s' is not implemented", module.c_str());
    fail();
}

// identifier [suffix] or identifier typeSeparator Class. In a declaration a class not known yet is created as a
// forward reference; elsewhere it must be defined.
Name Parser::parseDeclaredName(bool declaration) {
    Name name = parseTypedName();
    if (!name.written() && accept(TOK_TYPE_SEPARATOR)) {
        if (la() != TOK_IDENTIFIER) {
            syntaxError();
        }
        const std::string className = take().text;
        name.type = objectTypeOf(classOfReference(className, declaration));
    }
    return name;
}

Name Parser::parseTypedName() {
    if (la() != TOK_IDENTIFIER) {
        syntaxError();
    }
    Name name;
    name.text = take().text;
    switch (la()) {
        case TOK_INT_SUFFIX:
            consume();
            name.type = TypeDesc(kTypeInt);
            break;
        case TOK_FLOAT_SUFFIX:
            consume();
            name.type = TypeDesc(kTypeFloat);
            break;
        case TOK_STRING_SUFFIX:
            consume();
            name.type = TypeDesc(kTypeString);
            break;
        default: break;
    }
    return name;
}

ClassSymbol* Parser::classOfReference(const std::string& className, bool declaration) {
    ClassSymbol* found = findClassByName(className);
    if (found != nullptr && (declaration || !found->notYetDefined)) {
        return found;
    }
    if (!declaration) {
        reportCompileError("Type '%s' not found", className.c_str());
        fail();
    }
    auto forward = std::make_unique<ClassSymbol>(className, "", scanner().currentLine);
    ClassSymbol* created = forward.get();
    getClassTable().add(forward);
    return created;
}

ClassSymbol* Parser::classNamed(const std::string& className) {
    ClassSymbol* found = findClassByName(className);
    if (found == nullptr) {
        reportCompileError("Type '%s' not found", className.c_str());
        fail();
    }
    return found;
}

AstNode* Parser::parseFunctionDeclaration() {
    std::optional<int> accessToken;
    if (isAccessKeyword(la())) {
        accessToken = la();
        consume();
    }
    const int32_t level =
        accessToken ? accessLevelOf(*accessToken) : (options().scoping ? ACCESS_FRIENDLY : ACCESS_PUBLIC);
    const int head = la();
    consume();
    if (accessToken) {  // reported, and the declaration goes on
        reportCompileError("'%s' access specifier used on a function instead of a method", accessNameOf(*accessToken));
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
        case TOK_DECL_METHOD_DELETE:
            expect(TOK_LPAREN);
            expect(TOK_RPAREN);
            fail(head == TOK_METHOD_NEW || head == TOK_DECL_METHOD_NEW
                     ? "Attempt to declare a constructor outside of a type"
                     : "Attempt to declare a destructor outside of a type");
        default: syntaxError();
    }
}

// The declaration pass: the head declares the function with its parameters; the scanner skips the body.
AstNode* Parser::parseFunctionPass1(const Name& name, int32_t access) {
    Scope& scope = getProgramScope();
    scope.beginFunction();
    const int defaults = parseParameterClause(true, scope);
    Scanner& source = scanner();
    auto function =
        std::make_unique<FuncSymbol>(name.text, name.declaredType(), source.declarationDocText, source.currentLine);
    source.declarationDocText.clear();
    function->isExported = state.exportDeclarations;
    function->defaultCount = defaults;
    function->accessLevel = access;
    scope.saveParamCounts(*function);
    function->parameters = scope.takeLocals();
    const FuncSymbol* declared = function.get();
    if (!getFunctionTable().add(function)) {
        scope.endFunction();
        reportCompileError("Duplicate function name '%s'", name.text.c_str());
        fail();
    }
    functionRecords()[declared].sourceName = source.currentSourceDisplayName();
    expect(TOK_END_FUNCTION);
    scope.endFunction();
    return need(makeNode(EMPTY_STMT));
}

// The full pass: the symbol of the declaration pass takes its body; its parameters are visible in the body in the
// slots they were given.
AstNode* Parser::parseFunctionPass2(const Name& name) {
    Scope& scope = getProgramScope();
    scope.beginFunction();
    FuncSymbol* function = getFunctionTable().find(name.text);
    if (function == nullptr || !functionRecords().contains(function)) {
        fail("Internal compiler error");
    }
    parseParameterClause(false, scope);
    if (scanner().isDeclarationPass() == 1) {
        scope.endFunction();
        reportCompileError("Duplicate function name '%s'", name.text.c_str());
        fail();
    }
    // The function keeps its parameters while its body is read, so that the body can call the function itself;
    // the scope takes copies, which replace them once the body is done.
    const std::size_t parameterCount = function->parameters.size();
    for (const std::unique_ptr<VarSymbol>& parameter : function->parameters) {
        auto copy = std::make_unique<VarSymbol>(*parameter);
        if (!scope.addVariable(copy)) {
            reportCompileError("Duplicate variable name '%s'", parameter->name.c_str());
            fail();
        }
    }
    state.currentFunction = function;
    AstNode* body = parseBlock();
    expect(TOK_END_FUNCTION);
    scope.saveLocalCounts(*function);
    std::vector<std::unique_ptr<VarSymbol>> locals = scope.takeLocals();
    ParsedFunction& record = functionRecords()[function];
    for (std::size_t i = 0; i < locals.size(); ++i) {
        if (i < parameterCount) {
            function->parameters[i] = std::move(locals[i]);
        } else {
            record.locals.push_back(std::move(locals[i]));
        }
    }
    record.body = body;
    function->isExported = state.exportDeclarations;
    scope.endFunction();
    state.currentFunction = nullptr;
    return need(makeNode(EMPTY_STMT));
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
                    std::make_unique<VarSymbol>(name.text, pointerType, STORAGE_LOCAL, "", scanner().currentLine);
                if (!scope.addVariable(symbol)) {
                    reportCompileError("Duplicate variable name '%s'", name.text.c_str());
                    fail();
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
    const bool visible = (compileCommandSet != nullptr && compileCommandSet->findVariable(name, true) != nullptr) ||
                         scope.findVariable(name) != nullptr;
    if (visible) {
        return;
    }
    auto symbol = std::make_unique<VarSymbol>(name, type, STORAGE_LOCAL, "", scanner().currentLine);
    if (defaultValue) {
        symbol->intValue = defaultValue->intValue;
        symbol->floatValue = defaultValue->floatValue;
        symbol->stringValue = defaultValue->text;
    }
    if (!scope.addVariable(symbol)) {
        reportCompileError("Duplicate variable name '%s'", name.c_str());
        fail();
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
    auto* signature = new FuncSymbol(name.text, name.declaredType(), "", scanner().currentLine);
    signature->defaultCount = defaults;
    signatureScope.saveParamCounts(*signature);
    signature->parameters = signatureScope.takeLocals();
    return TypeDesc(kTypeFunctionPointer, signature);  // the types holding the signature own it
}

AstNode* joinEntries(AstNode* list, AstNode* entry) {
    return list == nullptr ? entry : makeNode(STMT_LIST, {list, entry});
}

AstNode* Parser::parseConst() {
    consume();
    AstNode* list = nullptr;
    do {
        const Name name = parseTypedName();
        expect(TOK_EQ);
        const Constant value = convertConstant(parseConstExpression(), name.declaredType().kind);
        auto symbol =
            std::make_unique<VarSymbol>(name.text, name.declaredType(), STORAGE_CONSTANT, "", scanner().currentLine);
        symbol->intValue = value.intValue;
        symbol->floatValue = value.floatValue;
        symbol->stringValue = value.text;
        if (!getProgramScope().addVariable(symbol)) {
            reportCompileError("Duplicate variable name '%s'", name.text.c_str());
            fail();
        }
        list = need(joinEntries(list, need(makeNode(EMPTY_STMT))));
    } while (accept(TOK_COMMA));
    return list;
}

AstNode* Parser::parseVariableList(int32_t storageClass) {
    consume();
    AstNode* list = parseVariableEntry(storageClass);
    while (accept(TOK_COMMA)) {
        list = need(joinEntries(list, parseVariableEntry(storageClass)));
    }
    return list;
}

AstNode* Parser::parseVariableEntry(int32_t storageClass) {
    if (la() == TOK_INFERRED_NAME) {
        const std::string name = take().text;
        expect(TOK_EQ);
        AstNode* value = parseExpression();
        return declareAndInitialize(name, value->valueType, storageClass, value);
    }
    const Name name = parseDeclaredName(false);
    if (storageClass == STORAGE_GLOBAL && accept(TOK_LBRACKET)) {
        AstNode* sizes = parseExpressionList();
        expect(TOK_RBRACKET);
        if (findVariableByName(name.text) != nullptr) {
            reportCompileError("Duplicate variable name '%s'", name.text.c_str());
            fail();
        }
        TypeDesc type = name.declaredType();
        type.setDimensions(countNodesOfKind(sizes, EXPR_LIST));
        VarSymbol* array = declareVariable(name.text, type, STORAGE_GLOBAL);
        if (array == nullptr) {
            fail();
        }
        AstNode* creation = need(makeVariableNode(NEW_ARRAY, array, {sizes}));
        return need(makeNode(ASSIGN, {need(makeVariableNode(VAR_IDENT, array)), creation}));
    }
    const TypeDesc type = la() == TOK_LPAREN ? parseSignature(name, true) : name.declaredType();
    AstNode* value = accept(TOK_EQ) ? parseExpression() : nullptr;
    return declareAndInitialize(name.text, type, storageClass, value);
}

AstNode* Parser::declareAndInitialize(const std::string& name, const TypeDesc& type, int32_t storageClass,
                                      AstNode* value) {
    VarSymbol* variable = declareVariable(name, type, storageClass);
    if (variable == nullptr) {
        fail();
    }
    if (value == nullptr) {
        return need(makeNode(EMPTY_STMT));
    }
    return need(makeNode(ASSIGN, {need(makeVariableNode(VAR_IDENT, variable)), value}));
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
        const int dimensions = countNodesOfKind(sizes, EXPR_LIST);
        TypeDesc type = name.declaredType();
        type.setDimensions(dimensions);
        VarSymbol* array = findVariableByName(name.text);
        if (array == nullptr) {
            array = declareVariable(name.text, type, STORAGE_GLOBAL);
            if (array == nullptr) {
                fail();
            }
        } else if (!array->type.sameType(type)) {
            reportCompileError("Duplicate variable name '%s'", name.text.c_str());
            fail();
        } else if (array->type.dimensionCount != dimensions) {
            reportCompileError("Attempt to redimension the '%s' array with a different number of dimensions",
                               name.text.c_str());
            fail();
        }
        AstNode* creation = need(makeVariableNode(NEW_ARRAY, array, {sizes}));
        AstNode* entry = need(makeNode(ASSIGN, {need(makeVariableNode(VAR_IDENT, array)), creation}));
        list = need(joinEntries(list, entry));
    } while (accept(TOK_COMMA));
    return list;
}

// ---- statements -------------------------------------------------------------------------------------------------

struct DepthGuard {
    explicit DepthGuard(int& depth) : depth_(depth) {
        if (++depth_ > kMaxParseDepth) {
            parserErrorHook("parser stack overflow");
            throw ParseOverflow{};
        }
    }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

AstNode* Parser::parseStatement() {
    const DepthGuard guard(depth_);
    switch (la()) {
        case TOK_IDENTIFIER: return parseNameStatement();
        case TOK_STOP: consume(); return need(makeNode(STOP));
        case TOK_DIM: return parseDim();
        case TOK_INSERT:
        case TOK_DELETE: return parseObjectStatement();
        case TOK_EXIT:
            consume();
            if (loopDepth_ == 0) {
                fail("'Exit' used outside of a loop");
            }
            return need(makeNode(EXIT));
        case TOK_RETURN: return parseReturn();
        case TOK_ABORT: {
            consume();
            AstNode* code = startsExpression(la()) ? parseExpression() : nullptr;
            return need(makeNode(ABORT, {code}));
        }
        case TOK_IF: return parseIf();
        case TOK_FOR: return parseFor();
        case TOK_ASSERT: {
            consume();
            AstNode* condition = parseExpression();
            AstNode* message = accept(TOK_ELSE) ? parseExpression() : need(makeTextNode(STRING_LITERAL, ""));
            return need(makeNode(ASSERT, {condition, message}));
        }
        case TOK_WHILE: {
            consume();
            AstNode* condition = parseExpression();
            AstNode* body = parseLoopBody();
            expect(TOK_WEND);
            return need(makeNode(WHILE, {condition, body}));
        }
        case TOK_SELECT: return parseSelect();
        case TOK_REPEAT: {
            consume();
            AstNode* body = parseLoopBody();
            if (accept(TOK_UNTIL)) {
                return need(makeNode(REPEAT, {body, parseExpression()}));
            }
            expect(TOK_FOREVER);
            return need(makeNode(REPEAT, {body}));
        }
        case TOK_LOCAL: return parseVariableList(STORAGE_LOCAL);
        default: break;
    }
    if (isReflection(la())) {
        return need(makeNode(DISCARD_EXPR, {need(parseReflectionCall())}));
    }
    syntaxError();
}

// A chain of argument or index links: each link holds the list so far and one more expression.
AstNode* argumentLink(AstNode* list, AstNode* expression) {
    if (list == nullptr) {
        AstNode* empty = makeNode(EMPTY_EXPR);
        return empty == nullptr ? nullptr : makeIntNode(EXPR_LIST, 0, {empty, expression});
    }
    return makeIntNode(EXPR_LIST, list->intValue + 1, {list, expression});
}

AstNode* Parser::parseNameStatement() {
    const Name name = parseDeclaredName(false);
    switch (la()) {
        case TOK_EQ: {
            consume();
            AstNode* value = parseExpression();
            AstNode* target = resolveVariable(name.text, name.type);
            if (target == nullptr) {
                if (options().properties) {
                    clearError();
                    reportCompileError("Field or property '%s'", name.text.c_str());
                }
                fail();
            }
            checkSuffix(name, target->valueType, "Variable type mismatch for '%s'");
            return need(makeNode(ASSIGN, {target, value}));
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
                return callStatement(name, need(makeNode(EMPTY_EXPR)), true);
            }
            AstNode* first = parseExpression();
            AstNode* list = need(argumentLink(nullptr, first));
            if (la() == TOK_COMMA) {
                while (accept(TOK_COMMA)) {
                    list = need(argumentLink(list, parseExpression()));
                }
                expect(TOK_RPAREN);
                if (accept(TOK_EQ)) {
                    return elementAssignment(name, list, false, parseExpression());
                }
                return callStatement(name, list, true);
            }
            expect(TOK_RPAREN);
            if (accept(TOK_EQ)) {
                return elementAssignment(name, list, false, parseExpression());
            }
            // "(first)" is the beginning of the first argument of a call without parentheses.
            list = need(argumentLink(nullptr, parseExpression(first)));
            while (accept(TOK_COMMA)) {
                list = need(argumentLink(list, parseExpression()));
            }
            return callStatement(name, list, false);
        }
        default: {
            AstNode* arguments = startsExpression(la()) ? parseExpressionList() : need(makeNode(EMPTY_EXPR));
            return callStatement(name, arguments, false);
        }
    }
}

AstNode* Parser::callStatement(const Name& name, AstNode* arguments, bool parenthesized) {
    if (sameName(name.text, "WriteObject")) {
        if (countNodesOfKind(arguments, EXPR_LIST) != 2) {
            fail("2 parameters expected");
        }
        AstNode* write = need(makeNode(WRITE_OBJ_REC, {arguments->child(0)->child(1), arguments->child(1)}));
        return parenthesized ? write : need(makeNode(DISCARD_EXPR, {write}));
    }
    return needResolved(resolveCall(name.text, arguments, false, nullptr));
}

AstNode* Parser::elementAssignment(const Name& name, AstNode* indexes, bool bracketed, AstNode* value) {
    VarSymbol* array = findVariableByName(name.text);
    if (array == nullptr && bracketed) {
        reportCompileError("Variable '%s' not found", name.text.c_str());
        fail();
    }
    if (array == nullptr || array->type.dimensionCount == 0) {
        fail("Variable is not an array");
    }
    const int found = countNodesOfKind(indexes, EXPR_LIST);
    if (found != array->type.dimensionCount) {
        if (!bracketed) {
            fail("Incorrect number of dimensions");
        }
        reportCompileError("Incorrect number of dimensions (found %d, expected %d)", found, array->type.dimensionCount);
        fail();
    }
    return need(makeNode(ASSIGN_ARRAY_ELT, {need(makeVariableNode(VAR_IDENT, array)), indexes, value}));
}

// A statement that begins with name \ member: a method call on the name, or an assignment to the last field of a
// path (a path of two or more links keeps extending, so it cannot end in a method call).
AstNode* Parser::parseFieldPathStatement(const Name& first) {
    consume();
    Name pending = parseDeclaredName(false);
    if (accept(TOK_LPAREN)) {
        AstNode* arguments = parseArguments();
        return needResolved(resolveCall(pending.text, arguments, false, variableValue(first)));
    }
    AstNode* object = variableValue(first);
    if (!isObjectType(object->valueType)) {
        fail("Variable must be a type instance");
    }
    while (accept(TOK_FIELD_ACCESS)) {
        const Name next = parseDeclaredName(false);
        object = fieldOf(object, pending, "Variable must be a type instance");
        pending = next;
    }
    if (accept(TOK_EQ)) {
        AstNode* value = parseExpression();
        if (!isObjectType(object->valueType)) {
            fail("Variable must be a type instance");
        }
        const auto* objectClass = static_cast<const ClassSymbol*>(object->valueType.classSymbol);
        if (objectClass->findField(pending.text) == nullptr && options().properties) {
            AstNode* setter = resolveCall("set" + pending.text, need(argumentLink(nullptr, value)), false, object);
            if (setter == nullptr) {
                clearError();
                reportCompileError("Field or property '%s' not found in type '%s'", pending.text.c_str(),
                                   objectClass->name.c_str());
                fail();
            }
            return setter;
        }
        return need(makeNode(ASSIGN, {fieldOf(object, pending, "Variable must be a type instance"), value}));
    }
    if (!accept(TOK_LBRACKET)) {
        syntaxError();
    }
    AstNode* indexes = parseExpressionList();
    expect(TOK_RBRACKET);
    expect(TOK_EQ);
    AstNode* value = parseExpression();
    AstNode* field = fieldOf(object, pending, "Expression must be a type instance");
    const int dimensions = field->valueType.dimensionCount;
    if (dimensions == 0) {
        fail("Expression is not an array");
    }
    const int found = countNodesOfKind(indexes, EXPR_LIST);
    if (found != dimensions) {
        reportCompileError("Incorrect number of dimensions (found %d, expected %d)", found, dimensions);
        fail();
    }
    return need(makeNode(ASSIGN_ARRAY_ELT, {field, indexes, value}));
}

// After If and its condition (and an optional Then) a separator starts a block If; anything else a one-line If,
// which ends at the line end without taking it, so that the line end also ends what encloses it.
AstNode* Parser::parseIf() {
    consume();
    AstNode* condition = parseExpression();
    accept(TOK_THEN);
    if (isSeparator(la())) {
        consume();
        AstNode* thenBlock = parseBlock();
        AstNode* elsePart = parseElseBlock();
        expect(TOK_ENDIF);
        return need(makeNode(IF, {condition, thenBlock, elsePart}));
    }
    AstNode* thenPart = parseLineStatements();
    AstNode* elsePart = accept(TOK_ELSE) ? parseLineStatements() : nullptr;
    if (la() != TOK_END_OF_LINE && la() != TOK_END_OF_INPUT) {
        syntaxError();
    }
    return need(makeNode(IF, {condition, thenPart, elsePart}));
}

AstNode* Parser::parseElseBlock() {
    if (accept(TOK_ELSE)) {
        return parseBlock();
    }
    if (!accept(TOK_ELSEIF)) {
        return nullptr;
    }
    const DepthGuard guard(depth_);
    AstNode* condition = parseExpression();
    accept(TOK_THEN);
    if (!isSeparator(la())) {
        syntaxError();
    }
    consume();
    AstNode* thenBlock = parseBlock();
    AstNode* elsePart = parseElseBlock();
    return need(makeNode(IF, {condition, thenBlock, elsePart}));
}

AstNode* Parser::parseLoopBody() {
    ++loopDepth_;
    AstNode* body = parseBlock();
    --loopDepth_;
    return body;
}

AstNode* Parser::parseFor() {
    consume();
    ForVariable variable = parseForVariable();
    expect(TOK_EQ);
    if (accept(TOK_EACHIN)) {
        return parseEachInFor(variable);
    }
    if (accept(TOK_EACH)) {
        return parseEachFor(variable, false);
    }
    if (accept(TOK_EACHSUB)) {
        return parseEachFor(variable, true);
    }
    return parseCountingFor(variable);
}

ForVariable Parser::parseForVariable() {
    ForVariable variable;
    if (!accept(TOK_LOCAL)) {
        const Name name = parseDeclaredName(false);
        variable.node = needResolved(resolveIdentifier(name.text, name.type));
        checkSuffix(name, variable.node->valueType, "Variable type mismatch for %s");
        return variable;
    }
    if (la() == TOK_INFERRED_NAME) {
        variable.inferred = std::make_unique<VarSymbol>(take().text, TypeDesc(kTypeUnresolved), STORAGE_LOCAL, "",
                                                        scanner().currentLine);
        variable.node = need(makeVariableNode(VAR_IDENT, variable.inferred.get()));
        return variable;
    }
    const Name name = parseDeclaredName(false);
    VarSymbol* local = declareVariable(name.text, name.declaredType(), STORAGE_LOCAL);
    if (local == nullptr) {
        fail();
    }
    variable.node = need(makeVariableNode(VAR_IDENT, local));
    return variable;
}

// Enters an inferred control variable with the type it now has.
void declareInferred(ForVariable& variable, const TypeDesc& type) {
    variable.inferred->type = type;
    variable.node->valueType = type;
    const std::string name = variable.inferred->name;
    if (!getProgramScope().addVariable(variable.inferred)) {
        reportCompileError("Duplicate variable name '%s'", name.c_str());
        throw ParseAbort{};
    }
    variable.inferred.reset();
}

AstNode* Parser::parseCountingFor(ForVariable& variable) {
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
    if (variable.inferred) {
        fail("Cannot infer type");
    }
    const TypeDesc& type = variable.node->valueType;
    const bool isInt = type.dimensionCount == 0 && type.kind == kTypeInt;
    const bool isFloat = type.dimensionCount == 0 && type.kind == kTypeFloat;
    if (!isInt && !isFloat) {
        fail("Variable type mismatch");
    }
    step = convertConstant(step, type.kind);
    if (until) {
        AstNode* one = need(isInt ? makeIntNode(INT_LITERAL, 1) : makeFloatNode(FLOAT_LITERAL, 1.0f));
        limit = need(makeNode(SUB, {limit, one}));
    }
    AstNode* loop = newNode(FOR, {variable.node, start, limit, body});
    loop->intValue = step.intValue;
    loop->floatValue = step.floatValue;
    loop->isFloatStep = isFloat;
    return need(finishNode(loop));
}

AstNode* Parser::parseEachFor(ForVariable& variable, bool includeSubclasses) {
    if (la() != TOK_IDENTIFIER) {
        syntaxError();
    }
    const std::string className = take().text;
    ClassSymbol* classSymbol = findClassByName(className);
    if (classSymbol == nullptr) {
        reportCompileError("Unknown type %s", className.c_str());
        fail();
    }
    if (variable.inferred) {
        declareInferred(variable, objectTypeOf(classSymbol));
    }
    AstNode* body = parseLoopBody();
    expect(TOK_NEXT);
    const TypeDesc& type = variable.node->valueType;
    if (!isObjectType(type) || type.classSymbol != classSymbol) {
        fail("Type mismatch");
    }
    return need(makeClassNode(includeSubclasses ? FOREACH_SUB : FOREACH, classSymbol, {variable.node, body}));
}

// For x = EachIn collection: a loop over the enumerator that the collection's GetEnumerator method returns.
AstNode* Parser::parseEachInFor(ForVariable& variable) {
    AstNode* collection = parseExpression();
    const TypeDesc collectionType = collection->valueType;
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
    if (!scriptObject) {
        fail("Invalid variable type for 'EachIn'");
    }
    checkMethods();
    const std::string enumeratorName = "_tmpEnumerator" + std::to_string(++eachInCounter);
    auto enumeratorSymbol =
        std::make_unique<VarSymbol>(enumeratorName, getEnumerator->resultType(), STORAGE_LOCAL, "", -1);
    VarSymbol* enumerator = enumeratorSymbol.get();
    if (!getProgramScope().addVariable(enumeratorSymbol)) {
        reportCompileError("Duplicate variable name '%s'", enumeratorName.c_str());
        fail();
    }
    AstNode* empty = need(makeNode(EMPTY_EXPR));
    AstNode* init = need(makeNode(ASSIGN, {need(makeVariableNode(VAR_IDENT, enumerator)),
                                           needResolved(resolveCall("GetEnumerator", empty, true, collection))}));
    AstNode* condition = needResolved(
        resolveCall("MoveNext", need(makeNode(EMPTY_EXPR)), true, need(makeVariableNode(VAR_VALUE, enumerator))));
    AstNode* item = needResolved(
        resolveCall("GetItem", need(makeNode(EMPTY_EXPR)), true, need(makeVariableNode(VAR_VALUE, enumerator))));
    const TypeDesc& target = variable.node->valueType;
    if (item->valueType.kind == kTypeScriptClass && target.kind == kTypeScriptClass &&
        !static_cast<ClassSymbol*>(item->valueType.classSymbol)
             ->isSubclassOf(static_cast<ClassSymbol*>(target.classSymbol))) {
        item = need(makeClassNode(CAST, static_cast<ClassSymbol*>(target.classSymbol), {item}));
    }
    AstNode* fetch = need(makeNode(ASSIGN, {variable.node, item}));
    if (isObjectType(target)) {
        AstNode* current = variable.node->variable != nullptr
                               ? need(makeVariableNode(VAR_VALUE, variable.node->variable))
                               : variable.node;
        AstNode* notNull = need(makeNode(NE, {current, need(makeNode(NULL_LITERAL))}));
        body = need(makeNode(IF, {notNull, body}));
    }
    AstNode* cleanup = need(makeNode(DELETE, {need(makeVariableNode(VAR_IDENT, enumerator))}));
    AstNode* loopBody =
        need(makeNode(STMT_LIST, {fetch, need(makeNode(STMT_LIST, {body, need(makeNode(EMPTY_STMT))}))}));
    AstNode* loop = need(makeNode(WHILE, {condition, loopBody}));
    AstNode* ending = need(makeNode(STMT_LIST, {cleanup, need(makeNode(EMPTY_STMT))}));
    return need(makeNode(STMT_LIST, {init, need(makeNode(STMT_LIST, {loop, ending}))}));
}

AstNode* Parser::parseSelect() {
    consume();
    AstNode* selector = parseExpression();
    skipSeparators();
    AstNode* lastCase = nullptr;
    while (accept(TOK_CASE)) {
        AstNode* value = parseExpression();
        AstNode* body = parseBlock();
        lastCase = need(makeNode(CASE, {lastCase, value, body}));
    }
    AstNode* defaultBody = accept(TOK_DEFAULT) ? parseBlock() : nullptr;
    expect(TOK_END_SELECT);
    return need(makeNode(SELECT, {selector, lastCase, defaultBody}));
}

AstNode* Parser::parseReturn() {
    consume();
    AstNode* value = startsExpression(la()) ? parseExpression() : nullptr;
    if (state.currentFunction == nullptr) {
        fail(value != nullptr ? "Return can't appear in main program" : "Return cannot appear in main program");
    }
    return need(makeFunctionNode(RETURN, state.currentFunction, {value}));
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
        if (!isObjectType(object->valueType) || !isObjectType(reference->valueType)) {
            fail("Objects expected");
        }
        if (!object->valueType.equals(reference->valueType)) {
            fail("Objects types are different");
        }
        return need(makeNode(where == TOK_BEFORE ? INSERT_BEFORE : INSERT_AFTER, {object, reference}));
    }
    consume();
    if (la() == TOK_EACH || la() == TOK_EACHSUB) {
        const AstNodeKind kind = la() == TOK_EACH ? DEL_EACH : DEL_EACH_SUB;
        consume();
        if (la() != TOK_IDENTIFIER) {
            syntaxError();
        }
        return need(makeClassNode(kind, classNamed(take().text)));
    }
    AstNode* object = parseExpression();
    if (!isObjectType(object->valueType)) {
        fail("Object expected");
    }
    return need(makeNode(DELETE, {object}));
}

// ---- expressions ------------------------------------------------------------------------------------------------

void Parser::checkSuffix(const Name& name, const TypeDesc& actual, const char* format) {
    if (name.written() && !name.type.sameType(actual)) {
        reportCompileError(format, name.text.c_str());
        fail();
    }
}

// Of the arithmetic operators only + has a string instruction (joining); ^ converts its operands to floats.
AstNode* Parser::binary(AstNodeKind kind, AstNode* left, AstNode* right) {
    const bool numericOnly = kind == SUB || kind == MULT || kind == DIV || kind == MOD;
    if (numericOnly && (left->valueType.kind == kTypeString || right->valueType.kind == kTypeString)) {
        fail("This operator cannot be applied to strings");
    }
    return need(makeNode(kind, {left, right}));
}

// A leading Not takes a comparison; the level-1 operators that follow apply to the negation.
AstNode* Parser::parseExpression(AstNode* first) {
    const DepthGuard guard(depth_);
    AstNode* left = nullptr;
    if (first == nullptr && accept(TOK_NOT)) {
        left = need(makeNode(NOT, {parseNotOperand()}));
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

AstNode* Parser::parseNotOperand() {
    const DepthGuard guard(depth_);
    if (accept(TOK_NOT)) {
        return need(makeNode(NOT, {parseNotOperand()}));
    }
    return parseComparison(nullptr);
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

AstNode* Parser::parseUnary() {
    const DepthGuard guard(depth_);
    switch (la()) {
        case TOK_PLUS: consume(); return parseUnary();
        case TOK_MINUS: consume(); return need(makeNode(NEG, {parseUnary()}));
        case TOK_ABS: consume(); return need(makeNode(ABS, {parseUnary()}));
        case TOK_STR: {
            consume();
            accept(TOK_STRING_SUFFIX);
            AstNode* operand = parseUnary();
            return isObjectType(operand->valueType) ? need(makeNode(REF2STRING, {operand})) : operand;
        }
        case TOK_BEFORE:
        case TOK_AFTER: {
            const bool before = la() == TOK_BEFORE;
            consume();
            AstNode* operand = parseUnary();
            if (!isObjectType(operand->valueType)) {
                fail(before ? "'Before' must be used with a custom type object"
                            : "'After' must be used with a custom type object");
            }
            return need(makeNode(before ? BEFORE_OBJECT : AFTER_OBJECT, {operand}));
        }
        case TOK_ARRAYSIZE: {
            consume();
            AstNode* array = nullptr;
            if (accept(TOK_LPAREN)) {
                array = parseUnary();
                if (accept(TOK_COMMA)) {
                    AstNode* dimension = parseUnary();
                    expect(TOK_RPAREN);
                    return need(makeNode(ARRAY_SIZE, {array, dimension}));
                }
                array = parseExpression(array);
                expect(TOK_RPAREN);
                array = parsePostfix(array);
            } else {
                array = parseUnary();
            }
            return need(makeNode(ARRAY_SIZE, {array, need(makeIntNode(INT_LITERAL, 0))}));
        }
        default: return parsePostfix(parsePrimary());
    }
}

// IsA and As bind tighter than the prefix operators.
AstNode* Parser::parsePostfix(AstNode* operand) {
    for (;;) {
        if (accept(TOK_ISA)) {
            if (la() != TOK_IDENTIFIER) {
                syntaxError();
            }
            operand = need(makeClassNode(ISA, classNamed(take().text), {operand}));
            continue;
        }
        if (!accept(TOK_AS)) {
            return operand;
        }
        const TypeDesc& type = operand->valueType;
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
                operand = need(convertToType(operand, TypeDesc(wanted)));
                break;
            }
            case TOK_IDENTIFIER: operand = need(makeClassNode(CAST, classNamed(take().text), {operand})); break;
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
        case TOK_INTEGER_LITERAL: return need(makeIntNode(INT_LITERAL, take().intValue));
        case TOK_FLOAT_LITERAL: return need(makeFloatNode(FLOAT_LITERAL, take().floatValue));
        case TOK_STRING_LITERAL: return need(makeTextNode(STRING_LITERAL, take().text));
        case TOK_IDENTIFIER: return parseReference();
        case TOK_NULL: consume(); return need(makeNode(NULL_LITERAL));
        case TOK_NOP: consume(); return need(makeNode(NOP_LITERAL));
        case TOK_NEW:
        case TOK_FIRST:
        case TOK_LAST: {
            const int token = la();
            consume();
            if (la() != TOK_IDENTIFIER) {
                syntaxError();
            }
            const std::string className = take().text;
            if (token == TOK_NEW && sameName(className, "Object")) {
                fail("New on 'Object' class : invalid");
            }
            if (token == TOK_NEW && sameName(className, "Collectable")) {
                fail("New on 'Collectable' class : invalid");
            }
            const AstNodeKind kind = token == TOK_NEW ? NEW : token == TOK_FIRST ? FIRST_OBJECT : LAST_OBJECT;
            return need(makeClassNode(kind, classNamed(className)));
        }
        default: break;
    }
    if (isReflection(la())) {
        return need(parseReflectionCall());
    }
    syntaxError();
}

AstNode* Parser::variableValue(const Name& name) {
    AstNode* value = needResolved(resolveVariable(name.text, name.type));
    checkSuffix(name, value->valueType, "Variable type mismatch for '%s'");
    return value;
}

AstNode* Parser::arrayElement(const Name& name, AstNode* indexes) {
    VarSymbol* array = findVariableByName(name.text);
    if (array == nullptr) {
        reportCompileError("Variable '%s' not found", name.text.c_str());
        fail();
    }
    if (array->type.dimensionCount == 0) {
        reportCompileError("Variable '%s' is not an array", name.text.c_str());
        fail();
    }
    checkSuffix(name, array->type, "Variable type mismatch for %s");
    if (countNodesOfKind(indexes, EXPR_LIST) != array->type.dimensionCount) {
        fail("Incorrect number of dimensions");
    }
    return need(makeVariableNode(VAR_ARRAY_ELT_VALUE, array, {indexes}));
}

// The field of an object, or with the option properties its getter.
AstNode* Parser::fieldOf(AstNode* object, const Name& field, const char* objectMessage) {
    if (!isObjectType(object->valueType)) {
        fail(objectMessage);
    }
    const auto* objectClass = static_cast<const ClassSymbol*>(object->valueType.classSymbol);
    VarDecl* declaration = objectClass->findField(field.text);
    if (declaration == nullptr) {
        if (options().properties) {
            if (AstNode* getter = resolveCall("get" + field.text, need(makeNode(EMPTY_EXPR)), true, object)) {
                return getter;
            }
            clearError();
            reportCompileError("Field or property '%s' not found (or not accessible) in type '%s'", field.text.c_str(),
                               objectClass->name.c_str());
            fail();
        }
        reportCompileError("Field '%s' not found in type '%s'", field.text.c_str(), objectClass->name.c_str());
        fail();
    }
    if (field.written() && !field.type.sameType(declaration->type)) {
        const std::string written = field.type.toString();
        reportCompileError("Type mismatch (found %s, %s expected)", written.c_str(), declaration->type.toString());
        fail();
    }
    // Seen from outside any class: public fields, and friendly ones of this module's classes.
    const bool imported = declaration->owner != nullptr && declaration->owner->importedModule != nullptr;
    switch (declaration->accessLevel) {
        case ACCESS_PROTECTED: reportCompileError("Can't access 'protected' field '%s'", field.text.c_str()); fail();
        case ACCESS_PRIVATE: reportCompileError("Can't access 'private' field '%s'", field.text.c_str()); fail();
        case ACCESS_FRIENDLY:
            if (imported) {
                reportCompileError("Can't access 'friendly' field '%s'", field.text.c_str());
                fail();
            }
            break;
        default: break;
    }
    return need(makeFieldNode(FIELD_VALUE, declaration, {object}));
}

AstNode* Parser::parseReference() {
    const Name name = parseDeclaredName(false);
    AstNode* node = nullptr;
    if (accept(TOK_LPAREN)) {
        AstNode* arguments = parseArguments();
        const int count = countNodesOfKind(arguments, EXPR_LIST);
        if (sameName(name.text, "ReadObject")) {
            if (count != 1) {
                fail("1 parameter expected");
            }
            node = need(makeNode(READ_OBJ_REC, {arguments->child(1)}));
        } else if (sameName(name.text, "WriteObject")) {
            if (count != 2) {
                fail("2 parameters expected");
            }
            node = need(makeNode(WRITE_OBJ_REC, {arguments->child(0)->child(1), arguments->child(1)}));
        } else if (VarSymbol* array = findVariableByName(name.text); array && array->type.dimensionCount > 0) {
            node = arrayElement(name, arguments);
        } else {
            node = needResolved(resolveCall(name.text, arguments, true, nullptr));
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
            if (!isObjectType(node->valueType)) {
                fail("Variable must be a type instance");
            }
            node = needResolved(resolveCall(member.text, arguments, true, node));
        } else if (accept(TOK_LBRACKET)) {
            AstNode* indexes = parseExpressionList();
            expect(TOK_RBRACKET);
            AstNode* field = fieldOf(node, member, "Variable must be a type instance");
            if (field->kind != FIELD_VALUE || field->valueType.dimensionCount == 0) {
                fail("Field is not an array");
            }
            if (countNodesOfKind(indexes, EXPR_LIST) != field->valueType.dimensionCount) {
                fail("Incorrect number of dimensions");
            }
            node = need(makeFieldNode(FIELD_ARRAY_ELT_VALUE, field->field, {node, indexes}));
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
    AstNode* call = newNode(kind);
    if (kind == REFLECT_COUNT_SUB_CLASSES && accept(TOK_RPAREN)) {
        call->children[0] = need(makeIntNode(INT_LITERAL, 0));
        return finishNode(call);
    }
    const int count = reflectionArgumentCount(kind);
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            expect(TOK_COMMA);
        }
        call->children[static_cast<std::size_t>(i)] = parseExpression();
    }
    expect(TOK_RPAREN);
    return finishNode(call);
}

AstNode* Parser::parseArguments() {
    if (accept(TOK_RPAREN)) {
        return need(makeNode(EMPTY_EXPR));
    }
    AstNode* list = parseExpressionList();
    expect(TOK_RPAREN);
    return list;
}

AstNode* Parser::parseExpressionList() {
    AstNode* list = need(argumentLink(nullptr, parseExpression()));
    while (accept(TOK_COMMA)) {
        list = need(argumentLink(list, parseExpression()));
    }
    return list;
}

// ---- constant expressions ---------------------------------------------------------------------------------------

Constant Parser::parseConstExpression() {
    const DepthGuard guard(depth_);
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

Constant Parser::parseConstUnary() {
    const DepthGuard guard(depth_);
    Constant value;
    switch (la()) {
        case TOK_PLUS:
        case TOK_MINUS: {
            const bool negate = la() == TOK_MINUS;
            consume();
            value = parseConstUnary();
            if (value.kind == kTypeString) {
                fail("Operator cannot be applied to strings");
            }
            if (negate) {
                value.intValue = wrapping(-int64_t{value.intValue});
                value.floatValue = -value.floatValue;
            }
            return value;
        }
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
            value.text = take().text;
            return value;
        default: break;
    }
    const Name name = parseTypedName();
    const VarSymbol* constant = findVariableByName(name.text);
    if (constant == nullptr || constant->storageClass != STORAGE_CONSTANT) {
        fail("Expression must be constant");
    }
    checkSuffix(name, constant->type, "Variable type mismatch for %s");
    value.kind = constant->type.kind;
    value.intValue = constant->intValue;
    value.floatValue = constant->floatValue;
    value.text = constant->stringValue;
    return value;
}

}  // namespace

int parseScript() {
    Parser parser;
    return parser.run();
}

void resetParserPassState() {
    state = ParserState{};
    setNodeLine(0);
}

}  // namespace kestrel
