// Host types and host globals as a host meets them: scripts compiled against a command set with Type blocks and
// globals, run by a host that keeps its objects in a registry (host_registry.h) and answers the run's requests.
// The requests a statement makes and the ids they carry; host handles kept as integers through the script's own
// fields, arrays and calls; host methods as commands with their receiver last; dynamic contexts that link commands
// by name against a renumbered command set.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/context.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/module_manager.h"
#include "host_registry.h"

namespace kestrel_test {
namespace {

// Ship (index 1) with the derived Freighter (2), and Dock (0): classes are numbered by name, a subtree at a time.
constexpr const char* kFleetSet =
    ".set \"fleet\"\n"
    "!classes\n"
    "Print(s$)\n"
    "Spawn.Ship(name$)\n"
    "Hull%(s.Ship)\n"
    "Type Ship\n"
    "\tField name$, speed#, hull%\n"
    "\tField escort.Ship\n"
    "\tMethod Fly#(dx#)\n"
    "End Type\n"
    "Type Freighter Extends Ship\n"
    "\tField cargo%\n"
    "\tMethod Load%(amount%)\n"
    "End Type\n"
    "Type Dock\n"
    "\tField name$\n"
    "End Type\n"
    "Global score%\n"
    "Global leader.Ship\n"
    "Global title$\n"
    "Dim grid%(,)\n"
    "Const Limit% = 10\n";

// A host of one command set and one context, serving commands through a table and host requests through its
// registry; the modules it compiles are released at the end.
class HostHarness {
public:
    explicit HostHarness(const char* setText, bool dynamicContext = false) {
        set_ = makeSet(setText);
        KRL_SelectContext(0);
        context_ = KRL_CreateContext(set_, dynamicContext ? 1 : 0);
        serveAgainst(set_);
    }
    ~HostHarness() {
        KRL_DeleteAllContexts();
        for (KRL_Module module : modules_) KRL_ReleaseModule(module);
        // A set that a context deleted (switching to static) is refused as a stale handle.
        for (KRL_CommandSet set : sets_) KRL_DeleteCommandSet(set);
    }
    HostHarness(const HostHarness&) = delete;
    HostHarness& operator=(const HostHarness&) = delete;

    // A command set of the harness, deleted at the end.
    KRL_CommandSet makeSet(const char* text) {
        const KRL_CommandSet set = KRL_CreateCommandSet(text);
        EXPECT_NE(set, 0u) << KRL_GetLastErrorMsg();
        sets_.push_back(set);
        return set;
    }
    // Serves the commands and types of another set from now on (with a new registry); Print is served already.
    void serveAgainst(KRL_CommandSet set) {
        registry = std::make_unique<HostRegistry>(set);
        commands_.clear();
        on("Print", [this] { printed.push_back(KRL_PopString()); });
    }

    KRL_CommandSet set() const { return set_; }
    KRL_Context context() const { return context_; }
    // Serves the command (or, with a type, the type's method) with the function.
    void on(const char* name, std::function<void()> serve, const char* type = nullptr) {
        commands_[registry->commandId(name, type)] = std::move(serve);
    }

    // Compiles under the name (a fresh one when none is given) against the set (the harness's by default).
    KRL_Module compile(const std::string& script, std::string name = {}, KRL_CommandSet against = 0,
                       int flags = KRL_CF_DEBUG_INFO) {
        if (name.empty()) name = "script" + std::to_string(++compiled_) + ".bbm";
        const KRL_Module module =
            KRL_CompileString(script.c_str(), against ? against : set_, name.c_str(), flags);
        if (module) modules_.push_back(module);
        return module;
    }
    // Compiles and maps; 0 with a test failure when either fails.
    KRL_Module load(const std::string& script, std::string name = {}, KRL_CommandSet against = 0) {
        const KRL_Module module = compile(script, name, against);
        EXPECT_NE(module, 0u) << KRL_GetLastErrorMsg();
        if (module) {
            EXPECT_EQ(KRL_MapModule_(context_, module), 1) << KRL_GetLastErrorMsg();
        }
        return module;
    }

