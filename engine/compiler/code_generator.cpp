// The code generator: dispatch over node kinds, statements and control flow, and whole function bodies.
#include "engine/compiler/code_generator.h"

#include <cstring>

#include "engine/compiler/compilation.h"
#include "engine/compiler/expression_code.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/host_requests.h"
#include "engine/runtime/opcodes.h"

namespace kestrel {

namespace {

// A label made now, placed later: the jumps to it are made while it is not in any list yet.
struct Label {
    std::unique_ptr<Instruction> owned;
    Instruction* at;

    explicit Label(const CodeGenContext& context)
        : owned(context.make(PSEUDO_JUMPTARGET)), at(owned.get()) {}
    InstructionList place() { return InstructionList(std::move(owned)); }
};

InstructionList jump(int32_t opcode, Instruction* target, CodeGenContext& context) {
    InstructionList list = context.emit(opcode);
    list.last()->target = target;
    return list;
}

// Pops of n cells on each stack where n = depth above the base (the parent's depths, or none for all).
InstructionList popAbove(const CodeGenContext& context, const CodeGenContext* base) {
    InstructionList list;
    for (int cls = 0; cls < VALUE_CLASS_COUNT; ++cls) {
        const int32_t n = context.depth(cls) - (base ? base->depth(cls) : 0);
        if (n > 0) list.append(InstructionList(context.make(op::IPOP_x + cls, n)));  // the path leaves the loop
    }
    return list;
}

InstructionList statements(const AstNode& node, CodeGenContext& context) {
    InstructionList list;
    for (const AstNode* child : node.children) list.append(generateCode(child, context));
    return list;
}

// An ElseIf branch is an If in the else part of the If before it, so a chain of them is as deep as it is long: the
// chain is walked in a loop, every branch ending with a jump to the one end.
InstructionList ifStatement(const AstNode& node, CodeGenContext& context) {
    Label end(context);
    InstructionList list;
    for (const AstNode* branch = &node;;) {
        context.line = branch->line;
        const AstNode* elseBody = branch->child(2);
        Label otherwise(context);
        list.append(generateCode(branch->child(0), context));
        list.append(jump(op::JMPF, otherwise.at, context));
        list.append(generateCode(branch->child(1), context));
        if (!elseBody) {
            list.append(otherwise.place());
            break;
        }
        list.append(jump(op::JMP, end.at, context));
        list.append(otherwise.place());
        if (elseBody->kind != IF) {
            list.append(generateCode(elseBody, context));
            break;
        }
        branch = elseBody;
    }
    list.append(end.place());
    return list;
}

// Runs a loop's generator in a nested context whose "Exit" labels go behind the loop, then lets the enclosing
// context take the loop's maxima.
template <class Body>
InstructionList loop(CodeGenContext& context, Body body) {
    InstructionList exitLabels;
    CodeGenContext nested = context.nested(exitLabels);
    Label end(nested);
    InstructionList list = body(nested, end.at);
    list.append(end.place());
    list.append(std::move(exitLabels));
    context.adoptMaxima(nested);
    return list;
}

InstructionList whileLoop(const AstNode& node, CodeGenContext& context) {
    return loop(context, [&](CodeGenContext& inner, Instruction* end) {
        Label top(inner);
        InstructionList list = generateCode(node.child(0), inner);
        list.append(jump(op::JMPF, end, inner));
        list.append(top.place());
        list.append(generateCode(node.child(1), inner));
        list.append(generateCode(node.child(0), inner));
        list.append(jump(op::JMPT, top.at, inner));
        return list;
    });
}

InstructionList repeatLoop(const AstNode& node, CodeGenContext& context) {
    return loop(context, [&](CodeGenContext& inner, Instruction*) {
        Label top(inner);
        Instruction* start = top.at;
        InstructionList list = top.place();
        list.append(generateCode(node.child(0), inner));
        if (const AstNode* condition = node.child(1)) {
            list.append(generateCode(condition, inner));
            list.append(jump(op::JMPF, start, inner));
        } else {
            list.append(jump(op::JMP, start, inner));
        }
        return list;
    });
}

// For var = start To limit Step step: the limit stays on its stack for the whole loop.
InstructionList forLoop(const AstNode& node, CodeGenContext& context) {
    const AstNode& variable = *node.child(0);
    const TypeDesc& type = variable.valueType;
    int32_t stepBits = node.intValue;
    if (node.isFloatStep) std::memcpy(&stepBits, &node.floatValue, sizeof stepBits);
    return loop(context, [&](CodeGenContext& inner, Instruction*) {
        Label skip(inner);
        Label top(inner);
        InstructionList list = generateCode(node.child(2), inner);
        list.append(emitDup(type, inner));
        list.append(generateCode(node.child(1), inner));
        list.append(emitDup(type, inner));
        list.append(emitStoreTarget(variable, inner));
        if (stepBits > 0) {
            list.append(emitCompare(LT, type, inner));
        } else if (stepBits < 0) {
            list.append(emitCompare(GT, type, inner));
        } else {
            list.append(emitDiscard(type, inner));
            list.append(emitDiscard(type, inner));
            list.append(inner.emit(op::ICONST, 1));
        }
        list.append(jump(op::JMPT, skip.at, inner));
        list.append(top.place());
        list.append(generateCode(node.child(3), inner));
        list.append(emitDup(type, inner));
        list.append(generateCode(&variable, inner));
        if (node.isFloatStep) {
            list.append(inner.emit(op::FCONST, stepBits));
            list.append(inner.emit(op::FADD));
        } else {
            list.append(inner.emit(op::ICONST, stepBits));
            list.append(inner.emit(op::IADD));
        }
        list.append(emitDup(type, inner));
        list.append(emitStoreTarget(variable, inner));
        list.append(emitCompare(stepBits < 1 ? LE : GE, type, inner));
        list.append(jump(op::JMPT, top.at, inner));
        list.append(skip.place());
        list.append(emitDiscard(type, inner));
        return list;
    });
}

// For var = Each Class (or EachSub): the next instance is fetched before the body runs, so the body may delete
// the current one.
InstructionList eachLoop(const AstNode& node, CodeGenContext& context) {
    const AstNode& variable = *node.child(0);
    const TypeDesc& type = variable.valueType;
    const ClassSymbol& cls = *node.classSymbol;
    const bool subclasses = node.kind == FOREACH_SUB;
    const int32_t import = cls.importedModule ? cls.importedModule->moduleIndex : -1;
    return loop(context, [&](CodeGenContext& inner, Instruction* end) {
        Label top(inner);
        auto endTest = [&](int32_t opcode, Instruction* target) {
            InstructionList test = emitDup(type, inner);
            test.append(emitStoreTarget(variable, inner));
            test.append(cls.isHostType ? inner.emit(op::ICONST, 0) : inner.emit(op::NULL_REF));
            test.append(emitCompare(EQ, type, inner));
            test.append(jump(opcode, target, inner));
            return test;
        };
        InstructionList list;
        if (cls.isHostType) {
            list.append(emitHostRequest(subclasses ? HOST_FIRST_OF_KIND : HOST_FIRST, cls.index, inner));
        } else if (subclasses) {
            list.append(inner.emit(op::FIRST_SUB, import, cls.index));
        } else if (import >= 0) {
            list.append(inner.emit(op::FIRST_EXT, import, cls.index));
        } else {
            list.append(inner.emit(op::FIRST, cls.index));
        }
        list.append(endTest(op::JMPT, end));
        list.append(top.place());
        list.append(generateCode(&variable, inner));
        if (cls.isHostType) {
            list.append(emitHostRequest(subclasses ? HOST_AFTER_OF_KIND : HOST_AFTER, cls.index, inner));
        } else if (subclasses) {
            list.append(inner.emit(op::AFTER_SUB, import, cls.index));
        } else {
            list.append(inner.emit(op::AFTER));
        }
        list.append(generateCode(node.child(1), inner));
        list.append(endTest(op::JMPF, top.at));
        return list;
    });
}

// Delete EachSub Class: the first instance of the walk over the class and its subclasses is deleted (after its
// Delete method, which DEL runs) until the walk finds none. Objects of collectable classes are left to the collector
// as Delete leaves them, and host objects have no such request, so no code is made for either.
//   FIRST_SUB; JMP test; top: DEL; FIRST_SUB; test: RDUP; NULL; RNE; JMPT top; RPOP
InstructionList deleteEachSub(const AstNode& node, CodeGenContext& context) {
    const ClassSymbol& cls = *node.classSymbol;
    if (cls.isHostType || cls.isCollectable()) return {};
    const int32_t import = cls.importedModule ? cls.importedModule->moduleIndex : -1;
    Label top(context);
    Label test(context);
    InstructionList list = context.emit(op::FIRST_SUB, import, cls.index);
    list.append(jump(op::JMP, test.at, context));
    list.append(top.place());
    list.append(context.emit(op::DEL));
    list.append(context.emit(op::FIRST_SUB, import, cls.index));
    list.append(test.place());
    list.append(context.emit(op::RDUP));
    list.append(context.emit(op::NULL_REF));
    list.append(context.emit(op::RNE));
    list.append(jump(op::JMPT, top.at, context));
    list.append(context.emit(op::RPOP));
    return list;
}

// The CASE chain runs from the last clause written back to the first, and is tested in that order.
InstructionList selectStatement(const AstNode& node, CodeGenContext& context) {
    const TypeDesc& type = node.child(0)->valueType;
    InstructionList list = generateCode(node.child(0), context);
    std::vector<Label> ends;
    for (const AstNode* clause = node.child(1); clause; clause = clause->child(0)) {
        if (clause->kind != CASE) break;
        context.line = clause->line;
        Label next(context);
        list.append(emitDup(type, context));
        list.append(generateCode(clause->child(1), context));
        list.append(emitCompare(EQ, type, context));
        list.append(jump(op::JMPF, next.at, context));
        list.append(generateCode(clause->child(2), context));
        ends.emplace_back(context);
        list.append(jump(op::JMP, ends.back().at, context));
        list.append(next.place());
    }
    list.append(generateCode(node.child(2), context));
    for (Label& end : ends) list.append(end.place());
    list.append(emitDiscard(type, context));
    return list;
}

InstructionList exitStatement(CodeGenContext& context) {
    if (!context.parent || !context.exitLabels) {
        context.fail("'Exit' used outside of a loop");
    }
    InstructionList list = popAbove(context, context.parent);
    Label target(context);
    list.append(jump(op::JMP, target.at, context));
    context.exitLabels->append(target.place());
    return list;
}

InstructionList returnStatement(const AstNode& node, CodeGenContext& context) {
    const CodeGenContext saved = context;
    InstructionList list = popAbove(context, nullptr);
    for (DepthCounter& counter : context.counters) counter.current = 0;
    if (const AstNode* value = node.child(0)) {
        list.append(generateCode(value, context));
        const int cls = valueClassOf(value->valueType);
        if (cls >= 0) list.append(context.emit(op::IRET + cls));
    } else {
        list.append(context.emit(op::RET));
    }
    context.restoreDepths(saved);
    return list;
}

}  // namespace

InstructionList generateCode(const AstNode* node, CodeGenContext& context) {
    if (!node) return {};
    context.line = node->line;
    if (!context.nesting->stackRoomLeft()) {
        context.fail("Statements or expressions nested too deeply");
    }
    switch (node->kind) {
        case STMT_LIST: return statements(*node, context);
        case IF: return ifStatement(*node, context);
        case WHILE: return whileLoop(*node, context);
        case REPEAT: return repeatLoop(*node, context);
        case FOR: return forLoop(*node, context);
        case FOREACH:
        case FOREACH_SUB: return eachLoop(*node, context);
        case SELECT: return selectStatement(*node, context);
        case EXIT: return exitStatement(context);
        case RETURN: return returnStatement(*node, context);
        case SYNTAX_ERROR: context.fail("Parse error");
        case STOP: return context.emit(op::STOP);
        case ABORT: {
            InstructionList list = generateCode(node->child(0), context);
            list.append(context.emit(op::ABORT));
            return list;
        }
        case ASSERT: {
            InstructionList list = generateCode(node->child(0), context);
            list.append(generateCode(node->child(1), context));
            list.append(context.emit(op::ASSERT_DISABLED));
            return list;
        }
        case CHANGE_FILE:
            context.sourceName = node->text;
            return InstructionList(context.makeText(PSEUDO_CHANGE_FILE, *node->text));
        case EMPTY_STMT:
        case RETURN_FROM_DELETE:
        case EMPTY_EXPR:
        case FUNC_IDENT:
        case TYPE_IDENT:
        case CASE: return {};
        case DEL_EACH_SUB: return deleteEachSub(*node, context);
        default: return generateExpressionCode(*node, context);
    }
}

FunctionCode generateFunctionCode(const AstNode* body, const std::string& sourceName, const NestingLimit& nesting,
                                  bool isMain, int importCount) {
    CodeGenContext context;
    context.nesting = &nesting;
    context.sourceName = &sourceName;
    InstructionList list;
    if (isMain) {
        // Each imported module's main program runs once first; its result is dropped.
        for (int i = 0; i < importCount; ++i) {
            list.append(context.emit(op::INIT_IMPORT, i));
            list.append(context.emit(op::IPOP));
        }
    }
    list.append(generateCode(body, context));
    list.removeIf([](const Instruction& instruction) { return instruction.opcode == PSEUDO_NOP; });
    // A body without a single instruction (labels and file markers are none) gets one no-op.
    bool hasInstruction = false;
    for (const Instruction& instruction : list) hasInstruction = hasInstruction || instruction.opcode > 0;
    if (!hasInstruction) list.push(context.make(PSEUDO_NOP));
    if (isMain) list.append(context.emit(op::INITIALIZED));
    FunctionCode code{std::move(list), {}};
    for (int cls = 0; cls < VALUE_CLASS_COUNT; ++cls) {
        code.temporaries[static_cast<size_t>(cls)] = context.counters[static_cast<size_t>(cls)].maximum;
    }
    return code;
}

}  // namespace kestrel
