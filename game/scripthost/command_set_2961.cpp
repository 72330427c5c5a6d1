// The command set "2961": its command table (each declaration with the handler that serves it), the set's text
// made from that table, and the invoker loop that serves commands and host-object requests.
#include "game/scripthost/command_set_2961.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/ui_kit/dialogs.h"
#include "game/ui_kit/widgets.h"
#include "game/scripthost/engine_binding.h"
#include "game/scripthost/host_contexts.h"
#include "game/base/input_sampling.h"
#include "game/frontend/galaxy_map.h"
#include "game/universe/star_system.h"
#include "game/ships/system_map.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

std::string HostObjectText<system>::of(const system& s) { return s.name; }
std::string HostObjectText<platform::Image>::of(const platform::Image& image) {
    return "[Image " + std::to_string(image.width()) + "x" + std::to_string(image.height()) + "]";
}

namespace {

// Arguments arrive with the last one on top, so handlers pop them last first.
int32_t popInt() { return KRL_PopInt(); }
float popFloat() { return KRL_PopFloat(); }
std::string popString() { return KRL_PopString(); }
void pushInt(int32_t value) { KRL_PushInt(value); }
void pushFloat(double value) { KRL_PushFloat(static_cast<float>(value)); }
void pushString(const std::string& text) { KRL_PushString(text); }

// A float command of one float argument.
template <double (*F)(double)>
void floatOfFloat() {
    pushFloat(F(popFloat()));
}

// Text of the integer's 32 bits in base 2 (digits per bit) or 16 (digits per four bits), most significant first.
std::string digitsOf(int32_t value, int bitsPerDigit) {
    const auto bits = static_cast<uint32_t>(value);
    std::string text;
    for (int shift = 32 - bitsPerDigit; shift >= 0; shift -= bitsPerDigit)
        text += "0123456789ABCDEF"[(bits >> shift) & ((1u << bitsPerDigit) - 1)];
    return text;
}

// The widest text LSet and RSet make: a wider n, given by a script, is cut to it rather than asking for gigabytes.
constexpr int32_t kMaxPadLength = 65536;

// The text cut or padded with blanks to n characters (at most kMaxPadLength), on the right (LSet) or on the left
// (RSet).
std::string padRight(const std::string& text, int32_t n) {
    n = std::min(n, kMaxPadLength);
    if (n <= 0) return {};
    std::string padded = text.substr(0, static_cast<size_t>(n));
    padded.resize(static_cast<size_t>(n), ' ');
    return padded;
}
std::string padLeft(const std::string& text, int32_t n) {
    n = std::min(n, kMaxPadLength);
    if (n <= 0) return {};
    const auto size = static_cast<int32_t>(text.size());
    if (size >= n) return text.substr(static_cast<size_t>(size - n));
    return std::string(static_cast<size_t>(n - size), ' ') + text;
}

// The key's hits since the last query. The frame samples codes 8 to 190: for those it is the hits of every frame
// since, this frame's taken with them. Any other code the frame leaves to the platform, whose count only this
// query clears.
int32_t keyHitSinceLastQuery(int32_t code) {
    return code >= kFirstSampledKey && code < kKeyHitCount ? takeKeyHitsSinceLastQuery(code) : platform::keyHit(code);
}

// Waits, frame by frame, for the first key hit; the key's code.
int32_t waitForKey() {
    for (;;) {
        platform::endProgramIfAsked();
        platform::sampleInput();
        for (int code = 1; code < 256; ++code)
            if (platform::keyHit(code) > 0) return code;
        platform::sleepMillisecs(10);
    }
}
int32_t waitForMouse() {
    for (;;) {
        platform::endProgramIfAsked();
        platform::sampleInput();
        for (int button = 1; button <= 3; ++button)
            if (platform::mouseHit(button) > 0) return button;
        platform::sleepMillisecs(10);
    }
}

struct Command {
    const char* declaration;  // as written after "Function " in the set's text
    void (*serve)();
};

// The set's commands in the set's order: command number 256 + index.
constexpr Command kCommands[] = {
    {"ACos#(#)", [] { pushFloat(platform::acosDeg(popFloat())); }},
    {"Asc%($)",
     [] {
         const std::string text = popString();
         pushInt(text.empty() ? -1 : static_cast<unsigned char>(text[0]));
     }},
    {"ASin#(#)", [] { pushFloat(platform::asinDeg(popFloat())); }},
    {"ATan#(#)", [] { pushFloat(platform::atanDeg(popFloat())); }},
    {"ATan2#(#,#)",
     [] {
         const double x = popFloat();
         const double y = popFloat();
         pushFloat(platform::atan2Deg(y, x));
     }},
    {"Bin$(%)", [] { pushString(digitsOf(popInt(), 1)); }},
    {"Ceil#(#)", floatOfFloat<std::ceil>},
    {"Chr$(%)", [] { pushString(std::string(1, static_cast<char>(popInt()))); }},
    {"Cls()", [] { platform::cls(); }},
    {"Confirm%($,%)",
     [] {
         popInt();  // the serious flag: the game's question dialog has one look
         pushInt(askQuestion(popString(), {"Yes", "No"}, 0, 0) == "yes" ? 1 : 0);
     }},
    {"Cos#(#)", [] { pushFloat(platform::cosDeg(popFloat())); }},
    {"drawImage(:TImage,%,%)",
     [] {
         const int32_t y = popInt();
         const int32_t x = popInt();
         platform::drawImage(KRL_Pop_TImage(), static_cast<float>(x), static_cast<float>(y));
     }},
    {"DrawLine(#,#,#,#,%)",
     [] {
         const bool lastPixel = popInt() != 0;
         const float y2 = popFloat(), x2 = popFloat(), y1 = popFloat(), x1 = popFloat();
         platform::drawLine(x1, y1, x2, y2, lastPixel);
     }},
    {"drawMapAtHere(%,%,%,%,%,%)",
     [] {
         const int32_t select = popInt(), bare = popInt(), h = popInt(), w = popInt(), y = popInt(), x = popInt();
         drawMapAtHere(x, y, w, h, bare, select);
     }},
    {"DrawOval(#,#,#,#)",
     [] {
         const float h = popFloat(), w = popFloat(), y = popFloat(), x = popFloat();
         platform::drawOval(x, y, w, h);
     }},
    {"DrawRect(#,#,#,#)",
     [] {
         const float h = popFloat(), w = popFloat(), y = popFloat(), x = popFloat();
         platform::drawRect(x, y, w, h);
     }},
    {"drawSystemMapHere(:system,%,%,%,%,%,%,%)",
     [] {
         const int32_t finished = popInt(), labels = popInt(), ships = popInt(), scaleBar = popInt(),
                       size = popInt(), y = popInt(), x = popInt();
         // A handle that names no system draws nothing.
         if (const std::shared_ptr<system> s = KRL_Pop_system())
             drawMapOfYourself(*s, x, y, static_cast<float>(size), scaleBar, ships, labels, finished, 1);
     }},
    {"DrawText($,#,#)",
     [] {
         const float y = popFloat(), x = popFloat();
         platform::drawText(popString(), x, y);
     }},
    {"Exp#(#)", floatOfFloat<std::exp>},
    {"Flip(%)", [] { platform::flip(popInt()); }},
    {"Floor#(#)", floatOfFloat<std::floor>},
    {"FlushKeys()", [] {
         platform::flushKeys();
         clearKeyHits();
     }},
    {"FlushMouse()", [] { platform::flushMouse(); }},
    {"getSystemFromName:system($)",
     [] {
         const std::string name = popString();
         KRL_Push_system(universe ? getSystemFromName(name) : nullptr);  // no galaxy yet: no system
     }},
    {"Graphics(%,%,%,%,%)",
     [] {
         const int32_t flags = popInt(), hertz = popInt(), depth = popInt(), h = popInt(), w = popInt();
         platform::openGraphics(w, h, depth, hertz, flags);
     }},
    {"GraphicsDepth%()", [] { pushInt(platform::graphicsDepth()); }},
    {"GraphicsHeight%()", [] { pushInt(platform::graphicsHeight()); }},
    {"GraphicsWidth%()", [] { pushInt(platform::graphicsWidth()); }},
    {"Hex$(%)", [] { pushString(digitsOf(popInt(), 4)); }},
    {"HideMouse()", [] { platform::hideMouse(); }},
    {"Instr%($,$,%)",
     [] {
         const int32_t start = popInt();
         const std::string part = popString();
         pushInt(platform::instr(popString(), part, start));
     }},
    {"KeyDown%(%)", [] { pushInt(platform::keyDown(popInt()) ? 1 : 0); }},
    {"KeyHit%(%)", [] { pushInt(keyHitSinceLastQuery(popInt())); }},
    {"Left$($,%)",
     [] {
         const int32_t n = popInt();
         pushString(platform::left(popString(), n));
     }},
    {"Len%($)", [] { pushInt(static_cast<int32_t>(popString().size())); }},
    {"Loadimage:TImage($)", [] { KRL_Push_TImage(platform::loadImage(popString())); }},
    {"Log#(#)", floatOfFloat<std::log>},
    {"Log10#(#)", floatOfFloat<std::log10>},
    {"Lower$($)", [] { pushString(platform::lower(popString())); }},
    {"LSet$($,%)",
     [] {
         const int32_t n = popInt();
         pushString(padRight(popString(), n));
     }},
    {"Mid$($,%,%)",
     [] {
         const int32_t n = popInt(), p = popInt();
         pushString(platform::mid(popString(), p, n));
     }},
    {"MilliSecs%()", [] { pushInt(platform::millisecs()); }},
    {"MouseDown%(%)", [] { pushInt(platform::mouseDown(popInt()) ? 1 : 0); }},
    {"MouseHit%(%)", [] { pushInt(platform::mouseHit(popInt())); }},
    {"MouseX%()", [] { pushInt(platform::mouseX()); }},
    {"MouseY%()", [] { pushInt(platform::mouseY()); }},
    {"MouseZ%()", [] { pushInt(platform::mouseWheel()); }},
    {"MoveMouse(%,%)",
     [] {
         const int32_t y = popInt(), x = popInt();
         platform::moveMouse(x, y);
     }},
    {"Notify($,%)",
     [] {
         popInt();  // the serious flag: the game's question dialog has one look
         askQuestion(popString(), {"OK"}, 1, 0);
     }},
    {"Plot(%,%)",
     [] {
         const int32_t y = popInt(), x = popInt();
         platform::plot(static_cast<float>(x), static_cast<float>(y));
     }},
    {"Print($)", [] { std::printf("%s\n", popString().c_str()); }},
    {"qButton(%,%,%,%,$,%,%,%,%)",
     [] {
         const int32_t modal = popInt(), align = popInt(), fill = popInt(), rounded = popInt();
         const std::string caption = popString();
         const int32_t h = popInt(), w = popInt(), y = popInt(), x = popInt();
         qButton(x, y, w, h, caption, rounded, fill, align, modal);
     }},
    {"Rand%(%,%)",
     [] {
         const int32_t high = popInt();
         pushInt(platform::Rand(popInt(), high));
     }},
    {"Replace$($,$,$)",
     [] {
         const std::string to = popString(), from = popString();
         pushString(platform::replace(popString(), from, to));
     }},
    {"Right$($,%)",
     [] {
         const int32_t n = popInt();
         pushString(platform::right(popString(), n));
     }},
    {"Rnd#(#,#)",
     [] {
         const double high = popFloat();
         pushFloat(platform::Rnd(popFloat(), high));
     }},
    {"RndSeed%()", [] { pushInt(platform::randomState()); }},
    {"RSet$($,%)",
     [] {
         const int32_t n = popInt();
         pushString(padLeft(popString(), n));
     }},
    {"SeedRnd(%)", [] { platform::seedRandom(popInt()); }},
    {"setAlpha(#)", [] { platform::setAlpha(popFloat()); }},
    {"SetClsColor(%,%,%)",
     [] {
         const int32_t b = popInt(), g = popInt(), r = popInt();
         platform::setClsColor(r, g, b);
     }},
    {"SetColor(%,%,%)",
     [] {
         const int32_t b = popInt(), g = popInt(), r = popInt();
         platform::setColor(r, g, b);
     }},
    {"SetOrigin(#,#)",
     [] {
         const float y = popFloat(), x = popFloat();
         platform::setOrigin(x, y);
     }},
    {"setRotation(#)", [] { platform::setRotation(popFloat()); }},
    {"setScale(#,#)",
     [] {
         const float y = popFloat(), x = popFloat();
         platform::setScale(x, y);
     }},
    {"ShowMouse()", [] { platform::showMouse(); }},
    {"Sin#(#)", [] { pushFloat(platform::sinDeg(popFloat())); }},
    {"Sqr#(#)", floatOfFloat<std::sqrt>},
    {"Tan#(#)", [] { pushFloat(platform::tanDeg(popFloat())); }},
    {"TextWidth%($)", [] { pushInt(platform::textWidth(popString())); }},
    {"Trim$($)", [] { pushString(platform::trim(popString())); }},
    {"Upper$($)", [] { pushString(platform::upper(popString())); }},
    {"WaitKey%()", [] { pushInt(waitForKey()); }},
    {"WaitMouse%()", [] { pushInt(waitForMouse()); }},
};
constexpr int32_t kCommandCount = static_cast<int32_t>(std::size(kCommands));

constexpr const char* kGlobals[] = {
    "ALIGN_CENTRE",         "ALIGN_LEFT",         "ALIGN_RIGHT",          "KRL_GAME_HEIGHT",      "KRL_GAME_WIDTH",
    "KRL_ORIGIN_X",         "KRL_ORIGIN_Y",       "GRAPHICS_ACCUMBUFFER", "GRAPHICS_ALPHABUFFER", "GRAPHICS_BACKBUFFER",
    "GRAPHICS_DEPTHBUFFER", "GRAPHICS_STENCILBUFFER", "KEY_1",            "KEY_2",                "KEY_3",
    "KEY_DOWN",             "KEY_ESCAPE",         "KEY_LEFT",             "KEY_RIGHT",            "KEY_SPACE",
    "KEY_UP",
};

constexpr const char* kOutOfSync = "Fatal error: the invoker seems to be out of sync with the '2961' command set";
constexpr int32_t kErrorObjectDoesNotExist = 11;

// Host requests of a run (codes below the first command).
enum Request : int32_t {
    kFinished = 0,
    kSuspended = 1,
    kScriptError = -1,
    kReadField = 2,
    kWriteField = 3,
    kFirst = 4,
    kLast = 5,
    kPrevious = 6,
    kNext = 7,
    kNew = 8,
    kDelete = 9,
    kDeleteAll = 10,
    kToText = 11,
    kMoveBefore = 12,
    kMoveAfter = 13,
    kFirstGlobal = 20,
    kLastGlobal = 23,
    kDebugStep = 30,
    kFirstRec = 32,
    kLastRec = 33,
    kPreviousRec = 34,
    kNextRec = 35,
};

// Every object request acts on the current context; a run without one (which callers never start) finds its
// lists empty.
KRL_TContext& current() {
    static KRL_TContext none;
    return KRL_TContext::gCurrent_ ? *KRL_TContext::gCurrent_ : none;
}

// Serves one host request; false when the run must end with the error it set.
bool serveRequest(int32_t code) {
    switch (code) {
        case kDebugStep:
            KRL_PushInt(KRL_OnDebugStep());
            return true;
        case kReadField:
        case kWriteField: {
            const int32_t fieldId = KRL_PopInt();
            const int32_t link = KRL_PopInt();
            const int32_t classIndex = static_cast<int32_t>(static_cast<uint32_t>(fieldId) >> 16);
            if (classIndex != kSystemClass && classIndex != kImageClass) {
                KRL_SetLastError(1,
                                 "Fatal error : unknown exposed type or field, the invoker seems to be out of sync "
                                 "with the '2961' command set");
                return false;
            }
            const bool exists = classIndex == kSystemClass ? KRL_Hnd2RealObj_<system>(link) != nullptr
                                                           : KRL_Hnd2RealObj_<platform::Image>(link) != nullptr;
            if (exists) KRL_SetLastError(1, kOutOfSync);  // neither class has fields
            else KRL_SetLastError(kErrorObjectDoesNotExist, "Object does not exist");
            return false;
        }
        case kFirst:
        case kLast:
        case kFirstRec:
        case kLastRec: {
            const int32_t classIndex = KRL_PopInt();
            const KRL_TContext& c = current();
            KRL_PushInt(code == kFirst      ? c.First_Hnd_(classIndex)
                        : code == kLast     ? c.Last_Hnd_(classIndex)
                        : code == kFirstRec ? c.FirstRec_Hnd_(classIndex)
                                            : c.LastRec_Hnd_(classIndex));
            return true;
        }
        case kPrevious:
        case kNext:
        case kPreviousRec:
        case kNextRec: {
            const int32_t classIndex = KRL_PopInt();
            const int32_t link = KRL_PopInt();
            if (link == 0) {
                KRL_SetLastError(kErrorObjectDoesNotExist, "Object does not exist");
                return false;
            }
            const KRL_TContext& c = current();
            KRL_PushInt(code == kPrevious      ? c.Before_Hnd_(link, classIndex)
                        : code == kNext        ? c.After_Hnd_(link, classIndex)
                        : code == kPreviousRec ? c.BeforeRec_Hnd_(link, classIndex)
                                               : c.AfterRec_Hnd_(link, classIndex));
            return true;
        }
        case kNew: {
            const int32_t classIndex = KRL_PopInt();
            if (classIndex == kSystemClass) {
                KRL_PushInt(current().RegisterObject(std::make_shared<system>(), kSystemClass));
            } else if (classIndex == kImageClass) {
                KRL_PushInt(current().RegisterObject(std::make_shared<platform::Image>(1, 1, 1, 0), kImageClass));
            } else {
                KRL_SetLastError(1, kOutOfSync);
                return false;
            }
            return true;
        }
        case kDelete:
            KRL_PopInt();
            current().UnregisterObject_(KRL_PopInt());
            return true;
        case kDeleteAll:
            current().ReleaseAllHostAppObjectsOfType_(KRL_PopInt());
            return true;
        case kToText:
            KRL_PopInt();
            KRL_PushString(KRL_TContext::HostAppObj2String_Hnd_(KRL_PopInt()));
            return true;
        case kMoveBefore:
        case kMoveAfter: {
            KRL_PopInt();
            const int32_t other = KRL_PopInt();
            const int32_t link = KRL_PopInt();
            if (code == kMoveBefore) KRL_TContext::InsertBefore_Hnd_(link, other);
            else KRL_TContext::InsertAfter_Hnd_(link, other);
            return true;
        }
        default:
            break;
    }
    if (code >= kFirstGlobal && code <= kLastGlobal) {
        KRL_PopInt();
        KRL_SetLastError(1, kOutOfSync);
        return false;
    }
    if (code >= kFirstCommandNumber && code < kFirstCommandNumber + kCommandCount) {
        kCommands[code - kFirstCommandNumber].serve();
        return true;
    }
    KRL_SetLastError(1, "Fatal error : unknown command of id " + std::to_string(code) +
                            ", the invoker seems to be out of sync with the '2961' command set");
    return false;
}

}  // namespace