    // Runs the function to its end, serving commands and requests: 0, or -1 when the run or the host failed.
    int run(KRL_Module module, const char* function = "_main") {
        if (KRL_SelectEntryPoint(KRL_FindEntryPoint(context_, module, function)) != 1) return -2;
        for (;;) {
            const int result = KRL_Run();
            if (result >= commandIdBase) {
                auto command = commands_.find(result);
                if (command == commands_.end()) {
                    ADD_FAILURE() << "command " << result << " is not served";
                    return -1;
                }
                command->second();
            } else if (result >= 2) {
                if (!registry->serve(result)) return -1;
            } else {
                if (result == 0 && std::string(function) == "_main") KRL_PopInt();
                return result;
            }
        }
    }
    int runScript(const std::string& script) {
        const KRL_Module module = load(script);
        return module ? run(module) : -3;
    }

    std::unique_ptr<HostRegistry> registry;
    std::vector<std::string> printed;

private:
    KRL_CommandSet set_ = 0;
    KRL_Context context_ = 0;
    std::vector<KRL_CommandSet> sets_;
    std::map<int, std::function<void()>> commands_;
    std::vector<KRL_Module> modules_;
    int compiled_ = 0;
};

class HostObjectsTest : public ::testing::Test {
protected:
    HostObjectsTest() : host(kFleetSet) {
        HostRegistry& registry = *host.registry;
        ship = registry.typeIndex("Ship");
        freighter = registry.typeIndex("Freighter");
        dock = registry.typeIndex("Dock");
        host.on("Spawn", [this] {
            const int handle = host.registry->create(ship);
            host.registry->field(handle, host.registry->fieldId("Ship", "name")).s = KRL_PopString();
            KRL_PushInt(handle);
        });
        host.on("Hull", [this] { KRL_PushInt(host.registry->field(KRL_PopInt(), hullId()).i); });
        host.on(
            "Fly",
            [this] {
                const int self = KRL_PopInt();  // the receiver comes after the arguments
                HostValue& speed = host.registry->field(self, host.registry->fieldId("Ship", "speed"));
                speed.f += KRL_PopFloat();
                KRL_PushFloat(speed.f);
            },
            "Ship");
        host.on(
            "Load",
            [this] {
                const int self = KRL_PopInt();
                HostValue& cargo = host.registry->field(self, host.registry->fieldId("Freighter", "cargo"));
                cargo.i += KRL_PopInt();
                KRL_PushInt(cargo.i);
            },
            "Freighter");
    }

    int hullId() const { return host.registry->fieldId("Ship", "hull"); }

    struct CompileFailure {
        const char* script;
        const char* message;
    };
    // Each script fails to compile with the message (code 2).
    void expectCompileErrors(std::initializer_list<CompileFailure> cases) {
        for (const CompileFailure& c : cases) {
            EXPECT_EQ(host.compile(c.script), 0u) << c.script;
            EXPECT_EQ(KRL_GetLastError(), 2) << c.script;
            EXPECT_STREQ(KRL_GetLastErrorMsg(), c.message) << c.script;
        }
    }
    // A ship of the type with a name and a hull.
    int make(int type, const char* name, int hull = 0) {
        const int handle = host.registry->create(type);
        host.registry->field(handle, host.registry->fieldId("Ship", "name")).s = name;
        host.registry->field(handle, hullId()).i = hull;
        return handle;
    }

