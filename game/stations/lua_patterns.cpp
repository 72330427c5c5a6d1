// Lua 5.1 patterns matched with a step budget and a bounded recursion.
//
// Errors leave these functions by Lua's long jumps, so every frame here holds only plain values (no object with a
// destructor). Character classes are the C locale's, written out so that no locale changes them.
#include "game/stations/lua_patterns.h"

#include <lua.hpp>

#include <cstring>

#include "game/stations/lua_script_engine.h"

namespace game {
namespace {

constexpr int kMaxCaptures = 32;  // as the library allows
// The deepest the matcher recurses (each level is one quantified or captured pattern item in progress).
constexpr int kMaxMatchDepth = 200;
constexpr long kCaptureUnfinished = -1, kCapturePosition = -2;
constexpr const char* kSpecials = "^$*+?.([%-";

struct MatchState {
    const char* srcInit;
    const char* srcEnd;
    const char* patEnd;
    lua_State* state;
    int level;  // captures open or closed so far
    int depth;
    long long steps, stepLimit;  // steps taken since the budget was last settled, and what it allowed then
    struct {
        const char* init;
        long len;
    } capture[kMaxCaptures];
};

// Settles the steps taken with the call's budget (raising its error when they went over) and takes what is left.
void settle(MatchState& ms) {
    TLuaScriptEngine::spendInstructions(ms.state, ms.steps);
    ms.steps = 0;
    ms.stepLimit = TLuaScriptEngine::instructionsLeft(ms.state);
}

// One step of matching; false once the budget is spent (the match then fails and the caller settles).
bool step(MatchState& ms) { return ++ms.steps <= ms.stepLimit; }

bool isLower(int c) { return c >= 'a' && c <= 'z'; }
bool isUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isAlpha(int c) { return isLower(c) || isUpper(c); }
bool isAlnum(int c) { return isAlpha(c) || isDigit(c); }
bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isControl(int c) { return c < 32 || c == 127; }
bool isPunct(int c) { return c > 32 && c < 127 && !isAlnum(c); }
bool isHexDigit(int c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int toLower(int c) { return isUpper(c) ? c - 'A' + 'a' : c; }

// Whether the byte c is in the class %cl (for a letter that names none, whether c is cl itself).
bool matchClass(int c, int cl) {
    bool in;
    switch (toLower(cl)) {
        case 'a': in = isAlpha(c); break;
        case 'c': in = isControl(c); break;
        case 'd': in = isDigit(c); break;
        case 'l': in = isLower(c); break;
        case 'p': in = isPunct(c); break;
        case 's': in = isSpace(c); break;
        case 'u': in = isUpper(c); break;
        case 'w': in = isAlnum(c); break;
        case 'x': in = isHexDigit(c); break;
        case 'z': in = c == 0; break;
        default: return cl == c;
    }
    return isUpper(cl) ? !in : in;
}

// The end of the single-character class starting at p.
const char* classEnd(MatchState& ms, const char* p) {
    const char c = *p++;
    if (c == '%') {
        if (p >= ms.patEnd) luaL_error(ms.state, "malformed pattern (ends with '%%')");
        return p + 1;
    }
    if (c == '[') {
        if (p < ms.patEnd && *p == '^') ++p;
        do {  // the first character of a set is taken as it is, so "[]]" holds ']'
            if (p >= ms.patEnd) luaL_error(ms.state, "malformed pattern (missing ']')");
            if (*p++ == '%' && p < ms.patEnd) ++p;
        } while (p >= ms.patEnd || *p != ']');
        return p + 1;
    }
    return p;
}

// Whether c is in the set [p .. ec] (p at '[', ec at ']').
bool matchSet(int c, const char* p, const char* ec) {
    bool found = true;
    if (p[1] == '^') {
        found = false;
        ++p;
    }
    while (++p < ec) {
        if (*p == '%') {
            ++p;
            if (matchClass(c, static_cast<unsigned char>(*p))) return found;
        } else if (p[1] == '-' && p + 2 < ec) {
            p += 2;
            if (static_cast<unsigned char>(p[-2]) <= c && c <= static_cast<unsigned char>(*p)) return found;
        } else if (static_cast<unsigned char>(*p) == c) {
            return found;
        }
    }
    return !found;
}

bool singleMatch(MatchState& ms, const char* s, const char* p, const char* ep) {
    if (s >= ms.srcEnd) return false;
    const int c = static_cast<unsigned char>(*s);
    switch (*p) {
        case '.': return true;
        case '%': return matchClass(c, static_cast<unsigned char>(p[1]));
        case '[': return matchSet(c, p, ep - 1);
        default: return static_cast<unsigned char>(*p) == c;
    }
}

const char* match(MatchState& ms, const char* s, const char* p);

const char* matchBalance(MatchState& ms, const char* s, const char* p) {
    if (p + 1 >= ms.patEnd) luaL_error(ms.state, "unbalanced pattern");
    if (s >= ms.srcEnd || *s != *p) return nullptr;
    const char open = p[0], close = p[1];
    int depth = 1;
    while (++s < ms.srcEnd) {
        if (!step(ms)) return nullptr;
        if (*s == close) {
            if (--depth == 0) return s + 1;
        } else if (*s == open) {
            ++depth;
        }
    }
    return nullptr;
}

const char* maxExpand(MatchState& ms, const char* s, const char* p, const char* ep) {
    long i = 0;
    while (singleMatch(ms, s + i, p, ep)) {
        if (!step(ms)) return nullptr;
        ++i;
    }
    for (; i >= 0; --i) {  // the longest run first, giving back one at a time
        if (const char* res = match(ms, s + i, ep + 1)) return res;
        if (!step(ms)) return nullptr;
    }
    return nullptr;
}

const char* minExpand(MatchState& ms, const char* s, const char* p, const char* ep) {
    for (;;) {
        if (const char* res = match(ms, s, ep + 1)) return res;
        if (!step(ms) || !singleMatch(ms, s, p, ep)) return nullptr;
        ++s;
    }
}

const char* startCapture(MatchState& ms, const char* s, const char* p, long what) {
    if (ms.level >= kMaxCaptures) luaL_error(ms.state, "too many captures");
    ms.capture[ms.level].init = s;
    ms.capture[ms.level].len = what;
    ++ms.level;
    const char* res = match(ms, s, p);
    if (!res) --ms.level;
    return res;
}

const char* endCapture(MatchState& ms, const char* s, const char* p) {
    int open = ms.level - 1;
    while (open >= 0 && ms.capture[open].len != kCaptureUnfinished) --open;
    if (open < 0) luaL_error(ms.state, "invalid pattern capture");
    ms.capture[open].len = s - ms.capture[open].init;
    const char* res = match(ms, s, p);
    if (!res) ms.capture[open].len = kCaptureUnfinished;
    return res;
}

int captureIndex(MatchState& ms, int digit) {
    const int l = digit - '1';
    if (l < 0 || l >= ms.level || ms.capture[l].len == kCaptureUnfinished)
        luaL_error(ms.state, "invalid capture index");
    return l;
}

const char* matchCapture(MatchState& ms, const char* s, int digit) {
    const int l = captureIndex(ms, digit);
    const size_t len = static_cast<size_t>(ms.capture[l].len);
    if (!step(ms)) return nullptr;
    ms.steps += static_cast<long long>(len);
    if (static_cast<size_t>(ms.srcEnd - s) >= len && std::memcmp(ms.capture[l].init, s, len) == 0) return s + len;
    return nullptr;
}

// The end of the longest match of the pattern from p at s, or null. Recursion (one level per quantified or
// captured item) is bounded; past the bound the pattern is refused.
const char* match(MatchState& ms, const char* s, const char* p) {
    if (++ms.depth > kMaxMatchDepth) luaL_error(ms.state, "pattern too complex");
    const char* result = nullptr;
    for (;;) {
        if (!step(ms)) break;
        if (p == ms.patEnd) {
            result = s;
            break;
        }
        if (*p == '(') {
            result = p + 1 < ms.patEnd && p[1] == ')' ? startCapture(ms, s, p + 2, kCapturePosition)
                                                      : startCapture(ms, s, p + 1, kCaptureUnfinished);
            break;
        }
        if (*p == ')') {
            result = endCapture(ms, s, p + 1);
            break;
        }
        if (*p == '$' && p + 1 == ms.patEnd) {
            result = s == ms.srcEnd ? s : nullptr;
            break;
        }
        if (*p == '%' && p + 1 < ms.patEnd) {
            if (p[1] == 'b') {
                s = matchBalance(ms, s, p + 2);
                if (!s) break;
                p += 4;
                continue;
            }
            if (p[1] == 'f') {
                p += 2;
                if (p >= ms.patEnd || *p != '[') luaL_error(ms.state, "missing '[' after '%%f' in pattern");
                const char* ep = classEnd(ms, p);
                const int previous = s == ms.srcInit ? 0 : static_cast<unsigned char>(s[-1]);
                const int current = s < ms.srcEnd ? static_cast<unsigned char>(*s) : 0;
                if (matchSet(previous, p, ep - 1) || !matchSet(current, p, ep - 1)) break;
                p = ep;
                continue;
            }
            if (isDigit(static_cast<unsigned char>(p[1]))) {
                s = matchCapture(ms, s, static_cast<unsigned char>(p[1]));
                if (!s) break;
                p += 2;
                continue;
            }
        }
        const char* ep = classEnd(ms, p);
        const bool m = singleMatch(ms, s, p, ep);
        const char quantifier = ep < ms.patEnd ? *ep : '\0';
        if (quantifier == '?') {
            if (m && (result = match(ms, s + 1, ep + 1))) break;
            p = ep + 1;
            continue;
        }
        if (quantifier == '*') {
            result = maxExpand(ms, s, p, ep);
            break;
        }
        if (quantifier == '+') {
            result = m ? maxExpand(ms, s + 1, p, ep) : nullptr;
            break;
        }
        if (quantifier == '-') {
            result = minExpand(ms, s, p, ep);
            break;
        }
        if (!m) break;
        ++s;
        p = ep;
    }
    --ms.depth;
    return result;
}

void pushCapture(MatchState& ms, int i, const char* s, const char* e) {
    if (i >= ms.level) {
        if (i != 0) luaL_error(ms.state, "invalid capture index");
        lua_pushlstring(ms.state, s, static_cast<size_t>(e - s));  // the whole match
        return;
    }
    const long len = ms.capture[i].len;
    if (len == kCaptureUnfinished) luaL_error(ms.state, "unfinished capture");
    if (len == kCapturePosition)
        lua_pushinteger(ms.state, ms.capture[i].init - ms.srcInit + 1);
    else
        lua_pushlstring(ms.state, ms.capture[i].init, static_cast<size_t>(len));
}

// Pushes the captures (the whole match when there are none and s is given); returns how many.
int pushCaptures(MatchState& ms, const char* s, const char* e) {
    const int count = ms.level == 0 && s ? 1 : ms.level;
    luaL_checkstack(ms.state, count, "too many captures");
    for (int i = 0; i < count; ++i) pushCapture(ms, i, s, e);
    return count;
}

void startMatching(MatchState& ms, lua_State* state, const char* s, size_t sl, const char* p, size_t pl) {
    ms.state = state;
    ms.srcInit = s;
    ms.srcEnd = s + sl;
    ms.patEnd = p + strnlen(p, pl);  // the library's patterns end at a zero byte
    ms.level = 0;
    ms.depth = 0;
    ms.steps = 0;
    ms.stepLimit = TLuaScriptEngine::instructionsLeft(state);
}

// A 1-based position, negative from the end, as a 0-based offset clamped to [0, length].
size_t startOffset(lua_Integer position, size_t length) {
    if (position < 0) position += static_cast<lua_Integer>(length) + 1;
    if (position < 1) return 0;
    return static_cast<size_t>(position - 1) > length ? length : static_cast<size_t>(position - 1);
}

// The first place of `needle` in the haystack: a step per byte compared, and one per kScanBytesPerStep bytes
// scanned for its first byte.
const char* plainFind(MatchState& ms, const char* haystack, size_t size, const char* needle, size_t length) {
    constexpr long long kScanBytesPerStep = 8;
    if (length == 0) return haystack;
    for (const char* at = haystack; length <= size - static_cast<size_t>(at - haystack); ++at) {
        const size_t span = size - static_cast<size_t>(at - haystack) - length + 1;
        const char* found = static_cast<const char*>(std::memchr(at, *needle, span));
        ms.steps += (found ? found - at : static_cast<long long>(span)) / kScanBytesPerStep;
        if (found) ms.steps += static_cast<long long>(length);
        if (ms.steps > ms.stepLimit) settle(ms);
        if (!found) return nullptr;
        at = found;
        if (std::memcmp(at, needle, length) == 0) return at;
    }
    return nullptr;
}

int findOrMatch(lua_State* state, bool find) {
    size_t sl = 0, pl = 0;
    const char* s = luaL_checklstring(state, 1, &sl);
    const char* p = luaL_checklstring(state, 2, &pl);
    const size_t init = startOffset(luaL_optinteger(state, 3, 1), sl);
    MatchState ms;
    startMatching(ms, state, s, sl, p, pl);
    if (find && (lua_toboolean(state, 4) || !std::strpbrk(p, kSpecials))) {
        const char* at = plainFind(ms, s + init, sl - init, p, pl);
        settle(ms);
        if (!at) {
            lua_pushnil(state);
            return 1;
        }
        lua_pushinteger(state, at - s + 1);
        lua_pushinteger(state, at - s + static_cast<lua_Integer>(pl));
        return 2;
    }
    const bool anchor = p < ms.patEnd && *p == '^';
    if (anchor) ++p;
    const char* s1 = s + init;
    do {
        ms.level = 0;
        const char* e = match(ms, s1, p);
        settle(ms);
        if (e) {
            if (!find) return pushCaptures(ms, s1, e);
            lua_pushinteger(state, s1 - s + 1);
            lua_pushinteger(state, e - s);
            return pushCaptures(ms, nullptr, nullptr) + 2;
        }
    } while (s1++ < ms.srcEnd && !anchor);
    lua_pushnil(state);
    return 1;
}

int patternFind(lua_State* state) { return findOrMatch(state, true); }
int patternMatch(lua_State* state) { return findOrMatch(state, false); }

// The iterator of gmatch: upvalues text, pattern and the offset to go on from.
int gmatchStep(lua_State* state) {
    size_t sl = 0, pl = 0;
    const char* s = lua_tolstring(state, lua_upvalueindex(1), &sl);
    const char* p = lua_tolstring(state, lua_upvalueindex(2), &pl);
    MatchState ms;
    startMatching(ms, state, s, sl, p, pl);
    for (const char* src = s + lua_tointeger(state, lua_upvalueindex(3)); src <= ms.srcEnd; ++src) {
        ms.level = 0;
        const char* e = match(ms, src, p);
        settle(ms);
        if (e) {
            lua_Integer next = e - s;
            if (e == src) ++next;  // an empty match moves on by one
            lua_pushinteger(state, next);
            lua_replace(state, lua_upvalueindex(3));
            return pushCaptures(ms, src, e);
        }
    }
    return 0;
}

int patternGmatch(lua_State* state) {
    luaL_checkstring(state, 1);
    luaL_checkstring(state, 2);
    lua_settop(state, 2);
    lua_pushinteger(state, 0);
    lua_pushcclosure(state, gmatchStep, 3);
    return 1;
}

// Appends the replacement of the match [s, e) to the buffer.
void addReplacement(MatchState& ms, luaL_Buffer& b, const char* s, const char* e) {
    lua_State* state = ms.state;
    switch (lua_type(state, 3)) {
        case LUA_TNUMBER:
        case LUA_TSTRING: {
            size_t l = 0;
            const char* news = lua_tolstring(state, 3, &l);
            for (size_t i = 0; i < l; ++i) {
                if (news[i] != '%') {
                    luaL_addchar(&b, news[i]);
                    continue;
                }
                ++i;  // "%" then a digit names a capture ("%0" the whole match); any other byte stands for itself
                const char c = i < l ? news[i] : '\0';
                if (!isDigit(static_cast<unsigned char>(c))) {
                    luaL_addchar(&b, c);
                } else if (c == '0') {
                    luaL_addlstring(&b, s, static_cast<size_t>(e - s));
                } else {
                    pushCapture(ms, c - '1', s, e);
                    luaL_addvalue(&b);
                }
            }
            return;
        }
        case LUA_TFUNCTION: {
            lua_pushvalue(state, 3);
            const int n = pushCaptures(ms, s, e);
            lua_call(state, n, 1);
            break;
        }
        default:  // a table
            pushCapture(ms, 0, s, e);
            lua_gettable(state, 3);
            break;
    }
    if (!lua_toboolean(state, -1)) {  // nil or false keeps the match
        lua_pop(state, 1);
        lua_pushlstring(state, s, static_cast<size_t>(e - s));
    } else if (!lua_isstring(state, -1)) {
        luaL_error(state, "invalid replacement value (a %s)", luaL_typename(state, -1));
    }
    luaL_addvalue(&b);
}

int patternGsub(lua_State* state) {
    size_t sl = 0, pl = 0;
    const char* src = luaL_checklstring(state, 1, &sl);
    const char* p = luaL_checklstring(state, 2, &pl);
    const int replacementType = lua_type(state, 3);
    const lua_Integer maxReplacements = luaL_optinteger(state, 4, static_cast<lua_Integer>(sl) + 1);
    luaL_argcheck(state,
                  replacementType == LUA_TNUMBER || replacementType == LUA_TSTRING ||
                      replacementType == LUA_TFUNCTION || replacementType == LUA_TTABLE,
                  3, "string/function/table expected");
    MatchState ms;
    startMatching(ms, state, src, sl, p, pl);
    const bool anchor = p < ms.patEnd && *p == '^';
    if (anchor) ++p;
    luaL_Buffer b;
    luaL_buffinit(state, &b);
    lua_Integer n = 0;
    while (n < maxReplacements) {
        ms.level = 0;
        const char* e = match(ms, src, p);
        settle(ms);  // a replacement function runs on the same budget
        if (e) {
            ++n;
            addReplacement(ms, b, src, e);
            ms.stepLimit = TLuaScriptEngine::instructionsLeft(state);
        }
        if (e && e > src) {
            src = e;
        } else if (src < ms.srcEnd) {
            if (!step(ms)) settle(ms);
            luaL_addchar(&b, *src++);
        } else {
            break;
        }
        if (anchor) break;
    }
    luaL_addlstring(&b, src, static_cast<size_t>(ms.srcEnd - src));
    luaL_pushresult(&b);
    lua_pushinteger(state, n);
    return 2;
}

}  // namespace

void replacePatternFunctions(lua_State* state) {
    static const luaL_Reg kFunctions[] = {
        {"find", patternFind},
        {"match", patternMatch},
        {"gmatch", patternGmatch},
        {"gsub", patternGsub},
    };
    for (const luaL_Reg& f : kFunctions) {
        lua_pushcfunction(state, f.func);
        lua_setfield(state, -2, f.name);
    }
}

}  // namespace game
