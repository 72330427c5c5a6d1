// Every instruction the compiler emits runs: the instruction list is walked family by family, and for each family a
// script whose code holds its instructions runs to the end it expects. The families are those whose instructions
// hand work outside the plain loop: object records, reflection, host requests and built-in commands, method calls.
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/engine.h"
#include "engine/runtime/module.h"
#include "engine/runtime/module_manager.h"
#include "engine/runtime/opcodes.h"
#include "engine_host.h"

namespace kestrel {
namespace {

using kestrel_test::EngineApi;
using kestrel_test::ScriptHost;

struct Family {
    const char* name;
    std::vector<int> opcodes;  // what the script's code must hold
    const char* script;
    const char* printed;  // every line the script prints, joined by "|"
};

const std::vector<Family>& families() {
    static const std::vector<Family> all = {
        {"object records",
         {op::START_WRITE_OBJ_REC, op::WRITE_OBJ_REC, op::END_WRITE_OBJ_REC, op::START_READ_OBJ_REC, op::READ_OBJ_REC,
          op::END_READ_OBJ_REC, op::CMD},
         "Type T\nField n%\nEnd Type\nLocal t.T = New T\nt\\n = 3\nWriteObject(\"s\", t)\n"
         "Local r.T = ReadObject(\"s\") As T\nPrint r\\n\n",
         "3"},
        {"reflection",
         {op::REFLECT_API_PREFIX},
         "Type T\nField n%\nMethod getTwice%()\nReturn n * 2\nEnd Method\nEnd Type\n"
         "Local t.T = CreateObject(GetObjectClass(New T)) As T\nSetIntField(t, 0, 4)\n"
         "Print GetClassName(GetObjectClass(t)) + GetIntProperty(t, 0)\n",
         "T8"},
        {"special methods",
         {op::CALL_ON_WRITE_OBJECT, op::CALL_ON_READ_OBJECT, op::CALL_TO_STRING, op::NEW},
         "Type T\nMethod OnWriteObject.Object()\nReturn Self\nEnd Method\n"
         "Method OnReadObject.Object()\nReturn Null\nEnd Method\nMethod ToString$()\nReturn \"t\"\nEnd Method\n"
         "End Type\nLocal t.T = New T\nPrint (t\\OnWriteObject() = t) + \" \" + (t\\OnReadObject() = Null) + "
         "t\\ToString()\n",
         "1 1t"},
        {"host commands", {op::CMD, op::CALL_NATIVE}, "Local d% = CreateDictionary()\nPrint Get()\n", "42"},
    };
    return all;
}

class InstructionFamilyTest : public ::testing::TestWithParam<std::size_t> {};

// The opcodes in the code of every function of the module.
std::set<int> opcodesOf(const Module& module) {
    std::set<int> found;
    for (int32_t f = 0; f < module.functionCount(); ++f) {
        const FunctionRecord* record = module.function(f);
        if (!record) continue;
        const auto size = static_cast<int>(record->code.size());
        for (int at = 0; at < size;) {
            found.insert(record->code[static_cast<std::size_t>(at)]);
            const int length = instructionLength(record->code.data(), size, at);
            if (length <= 0) break;
            at += length;
        }
    }
    return found;
}

TEST_P(InstructionFamilyTest, ItsScriptHoldsItsInstructionsAndRuns) {
    const Family& family = families()[GetParam()];
    const std::string set = std::string(kestrel_test::kTestCommandSet) + "!classes\n!reflection\n!properties\n";
    ScriptHost host(EngineApi::linked(), set.c_str());
    const KRL_Module handle = host.load(family.script);
    ASSERT_NE(handle, 0u) << family.name << ": " << host.lastError();
    const std::set<int> held = opcodesOf(*engine().modules.moduleOfHandle(handle));
    for (int opcode : family.opcodes) {
        EXPECT_TRUE(held.contains(opcode)) << family.name << " lacks " << opcodeInfo(opcode).name;
    }
    ASSERT_EQ(host.run(handle), 0) << family.name << ": " << host.lastError();
    std::string printed;
    for (const std::string& line : host.printed) printed += (printed.empty() ? "" : "|") + line;
    EXPECT_EQ(printed, family.printed) << family.name;
}

INSTANTIATE_TEST_SUITE_P(Families, InstructionFamilyTest, ::testing::Range<std::size_t>(0, 4));

// The walk over the instruction list: every instruction that hands work outside the plain loop (to the host, a
// built-in, a state machine or a reflection operation) belongs to a family above, except the debugger markers,
// which act only in a debugged context.
TEST(InstructionListTest, EveryInstructionThatLeavesTheLoopHasAFamily) {
    std::set<int> claimed;
    for (const Family& family : families()) claimed.insert(family.opcodes.begin(), family.opcodes.end());
    for (int opcode = 1; opcode <= kLastOpcode; ++opcode) {
        const OpcodeInfo& info = opcodeInfo(opcode);
        if (info.variable != VARIES_HOST && info.variable != VARIES_STEP) continue;
        if (opcode == op::DBG_SRC_LINE_MARKER_END) continue;
        EXPECT_TRUE(claimed.contains(opcode)) << info.name << " has no family";
    }
}

}  // namespace
}  // namespace kestrel
