// Symbol records and the Scope: name order, slots per value class, field layout, class numbering, full names,
// property pairing.
#include <gtest/gtest.h>

#include "engine/runtime/symbol_table.h"

using namespace kestrel;

namespace {

// The symbol comes back in a named owner because Scope::addVariable takes the pointer by
// reference: it empties the pointer when it accepts the symbol and leaves it alone when it
// refuses.
std::unique_ptr<VarSymbol> variable(const std::string& name, TypeDesc type, int32_t storage) {
    return std::make_unique<VarSymbol>(name, std::move(type), storage);
}

// The kind is the element's, so arrayOf(kTypeInt, 2) is a two-dimensional array of int. No
// dimension sizes are given.
TypeDesc arrayOf(int kind, int dimensions) {
    TypeDesc type(kind);
    type.setDimensions(dimensions);
    return type;
}

// A method of the class with the given result and declared parameter types; the receiver comes last.
FuncSymbol* addMethod(ClassSymbol& cls, const std::string& name, TypeDesc result, std::vector<TypeDesc> params,
                      int32_t access = ACCESS_PUBLIC) {
    auto method = std::make_unique<FuncSymbol>(name, std::move(result), "", -1);
    std::vector<std::unique_ptr<VarSymbol>> parameters;
    // The parameters can share the name "p" because they go straight to the function and through
    // no Scope that would test names.
    for (auto& type : params) parameters.push_back(variable("p", type, STORAGE_LOCAL));
    // A method declared with one parameter therefore holds two. The getter, setter and signature
    // tests below rely on the receiver standing last.
    parameters.push_back(variable("self", TypeDesc(kTypeHostType, &cls), STORAGE_LOCAL));
    method->setParameters(std::move(parameters));
    method->isMethod = true;
    method->accessLevel = access;
    // Taken before addMethod, which moves the symbol into the class when it accepts it. From then
    // on the class owns the method, so the returned pointer is good for as long as the class
    // lives.
    FuncSymbol* raw = method.get();
    // EXPECT and not ASSERT, since gtest's ASSERT macros need a function that returns void. The
    // name must be new to the class: a refused method stays in the local pointer and is destroyed
    // with it on return.
    EXPECT_TRUE(cls.addMethod(method));
    return raw;
}

}  // namespace

// The direction of the folding shows in the underscore. In ASCII '1' is 49, '_' is 95 and 'b' is
// 98, so "a1" < "a_x" < "ab". Folding to capitals would make 'B' 66 and put "ab" before "a_x".
TEST(NameOrder, FoldsCapitalsAndOrdersByByte) {
    NameLess less;
    EXPECT_TRUE(less("a1", "a_x"));
    EXPECT_TRUE(less("a_x", "ab"));
    EXPECT_TRUE(less("Apple", "b"));
    // Neither spelling is less than the other, so an ordered container using NameLess treats them
    // as one key.
    EXPECT_FALSE(less("ABC", "abc"));
    EXPECT_FALSE(less("abc", "ABC"));
    EXPECT_TRUE(sameName("MixedCase", "mixedcase"));
    EXPECT_FALSE(sameName("abc", "abcd"));
}

