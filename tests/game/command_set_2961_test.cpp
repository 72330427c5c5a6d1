// The command set "2961" and its invoker, driven by compiled scripts: commands reach the game and answer, host
// objects made or found by scripts are registered, and runs that suspend on a time-out resume.
#include "game/scripthost/command_set_2961.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/base/input_sampling.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "tests/game/galaxy_fixture.h"
#include "platform/input.h"
#include "tests/game/script_host_fixture.h"
#include "tests/game/scripted_input.h"

namespace game {
namespace {

using Invoker = testing::ScriptHostTest;
using testing::keyHitsFrame;

TEST_F(Invoker, TheSetTextDeclaresEveryCommandOnItsOwnLine) {
    const std::string& text = KRL_MAIN_CMD_SET_DEF_();
    EXPECT_EQ(mainCommandCount(), 74);
    EXPECT_EQ(text.size(), 2161u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 103);
    EXPECT_EQ(text.rfind(".set \"2961\"\n!explicit\n!classes\n!altsyntax\nFunction ACos#(#)\n", 0), 0u);
    EXPECT_NE(text.find("Function WaitMouse%()\nType system\nEnd Type\nType TImage\nEnd Type\nGlobal ALIGN_CENTRE%\n"),
              std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 15), "Global KEY_UP%\n");
    EXPECT_NE(KRL_CreateCommandSet(text), 0) << KRL_GetLastErrorMsg();
}

TEST_F(Invoker, TextCommandsAnswerAsTheGameDefinesThem) {
    load(R"(
Function t$()
    Return Len("abc") + "," + Asc("") + "," + Mid("abcdef", 2, 3) + "," + LSet("ab", 4) + "|" + RSet("ab", 3) + "," + Upper("x") + Trim("  y ") + "," + Instr("abcabc", "c", 4) + "," + Hex(255) + "," + Replace("a-b-c", "-", "+")
End Function
)");
    EXPECT_EQ(callText("t"), "3,-1,bcd,ab  | ab,Xy,6,000000FF,a+b+c");
}

TEST_F(Invoker, PaddingWiderThanTheLimitIsCutToIt) {
    load(R"(
Function t$()
    Return Len(LSet("ab", 2000000000)) + "," + Len(RSet("ab", 2000000000)) + "," + Right(RSet("ab", 2000000000), 3)
End Function
)");
    EXPECT_EQ(callText("t"), "65536,65536, ab");
}

TEST_F(Invoker, DrawingCommandsReachTheScreenWithTheScriptsState) {
    load(R"(
Function t$()
    SetColor(10, 20, 30)
    DrawRect(5, 6, 7, 8)
    DrawText("hello", 1, 2)
    Return ""
End Function
)");
    callText("t");
    const auto rects = callsOf(platform::DrawKind::Rect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].x, 5);
    EXPECT_EQ(rects[0].height, 8);
    EXPECT_EQ(rects[0].state.red, 10);
    EXPECT_EQ(rects[0].state.blue, 30);
    EXPECT_EQ(texts(), std::vector<std::string>{"hello"});
}

// DrawLine hands its last-pixel flag to the drawing layer, and Graphics its buffer flags.
TEST_F(Invoker, DrawLineAndGraphicsPassTheirFlagsOn) {
    load(R"(
Function lines$()
    DrawLine(1, 2, 30, 40, 1)
    DrawLine(1, 2, 30, 40, 0)
    Return ""
End Function
Function mode$()
    Graphics(640, 480, 0, 60, 2 + 8)
    Return GraphicsWidth() + "," + GraphicsHeight()
End Function
)");
    callText("lines");
    const auto lines = callsOf(platform::DrawKind::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].lastPixel);
    EXPECT_FALSE(lines[1].lastPixel);
    EXPECT_EQ(lines[0].x2, 30);
    EXPECT_EQ(callText("mode"), "640,480");
    EXPECT_EQ(platform::recordingBackend()->openFlags(), platform::kGraphicsBackBuffer | platform::kGraphicsDepthBuffer);
}

// Confirm asks yes or no in the game's question dialog and answers 1 for yes (Enter takes the first answer,
// Escape is not offered); Notify shows its text with an OK that Escape also closes.
TEST_F(Invoker, ConfirmAndNotifyAskInTheQuestionDialog) {
    load(R"(
Function confirm$()
    Return Confirm("Sell the ship?", 1)
End Function
Function notify$()
    Notify("Docking refused.", 0)
    Return "shown"
End Function
)");
    const auto input = std::make_shared<platform::ScriptedInputSource>();
    platform::setInputSource(input);
    const auto answer = [&](std::vector<int> keys, const char* function) {
        input->addFrame({});
        input->addFrame(keyHitsFrame(keys));
        return callText(function);
    };
    EXPECT_EQ(answer({platform::key::kEnter}, "confirm"), "1");
    input->addFrame({});
    input->addFrame(keyHitsFrame({platform::key::kEscape}));
    platform::ScriptedFrame clickNo;
    clickNo.mouseX = 231 + 66 + 10, clickNo.mouseY = 355 + 5, clickNo.mouseHits = {1};
    input->addFrame(clickNo);
    EXPECT_EQ(callText("confirm"), "0") << "Escape is no answer; No is";
    EXPECT_EQ(answer({platform::key::kEscape}, "notify"), "shown");
    platform::setInputSource(nullptr);
    clearKeyHits();
}

