// The code generator: dispatch over node kinds, statements and control flow, and whole function bodies.
#include "engine/compiler/code_generator.h"

#include <cstring>
#include <vector>

#include "engine/compiler/compilation.h"
#include "engine/compiler/expression_code.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/host_requests.h"
#include "engine/runtime/opcodes.h"

namespace kestrel {

namespace {

// Pops of n cells on each stack where n = depth above the base (the parent's depths, or none for all).
void popAbove(CodeGenContext& context, const CodeGenContext* base) {
    for (int cls = 0; cls < VALUE_CLASS_COUNT; ++cls) {
        const int32_t n = context.depth(cls) - (base ? base->depth(cls) : 0);
        if (n > 0) context.append(op::IPOP_x + cls, n);  // the path leaves the loop
    }
}

void statements(const AstNode& node, CodeGenContext& context) {
    for (const AstNode* child : node.children) generateCode(child, context);
}

// An ElseIf branch is an If in the else part of the If before it, so a chain of them is as deep as it is long: the
// chain is walked in a loop, every branch ending with a jump to the one end.
void ifStatement(const AstNode& node, CodeGenContext& context) {
    const int32_t end = context.newLabel();
    for (const AstNode* branch = &node;;) {
        context.line = branch->line;
        const AstNode* elseBody = branch->child(2);
        const int32_t otherwise = context.newLabel();
        generateCode(branch->child(0), context);
        context.emitJump(op::JMPF, otherwise);
        generateCode(branch->child(1), context);
        if (!elseBody) {
            context.placeLabel(otherwise);
            break;
        }
        context.emitJump(op::JMP, end);
        context.placeLabel(otherwise);
        if (elseBody->kind != IF) {
            generateCode(elseBody, context);
            break;
        }
        branch = elseBody;
    }
    context.placeLabel(end);
}

// Runs a loop's generator in a nested context whose "Exit" statements jump behind the loop, to the label placed at
// its end, then lets the enclosing context take the loop's maxima.
template <class Body>
void loop(CodeGenContext& context, Body body) {
    const int32_t end = context.newLabel();
    CodeGenContext nested = context.nested(end);
    body(nested, end);
    nested.placeLabel(end);
    context.adoptMaxima(nested);
}

void whileLoop(const AstNode& node, CodeGenContext& context) {
    loop(context, [&](CodeGenContext& inner, int32_t end) {
        const int32_t top = inner.newLabel();
        generateCode(node.child(0), inner);
        inner.emitJump(op::JMPF, end);
        inner.placeLabel(top);
        generateCode(node.child(1), inner);
        generateCode(node.child(0), inner);
        inner.emitJump(op::JMPT, top);
    });
}

void repeatLoop(const AstNode& node, CodeGenContext& context) {
    loop(context, [&](CodeGenContext& inner, int32_t) {
        const int32_t top = inner.newLabel();
        inner.placeLabel(top);
        generateCode(node.child(0), inner);
        if (const AstNode* condition = node.child(1)) {
            generateCode(condition, inner);
            inner.emitJump(op::JMPF, top);
        } else {
            inner.emitJump(op::JMP, top);
        }
    });
}

// For var = start To limit Step step: the limit stays on its stack for the whole loop.
void forLoop(const AstNode& node, CodeGenContext& context) {
    const AstNode& variable = *node.child(0);
    const TypeDesc& type = *variable.valueType;
    int32_t stepBits = node.intValue;
    if (node.isFloatStep) std::memcpy(&stepBits, &node.floatValue, sizeof stepBits);
    loop(context, [&](CodeGenContext& inner, int32_t) {
        const int32_t skip = inner.newLabel();
        const int32_t top = inner.newLabel();
        generateCode(node.child(2), inner);
        emitDup(type, inner);
        generateCode(node.child(1), inner);
        emitDup(type, inner);
        emitStoreTarget(variable, inner);
        if (stepBits > 0) {
            emitCompare(LT, type, inner);
        } else if (stepBits < 0) {
            emitCompare(GT, type, inner);
        } else {
            emitDiscard(type, inner);
            emitDiscard(type, inner);
            inner.emit(op::ICONST, 1);
        }
        inner.emitJump(op::JMPT, skip);
        inner.placeLabel(top);
        generateCode(node.child(3), inner);
        emitDup(type, inner);
        generateCode(&variable, inner);
        if (node.isFloatStep) {
            inner.emit(op::FCONST, stepBits);
            inner.emit(op::FADD);
        } else {
            inner.emit(op::ICONST, stepBits);
            inner.emit(op::IADD);
        }
        emitDup(type, inner);
        emitStoreTarget(variable, inner);
        emitCompare(stepBits < 1 ? LE : GE, type, inner);
        inner.emitJump(op::JMPT, top);
        inner.placeLabel(skip);
        emitDiscard(type, inner);
    });
}

// For var = Each Class (or EachSub): the next instance is fetched before the body runs, so the body may delete
// the current one.
void eachLoop(const AstNode& node, CodeGenContext& context) {
    const AstNode& variable = *node.child(0);
    const TypeDesc& type = *variable.valueType;
    const ClassSymbol& cls = *node.classSymbol;
    const bool subclasses = node.kind == FOREACH_SUB;
    const int32_t import = cls.importedModule ? cls.importedModule->moduleIndex : -1;
    loop(context, [&](CodeGenContext& inner, int32_t end) {
        const int32_t top = inner.newLabel();
        auto endTest = [&](int32_t opcode, int32_t target) {
            emitDup(type, inner);
            emitStoreTarget(variable, inner);
            if (cls.isHostType) {
                inner.emit(op::ICONST, 0);
            } else {
                inner.emit(op::NULL_REF);
            }
            emitCompare(EQ, type, inner);
            inner.emitJump(opcode, target);
        };
        if (cls.isHostType) {
            emitHostRequest(subclasses ? HOST_FIRST_OF_KIND : HOST_FIRST, cls.index, inner);
        } else if (subclasses) {
            inner.emit(op::FIRST_SUB, import, cls.index);
        } else if (import >= 0) {
            inner.emit(op::FIRST_EXT, import, cls.index);
        } else {
            inner.emit(op::FIRST, cls.index);
        }
        endTest(op::JMPT, end);
        inner.placeLabel(top);
        generateCode(&variable, inner);
        if (cls.isHostType) {
            emitHostRequest(subclasses ? HOST_AFTER_OF_KIND : HOST_AFTER, cls.index, inner);
        } else if (subclasses) {
            inner.emit(op::AFTER_SUB, import, cls.index);
        } else {
            inner.emit(op::AFTER);
        }
        generateCode(node.child(1), inner);
        endTest(op::JMPF, top);
    });
}

// Delete EachSub Class: the first instance of the walk over the class and its subclasses is deleted (after its
// Delete method, which DEL runs) until the walk finds none. Objects of collectable classes are left to the collector
// as Delete leaves them, and host objects have no such request, so no code is made for either.
//   FIRST_SUB; JMP test; top: DEL; FIRST_SUB; test: RDUP; NULL; RNE; JMPT top; RPOP
void deleteEachSub(const AstNode& node, CodeGenContext& context) {
    const ClassSymbol& cls = *node.classSymbol;
    if (cls.isHostType || cls.isCollectable()) return;
    const int32_t import = cls.importedModule ? cls.importedModule->moduleIndex : -1;
    const int32_t top = context.newLabel();
    const int32_t test = context.newLabel();
    context.emit(op::FIRST_SUB, import, cls.index);
    context.emitJump(op::JMP, test);
    context.placeLabel(top);
    context.emit(op::DEL);
    context.emit(op::FIRST_SUB, import, cls.index);
    context.placeLabel(test);
    context.emit(op::RDUP);
    context.emit(op::NULL_REF);
    context.emit(op::RNE);
    context.emitJump(op::JMPT, top);
    context.emit(op::RPOP);
}

// The CASE chain runs from the last clause written back to the first, and is tested in that order.
void selectStatement(const AstNode& node, CodeGenContext& context) {
    const TypeDesc& type = *node.child(0)->valueType;
    generateCode(node.child(0), context);
    std::vector<int32_t> ends;
    for (const AstNode* clause = node.child(1); clause; clause = clause->child(0)) {
        if (clause->kind != CASE) break;
        context.line = clause->line;
        const int32_t next = context.newLabel();
        emitDup(type, context);
        generateCode(clause->child(1), context);
        emitCompare(EQ, type, context);
        context.emitJump(op::JMPF, next);
        generateCode(clause->child(2), context);
        ends.push_back(context.newLabel());
        context.emitJump(op::JMP, ends.back());
        context.placeLabel(next);
    }
    generateCode(node.child(2), context);
    for (const int32_t end : ends) context.placeLabel(end);
    emitDiscard(type, context);
}

void exitStatement(CodeGenContext& context) {
    if (!context.parent || context.exitLabel < 0) {
        context.fail("'Exit' used outside of a loop");
    }
    popAbove(context, context.parent);
    context.emitJump(op::JMP, context.exitLabel);
}

void returnStatement(const AstNode& node, CodeGenContext& context) {
    const CodeGenContext saved = context;
    popAbove(context, nullptr);
    for (DepthCounter& counter : context.counters) counter.current = 0;
    if (const AstNode* value = node.child(0)) {
        generateCode(value, context);
        const int cls = valueClassOf(*value->valueType);
        if (cls >= 0) context.emit(op::IRET + cls);
    } else {
        context.emit(op::RET);
    }
    context.restoreDepths(saved);
}

// Statements and the kinds that make no code; every other kind is an expression.
bool isStatementKind(AstNodeKind kind) {
    switch (kind) {
        case STMT_LIST:
        case IF:
        case WHILE:
        case REPEAT:
        case FOR:
        case FOREACH:
        case FOREACH_SUB:
        case SELECT:
        case EXIT:
        case RETURN:
        case SYNTAX_ERROR:
        case STOP:
        case ABORT:
        case ASSERT:
        case CHANGE_FILE:
        case EMPTY_STMT:
        case RETURN_FROM_DELETE:
        case EMPTY_EXPR:
        case FUNC_IDENT:
        case TYPE_IDENT:
        case CASE:
        case DEL_EACH_SUB: return true;
        default: return false;
    }
}

// Kept out of generateCode, which runs for every node: most nodes are expressions, and generateCode stays small
// and quick to enter when the statements' code is not inlined into it.
__attribute__((noinline)) void statementCode(const AstNode& node, CodeGenContext& context) {
    switch (node.kind) {
        case STMT_LIST: return statements(node, context);
        case IF: return ifStatement(node, context);
        case WHILE: return whileLoop(node, context);
        case REPEAT: return repeatLoop(node, context);
        case FOR: return forLoop(node, context);
        case FOREACH:
        case FOREACH_SUB: return eachLoop(node, context);
        case SELECT: return selectStatement(node, context);
        case EXIT: return exitStatement(context);
        case RETURN: return returnStatement(node, context);
        case SYNTAX_ERROR: context.fail("Parse error");
        case STOP: return context.emit(op::STOP);
        case ABORT:
            generateCode(node.child(0), context);
            return context.emit(op::ABORT);
        case ASSERT:
            generateCode(node.child(0), context);
            generateCode(node.child(1), context);
            return context.emit(op::ASSERT_DISABLED);
        case CHANGE_FILE:
            context.sourceName = node.text;
            context.code->changeFile(*node.text);
            return;
        case DEL_EACH_SUB: return deleteEachSub(node, context);
        default: return;  // the kinds that make no code
    }
}

}  // namespace

void generateCode(const AstNode* node, CodeGenContext& context) {
    if (!node) return;
    context.line = node->line;
    if (!context.nesting->stackRoomLeft()) {
        context.fail("Statements or expressions nested too deeply");
    }
    if (isStatementKind(node->kind)) return statementCode(*node, context);
    return generateExpressionCode(*node, context);
}

void startFunctionCode(CodeGenContext& context, const std::string& sourceName, const NestingLimit& nesting,
                       bool isMain, int importCount, FunctionBytecode& code) {
    context = CodeGenContext();
    context.code = &code;
    context.nesting = &nesting;
    context.sourceName = &sourceName;
    if (isMain) {
        // Each imported module's main program runs once first; its result is dropped.
        for (int i = 0; i < importCount; ++i) {
            context.emit(op::INIT_IMPORT, i);
            context.emit(op::IPOP);
        }
    }
}

SlotCounts finishFunctionCode(CodeGenContext& context, bool isMain) {
    // A body without a single instruction (labels and file changes are none) gets one no-op.
    if (!context.code->hasInstruction()) context.append(kNoOperation);
    if (isMain) context.emit(op::INITIALIZED);
    SlotCounts temporaries{};
    for (int cls = 0; cls < VALUE_CLASS_COUNT; ++cls) {
        temporaries[static_cast<size_t>(cls)] = context.counters[static_cast<size_t>(cls)].maximum;
    }
    return temporaries;
}

SlotCounts generateFunctionCode(const AstNode* body, const std::string& sourceName, const NestingLimit& nesting,
                                bool isMain, int importCount, FunctionBytecode& code) {
    CodeGenContext context;
    startFunctionCode(context, sourceName, nesting, isMain, importCount, code);
    generateCode(body, context);
    return finishFunctionCode(context, isMain);
}

}  // namespace kestrel