// A local may hide a global, while two globals clash whatever their types. A constant's name is
// closed to globals and locals alike. Every clash here differs in capitals, so the folding is
// tested along with the rule.
TEST(Scope, NameClashesFollowStorageClass) {
    Scope scope;
    auto global = variable("Count", TypeDesc(kTypeInt), STORAGE_GLOBAL);
    ASSERT_TRUE(scope.addVariable(global));
    auto constant = variable("Limit", TypeDesc(kTypeInt), STORAGE_CONSTANT);
    ASSERT_TRUE(scope.addVariable(constant));

    auto localHidingGlobal = variable("count", TypeDesc(kTypeInt), STORAGE_LOCAL);
    EXPECT_TRUE(scope.addVariable(localHidingGlobal));
    // The float type makes no difference; the name and the storage class decide.
    auto secondGlobal = variable("COUNT", TypeDesc(kTypeFloat), STORAGE_GLOBAL);
    EXPECT_FALSE(scope.addVariable(secondGlobal));
    EXPECT_NE(secondGlobal, nullptr);  // refused symbols stay with the caller
    auto globalAsConstant = variable("limit", TypeDesc(kTypeInt), STORAGE_GLOBAL);
    EXPECT_FALSE(scope.addVariable(globalAsConstant));
    auto localAsConstant = variable("LIMIT", TypeDesc(kTypeInt), STORAGE_LOCAL);
    EXPECT_FALSE(scope.addVariable(localAsConstant));

    // The local is found first; the constant through its own map.
    EXPECT_EQ(scope.findVariable("COUNT")->storageClass, STORAGE_LOCAL);
    // No local or global took this name, as both attempts above were refused, so the lookup
    // reaches the constant.
    EXPECT_EQ(scope.findVariable("limit")->storageClass, STORAGE_CONSTANT);
    EXPECT_EQ(scope.findVariable("missing"), nullptr);
}

// The expected slots fit int, host object and function pointer sharing one counter (0, 1, 2), and
// arrays sharing another whatever their dimension count (0, 1). Floats count 0, 1 on their own,
// the string starts at 0, and void gets -1 because it takes no slot.
TEST(Scope, SlotsAreCountedPerValueClass) {
    Scope scope;
    ClassSymbol host("Host", "", -1);
    struct Case {
        TypeDesc type;
        int32_t slot;
    } cases[] = {
        {TypeDesc(kTypeInt), 0},          {TypeDesc(kTypeFloat), 0},         {arrayOf(kTypeInt, 1), 0},
        {TypeDesc(kTypeHostType, &host), 1}, {TypeDesc(kTypeFunctionPointer), 2}, {arrayOf(kTypeInt, 2), 1},
        {TypeDesc(kTypeString), 0},       {TypeDesc(kTypeFloat), 1},         {TypeDesc(kTypeVoid), -1},
    };
    int n = 0;
    for (auto& c : cases) {
        // Numbered names keep the name test out of the way, so an addition can't fail for a clash.
        auto local = variable("v" + std::to_string(n++), c.type, STORAGE_LOCAL);
        VarSymbol* raw = local.get();
        ASSERT_TRUE(scope.addVariable(local));
        EXPECT_EQ(raw->slot, c.slot) << raw->name.view();
    }
    // A string constant after a string local: were the two counted together, it would get slot 1.
    auto constant = variable("k", TypeDesc(kTypeString), STORAGE_CONSTANT);
    VarSymbol* constantRaw = constant.get();
    ASSERT_TRUE(scope.addVariable(constant));
    EXPECT_EQ(constantRaw->slot, 0);  // constants count in one sequence
}

