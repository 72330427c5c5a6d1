// The suite's cases. Floats stay exact in single precision (the engine's) and in double precision (Lua's): every
// value is a small multiple of a power of two. The Lua side builds its long text in a table joined once, Lua's
// way of building a text piece by piece in linear time; the engine appends to the text in place.
#include "suite_cases.h"

namespace bench {

namespace {

// The words that the text cases compare and search: "item" and a number, each number of 0..999 once.
constexpr const char* kWordsScript =
    "Dim words$(1000)\n"
    "Local w%\n"
    "For w = 1 To 1000\n"
    "    words(w) = \"item\" + ((w * 7919) Mod 1000)\n"
    "Next\n";
// The same formula as in kWordsScript, so both sides compare the same words in the same order; a
// change to one needs the same change in the other. Because 7919 and 1000 share no factor, w = 1
// to 1000 meets each remainder once: w = 1 gives item919, w = 2 gives item838 and w = 1000 gives
// item0. It must stand before the text of bench, which uses the local table as an upvalue, and it
// runs while the case is prepared, outside the timed call.
constexpr const char* kWordsLua =
    "local words = {}\n"
    "for w = 1, 1000 do words[w] = \"item\" .. ((w * 7919) % 1000) end\n";

}  // namespace

// Each entry holds a name, the engine's script and the Lua chunk. Both programs define bench
// without arguments and must return the same number, so a change to one side's algorithm belongs
// in the other too. Totals are kept small enough for 32-bit integers: in the integer loop, sum
// stays below 1000003 and i * 3 reaches 30000000, and the array case ends at 550000000. In the
// sieve, 1414 is the last i whose square, 1999396, is within 2000000. The text case returns
// 588895: 488895 digits and 100000 commas.
const std::vector<SuiteCase>& suiteCases() {
    static const std::vector<SuiteCase> cases = {
        {"recursive fib(30)",
         "Function fib%(n%)\n"
         "    If n < 2 Then Return n\n"
         "    Return fib(n - 1) + fib(n - 2)\n"
         "End Function\n"
         "Function bench%()\n"
         "    Return fib(30)\n"
         "End Function\n",
         "local function fib(n)\n"
         "    if n < 2 then return n end\n"
         "    return fib(n - 1) + fib(n - 2)\n"
         "end\n"
         "function bench() return fib(30) end\n"},
        {"integer loop, 10M passes",
         "Function bench%()\n"
         "    Local sum%, i%\n"
         "    For i = 1 To 10000000\n"
         "        sum = (sum + i * 3) Mod 1000003\n"
         "    Next\n"
         "    Return sum\n"
         "End Function\n",
         "function bench()\n"
         "    local sum = 0\n"
         "    for i = 1, 10000000 do\n"
         "        sum = (sum + i * 3) % 1000003\n"
         "    end\n"
         "    return sum\n"
         "end\n"},
        {"float loop, 5M steps",
         "Function bench%()\n"
         "    Local x# = 0.0, y# = 1.0, i%\n"
         "    For i = 1 To 5000000\n"
         "        x = x + y * 0.5\n"
         "        y = y + 0.25\n"
         "        If y > 16.0 Then y = y - 15.0\n"
         "        If x > 8192.0 Then x = x - 8000.0\n"
         "    Next\n"
         "    Return x * 8.0 + y * 4.0\n"
         "End Function\n",
         "function bench()\n"
         "    local x, y = 0.0, 1.0\n"
         "    for i = 1, 5000000 do\n"
         "        x = x + y * 0.5\n"
         "        y = y + 0.25\n"
         "        if y > 16.0 then y = y - 15.0 end\n"
         "        if x > 8192.0 then x = x - 8000.0 end\n"
         "    end\n"
         "    return x * 8.0 + y * 4.0\n"
         "end\n"},
        {"1M-int array, fill+sum x10",
         "Dim a%(1000000)\n"
         "Function bench%()\n"
         "    Local total%, r%, i%\n"
         "    For r = 1 To 10\n"
         "        For i = 1 To 1000000\n"
         "            a(i) = i Mod 100 + r\n"
         "        Next\n"
         "        For i = 1 To 1000000\n"
         "            total = total + a(i)\n"
         "        Next\n"
         "    Next\n"
         "    Return total\n"
         "End Function\n",
         "local a = {}\n"
         "function bench()\n"
         "    local total = 0\n"
         "    for r = 1, 10 do\n"
         "        for i = 1, 1000000 do a[i] = i % 100 + r end\n"
         "        for i = 1, 1000000 do total = total + a[i] end\n"
         "    end\n"
         "    return total\n"
         "end\n"},
        {"sieve to 2M",
         "Dim flags%(2000000)\n"
         "Function bench%()\n"
         "    Local i%, j%, count%\n"
         "    For i = 2 To 2000000\n"
         "        flags(i) = 0\n"
         "    Next\n"
         "    For i = 2 To 2000000\n"
         "        If flags(i) = 0 Then\n"
         "            count = count + 1\n"
         "            If i <= 1414 Then\n"
         "                j = i * i\n"
         "                While j <= 2000000\n"
         "                    flags(j) = 1\n"
         "                    j = j + i\n"
         "                Wend\n"
         "            EndIf\n"
         "        EndIf\n"
         "    Next\n"
         "    Return count\n"
         "End Function\n",
         "local flags = {}\n"
         "function bench()\n"
         "    local count = 0\n"
         "    for i = 2, 2000000 do flags[i] = 0 end\n"
         "    for i = 2, 2000000 do\n"
         "        if flags[i] == 0 then\n"
         "            count = count + 1\n"
         "            if i <= 1414 then\n"
         "                local j = i * i\n"
         "                while j <= 2000000 do\n"
         "                    flags[j] = 1\n"
         "                    j = j + i\n"
         "                end\n"
         "            end\n"
         "        end\n"
         "    end\n"
         "    return count\n"
         "end\n"},
        {"text of 100k numbers",
         "Function bench%()\n"
         "    Local s$, i%\n"
         "    For i = 1 To 100000\n"
         "        s = s + i + \",\"\n"
         "    Next\n"
         "    Return Len(s)\n"
         "End Function\n",
         "function bench()\n"
         "    local parts = {}\n"
         "    for i = 1, 100000 do parts[i] = i .. \",\" end\n"
         "    return Len(table.concat(parts))\n"
         "end\n"},
        {"text comparison, 1M",
         std::string(kWordsScript) +
             "Function bench%()\n"
             "    Local count%, r%, i%\n"
             "    For r = 1 To 1000\n"
             "        For i = 1 To 999\n"
             "            If words(i) < words(i + 1) Then count = count + 1\n"
             "        Next\n"
             "    Next\n"
             "    Return count\n"
             "End Function\n",
         std::string(kWordsLua) +
             "function bench()\n"
             "    local count = 0\n"
             "    for r = 1, 1000 do\n"
             "        for i = 1, 999 do\n"
             "            if words[i] < words[i + 1] then count = count + 1 end\n"
             "        end\n"
             "    end\n"
             "    return count\n"
             "end\n"},
        {"text equality search",
         std::string(kWordsScript) +
             "Function bench%()\n"
             "    Local found%, r%, k%, j%, key$\n"
             "    For r = 1 To 5\n"
             "        For k = 1 To 1000\n"
             "            key = \"item\" + ((k * 31) Mod 1000)\n"
             "            For j = 1 To 1000\n"
             "                If words(j) = key Then\n"
             "                    found = found + j\n"
             "                    Exit\n"
             "                EndIf\n"
             "            Next\n"
             "        Next\n"
             "    Next\n"
             "    Return found\n"
             "End Function\n",
         std::string(kWordsLua) +
             "function bench()\n"
             "    local found = 0\n"
             "    for r = 1, 5 do\n"
             "        for k = 1, 1000 do\n"
             "            local key = \"item\" .. ((k * 31) % 1000)\n"
             "            for j = 1, 1000 do\n"
             "                if words[j] == key then\n"
             "                    found = found + j\n"
             "                    break\n"
             "                end\n"
             "            end\n"
             "        end\n"
             "    end\n"
             "    return found\n"
             "end\n"},
        {"nested calls, 2-4 args",
         "Function add2%(a%, b%)\n"
         "    Return a + b\n"
         "End Function\n"
         "Function add3%(a%, b%, c%)\n"
         "    Return add2(a, b) + c\n"
         "End Function\n"
         "Function add4%(a%, b%, c%, d%)\n"
         "    Return add3(a, b, c) + add2(c, d)\n"
         "End Function\n"
         "Function bench%()\n"
         "    Local total%, i%\n"
         "    For i = 1 To 1000000\n"
         "        total = (total + add4(i, 1, 2, 3)) Mod 1000003\n"
         "    Next\n"
         "    Return total\n"
         "End Function\n",
         "local function add2(a, b) return a + b end\n"
         "local function add3(a, b, c) return add2(a, b) + c end\n"
         "local function add4(a, b, c, d) return add3(a, b, c) + add2(c, d) end\n"
         "function bench()\n"
         "    local total = 0\n"
         "    for i = 1, 1000000 do\n"
         "        total = (total + add4(i, 1, 2, 3)) % 1000003\n"
         "    end\n"
         "    return total\n"
         "end\n"},
        {"host command, no args, 1M",
         "Function bench%()\n"
         "    Local i%\n"
         "    For i = 1 To 1000000\n"
         "        Nothing()\n"
         "    Next\n"
         "    Return 0\n"
         "End Function\n",
         "function bench()\n"
         "    for i = 1, 1000000 do Nothing() end\n"
         "    return 0\n"
         "end\n"},
        {"host command, 2 args, 1M",
         "Function bench%()\n"
         "    Local total%, i%\n"
         "    For i = 1 To 1000000\n"
         "        total = Add(total, i) Mod 1000003\n"
         "    Next\n"
         "    Return total\n"
         "End Function\n",
         "function bench()\n"
         "    local total = 0\n"
         "    for i = 1, 1000000 do total = Add(total, i) % 1000003 end\n"
         "    return total\n"
         "end\n"},
        // Objects made with their fields set, walked in their class's list, and deleted; Lua's tables in an array
        // walked in order and dropped.
        {"objects, 100k made+walked",
         "Type Node\n"
         "    Field v%, w#\n"
         "End Type\n"
         "Function bench%()\n"
         "    Local total%, i%, n.Node\n"
         "    For i = 1 To 100000\n"
         "        n = New Node\n"
         "        n\\v = i Mod 100\n"
         "        n\\w = 0.5\n"
         "    Next\n"
         "    For n = Each Node\n"
         "        total = total + n\\v\n"
         "    Next\n"
         "    Delete Each Node\n"
         "    Return total\n"
         "End Function\n",
         "function bench()\n"
         "    local list = {}\n"
         "    for i = 1, 100000 do list[i] = {v = i % 100, w = 0.5} end\n"
         "    local total = 0\n"
         "    for _, n in ipairs(list) do total = total + n.v end\n"
         "    return total\n"
         "end\n"},
        // Allocation: a million objects in pairs that refer to each other, queued in a built-in list and filed in
        // a built-in dictionary, read once and deleted, with a garbage collection every 10,000 pairs; Lua's tables
        // in a table used as a queue and one used as a map, left to Lua's collector.
        {"1M objects, lists+dicts",
         "Type Node\n"
         "    Field v%\n"
         "    Field link.Node\n"
         "End Type\n"
         "Function bench%()\n"
         "    Local total%, i%, list% = CreateList(), dic% = CreateDictionary(), a.Node, b.Node, old.Node\n"
         "    For i = 1 To 500000\n"
         "        a = New Node\n"
         "        a\\v = i Mod 100\n"
         "        b = New Node\n"
         "        b\\link = a\n"
         "        a\\link = b\n"
         "        InsertListElement list, -1, a\n"
         "        AddDicElement dic, \"k\" + (i Mod 256), b\n"
         "        If GetListSize(list) > 100 Then\n"
         "            old = GetListElement(list, 0) As Node\n"
         "            total = (total + old\\v + old\\link\\v) Mod 1000003\n"
         "            RemoveListElement list, 0\n"
         "            Delete old\\link\n"
         "            Delete old\n"
         "        EndIf\n"
         "        If i Mod 10000 = 0 Then Collect()\n"
         "    Next\n"
         "    DeleteList list\n"
         "    DeleteDictionary dic\n"
         "    Delete Each Node\n"
         "    Return total\n"
         "End Function\n",
         "function bench()\n"
         "    local total, list, dic = 0, {}, {}\n"
         "    for i = 1, 500000 do\n"
         "        local a = {v = i % 100}\n"
         "        local b = {v = 0, link = a}\n"
         "        a.link = b\n"
         "        list[#list + 1] = a\n"
         "        dic[\"k\" .. (i % 256)] = b\n"
         "        if #list > 100 then\n"
         "            local old = table.remove(list, 1)\n"
         "            total = (total + old.v + old.link.v) % 1000003\n"
         "        end\n"
         "        if i % 10000 == 0 then Collect() end\n"
         "    end\n"
         "    return total\n"
         "end\n"},
        // A method that updates a field, called on one object; Lua's method through a metatable.
        {"method calls on a field, 1M",
         "Type Counter\n"
         "    Field total%\n"
         "    Method Add(n%)\n"
         "        total = (total + n) Mod 1000003\n"
         "    End Method\n"
         "End Type\n"
         "Function bench%()\n"
         "    Local c.Counter = New Counter, i%\n"
         "    For i = 1 To 1000000\n"
         "        c\\Add(i)\n"
         "    Next\n"
         "    Return c\\total\n"
         "End Function\n",
         "local Counter = {}\n"
         "Counter.__index = Counter\n"
         "function Counter:add(n) self.total = (self.total + n) % 1000003 end\n"
         "function bench()\n"
         "    local c = setmetatable({total = 0}, Counter)\n"
         "    for i = 1, 1000000 do c:add(i) end\n"
         "    return c.total\n"
         "end\n"},
    };
    // The list is static, so the reference stays valid and later calls return the same cases in
    // the same order. main prepares a case once per side and then calls bench repeatedly,
    // comparing each timed result exactly with that side's first one. A case must therefore not
    // depend on what an earlier call left behind: the array case fills before it sums, the sieve
    // clears its flags first, and the object cases delete their nodes before returning.
    return cases;
}

}  // namespace bench
