// Execution contexts through the exports: creation and selection, deletion with the kept stack trace, dynamic mode,
// mapping and the mapped-module queries with their references, and the checked pushes and pops.
#include <functional>
#include <string>
#include <vector>

#include "bytecode_fixture.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/script_text.h"

namespace kestrel_test {
namespace {

class ContextTest : public BytecodeTest {};

TEST_F(ContextTest, CreationSelectionAndDeletion) {
    // The fixture's context was created with none selected, so it is the selected one; a second does not change it.
    EXPECT_EQ(KRL_GetSelectedContext(), context_);
    const KRL_Context second = KRL_CreateContext(commandSet_, 0);
    const KRL_Context third = KRL_CreateContext(commandSet_, 1);
    EXPECT_EQ(KRL_GetSelectedContext(), context_);
    EXPECT_EQ(KRL_CountContexts(), 3);
    EXPECT_EQ(KRL_GetContext(1), second);
    EXPECT_EQ(KRL_IsContextDynamic(third), 1);
    EXPECT_STREQ(KRL_GetContextCmdSetName(second), "t");

    EXPECT_EQ(KRL_CreateContext(0, 0), 0u);
    EXPECT_EQ(getErrorCode(), 4);
    EXPECT_STREQ(getErrorMessage(), "Invalid command set handle");

    KRL_DeleteContext(context_);
    EXPECT_EQ(KRL_GetSelectedContext(), 0u);
    EXPECT_EQ(KRL_CountContexts(), 2);
    EXPECT_EQ(KRL_GetContext(0), second);
    KRL_DeleteContext(0);
    EXPECT_EQ(KRL_CountContexts(), 2);

    // A deleted context's handle is refused.
    clearError();
    EXPECT_EQ(KRL_SelectContext(context_), 0);
    EXPECT_EQ(getErrorCode(), 7);
    EXPECT_EQ(KRL_IsContextDynamic(context_), 0);
    EXPECT_STREQ(getErrorMessage(), "Invalid context handle");

    EXPECT_EQ(KRL_SelectContext(third), 1);
    EXPECT_EQ(KRL_DeleteAllContexts(), 1);
    EXPECT_EQ(KRL_CountContexts(), 0);
    EXPECT_EQ(KRL_GetSelectedContext(), 0u);
    EXPECT_EQ(KRL_GetContext(0), 0u);
    EXPECT_EQ(getErrorCode(), 1);
    EXPECT_STREQ(getErrorMessage(), "Invalid index");
}

TEST_F(ContextTest, DeletedContextLeavesItsStackTrace) {
    Assembler main;
    main.line(4).sconst("x").op(CMD, ~0).op(INITIALIZED).op(ICONST, 0).op(IRET);
    const KRL_Module module = map("trace.bbm", {FunctionDraft{"_main", "_main%()", main, {}, {}, {1, 0, 1}}}, {},
                                  {{256, "Print($)"}});
    ASSERT_EQ(call(module, 0), 256);
    KRL_DeleteContext(context_);
    EXPECT_STREQ(KRL_GetStackTrace(), "_main%() <test.bas:4>");
}

TEST_F(ContextTest, DynamicMode) {
    const KRL_Context context = context_;
    // Static with its creation set: switching on keeps the set it holds.
    EXPECT_EQ(KRL_SetContextDynamic(context, commandSet_), 1);
    EXPECT_EQ(KRL_IsContextDynamic(context), 1);
    EXPECT_EQ(engine().findContext(context)->commandSetHandle, commandSet_);

    // Switching off deletes the held set.
    EXPECT_EQ(KRL_SetContextDynamic(context, 0), 1);
    EXPECT_EQ(KRL_IsContextDynamic(context), 0);
    EXPECT_EQ(KRL_DeleteCommandSet(commandSet_), 0);
    commandSet_ = 0;

    const KRL_CommandSet other = KRL_CreateCommandSet(".set \"other\"\n");
    EXPECT_EQ(KRL_SetContextDynamic(context, other), 0);
    EXPECT_EQ(getErrorCode(), 1);
    EXPECT_STREQ(getErrorMessage(),
                 "Error in 'KRL_SetContextDynamic', the command set file doesn't match the command set name given at "
                 "context creation time (was 't', is now 'other')");
    EXPECT_EQ(KRL_IsContextDynamic(context), 0);

    const KRL_CommandSet sameName = KRL_CreateCommandSet(".set \"T\"\n");
    EXPECT_EQ(KRL_SetContextDynamic(context, sameName), 1);
    EXPECT_EQ(KRL_IsContextDynamic(context), 1);
    EXPECT_EQ(KRL_SetContextDynamic(0, sameName), 0);
    EXPECT_EQ(getErrorCode(), 7);
    KRL_DeleteCommandSet(other);
}

TEST_F(ContextTest, MappingTakesAReferenceThatDeletionDrops) {
    Module* module = registerModule("Mapped.bbm", {FunctionDraft{"_main", "_main()", Assembler().op(RET), {}, {}, {}}});
    ASSERT_NE(module, nullptr);
    const KRL_Module handle = module->handle;
    const KRL_Module twin = map("mapped2.bbm", {FunctionDraft{"_main", "_main()", Assembler().op(RET), {}, {}, {}}});

    EXPECT_EQ(KRL_MapModule_(context_, handle), 1);
    EXPECT_EQ(module->hostReferences, 1);
    EXPECT_EQ(module->mappingReferences, 1);
    EXPECT_EQ(KRL_CountMappedModules(context_), 2);
    EXPECT_EQ(KRL_GetMappedModule(context_, 0), twin);
    EXPECT_EQ(KRL_FindMappedModule(context_, "MAPPED.BBM"), handle);
    EXPECT_EQ(KRL_FindMappedModule(context_, "none"), 0u);
    EXPECT_STREQ(getErrorMessage(), "Module 'none' not found");
    EXPECT_EQ(KRL_GetMappedModule(context_, 2), 0u);
    EXPECT_STREQ(getErrorMessage(), "Invalid mapped module index");
    EXPECT_EQ(KRL_MapModule_(context_, 0), 0);
    EXPECT_EQ(getErrorCode(), 5);
    EXPECT_EQ(KRL_MapModule_(0, handle), 0);
    EXPECT_EQ(getErrorCode(), 7);

    // Entry points: the module is mapped at index 1; an unmapped module gives 0 without an error.
    EXPECT_EQ(KRL_GetEntryPoint(context_, handle, 0), 1);
    EXPECT_EQ(KRL_GetEntryPoint(context_, handle, 1), 0);
    EXPECT_STREQ(getErrorMessage(), "Invalid index");
    const KRL_Context other = KRL_CreateContext(commandSet_, 0);
    clearError();
    EXPECT_EQ(KRL_GetEntryPoint(other, handle, 0), 0);
    EXPECT_EQ(getErrorCode(), 0);
    EXPECT_EQ(KRL_FindEntryPoint(context_, handle, "_MAIN"), 1);
    EXPECT_EQ(KRL_FindEntryPoint(context_, handle, "_main("), -1);
    EXPECT_STREQ(getErrorMessage(), "Function '_main(' not found");

    // The host's reference goes first: a second release is refused, the module stays mapped and runs, and the
    // context's deletion then frees it.
    EXPECT_EQ(KRL_ReleaseModule(handle), 1);
    EXPECT_EQ(KRL_ReleaseModule(handle), 0);
    EXPECT_EQ(getErrorCode(), 5);
    EXPECT_STREQ(getErrorMessage(), "Module 'Mapped.bbm' holds no reference of the host to release");
    ASSERT_NE(engine().modules.findModule("mapped.bbm"), nullptr);
    EXPECT_EQ(KRL_SelectEntryPoint(KRL_GetEntryPoint(context_, handle, 0)), 1);
    EXPECT_EQ(KRL_Run(), 0);
    KRL_DeleteContext(context_);
    EXPECT_EQ(engine().modules.findModule("mapped.bbm"), nullptr);
}

TEST_F(ContextTest, PushesAndPopsAreChecked) {
    EXPECT_EQ(KRL_PushInt(5), 5);
    EXPECT_EQ(KRL_PushFloat(1.5f), 0x3FC00000);
    std::string text = "host text";
    EXPECT_EQ(KRL_PushString(text.c_str()), 1);
    text.assign("changed!!");
    EXPECT_STREQ(KRL_PopString(), "host text");
    EXPECT_FLOAT_EQ(KRL_PopFloat(), 1.5f);
    EXPECT_EQ(KRL_PopInt(), 5);
    // The text handed out is held until the next pop: popping an empty one lets it go, so no test after this
    // one finds it held.
    EXPECT_EQ(KRL_PushString(""), 1);
    EXPECT_STREQ(KRL_PopString(), "");

    // Empty and full stacks refuse instead of stepping past their ends.
    clearError();
    EXPECT_EQ(KRL_PopInt(), 0);
    EXPECT_EQ(getErrorCode(), 1);
    EXPECT_STREQ(KRL_PopString(), "");
    for (int i = 0; i < kValueStackCells; ++i) {
        ASSERT_EQ(KRL_PushString("s"), 1);
    }
    EXPECT_EQ(KRL_PushString("one too many"), 0);
    EXPECT_EQ(getErrorCode(), 13);
    EXPECT_EQ(engine().findContext(context_)->strings.used(), kValueStackCells);

    // With no context selected, nothing is touched.
    KRL_SelectContext(0);
    EXPECT_EQ(KRL_PushInt(1), 0);
    EXPECT_EQ(getErrorCode(), 7);
    EXPECT_EQ(KRL_PopInt(), 0);
    EXPECT_STREQ(KRL_PopString(), "");
    EXPECT_EQ(KRL_SelectEntryPoint(0), 0);
    EXPECT_STREQ(getErrorMessage(), "No context selected");
    EXPECT_EQ(KRL_GetSelectedEntryPoint(), -1);
}

TEST_F(ContextTest, HostTextsComeBackWithTheirBytes) {
    // Every kind of text a host pushes: empty, each byte value a C text can hold alone, and longer ones. Texts of no
    // or one byte are shared, so pushing them holds no script memory, and every push and pop of one is counted.
    std::vector<std::string> texts = {"", "ab", std::string(23, 'y'), std::string(5000, 'x') + "end"};
    for (int c = 1; c < 256; ++c) {
        texts.emplace_back(1, static_cast<char>(c));
    }
    // A text handed out before (by an earlier pop) is let go of first, so that the counts below are this test's.
    ASSERT_EQ(KRL_PushString(""), 1);
    KRL_PopString();
    std::vector<uint32_t> countsBefore;
    for (int c = 0; c < 256; ++c) {
        countsBefore.push_back(headerOf(characterText(static_cast<char>(c))).references);
    }
    const std::size_t heapBefore = engine().scriptHeapBytes;
    ASSERT_EQ(KRL_PushString(""), 1);
    ASSERT_EQ(KRL_PushString(nullptr), 1);
    ASSERT_EQ(KRL_PushString("a"), 1);
    EXPECT_EQ(engine().scriptHeapBytes, heapBefore);
    EXPECT_STREQ(KRL_PopString(), "a");
    EXPECT_STREQ(KRL_PopString(), "");
    EXPECT_STREQ(KRL_PopString(), "");

    for (const std::string& text : texts) {
        ASSERT_EQ(KRL_PushString(text.c_str()), 1);
    }
    // Each text popped stays as it was while the host pushes more, and goes with the next pop.
    for (auto text = texts.rbegin(); text != texts.rend(); ++text) {
        const char* popped = KRL_PopString();
        ASSERT_EQ(popped, *text);
        ASSERT_EQ(KRL_PushString("z"), 1);
        ASSERT_EQ(KRL_PushString("later"), 1);
        ASSERT_EQ(popped, *text);
        ASSERT_STREQ(KRL_PopString(), "later");
        ASSERT_STREQ(KRL_PopString(), "z");
    }
    // The "z" handed out last is held until the next pop.
    ASSERT_EQ(KRL_PushString(""), 1);
    EXPECT_STREQ(KRL_PopString(), "");
    EXPECT_EQ(engine().findContext(context_)->strings.used(), 0);
    EXPECT_EQ(engine().scriptHeapBytes, heapBefore);
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(headerOf(characterText(static_cast<char>(c))).references, countsBefore[static_cast<std::size_t>(c)])
            << "byte " << c;
    }