// Follows the order in which a function is read: beginFunction, its parameters, saveParamCounts,
// takeLocals, endFunction. The main program's local "a" is declared first to show what is set
// aside meanwhile and what comes back.
TEST(Scope, FunctionLocalsEndWithTheFunction) {
    Scope scope;
    auto mainLocal = variable("a", TypeDesc(kTypeInt), STORAGE_LOCAL);
    ASSERT_TRUE(scope.addVariable(mainLocal));

    scope.beginFunction();
    auto param = variable("x", TypeDesc(kTypeInt), STORAGE_LOCAL);
    auto unnamed = variable("x", TypeDesc(kTypeInt), STORAGE_LOCAL);
    ASSERT_TRUE(scope.addVariable(param));
    ASSERT_TRUE(scope.addVariable(unnamed, true));  // no name test: parameters may repeat a name
    // The function's counters start from 0: the two parameters get 0 and 1, although "a" already
    // holds int slot 0 in the main program.
    EXPECT_EQ(scope.locals().back()->slot, 1);
    EXPECT_NE(scope.findVariable("x"), nullptr);
    EXPECT_EQ(scope.findVariable("a"), nullptr);  // the main program's locals are not visible in a function
    FuncSymbol function("f", TypeDesc(kTypeVoid), "", -1);
    // Must come before endFunction, which brings back the main program's counters.
    scope.saveParamCounts(function);
    // takeLocals passes ownership of the parameter variables to the function, so the scope no
    // longer holds them when the function ends.
    function.setParameters(scope.takeLocals());
    scope.endFunction();

    EXPECT_EQ(function.paramCounts()[VALUE_INT], 2);
    EXPECT_EQ(function.parameterCount(), 2);
    EXPECT_EQ(scope.findVariable("x"), nullptr);
    ASSERT_NE(scope.findVariable("a"), nullptr);
    auto next = variable("b", TypeDesc(kTypeInt), STORAGE_LOCAL);
    VarSymbol* nextRaw = next.get();
    ASSERT_TRUE(scope.addVariable(next));
    // "a" took 0, so "b" gets 1. The function's two ints don't count here.
    EXPECT_EQ(nextRaw->slot, 1);  // main-program counters continue where they were

    // The next function declares the same names afresh, a main-program local's name among them; once it ends the
    // main program's local is the one found again.
    scope.beginFunction();
    auto again = variable("X", TypeDesc(kTypeFloat), STORAGE_LOCAL);
    auto shadow = variable("a", TypeDesc(kTypeString), STORAGE_LOCAL);
    VarSymbol* shadowRaw = shadow.get();
    ASSERT_TRUE(scope.addVariable(again));
    ASSERT_TRUE(scope.addVariable(shadow));
    // Clashes with "X" of this same function, although the type differs. The float must remain the
    // one found.
    auto repeated = variable("x", TypeDesc(kTypeInt), STORAGE_LOCAL);
    EXPECT_FALSE(scope.addVariable(repeated));
    EXPECT_EQ(scope.findVariable("x")->type.kind, kTypeFloat);
    EXPECT_EQ(scope.findVariable("A"), shadowRaw);
    FuncSymbol second("g", TypeDesc(kTypeVoid), "", -1);
    second.setParameters(scope.takeLocals());
    scope.endFunction();
    EXPECT_EQ(scope.findVariable("x"), nullptr);
    ASSERT_NE(scope.findVariable("a"), nullptr);
    // The int kind tells the main program's "a" from the function's string of the same name.
    EXPECT_EQ(scope.findVariable("a")->type.kind, kTypeInt);
}

// The name table grows while a function declares its locals: the function's names still end with it, and the
// main program's and the globals' names are found again.
TEST(Scope, NamesSurviveTheTableGrowingInsideAFunction) {
    // One name of each kind is in place before the function starts: "m" must be hidden inside it
    // and "g" must stay visible, both while the table is being enlarged and afterwards.
    Scope scope;
    auto mainLocal = variable("m", TypeDesc(kTypeInt), STORAGE_LOCAL);
    auto global = variable("g", TypeDesc(kTypeString), STORAGE_GLOBAL);
    ASSERT_TRUE(scope.addVariable(mainLocal));
    ASSERT_TRUE(scope.addVariable(global));
    scope.beginFunction();
    // A hundred names are meant to outgrow the table's first size. The counter starts afresh for
    // the function, so "L57" gets slot 57 even though "m" holds slot 0 outside.
    for (int i = 0; i < 100; ++i) {
        auto local = variable("L" + std::to_string(i), TypeDesc(kTypeInt), STORAGE_LOCAL);
        ASSERT_TRUE(scope.addVariable(local));
    }
    EXPECT_EQ(scope.findVariable("l57")->slot, 57);
    // The name test must still see the names added last, after the growth.
    auto repeated = variable("L99", TypeDesc(kTypeInt), STORAGE_LOCAL);
    EXPECT_FALSE(scope.addVariable(repeated));
    EXPECT_EQ(scope.findVariable("G")->type.kind, kTypeString);
    EXPECT_EQ(scope.findVariable("m"), nullptr);
    FuncSymbol function("f", TypeDesc(kTypeVoid), "", -1);
    function.setParameters(scope.takeLocals());
    scope.endFunction();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(scope.findVariable("L" + std::to_string(i)), nullptr) << i;
    ASSERT_NE(scope.findVariable("M"), nullptr);
    // The slot shows that this is the original "m", with its record unchanged by the function's
    // hundred ints.
    EXPECT_EQ(scope.findVariable("M")->slot, 0);
    EXPECT_EQ(scope.findVariable("g")->type.kind, kTypeString);
}