// KeyHit answers the hits since the last query: of a key the frame samples, the hits of every frame since, once (a
// second query answers 0, and the game no longer sees this frame's hit); a hit asked about only in a later frame
// still counts, and FlushKeys forgets it; of a code beyond those (220, the backslash key), the platform's count,
// once. MoveMouse moves the pointer, and MouseX and MouseY answer the new place.
TEST_F(Invoker, KeyHitAnswersTheHitsSinceTheLastQueryAndMoveMouseMovesThePointer) {
    load(R"(
Function space$()
    Return KeyHit(32) + "," + KeyHit(32)
End Function
Function backslash$()
    Return KeyHit(220) + "," + KeyHit(220)
End Function
Function flush$()
    FlushKeys()
    Return ""
End Function
Function moved$()
    MoveMouse(123, 45)
    Return MouseX() + "," + MouseY()
End Function
)");
    const auto input = std::make_shared<platform::ScriptedInputSource>();
    platform::setInputSource(input);
    input->addFrame(keyHitsFrame({platform::key::kSpace, 220}));
    platform::sampleInput();
    updateFrameInput();
    EXPECT_EQ(callText("space"), "1,0");
    EXPECT_EQ(keyHitThisFrame(platform::key::kSpace), 0) << "taken by the script";
    EXPECT_EQ(callText("backslash"), "1,0");
    for (const bool flushed : {false, true}) {
        input->addFrame(keyHitsFrame({platform::key::kSpace}));
        platform::sampleInput();
        updateFrameInput();
        platform::sampleInput();
        updateFrameInput();
        if (flushed) callText("flush");
        EXPECT_EQ(callText("space"), flushed ? "0,0" : "1,0") << flushed;
    }
    EXPECT_EQ(callText("moved"), "123,45");
    EXPECT_EQ(platform::mouseX(), 123);
    platform::setInputSource(nullptr);
    clearKeyHits();
}

TEST_F(Invoker, ScriptsFindTheGamesSystemsAndMakeSystemsOfTheirOwn) {
    testing::resetWorld();
    const auto sol = system::New();
    sol->name = "Sol";
    load(R"(
Function t$()
    Local found:system = getSystemFromName("sOL")
    Local missing:system = getSystemFromName("Nowhere")
    Local made:system = New system
    Return Str found + "," + (missing = Null)
End Function
)");
    EXPECT_EQ(callText("t"), "Sol,1");
    // The script's New made a record that is not one of the galaxy's systems, listed last in its class.
    const auto made = KRL_Hnd2RealObj_<system>(KRL_TContext::gCurrent_->Last_Hnd_(kSystemClass));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, sol);
    EXPECT_EQ(universe->systems.size(), 1u);
}

TEST_F(Invoker, ARunSuspendedOnItsTimeOutResumes) {
    load(R"(
Function t$()
    Local i%
    Local n% = 0
    For i = 1 To 200000
        n = n + 1
    Next
    Return "done " + n
End Function
)");
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(KRL_GetSelectedContext(), module_, "t")), 1);
    KRL_StartTimeOut(0);
    EXPECT_EQ(KRL_Invoke(1), -1);
    KRL_StartTimeOut(-1);
    EXPECT_EQ(KRL_Invoke(1), 1);
    EXPECT_EQ(KRL_PopString(), "done 200000");
}

// The invoker reports the script's own error after its debugger calls, and a clean run leaves no error behind.
TEST_F(Invoker, AScriptErrorEndsTheRunWithTheEnginesMessage) {
    load(R"(
Function t$()
    Local zero% = 0
    Return "" + (1 / zero)
End Function
Function fine$()
    Return "ok"
End Function
)");
    EXPECT_EQ(callText("t"), "");
    EXPECT_EQ(KRL_GetLastError(), 9);
    EXPECT_EQ(KRL_GetLastErrorMsg(), "Line -1 of file '': Division by zero");  // compiled without line tables

    KRL_SetLastError(0, "");
    EXPECT_EQ(callText("fine"), "ok");
    EXPECT_EQ(KRL_GetLastError(), 0);
    EXPECT_EQ(KRL_GetLastErrorMsg(), "");
}

}  // namespace
}  // namespace game