    // A push refused on the full stack makes no text.
    for (int i = 0; i < kValueStackCells; ++i) {
        ASSERT_EQ(KRL_PushString(""), 1);
    }
    EXPECT_EQ(KRL_PushString(texts[3].c_str()), 0);
    EXPECT_EQ(getErrorCode(), 13);
    EXPECT_EQ(engine().scriptHeapBytes, heapBefore);
}

TEST_F(ContextTest, SelectionThatDoesNotFitChangesNothing) {
    // A main program whose frame needs more int cells than remain.
    Assembler main;
    main.op(ICONST, 0).op(IRET);
    const KRL_Module module = map("big.bbm", {FunctionDraft{"_main", "_main%()", main, {}, {}, {100, 0, 0, 0}}});
    for (int i = 0; i < kValueStackCells - 50; ++i) {
        KRL_PushInt(i);
    }
    EXPECT_EQ(KRL_SelectEntryPoint(KRL_GetEntryPoint(context_, module, 0)), 0);
    EXPECT_EQ(getErrorCode(), 13);
    EXPECT_EQ(KRL_GetSelectedEntryPoint(), -1);
    EXPECT_EQ(engine().findContext(context_)->frames.used(), 0);
    EXPECT_EQ(engine().findContext(context_)->ints.used(), kValueStackCells - 50);
}

TEST_F(ContextTest, SelectionRefusesHandlesOutsideTheContextAndMissingArguments) {
    // f%(a%, b#): the host must have pushed an int and a float before selecting it.
    Assembler main;
    main.op(INITIALIZED).op(ICONST, 0).op(IRET);
    Assembler f;
    f.op(LILOAD, 1).op(IRET);
    const KRL_Module module = map("args.bbm", {FunctionDraft{"_main", "_main%()", main, {}, {}, {1}},
                                               FunctionDraft{"f", "f%(%,#)", f, {1, 1}, {1, 1}, {2, 1}}});
    ASSERT_EQ(call(module, 0), 0) << getErrorMessage();
    KRL_PopInt();
    // A handle of a mapping or function the context does not have selects nothing.
    for (const int handle : {1, 2 << 16}) {
        clearError();
        EXPECT_EQ(KRL_SelectEntryPoint(handle), 0);
        EXPECT_EQ(getErrorCode(), 1);
        EXPECT_STREQ(getErrorMessage(), "Invalid entry point");
    }
    const int entry = KRL_GetEntryPoint(context_, module, 1);
    KRL_PushInt(3);
    EXPECT_EQ(KRL_SelectEntryPoint(entry), 0);
    EXPECT_EQ(getErrorCode(), 1);
    EXPECT_STREQ(getErrorMessage(), "The entry point 'f%(%,#)' takes more arguments than the host pushed");
    EXPECT_EQ(engine().findContext(context_)->frames.used(), 0);
    KRL_PushFloat(0.5f);
    ASSERT_EQ(KRL_SelectEntryPoint(entry), 1) << getErrorMessage();
    ASSERT_EQ(KRL_Run(), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 3);
}

TEST_F(ContextTest, AStackFilledToItsLastCellRefusesEverySelection) {
    // A main program that takes int cells only: a full float or string stack refuses it all the same, and one cell
    // less lets it run. The host fills each stack it can push on in turn.
    Assembler main;
    main.op(ICONST, 0).op(IRET);
    const KRL_Module module = map("ints.bbm", {FunctionDraft{"_main", "_main%()", main, {}, {}, {1, 0, 0, 0}}});
    struct HostStack {
        const char* name;
        std::function<void()> push, pop;
    };
    const std::vector<HostStack> stacks = {
        {"int", [] { KRL_PushInt(1); }, [] { KRL_PopInt(); }},
        {"float", [] { KRL_PushFloat(1.0f); }, [] { KRL_PopFloat(); }},
        {"string", [] { KRL_PushString(""); }, [] { KRL_PopString(); }},
    };
    for (const HostStack& stack : stacks) {
        SCOPED_TRACE(stack.name);
        for (int i = 0; i < kValueStackCells; ++i) stack.push();
        clearError();
        EXPECT_EQ(KRL_SelectEntryPoint(KRL_GetEntryPoint(context_, module, 0)), 0);
        EXPECT_EQ(getErrorCode(), 13);
        EXPECT_STREQ(getErrorMessage(), "Stack overflow");
        EXPECT_EQ(KRL_GetSelectedEntryPoint(), -1);
        EXPECT_EQ(engine().findContext(context_)->frames.used(), 0);

        stack.pop();
        if (&stack == &stacks[0]) {
            // The main program's own int cell does not fit above 4095 ints.
            EXPECT_EQ(KRL_SelectEntryPoint(KRL_GetEntryPoint(context_, module, 0)), 0);
        } else {
            ASSERT_EQ(KRL_SelectEntryPoint(KRL_GetEntryPoint(context_, module, 0)), 1) << getErrorMessage();
            ASSERT_EQ(KRL_Run(), 0) << getErrorMessage();
            EXPECT_EQ(KRL_PopInt(), 0);
        }
        for (int i = 1; i < kValueStackCells; ++i) stack.pop();
    }
    const Context& context = *engine().findContext(context_);
    EXPECT_EQ(context.ints.used() + context.floats.used() + context.strings.used(), 0);
}

}  // namespace
}  // namespace kestrel_test