// A body's parameter variables, kept by the body being read, are found in their slots and stay with their owner.
TEST(Scope, KeptLocalsAreFoundButNotHandedOver) {
    // addKeptLocal takes a reference, so the vector goes on owning the symbols and has to outlive
    // the scope's use of them.
    Scope scope;
    std::vector<std::unique_ptr<VarSymbol>> parameters;
    parameters.push_back(variable("p", TypeDesc(kTypeString), STORAGE_LOCAL));
    parameters.push_back(variable("q", TypeDesc(kTypeString), STORAGE_LOCAL));
    scope.beginFunction();
    for (const auto& parameter : parameters) ASSERT_TRUE(scope.addKeptLocal(*parameter));
    // A kept local is subject to the name test too; even the same symbol is refused a second time.
    EXPECT_FALSE(scope.addKeptLocal(*parameters[0]));
    auto clash = variable("Q", TypeDesc(kTypeInt), STORAGE_LOCAL);
    EXPECT_FALSE(scope.addVariable(clash));
    auto local = variable("r", TypeDesc(kTypeString), STORAGE_LOCAL);
    ASSERT_TRUE(scope.addVariable(local));
    EXPECT_EQ(scope.findVariable("Q"), parameters[1].get());
    // The scope writes the slot into the caller's own symbol: "p" gets 0 and "q" gets 1.
    EXPECT_EQ(parameters[1]->slot, 1);
    // Hands over "r" alone. Its slot is 2 because the two kept strings have used 0 and 1 of the
    // same counter.
    const auto locals = scope.takeLocals();
    ASSERT_EQ(locals.size(), 1u);
    EXPECT_EQ(locals[0]->slot, 2);
    scope.endFunction();
    EXPECT_EQ(scope.findVariable("p"), nullptr);
}

// Offsets are kept relative to the declaring class, and the parent's size is added when the place
// within the whole object is asked for.
TEST(ClassSymbol, FieldOffsetsContinueAfterTheParent) {
    ClassSymbol host("Host", "", -1);
    ClassSymbol base("Base", "", -1);
    base.addField(std::make_unique<VarDecl>("i", TypeDesc(kTypeInt)));
    base.addField(std::make_unique<VarDecl>("s", TypeDesc(kTypeString)));
    base.addField(std::make_unique<VarDecl>("h", TypeDesc(kTypeHostType, &host)));
    base.addField(std::make_unique<VarDecl>("u", TypeDesc(kTypeUnresolved)));
    // 12 is three fields of four bytes, at 0, 4 and 8; the field of unresolved type adds nothing.
    EXPECT_EQ(base.ownFieldBytes, 12);
    EXPECT_EQ(base.fields[2]->ownOffset, 8);
    EXPECT_EQ(base.fields[2]->index, 2);

    ClassSymbol derived("Derived", "", -1, &base);
    derived.addField(std::make_unique<VarDecl>("f", arrayOf(kTypeFloat, 1)));
    // The parent's 12 bytes plus an own offset of 0. The array field takes four bytes whatever it
    // holds, which gives the total of 16.
    EXPECT_EQ(derived.fields[0]->objectOffset(), 12);
    EXPECT_EQ(derived.totalFieldSize(), 16);
    // The lookup ignores capitals and goes on to the parent when the class itself has no such
    // field.
    EXPECT_EQ(derived.findField("I"), base.fields[0].get());
    EXPECT_EQ(derived.findField("nothing"), nullptr);
}