const std::string& KRL_MAIN_CMD_SET_DEF_() {
    static const std::string text = [] {
        std::string t = std::string(".set \"") + kMainCommandSetName + "\"\n!explicit\n!classes\n!altsyntax\n";
        for (const Command& command : kCommands) t += std::string("Function ") + command.declaration + "\n";
        t += "Type system\nEnd Type\nType TImage\nEnd Type\n";
        for (const char* global : kGlobals) t += std::string("Global ") + global + "%\n";
        return t;
    }();
    return text;
}

int32_t mainCommandCount() { return kCommandCount; }

int32_t KRL_Invoke(int32_t timeOut) {
    for (;;) {
        const int32_t code = timeOut != 0 ? KRL_RunWithTimeOut() : KRL_Run();
        switch (code) {
            case kFinished:
                KRL_FlushDebugLog();
                return 1;
            case kSuspended:
                return timeOut != 0 ? -1 : 0;
            case kScriptError:
                KRL_ReportDebugError(KRL_GetLastErrorMsg());
                return 0;
            default:
                if (!serveRequest(code)) return 0;
        }
    }
}

int32_t KRL_Push_system(const std::shared_ptr<system>& object) {
    KRL_PushInt(KRL_RealObj2Hnd_(object, kSystemClass));
    return 1;
}

int32_t KRL_Push_TImage(const platform::ImagePtr& object) {
    KRL_PushInt(KRL_RealObj2Hnd_(object, kImageClass));
    return 1;
}

std::shared_ptr<system> KRL_Pop_system() { return KRL_TContext::PopObject<system>(); }
platform::ImagePtr KRL_Pop_TImage() { return KRL_TContext::PopObject<platform::Image>(); }

}  // namespace game