    HostHarness host;
    int ship = -1;
    int freighter = -1;
    int dock = -1;
};

TEST_F(HostObjectsTest, TypesAreNumberedByNameASubtreeAtATime) {
    EXPECT_EQ(dock, 0);
    EXPECT_EQ(ship, 1);
    EXPECT_EQ(freighter, 2);
    EXPECT_EQ(host.registry->fieldId("Freighter", "cargo"), 2 << 16);
    EXPECT_EQ(host.registry->fieldId("Ship", "hull"), 1 << 16 | 2);
}

TEST_F(HostObjectsTest, ForEachAsksForTheFirstObjectThenTheNextUntilZero) {
    const int a = make(ship, "Ann");
    const int b = make(ship, "Bo");
    ASSERT_EQ(host.runScript("For s.Ship = Each Ship\n  Print s\\name\nNext\n"), 0) << KRL_GetLastErrorMsg();
    EXPECT_EQ(host.printed, (std::vector<std::string>{"Ann", "Bo"}));
    const int name = host.registry->fieldId("Ship", "name");
    EXPECT_EQ(host.registry->log, (std::vector<LoggedRequest>{{4, {ship}},
                                                               {7, {a, ship}},
                                                               {2, {a, name}},
                                                               {7, {b, ship}},
                                                               {2, {b, name}}}));

    // A type without objects: the first request's 0 ends the loop before its body.
    host.registry->log.clear();
    ASSERT_EQ(host.runScript("For d.Dock = Each Dock\n  Print \"never\"\nNext\nPrint \"done\"\n"), 0);
    EXPECT_EQ(host.registry->log, (std::vector<LoggedRequest>{{4, {dock}}}));
    EXPECT_EQ(host.printed.back(), "done");
}

TEST_F(HostObjectsTest, EachSubCoversTheDerivedTypesInTheHostsOrder) {
    make(freighter, "Fern");
    make(ship, "Ann");
    make(freighter, "Gus");
    ASSERT_EQ(host.runScript("For s.Ship = EachSub Ship\n  Print s\\name\nNext\n"), 0) << KRL_GetLastErrorMsg();
    EXPECT_EQ(host.printed, (std::vector<std::string>{"Ann", "Fern", "Gus"}));
    EXPECT_EQ(host.registry->codes(), (std::vector<int>{32, 35, 2, 35, 2, 35, 2}));
}

TEST_F(HostObjectsTest, FieldsAreReadAndWrittenThroughTheDeclaringTypesFieldIds) {
    const int f = make(freighter, "Fern", 40);
    ASSERT_EQ(host.runScript("Local fr.Freighter = First Freighter\n"
                             "fr\\cargo = 7\n"
                             "fr\\hull = fr\\hull + 2\n"
                             "fr\\speed = 1.5\n"
                             "fr\\name = fr\\name + \"!\"\n"
                             "fr\\escort = fr\n"),
              0)
        << KRL_GetLastErrorMsg();
    const int cargo = 2 << 16;
    const int hull = 1 << 16 | 2;
    const std::vector<LoggedRequest> expected{
        {4, {freighter}},
        {3, {f, cargo}},
        {2, {f, hull}},
        {3, {f, hull}},
        {3, {f, 1 << 16 | 1}},
        {2, {f, 1 << 16}},
        {3, {f, 1 << 16}},
        {3, {f, 1 << 16 | 3}},
    };
    EXPECT_EQ(host.registry->log, expected);
    EXPECT_EQ(host.registry->field(f, cargo).i, 7);
    EXPECT_EQ(host.registry->field(f, hull).i, 42);
    EXPECT_EQ(host.registry->field(f, 1 << 16 | 1).f, 1.5f);
    EXPECT_EQ(host.registry->field(f, 1 << 16).s, "Fern!");
    EXPECT_EQ(host.registry->field(f, 1 << 16 | 3).i, f);
}

// While a run waits for a host field's value the host may call into the script: the request's handle and field id
// and the place of the answer (a text here) are the host's, the waiting function's local is not, for the entry
// point's arguments and for the host's pops alike.
TEST_F(HostObjectsTest, AnEntryPointAboveAFieldRequestTakesOnlyWhatTheHostPushed) {
    const int ann = make(ship, "Ann");
    const KRL_Module module = host.load("Function named$(s.Ship)\nLocal keep$ = \"!\"\nReturn s\\name + keep\n"
                                        "End Function\nFunction joined$(a$, b$)\nReturn a + b\nEnd Function\n");
    ASSERT_EQ(host.run(module), 0) << KRL_GetLastErrorMsg();
    const int joined = KRL_FindEntryPoint(host.context(), module, "joined");
    KRL_PushInt(ann);
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(host.context(), module, "named")), 1) << KRL_GetLastErrorMsg();
    ASSERT_EQ(KRL_Run(), 2) << KRL_GetLastErrorMsg();
    EXPECT_EQ(KRL_PopInt(), host.registry->fieldId("Ship", "name"));
    EXPECT_EQ(KRL_PopInt(), ann);
    KRL_PushString("x");
    EXPECT_EQ(KRL_SelectEntryPoint(joined), 0);
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "The entry point 'joined$($,$)' takes more arguments than the host pushed");
    KRL_PushString("y");
    ASSERT_EQ(KRL_SelectEntryPoint(joined), 1) << KRL_GetLastErrorMsg();
    ASSERT_EQ(KRL_Run(), 0) << KRL_GetLastErrorMsg();
    EXPECT_STREQ(KRL_PopString(), "xy");
    // The host's pops stop there too: below the place of the answer lies the local.
    EXPECT_STREQ(KRL_PopString(), "");
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "Value stack is empty");
    KRL_PushString("Bo");  // the field's value
    ASSERT_EQ(KRL_Run(), 0) << KRL_GetLastErrorMsg();
    EXPECT_STREQ(KRL_PopString(), "Bo!");
}