// Passing a parent to the constructor links the class under it. Numbering visits a class and then
// its subclasses, the latest linked first: A 0, C 1, B 2, D 3. D comes right after B because a
// subtree is numbered whole, so its numbers form one unbroken range.
TEST(ClassSymbol, SubtreesNumberNewestSubclassFirst) {
    ClassSymbol a("A", "", -1);
    ClassSymbol b("B", "", -1, &a);
    ClassSymbol c("C", "", -1, &a);
    ClassSymbol d("D", "", -1, &b);
    // Starting from 0, the value returned is both the count of classes numbered and the next free
    // number.
    EXPECT_EQ(a.numberSubtree(0), 4);
    EXPECT_EQ(a.index, 0);
    EXPECT_EQ(c.index, 1);
    EXPECT_EQ(b.index, 2);
    EXPECT_EQ(d.index, 3);
    EXPECT_EQ(a.countSubtree(), 4);
    EXPECT_TRUE(d.isSubclassOf(&a));
    EXPECT_FALSE(a.isSubclassOf(&d));

    // B takes its own subclass D along, so C's subtree is C, B and D, and C is left as the one
    // direct subclass of A.
    b.setParent(&c);  // relinking leaves no trace under the old parent
    ASSERT_EQ(a.subclasses().size(), 1u);
    EXPECT_EQ(c.countSubtree(), 3);
}

// The text is the name, a mark for the result and the parameters in brackets: % for int, # for
// float, $ for string. A method leaves out its receiver and puts the class name in front; the
// internal form uses the internal names of both class and method.
TEST(FuncSymbol, MethodNamesAndSignatures) {
    ClassSymbol host("Ship", "", -1);
    host.internalName = "TShip";
    FuncSymbol* method = addMethod(host, "fire", TypeDesc(kTypeInt), {TypeDesc(kTypeFloat), TypeDesc(kTypeString)});
    method->setInternalName("Fire_");
    EXPECT_EQ(method->fullName(), "Ship.fire%(#,$)");
    EXPECT_EQ(method->internalFullName(), "TShip.Fire_%(#,$)");
    EXPECT_EQ(method->signatureText(), "%(#,$)");

    FuncSymbol plain("f", TypeDesc(kTypeVoid), "", -1);
    std::vector<std::unique_ptr<VarSymbol>> parameters;
    parameters.push_back(variable("a", arrayOf(kTypeInt, 2), STORAGE_LOCAL));
    parameters.push_back(variable("self", TypeDesc(kTypeHostType, &host), STORAGE_LOCAL));
    plain.setParameters(std::move(parameters));
    // The void result has no mark, "%[,]" is an int array of two dimensions, and a host class is
    // written as a colon and its name. The isMethod flag decides whether the last parameter is
    // left out, not the name "self".
    EXPECT_EQ(plain.fullName(), "f(%[,],:Ship)");  // not a method: "self" is an ordinary parameter
}

