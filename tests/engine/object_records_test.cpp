// Object records through a host's streams: a class that changed since its stream was written reads with the
// conversions by field name; objects of the wrong class are refused; a stream cut short or damaged gives an error
// and never a crash, and the context that read it is deleted cleanly.
#include <cstring>
#include <string>
#include <vector>

#include "engine/runtime/engine.h"
#include "engine_host.h"

namespace kestrel_test {
namespace {

// The test host's command set with classes.
const std::string kClassesSet = std::string(kTestCommandSet) + "!classes\n";

class ObjectRecordsTest : public EngineTest {
protected:
    ObjectRecordsTest() : EngineTest(kClassesSet.c_str()) {}

    // Compiles and maps the script and runs its main program; the run result.
    int runScript(const std::string& script) { return host.runScript(script); }
    std::string printed() const {
        std::string text;
        for (const std::string& line : host.printed) text += line + "\n";
        return text;
    }
};

// The stream one version of a class writes, and what the link version reads from it: fields matched by name, a
// field the class gained left as New set it, a lost one read and dropped (its object deleted), retyped ones
// converted.
TEST_F(ObjectRecordsTest, AChangedClassReadsByFieldNameWithConversions) {
    ASSERT_EQ(runScript("Type Ship\n"
                        "  Field name$, speed#, crew%, code$, ratio#, rank%, fuel#, tag$\n"
                        "  Field cargo.Ship\n"
                        "End Type\n"
                        "Local s.Ship = New Ship\n"
                        "s\\name = \"Kite\" : s\\speed = 2.5 : s\\crew = 7 : s\\code = \"42abc\" : s\\ratio = -2.5\n"
                        "s\\rank = 3 : s\\fuel = 0.125 : s\\tag = \"1.5e2x\"\n"
                        "s\\cargo = New Ship\n"
                        "WriteObject(\"ship\", s)\n"),
              0)
        << host.lastError();
    // The link version lives in another module of the same context; its class is found by name.
    ASSERT_EQ(runScript("Type Ship\n"
                        "  Field name$, speed%, crew#, code%, ratio%, rank$, fuel$, tag#\n"
                        "  Field hull%\n"
                        "  Method New()\n"
                        "    hull = 100\n"
                        "  End Method\n"
                        "End Type\n"
                        "Local s.Ship = (ReadObject(\"ship\") As Ship)\n"
                        "Print s\\name + \" \" + s\\speed + \" \" + s\\crew + \" \" + s\\code + \" \" + s\\ratio\n"
                        "Print s\\rank + \" \" + s\\fuel + \" \" + s\\tag + \" \" + s\\hull\n"
                        "Local n% = 0\n"
                        "For x.Ship = Each Ship\n"
                        "  n = n + 1\n"
                        "Next\n"
                        "Print n\n"),
              0)
        << host.lastError();
    // 2.5 rounds half away from zero to 3, -2.5 to -3; "42abc" reads as 42 and "1.5e2x" as 150; the cargo object,
    // read for a field the class lost, is deleted again.
    EXPECT_EQ(printed(), "Kite 3 7 42 -3\n3 0.125 150 100\n1\n");
}

// An object read for a field the class lost is deleted only when the graph holds it nowhere else: not the object a
// kept field also holds, and not the object read itself.
TEST_F(ObjectRecordsTest, AnObjectReadForALostFieldStaysWhereTheGraphHoldsItElsewhere) {
    ASSERT_EQ(runScript("Type Ship\n"
                        "  Field name$\n"
                        "  Field cargo.Ship, spare.Ship, itself.Ship\n"
                        "End Type\n"
                        "Local s.Ship = New Ship\n"
                        "s\\name = \"Kite\"\n"
                        "s\\cargo = New Ship\n"
                        "s\\cargo\\name = \"Crate\"\n"
                        "s\\spare = s\\cargo\n"
                        "s\\itself = s\n"
                        "WriteObject(\"ship\", s)\n"),
              0)
        << host.lastError();
    ASSERT_EQ(runScript("Type Ship\n"
                        "  Field name$\n"
                        "  Field cargo.Ship\n"
                        "End Type\n"
                        "Local s.Ship = (ReadObject(\"ship\") As Ship)\n"
                        "Print (s <> Null) + \" \" + (s\\cargo <> Null)\n"
                        "Print s\\name + \" \" + s\\cargo\\name\n"),
              0)
        << host.lastError();
    EXPECT_EQ(printed(), "1 1\nKite Crate\n");
}

TEST_F(ObjectRecordsTest, AnObjectOfAnotherClassIsRefusedForAField) {
    // OnReadObject gives an object of an unrelated class in the place of the Wheel the field holds.
    const int result = runScript("Type Wheel\n"
                                 "  Field size%\n"
                                 "  Method OnReadObject.Object()\n"
                                 "    Return New Engine\n"
                                 "  End Method\n"
                                 "End Type\n"
                                 "Type Engine\n"
                                 "End Type\n"
                                 "Type Car\n"
                                 "  Field front.Wheel\n"
                                 "End Type\n"
                                 "Local c.Car = New Car\n"
                                 "c\\front = New Wheel\n"
                                 "WriteObject(\"car\", c)\n"
                                 "Local back.Car = ReadObject(\"car\") As Car\n");
    EXPECT_EQ(result, -1);
    EXPECT_EQ(host.lastCode(), 1);
    EXPECT_EQ(host.lastError(), "Line 15 of file '<string>': Incompatible object when deserializing : cannot "
                                "convert 'Engine' to 'Wheel' for field 'Car.front'");
}

TEST_F(ObjectRecordsTest, AStreamClassThatTheReaderDoesNotHaveFailsTheRead) {
    ASSERT_EQ(runScript("Type Lost\nField n%\nEnd Type\nWriteObject(\"lost\", New Lost)\n"), 0) << host.lastError();
    // The reading module neither has the class nor imports the module that has it.
    EXPECT_EQ(runScript("Type Found\nEnd Type\nPrint ReadObject(\"lost\") <> Null\n"), -1);
    EXPECT_EQ(host.lastError(),
              "Line 3 of file '<string>': Incompatible object when deserializing : class 'Lost' not found");
}

TEST_F(ObjectRecordsTest, AStreamWithoutTheMarkerReadsAsNull) {
    const int32_t other = 1234;
    host.streams["odd"] = std::string(reinterpret_cast<const char*>(&other), 4);
    ASSERT_EQ(runScript("Type T\nEnd Type\nPrint ReadObject(\"odd\") = Null\n"), 0) << host.lastError();
    EXPECT_EQ(printed(), "1\n");
}

// A stream the host could not open (stream id 0) carries nothing: WriteObject yields 0 and ReadObject Null, and
// neither asks the host for any stream operation.
TEST_F(ObjectRecordsTest, NoStreamWritesAndReadsNothing) {
    const KRL_Module module = host.load("Type T\n  Field n%\nEnd Type\n"
                                        "Function W%()\n  Return WriteObject(\"w\", New T)\nEnd Function\n"
                                        "Function R%()\n  Return ReadObject(\"r\") = Null\nEnd Function\n");
    ASSERT_NE(module, 0u);
    ASSERT_EQ(host.run(module), 0) << host.lastError();
    const EngineApi& api = host.api();
    for (const char* function : {"W", "R"}) {
        ASSERT_EQ(api.KRL_SelectEntryPoint(api.KRL_FindEntryPoint(host.context(), module, function)), 1)
            << host.lastError();
        std::vector<int> requests;
        int result;
        while ((result = api.KRL_Run()) > 0) {
            requests.push_back(result);
            if (result != 40 && result != 41) break;
            api.KRL_PopString();  // the stream's name
            api.KRL_PushInt(0);   // not opened
        }
        EXPECT_EQ(result, 0) << function << ": " << host.lastError();
        EXPECT_EQ(requests, std::vector<int>{std::string(function) == "W" ? 40 : 41}) << function;
        EXPECT_EQ(api.KRL_PopInt(), std::string(function) == "W" ? 0 : 1) << function;
    }
}

// A record written from inside another one's OnWriteObject method runs on its own stream.
TEST_F(ObjectRecordsTest, ARecordInsideAnotherKeepsItsOwnState) {
    ASSERT_EQ(runScript("Type Leaf\n"
                        "  Field n%\n"
                        "  Method OnWriteObject.Object()\n"
                        "    If n < 10\n"
                        "      Local copy.Leaf = New Leaf\n"
                        "      copy\\n = n * 10\n"
                        "      WriteObject(\"side\", copy)\n"
                        "    EndIf\n"
                        "    Return Self\n"
                        "  End Method\n"
                        "End Type\n"
                        "Type Tree\n"
                        "  Field left.Leaf, right.Leaf\n"
                        "End Type\n"
                        "Local t.Tree = New Tree\n"
                        "t\\left = New Leaf : t\\left\\n = 1\n"
                        "t\\right = New Leaf : t\\right\\n = 2\n"
                        "WriteObject(\"tree\", t)\n"
                        "Local back.Tree = (ReadObject(\"tree\") As Tree)\n"
                        "Local side.Leaf = ReadObject(\"side\") As Leaf\n"
                        "Print back\\left\\n + \" \" + back\\right\\n + \" \" + side\\n\n"),
              0)
        << host.lastError();
    EXPECT_EQ(printed(), "1 2 20\n");
}

// A stream as the test host serves it: ints as 4 little-endian bytes, texts as their length and their bytes.
struct StreamBytes {
    std::string bytes;
    StreamBytes& number(int32_t value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    StreamBytes& text(const std::string& value) {
        number(static_cast<int32_t>(value.size()));
        bytes += value;
        return *this;
    }
};
constexpr int32_t kMarker = static_cast<int32_t>(0xDEADBEEFu);

// A read that fails half way lets go of the objects it has read: the next collection frees those that nothing else
// reaches.
TEST_F(ObjectRecordsTest, TheObjectsOfAFailedReadGoAtTheNextCollection) {
    const KRL_Module module = host.load("Type Cell Extends Collectable\n"
                                        "  Field n%\n"
                                        "  Field link.Cell\n"
                                        "End Type\n"
                                        "Function ReadIt()\n"
                                        "  Local c.Cell = ReadObject(\"chain\") As Cell\n"
                                        "End Function\n"
                                        "Function Live%()\n"
                                        "  Local n% = 0\n"
                                        "  For c.Cell = Each Cell\n"
                                        "    n = n + 1\n"
                                        "  Next\n"
                                        "  Return n\n"
                                        "End Function\n");
    ASSERT_NE(module, 0u);
    ASSERT_EQ(host.run(module), 0) << host.lastError();
    // Two cells, then a third of a class the reader does not have.
    StreamBytes chain;
    chain.number(kMarker).number(1).text("Cell").number(2).text("n").number(-3).number(1);
    chain.text("link").number(0).number(1);
    chain.number(1).number(1).number(1).number(2).number(2);
    chain.number(2).text("Missing").number(0);
    host.streams["chain"] = chain.bytes;
    ASSERT_EQ(host.run(module, "ReadIt"), -1);
    EXPECT_EQ(host.lastError(),
              "Line 6 of file '<string>': Incompatible object when deserializing : class 'Missing' not found");
    const auto live = [&] {
        EXPECT_EQ(host.run(module, "Live"), 0) << host.lastError();
        return host.api().KRL_PopInt();
    };
    EXPECT_EQ(live(), 2);
    // The main program's return collects.
    ASSERT_EQ(host.run(module), 0) << host.lastError();
    EXPECT_EQ(live(), 0);
}

// A module whose ReadIt reads a Grid (one int array field) from the stream "grid";
// and the start of such a stream, up to the array's dimensions.
constexpr const char* kGridReader = "Type Grid\n"
                                    "  Field values%[2]\n"
                                    "End Type\n"
                                    "Function ReadIt()\n"
                                    "  Local g.Grid = ReadObject(\"grid\") As Grid\n"
                                    "End Function\n";
StreamBytes gridStreamStart() {
    StreamBytes grid;
    grid.number(kMarker).number(1).text("Grid").number(1).text("values").number(-3).number(0x8001);
    return grid;
}

// A stream that claims an array larger than the script heap may hold is refused at the claim, before any cell is
// asked for or kept; the host goes on.
TEST(ObjectRecordStreamsTest, AnArrayClaimPastTheHeapLimitIsRefusedAtOnce) {
    const std::string limited = kClassesSet + "!heapLimit 16\n";
    ScriptHost host(EngineApi::linked(), limited.c_str());
    const KRL_Module module = host.load(kGridReader);
    ASSERT_NE(module, 0u);
    ASSERT_EQ(host.run(module), 0) << host.lastError();
    StreamBytes grid = gridStreamStart();
    grid.number(1).number(1).number(1 << 27);  // one dimension of 2^27 ints, and no cell behind it
    host.streams["grid"] = grid.bytes;
    EXPECT_EQ(host.run(module, "ReadIt"), -1);
    EXPECT_EQ(host.lastError(), "Out of memory");
    EXPECT_EQ(host.runScript("Print \"on\"\n"), 0) << host.lastError();
    EXPECT_EQ(host.printed, std::vector<std::string>{"on"});
}

// A claim that the heap could hold costs only the cells the stream gives: a stream that claims 2^26 ints (256 MB,
// below the default limit) and ends after three of them leaves the read holding a few hundred bytes of them.
TEST(ObjectRecordStreamsTest, AnArrayHoldsOnlyTheCellsTheStreamGave) {
    ScriptHost host(EngineApi::linked(), kClassesSet.c_str());
    const KRL_Module module = host.load(kGridReader);
    ASSERT_NE(module, 0u);
    ASSERT_EQ(host.run(module), 0) << host.lastError();
    StreamBytes grid = gridStreamStart();
    grid.number(1).number(1).number(1 << 26).number(7).number(8).number(9);
    host.streams["grid"] = grid.bytes;
    const std::size_t before = kestrel::engine().scriptHeapBytes;
    EXPECT_EQ(host.run(module, "ReadIt"), -1);
    EXPECT_EQ(host.lastError(), "The stream has ended");
    EXPECT_LT(kestrel::engine().scriptHeapBytes - before, std::size_t{4096});
}

constexpr const char* kWriter =
    "Type Node\n"
    "  Field id%, weight#, label$, values%[2]\n"
    "  Field link.Node, kids.Node[1]\n"
    "End Type\n"
    "Local a.Node = New Node\n"
    "a\\id = 1 : a\\weight = 0.5 : a\\label = \"a\" : a\\values[1] = 5\n"
    "a\\link = New Node : a\\link\\link = a : a\\kids[1] = a\\link\n"
    "WriteObject(\"graph\", a)\n";
constexpr const char* kReader =
    "Type Node\n"
    "  Field id%, weight#, label$, values%[2]\n"
    "  Field link.Node, kids.Node[1]\n"
    "End Type\n"
    "Function ReadIt()\n"
    "  Local n.Node = ReadObject(\"graph\") As Node\n"
    "End Function\n";

// Every cut of the stream ends the read with an error (here the host's, as its stream ends), and so does any damage
// that leaves a stream the reader cannot take; the context that holds the abandoned record goes cleanly.
TEST(ObjectRecordStreamsTest, ACutOrDamagedStreamGivesAnErrorNeverACrash) {
    std::string written;
    {
        ScriptHost writer(EngineApi::linked(), kClassesSet.c_str());
        ASSERT_EQ(writer.runScript(kWriter), 0) << writer.lastError();
        written = writer.streams["graph"];
    }
    ASSERT_GT(written.size(), 40u);
    ScriptHost reader(EngineApi::linked(), kClassesSet.c_str());
    const KRL_Module module = reader.compile(kReader);
    ASSERT_NE(module, 0u) << reader.lastError();
    // Each read in a context of its own, which goes with whatever the read left.
    const auto readBack = [&](const std::string& bytes) {
        reader.renewContext();
        EXPECT_EQ(reader.api().KRL_MapModule_(reader.context(), module), 1) << reader.lastError();
        EXPECT_EQ(reader.run(module), 0) << reader.lastError();
        reader.streams["graph"] = bytes;
        return reader.run(module, "ReadIt");
    };
    EXPECT_EQ(readBack(written), 0) << reader.lastError();
    for (std::size_t cut = 0; cut < written.size(); ++cut) {
        EXPECT_EQ(readBack(written.substr(0, cut)), -1) << "cut at " << cut;
    }
    for (std::size_t bit = 0; bit < written.size() * 8; bit += 3) {
        std::string damaged = written;
        damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
        const int result = readBack(damaged);
        EXPECT_TRUE(result == 0 || result == -1) << "bit " << bit;
    }
}

}  // namespace
}  // namespace kestrel_test