TEST_F(HostObjectsTest, HostGlobalsAndGlobalArraysAreRequestsWithTheVariableId) {
    HostRegistry& registry = *host.registry;
    const int score = registry.globalId("score");
    const int title = registry.globalId("title");
    const int grid = registry.globalId("grid");
    registry.global(score).i = 5;
    registry.global(grid, {0, 1}).i = 20;
    ASSERT_EQ(host.runScript("score = score + Limit\n"
                             "title = \"Captain\"\n"
                             "grid(1, 2) = grid(0, 1) + 1\n"
                             "Print title + \" \" + score + \" \" + grid(1, 2)\n"),
              0)
        << KRL_GetLastErrorMsg();
    EXPECT_EQ(host.printed, (std::vector<std::string>{"Captain 15 21"}));
    const std::vector<LoggedRequest> expected{
        {20, {score}},          {21, {score}},          {21, {title}},         {22, {0, 1, grid}},
        {23, {1, 2, grid}},     {20, {title}},          {20, {score}},         {22, {1, 2, grid}},
    };
    EXPECT_EQ(registry.log, expected);
    EXPECT_EQ(registry.global(title).s, "Captain");
    EXPECT_EQ(registry.global(grid, {1, 2}).i, 21);
}

// A text chain onto a host global requests the global once and stores it once; one onto a script global that takes a
// host global as a piece leaves the script global as it was while the host answers, as a debugger sees it.
TEST_F(HostObjectsTest, TextChainsWithAHostGlobalLeaveTheScriptGlobalAsItWasWhileTheHostAnswers) {
    HostRegistry& registry = *host.registry;
    const int title = registry.globalId("title");
    registry.global(title).s = "Cap";
    const std::string g(300, 'g');  // long enough that a chain onto it joins its pieces aside
    const KRL_Module module = host.compile("Global g$ = \"" + g + "\"\n"
                                           "title = title + 1 + \"!\"\n"
                                           "g = g + \"<\" + title + \">\"\n"
                                           "title = g\n",
                                           {}, 0, KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO);
    ASSERT_NE(module, 0u) << KRL_GetLastErrorMsg();
    ASSERT_EQ(KRL_MapModule_(host.context(), module), 1) << KRL_GetLastErrorMsg();
    ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    const auto shownG = [&] {
        for (int i = 0; i < KRL_CountContextGlobals(host.context(), 0); ++i) {
            if (std::string(KRL_GetContextGlobalVarName(host.context(), 0, i)) == "g") {
                return std::string(KRL_GetContextGlobalVarDesc(host.context(), 0, i));
            }
        }
        return std::string("(no g)");
    };
    std::vector<std::string> seen;  // g at each load of the host global
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(host.context(), module, "_main")), 1);
    int result;
    while ((result = KRL_Run()) >= 2 && result != 30) {
        if (result == 20) seen.push_back(shownG());
        ASSERT_TRUE(registry.serve(result));
    }
    ASSERT_EQ(result, 0) << KRL_GetLastErrorMsg();
    KRL_PopInt();
    EXPECT_EQ(KRL_EndDebug(host.context()), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"\"" + g + "\"", "\"" + g + "\""}));
    EXPECT_EQ(registry.codes(), (std::vector<int>{20, 21, 20, 21}));
    EXPECT_EQ(registry.global(title).s, g + "<Cap1!>");
}