// A function keeps its parameters' names and types, and the defaults of those that have one; their slots are those
// a scope gave them, each the next of its value class. A body gets them back as variables.
TEST(FuncSymbol, ParametersKeepWhatTheirVariablesDeclared) {
    ClassSymbol host("Host", "", -1);
    Scope scope;
    scope.beginFunction();
    std::vector<std::pair<std::string, TypeDesc>> declared = {
        {"count", TypeDesc(kTypeInt)},       {"a_long_parameter_name", TypeDesc(kTypeString)},
        {"scale", TypeDesc(kTypeFloat)},     {"more", TypeDesc(kTypeInt)},
        {"nothing", TypeDesc(kTypeVoid)},    {"grid", arrayOf(kTypeInt, 2)},
        {"h", TypeDesc(kTypeHostType, &host)}};
    for (auto& [name, type] : declared) {
        auto parameter = variable(name, type, STORAGE_LOCAL);
        // Defaults are set before addVariable, which empties the pointer. The other parameters get
        // none, so that reading a missing default can be tested as well.
        if (name == "a_long_parameter_name") parameter->setValue().text = "none";
        if (name == "scale") parameter->setValue().floatValue = 0.5f;
        ASSERT_TRUE(scope.addVariable(parameter, true));
    }
    // Noted down before takeLocals moves the variables out of the scope, to compare with the slots
    // the function reports itself.
    std::vector<int32_t> scopeSlots;
    for (const auto& parameter : scope.locals()) scopeSlots.push_back(parameter->slot);
    FuncSymbol function("f", TypeDesc(kTypeVoid), "", -1);
    function.setParameters(scope.takeLocals());
    scope.endFunction();

    ASSERT_EQ(function.parameterCount(), 7);
    const std::vector<int32_t> slots = function.parameterSlots();
    EXPECT_EQ(slots, scopeSlots);
    EXPECT_EQ(slots[3], 1);   // the second int
    EXPECT_EQ(slots[4], -1);  // a type of no value class takes no slot
    EXPECT_EQ(function.parameterName(1), "a_long_parameter_name");
    EXPECT_EQ(function.parameterType(2).kind, kTypeFloat);
    // A parameter without a default reads as zero and empty text.
    EXPECT_EQ(function.parameterDefault(0).intValue, 0);
    EXPECT_EQ(function.parameterDefault(0).text, "");
    EXPECT_EQ(function.parameterDefault(1).text, "none");
    EXPECT_EQ(function.parameterDefault(2).floatValue, 0.5f);

    // New variables that the caller owns, complete with type, slot, default and storage class.
    // "a_long_parameter_name" has slot 0 as the first string, although it is the second parameter.
    const std::vector<std::unique_ptr<VarSymbol>> variables = function.parameterVariables();
    ASSERT_EQ(variables.size(), 7u);
    const std::unique_ptr<VarSymbol>& body = variables[1];
    EXPECT_EQ(body->name, "a_long_parameter_name");
    EXPECT_EQ(body->type.kind, kTypeString);
    EXPECT_EQ(body->slot, 0);
    EXPECT_EQ(body->value().text, "none");
    EXPECT_EQ(body->storageClass, STORAGE_LOCAL);
}

// Parameter types read back as declared whether the record shares a plain type's descriptor or keeps its own;
// changing one parameter's type leaves the others of that type as they were, and a signature keeps its count of
// holders.
TEST(FuncSymbol, ParameterTypesSharedOrOwnReadBackAndChangeAlone) {
    // The list mixes plain types, which may share a descriptor, with types that need more: many
    // dimensions, a class, a signature, fixed sizes. Two plain ints stand side by side so that
    // changing one can show up in the other.
    ClassSymbol cls("Thing", "", -1);
    auto* signature = new FuncSymbol("sig", TypeDesc(kTypeInt), "", -1);
    const TypeDesc pointer(kTypeFunctionPointer, signature);  // keeps the signature alive through the test
    TypeDesc sized(kTypeFloat);
    sized.setDimensions(2, {3, 4});
    const std::vector<TypeDesc> declared = {TypeDesc(kTypeInt),          TypeDesc(kTypeInt), arrayOf(kTypeString, 3),
                                            arrayOf(kTypeInt, 9),        TypeDesc(kTypeScriptClass, &cls),
                                            pointer,                      sized};
    // Measured here and not written as a number, so the checks below count just what the function
    // record adds or releases.
    const int32_t holders = signature->refCount;  // the types above
    {
        FuncSymbol function("f", TypeDesc(kTypeVoid), "", -1);
        std::vector<std::unique_ptr<VarSymbol>> parameters;
        for (const TypeDesc& type : declared) parameters.push_back(variable("p", type, STORAGE_LOCAL));
        function.setParameters(std::move(parameters));
        // The variables made for setParameters are gone by now, so the one extra holder is the
        // function's own record.
        EXPECT_EQ(signature->refCount, holders + 1);
        for (int i = 0; i < function.parameterCount(); ++i) {
            const TypeDesc& type = function.parameterType(i);
            EXPECT_TRUE(type.equals(declared[static_cast<std::size_t>(i)])) << i;
            EXPECT_EQ(type.classSymbol, declared[static_cast<std::size_t>(i)].classSymbol) << i;
            EXPECT_EQ(type.signature, declared[static_cast<std::size_t>(i)].signature) << i;
        }
        EXPECT_EQ(function.parameterType(6).dimensionSizes, std::vector<int32_t>({3, 4}));

        // own() gives the parameter a descriptor it can change by itself. The next checks see that
        // the second int and the descriptor of a default HeldType have not changed with it.
        function.parameter(0).type.own().setDimensions(1);
        EXPECT_EQ(function.parameterType(0).dimensionCount, 1);
        EXPECT_EQ(function.parameterType(1).dimensionCount, 0);
        EXPECT_EQ(HeldType().get().dimensionCount, 0);
        EXPECT_EQ(HeldType().get().kind, kTypeUnresolved);
        // Overwriting the pointer type releases its hold on the signature; setting it on another
        // parameter takes a hold again.
        function.parameter(5).type.set(TypeDesc(kTypeInt));
        EXPECT_EQ(signature->refCount, holders);
        function.parameter(4).type.set(pointer);
        EXPECT_EQ(signature->refCount, holders + 1);
    }
    // Destroying the function released the hold that parameter 4 had.
    EXPECT_EQ(signature->refCount, holders);
}

