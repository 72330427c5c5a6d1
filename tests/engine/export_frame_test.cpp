// The frame every export shares: handle registries refuse stale and foreign ids, escaping exceptions become the
// failure result with the last error set, and the error state keeps its message bounded.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "engine/runtime/error_state.h"
#include "engine/runtime/export_guard.h"
#include "engine/runtime/handle_registry.h"

namespace {

using namespace kestrel;

TEST(HandleRegistryTest, IdsAreNonZeroAndRefusedWhenStaleOrForeign) {
    HandleRegistry<std::unique_ptr<int>> maps(HandleFamily::IntegerMap);
    HandleRegistry<std::unique_ptr<int>> modules(HandleFamily::Module);
    const Handle first = maps.add(std::make_unique<int>(1));
    const Handle second = maps.add(std::make_unique<int>(2));
    const Handle module = modules.add(std::make_unique<int>(3));
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    ASSERT_NE(maps.find(second), nullptr);
    EXPECT_EQ(**maps.find(second), 2);

    EXPECT_EQ(maps.find(0), nullptr);
    EXPECT_EQ(maps.find(module), nullptr);  // an id of another family
    EXPECT_EQ(modules.find(first), nullptr);

    auto removed = maps.remove(first);
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(**removed, 1);
    EXPECT_EQ(maps.find(first), nullptr);  // stale
    EXPECT_FALSE(maps.remove(first).has_value());
    const Handle third = maps.add(std::make_unique<int>(4));
    EXPECT_NE(third, first);  // the stale id is not handed out again
    EXPECT_EQ(maps.size(), 2u);

    clearError();
    EXPECT_NE(maps.findOrFail(third, kErrModuleHandle, "Invalid module handle"), nullptr);
    EXPECT_EQ(getErrorCode(), kErrNone);
    EXPECT_EQ(maps.findOrFail(first, kErrModuleHandle, "Invalid module handle"), nullptr);
    EXPECT_EQ(getErrorCode(), kErrModuleHandle);
    EXPECT_STREQ(getErrorMessage(), "Invalid module handle");
}

// Serials are never given out twice: once a family's last one is, a new id is refused, also after ids were freed,
// and an export that would make one fails with "Out of handles".
TEST(HandleRegistryTest, AFamilyWhoseSerialsAreUsedUpRefusesNewIds) {
    using Registry = HandleRegistry<std::unique_ptr<int>>;
    Registry maps(HandleFamily::IntegerMap, Registry::kSerialMask - 1);
    const Handle last = maps.add(std::make_unique<int>(1));
    EXPECT_EQ(last, (uint32_t{4} << Registry::kFamilyShift) | Registry::kSerialMask);
    ASSERT_NE(maps.find(last), nullptr);
    EXPECT_TRUE(maps.remove(last).has_value());
    clearError();
    EXPECT_EQ(guardedExport(Handle{0}, [&] { return maps.add(std::make_unique<int>(2)); }), 0u);
    EXPECT_EQ(getErrorCode(), kErrGeneral);
    EXPECT_STREQ(getErrorMessage(), "Out of handles");
    EXPECT_TRUE(maps.empty());
    EXPECT_EQ(maps.find(last), nullptr);
    EXPECT_EQ(maps.find((uint32_t{4} << Registry::kFamilyShift) | 1), nullptr);  // no wrap to the first serial
}

TEST(ExportGuardTest, EscapingExceptionsBecomeTheFailureResult) {
    clearError();
    EXPECT_EQ(guardedExport(-1, []() -> int { throw std::runtime_error("broken table"); }), -1);
    EXPECT_EQ(getErrorCode(), kErrGeneral);
    EXPECT_STREQ(getErrorMessage(), "Internal error: broken table");

    EXPECT_EQ(guardedExport<const char*>(kEmptyText, []() -> const char* { throw std::bad_alloc(); }), kEmptyText);
    EXPECT_STREQ(getErrorMessage(), "Out of memory");

    clearError();
    guardedExport([] { throw 42; });
    EXPECT_EQ(getErrorCode(), kErrGeneral);
    EXPECT_STREQ(getErrorMessage(), "Internal error");

    EXPECT_EQ(guardedExport(0, [] { return 7; }), 7);  // success leaves the error as it was
    EXPECT_STREQ(getErrorMessage(), "Internal error");
}

TEST(ErrorStateTest, FormatsAndCutsMessagesToTheBuffer) {
    EXPECT_EQ(setError(kErrFile, "Module '%s' not found", "abc"), 22);
    EXPECT_EQ(getErrorCode(), kErrFile);
    EXPECT_STREQ(getErrorMessage(), "Module 'abc' not found");

    const std::string name(3000, 'n');
    EXPECT_EQ(setError(kErrFile, "Script file '%s', not found", name.c_str()),
              static_cast<int>(kErrorMessageCapacity) - 1);
    const std::string stored = getErrorMessage();
    EXPECT_EQ(stored.size(), kErrorMessageCapacity - 1);
    EXPECT_EQ(stored.substr(0, 13), "Script file '");

    clearError();
    EXPECT_EQ(getErrorCode(), kErrNone);
    EXPECT_STREQ(getErrorMessage(), "");
}

}  // namespace