TEST_F(HostObjectsTest, ObjectsAreMadeListedMovedNamedAndDeletedByTheHost) {
    ASSERT_EQ(host.runScript("Local a.Ship = New Ship, b.Ship = New Ship, c.Ship = New Ship\n"
                             "Insert c Before a\n"
                             "Insert a After b\n"
                             "Print Str(First Ship) + \" \" + Str(Last Ship)\n"
                             "Print Str(After c) + \" \" + Str(Before a)\n"
                             "Print (Before c = Null) + \" \" + (After a = Null)\n"
                             "Delete b\n"
                             "Local d.Dock = New Dock\n"
                             "Delete Each Ship\n"
                             "Print Str(First Ship) + \" \" + Str(d)\n"),
              0)
        << KRL_GetLastErrorMsg();
    // Handles 1, 2, 3 for a, b, c; the order becomes c a b, then c b a.
    EXPECT_EQ(host.printed, (std::vector<std::string>{"Ship#3 Ship#1", "Ship#2 Ship#2", "1 1", "Null Dock#4"}));
    EXPECT_EQ(host.registry->list(ship), std::vector<int>{});
    EXPECT_EQ(host.registry->list(dock), std::vector<int>{4});
    const std::vector<int> codes{8, 8, 8, 12, 13, 4, 11, 5, 11, 7, 11, 6, 11, 6, 7, 9, 8, 10, 4, 11, 11};
    EXPECT_EQ(host.registry->codes(), codes);
    EXPECT_EQ(host.registry->log[3], (LoggedRequest{12, {3, 1, ship}}));
}

TEST_F(HostObjectsTest, HostMethodsAreCommandsThatTakeTheirReceiverLast) {
    make(freighter, "Fern");
    ASSERT_EQ(host.runScript("Local fr.Freighter = Last Freighter\n"
                             "Print fr\\Fly(2.5) + \" \" + fr\\Fly(1.0)\n"
                             "Print fr\\Load(3) + fr\\Load(4)\n"
                             "Print Hull(Spawn(\"Zed\"))\n"),
              0)
        << KRL_GetLastErrorMsg();
    EXPECT_EQ(host.printed, (std::vector<std::string>{"2.5 3.5", "10", "0"}));
}

TEST_F(HostObjectsTest, HandlesStayIntegersThroughScriptFieldsArraysAndCalls) {
    const int a = make(ship, "Ann", 3);
    host.registry->global(host.registry->globalId("leader")).i = make(ship, "Bo", 4);
    ASSERT_EQ(host.runScript("Type Wing\n"
                             "  Field lead.Ship, n%\n"
                             "End Type\n"
                             "Dim fleet.Ship(2)\n"
                             "Function Stronger.Ship(x.Ship, y.Ship)\n"
                             "  If Hull(x) > Hull(y) Then Return x\n"
                             "  Return y\n"
                             "End Function\n"
                             "Local w.Wing = New Wing\n"
                             "w\\lead = First Ship\n"
                             "fleet(0) = w\\lead\n"
                             "fleet(1) = leader\n"
                             "Local best.Ship = Stronger(fleet(0), fleet(1))\n"
                             "Print best\\name + \" \" + Str(w)\n"
                             "Print (fleet(2) = Null) + \" \" + (best = leader) + \" \" + (best <> w\\lead)\n"),
              0)
        << KRL_GetLastErrorMsg();
    EXPECT_EQ(host.printed, (std::vector<std::string>{"Bo [#" + std::to_string(a) + ",0]", "1 1 1"}));
}