// 255 is the largest count that fits a byte, 256 the first that doesn't, and 70000 is too large
// for 16 bits as well. The two sets are given in turn so that each change of width happens while
// the other set already holds values.
TEST(FuncSymbol, SlotCountsBeyondAByteAreKeptInFull) {
    FuncSymbol function("f", TypeDesc(kTypeVoid), "", -1);
    const SlotCounts small{3, 0, 255, 0, 0, 0, 0, 1};
    const SlotCounts wide{70000, 0, 256, 0, 0, 0, 0, 1};
    const SlotCounts negative{-1, 0, 0, 0, 0, 0, 0, 0};
    const SlotCounts narrow{2, 0, 1, 0, 0, 0, 0, 200};
    function.setParamCounts(small);
    function.setLocalCounts(wide);  // the set already given must survive the change to full width
    EXPECT_EQ(function.paramCounts(), small);
    EXPECT_EQ(function.localCounts(), wide);
    // A negative count needs the full width too: -1 cut down to a byte would read back as 255.
    function.setParamCounts(negative);
    EXPECT_EQ(function.paramCounts(), negative);
    function.setLocalCounts(narrow);  // counts that fit are kept as given after a change to full width
    function.setParamCounts(narrow);
    EXPECT_EQ(function.localCounts(), narrow);
    EXPECT_EQ(function.paramCounts(), narrow);
}

// The receivers are of type Base and Derived, so comparing them would make an override differ from
// the method it overrides.
TEST(FuncSymbol, SameSignatureLeavesOutTheReceiver) {
    ClassSymbol base("Base", "", -1);
    ClassSymbol derived("Derived", "", -1, &base);
    FuncSymbol* original = addMethod(base, "m", TypeDesc(kTypeInt), {TypeDesc(kTypeFloat)});
    FuncSymbol* same = addMethod(derived, "m", TypeDesc(kTypeInt), {TypeDesc(kTypeFloat)});
    FuncSymbol* other = addMethod(derived, "n", TypeDesc(kTypeInt), {TypeDesc(kTypeString)});
    FuncSymbol* otherResult = addMethod(derived, "o", TypeDesc(kTypeFloat), {TypeDesc(kTypeFloat)});
    EXPECT_TRUE(same->sameSignature(*original));
    EXPECT_FALSE(other->sameSignature(*original));
    // The parameters match; the result type alone makes the signatures differ.
    EXPECT_FALSE(otherResult->sameSignature(*original));
    // "M" is the same name as "m", and a different signature doesn't make room for it: a class
    // holds one method per name.
    auto duplicate = std::make_unique<FuncSymbol>("M", TypeDesc(kTypeVoid), "", -1);
    EXPECT_FALSE(derived.addMethod(duplicate));
    EXPECT_NE(duplicate, nullptr);
    // The class's own method is found ahead of the parent's "m". In the other direction, a search
    // from the parent doesn't reach methods of a subclass.
    EXPECT_EQ(derived.findMethod("m"), same);
    EXPECT_EQ(base.findMethod("N"), nullptr);
}

// A getter has a name of five characters or more starting with "get" in any capitals, returns a
// value and can be called without arguments. A setter has to take a value.
TEST(FuncSymbol, PropertyGettersAndSetters) {
    ClassSymbol host("Host", "", -1);
    EXPECT_FALSE(addMethod(host, "getX", TypeDesc(kTypeInt), {})->isPropertyGetter());  // under five characters
    EXPECT_TRUE(addMethod(host, "GetXY", TypeDesc(kTypeInt), {})->isPropertyGetter());
    EXPECT_FALSE(addMethod(host, "getNothing", TypeDesc(kTypeVoid), {})->isPropertyGetter());
    EXPECT_FALSE(addMethod(host, "getWith", TypeDesc(kTypeInt), {TypeDesc(kTypeInt)})->isPropertyGetter());
    FuncSymbol* defaulted = addMethod(host, "getDefault", TypeDesc(kTypeInt), {TypeDesc(kTypeInt)});
    // With its one parameter defaulted, the method can be called without arguments and counts as a
    // getter; "getWith" above has the same signature and doesn't.
    defaulted->defaultCount = 1;
    EXPECT_TRUE(defaulted->isPropertyGetter());
    EXPECT_TRUE(addMethod(host, "setXY", TypeDesc(kTypeVoid), {TypeDesc(kTypeInt)})->isPropertySetter());
    EXPECT_FALSE(addMethod(host, "setAB", TypeDesc(kTypeVoid), {})->isPropertySetter());
}

// A getter and setter of one property share an index. Base is checked before Derived, whose new
// properties are numbered on from Base's two.
TEST(ClassSymbol, PropertiesPairAndContinueTheParentsNumbering) {
    ClassSymbol base("Base", "", -1);
    addMethod(base, "getSpeed", TypeDesc(kTypeInt), {});
    addMethod(base, "setSpeed", TypeDesc(kTypeVoid), {TypeDesc(kTypeInt)});
    addMethod(base, "getMass", TypeDesc(kTypeFloat), {});
    std::string error;
    ASSERT_TRUE(base.checkProperties(error));
    EXPECT_EQ(base.methods[0]->propertyIndex, 0);
    EXPECT_EQ(base.methods[1]->propertyIndex, 0);
    EXPECT_EQ(base.methods[2]->propertyIndex, 1);

    ClassSymbol derived("Derived", "", -1, &base);
    FuncSymbol* newProperty = addMethod(derived, "getHeat", TypeDesc(kTypeInt), {});
    FuncSymbol* override = addMethod(derived, "getMass", TypeDesc(kTypeFloat), {});
    FuncSymbol* otherCase = addMethod(derived, "setheat", TypeDesc(kTypeVoid), {TypeDesc(kTypeInt)});
    ASSERT_TRUE(derived.checkProperties(error));
    EXPECT_EQ(newProperty->propertyIndex, 2);
    // Overriding "getMass" keeps the inherited index and takes no new number, so the total is two
    // inherited plus "Heat" and "heat".
    EXPECT_EQ(override->propertyIndex, 1);
    EXPECT_EQ(otherCase->propertyIndex, 3);  // "heat" and "Heat" are two properties
    EXPECT_EQ(derived.totalPropertyCount(), 4);

    // A public getter with a private setter fails the check, and the message names the property
    // without its prefix.
    ClassSymbol mismatched("Mismatched", "", -1);
    addMethod(mismatched, "getLoad", TypeDesc(kTypeInt), {}, ACCESS_PUBLIC);
    addMethod(mismatched, "setLoad", TypeDesc(kTypeVoid), {TypeDesc(kTypeInt)}, ACCESS_PRIVATE);
    EXPECT_FALSE(mismatched.checkProperties(error));
    EXPECT_EQ(error, "Protection level mismatch for getter and setter of property 'Load'");
}