TEST_F(HostObjectsTest, HostObjectsNeverMixWithScriptObjects) {
    expectCompileErrors({
        {"Type Thing\nEnd Type\nLocal t.Thing = New Ship\n", "Line 3 of file '<string>': Invalid conversion"},
        {"Type Thing\nEnd Type\nLocal s.Ship = New Thing\n", "Line 3 of file '<string>': Invalid conversion"},
        {"Local s.Ship = New Dock\n", "Line 1 of file '<string>': Invalid conversion"},
        {"Local s.Ship = Spawn(\"a\")\nLocal f.Freighter = s\n", "Line 2 of file '<string>': Invalid conversion"},
        {"Local s.Ship = Spawn(\"a\")\nLocal f.Freighter = s As Freighter\n",
         "Line 2 of file '<string>': Can't downcast type 'Freighter' : this operation is not applicable on types of main application"},
        {"Local s.Ship = Spawn(\"a\")\nPrint s IsA Freighter\n",
         "Line 2 of file '<string>': Can't apply \"IsA\" on type 'Freighter' : this operation is not applicable on types of main application"},
        {"Type Thing\nEnd Type\nLocal t.Thing = New Thing\nPrint t = leader\n",
         "Line 4 of file '<string>': Invalid conversion"},
        {"Type Thing\nEnd Type\nLocal t.Thing = New Thing\nPrint leader <> t\n",
         "Line 4 of file '<string>': Invalid conversion"},
        // Handles and objects are equal or not, but have no order.
        {"Print leader < First Ship\n", "Line 1 of file '<string>': Invalid conversion"},
    });
}

TEST_F(HostObjectsTest, HostConstantsAndWholeHostArraysAreNotTheScriptsToChange) {
    expectCompileErrors({
        {"Limit = 3\n", "Line 1 of file '<string>': Constant 'Limit' cannot be assigned"},
        {"For Limit = 1 To 3\nNext\n", "Line 1 of file '<string>': Constant 'Limit' cannot be assigned"},
        {"Print ArraySize(grid, 1)\n",
         "Line 1 of file '<string>': The array 'grid' of the main application can only be used element by element"},
        {"Dim grid(3, 3)\n",
         "Line 1 of file '<string>': The array 'grid' of the main application can only be used element by element"},
    });
    // A host constant is its value, with no request.
    ASSERT_EQ(host.runScript("Print Limit * 2\n"), 0) << KRL_GetLastErrorMsg();
    EXPECT_EQ(host.printed, std::vector<std::string>{"20"});
    EXPECT_TRUE(host.registry->log.empty());
}

TEST_F(HostObjectsTest, TheHostReportsANullHandleAndTheRunStops) {
    const struct {
        const char* script;
        int code;
    } cases[] = {
        {"Local s.Ship\nPrint s\\hull\n", 2},
        {"Local s.Ship\ns\\hull = 1\n", 3},
        {"Local s.Ship\nPrint Str(After s)\n", 7},
        {"Local s.Ship\nPrint Str(Before s)\n", 6},
    };
    for (const auto& c : cases) {
        host.registry->log.clear();
        EXPECT_EQ(host.runScript(c.script), -1) << c.script;
        EXPECT_EQ(KRL_GetLastError(), 11) << c.script;
        EXPECT_STREQ(KRL_GetLastErrorMsg(), "Object does not exist") << c.script;
        ASSERT_FALSE(host.registry->log.empty());
        EXPECT_EQ(host.registry->log.back().code, c.code) << c.script;
        EXPECT_EQ(host.registry->log.back().ints[0], 0) << c.script;
    }
}

// The set a module is compiled against, and a set of the same name that numbers its commands otherwise (Add 256,
// Bar 257, Foo 258, Print 259, the method Ping 260) and one without Foo.
constexpr const char* kVersion1 = ".set \"t\"\nFoo%(a%)\nPrint(s$)\nType Probe\n\tMethod Ping%()\nEnd Type\n";
constexpr const char* kVersion2 =
    ".set \"t\"\nAdd%(a%, b%)\nBar()\nFoo%(a%)\nPrint(s$)\nType Probe\n\tMethod Ping%()\nEnd Type\n";
constexpr const char* kWithoutFoo = ".set \"T\"\nPrint(s$)\nType Probe\n\tMethod Ping%()\nEnd Type\n";
constexpr const char* kCallsFoo =
    "Function Call%(n%)\n"
    "  Return Foo(n)\n"
    "End Function\n"
    "Function Show()\n"
    "  Local p.Probe = New Probe\n"
    "  Print Foo(4) + \" \" + p\\Ping()\n"
    "End Function\n";

// Foo answers ten times its argument and Ping 7, under the ids of the set the harness serves.
void serveFooAndPing(HostHarness& host, std::vector<int>* ids = nullptr) {
    const int foo = host.registry->commandId("Foo");
    host.on("Foo", [foo, ids] {
        if (ids) ids->push_back(foo);
        KRL_PushInt(10 * KRL_PopInt());
    });
    host.on("Ping", [] { KRL_PopInt(); KRL_PushInt(7); }, "Probe");
}

TEST(DynamicContextTest, AModuleReachesItsCommandsByNameInARenumberedSet) {
    HostHarness host(kVersion2, true);
    std::vector<int> ids;
    serveFooAndPing(host, &ids);
    const KRL_CommandSet version1 = host.makeSet(kVersion1);
    const KRL_Module module = host.load(kCallsFoo, "t.bbm", version1);
    ASSERT_EQ(host.run(module), 0) << KRL_GetLastErrorMsg();
    ASSERT_EQ(host.run(module, "Show"), 0) << KRL_GetLastErrorMsg();
    EXPECT_EQ(host.printed, std::vector<std::string>{"40 7"});
    EXPECT_EQ(ids, std::vector<int>{258});
    EXPECT_EQ(host.registry->codes(), std::vector<int>{8});

    // The same module in a static context on the renumbered set would hand the host the ids it was compiled with.
    const Module& compiled = *engine().modules.moduleOfHandle(module);
    EXPECT_EQ(compiled.commandBindings[0].commandId, 256);
}

TEST(DynamicContextTest, AMissingCommandFailsItsFirstCallAndEveryLaterOne) {
    HostHarness host(kWithoutFoo, true);
    const KRL_CommandSet version1 = host.makeSet(kVersion1);
    const KRL_Module module = host.load(kCallsFoo, "t.bbm", version1);
    ASSERT_EQ(host.run(module), 0) << KRL_GetLastErrorMsg();
    const char* message =
        "Line 2 of file '<string>': Link error in module t.bbm : the command set doesn't contain a function named "
        "Foo%(%)";
    for (int call = 0; call < 3; ++call) {
        KRL_PushInt(call);
        EXPECT_EQ(host.run(module, "Call"), -1) << call;
        EXPECT_EQ(KRL_GetLastError(), 1) << call;
        EXPECT_STREQ(KRL_GetLastErrorMsg(), message) << call;
    }
    EXPECT_EQ(host.run(module, "Show"), -1);
    EXPECT_STREQ(KRL_GetLastErrorMsg(),
                 "Line 6 of file '<string>': Link error in module t.bbm : the command set doesn't contain a function "
                 "named Foo%(%)");
}

TEST(DynamicContextTest, SwitchingToDynamicNeedsASetOfTheCreationName) {
    HostHarness host(kVersion1, true);
    const KRL_Module module = host.load(kCallsFoo, "t.bbm");
    ASSERT_EQ(host.run(module), 0) << KRL_GetLastErrorMsg();
    // Switching to static deletes the set the context holds; the host's handle is then stale.
    ASSERT_EQ(KRL_SetContextDynamic(host.context(), 0), 1);
    EXPECT_EQ(KRL_DeleteCommandSet(host.set()), 0);
    EXPECT_EQ(KRL_GetLastError(), 4);

    const KRL_CommandSet other = host.makeSet(".set \"other\"\nFoo%(a%)\nPrint(s$)\n");
    EXPECT_EQ(KRL_SetContextDynamic(host.context(), other), 0);
    EXPECT_EQ(KRL_GetLastError(), 1);
    EXPECT_STREQ(KRL_GetLastErrorMsg(),
                 "Error in 'KRL_SetContextDynamic', the command set file doesn't match the command set name given at "
                 "context creation time (was 't', is now 'other')");
    EXPECT_EQ(KRL_IsContextDynamic(host.context()), 0);

    // A set whose name differs only in case is taken, and the module links by name against it.
    const KRL_CommandSet renamed = host.makeSet(".set \"T\"\nBar()\nFoo%(a%)\nPrint(s$)\nType Probe\n"
                                                "\tMethod Ping%()\nEnd Type\n");
    ASSERT_EQ(KRL_SetContextDynamic(host.context(), renamed), 1);
    EXPECT_EQ(KRL_IsContextDynamic(host.context()), 1);
    host.serveAgainst(renamed);
    std::vector<int> ids;
    serveFooAndPing(host, &ids);
    ASSERT_EQ(host.run(module, "Show"), 0) << KRL_GetLastErrorMsg();
    EXPECT_EQ(host.printed, std::vector<std::string>{"40 7"});
    EXPECT_EQ(ids, std::vector<int>{257});
}

TEST(DynamicContextTest, ANewSetIsLinkedAfreshNotThroughTheIdsOfTheOldOne) {
    HostHarness host(kVersion2, true);
    std::vector<int> ids;
    serveFooAndPing(host, &ids);
    const KRL_Module module = host.load(kCallsFoo, "t.bbm", host.makeSet(kVersion1));
    ASSERT_EQ(host.run(module), 0) << KRL_GetLastErrorMsg();
    KRL_PushInt(1);
    ASSERT_EQ(host.run(module, "Call"), 0) << KRL_GetLastErrorMsg();
    EXPECT_EQ(KRL_PopInt(), 10);

    // Static, then dynamic again with a set where Foo has another id: the mapping must not keep the old one.
    ASSERT_EQ(KRL_SetContextDynamic(host.context(), 0), 1);
    const KRL_CommandSet version1 = host.makeSet(kVersion1);
    ASSERT_EQ(KRL_SetContextDynamic(host.context(), version1), 1);
    host.serveAgainst(version1);
    serveFooAndPing(host, &ids);
    KRL_PushInt(2);
    ASSERT_EQ(host.run(module, "Call"), 0) << KRL_GetLastErrorMsg();
    EXPECT_EQ(KRL_PopInt(), 20);
    EXPECT_EQ(ids, (std::vector<int>{258, 256}));

    // And a set without the command fails it, though it was linked before.
    ASSERT_EQ(KRL_SetContextDynamic(host.context(), 0), 1);
    ASSERT_EQ(KRL_SetContextDynamic(host.context(), host.makeSet(kWithoutFoo)), 1);
    KRL_PushInt(3);
    EXPECT_EQ(host.run(module, "Call"), -1);
    EXPECT_EQ(KRL_GetLastError(), 1);
}

}  // namespace
}  // namespace kestrel_test
