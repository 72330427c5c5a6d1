// The full edition's generator queries read the generator registry by index and refuse indices outside it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/codemodel/invoker_generator.h"
#include "engine/runtime/error_state.h"
#include "kestrel.h"

namespace {

using namespace kestrel;

class InvokerGeneratorQueryTest : public testing::Test {
protected:
    void SetUp() override {
        invokerGenerators().push_back(
            std::make_unique<InvokerGenerator>("TestGenerator", "Writes test glue", std::vector<std::string>{"t", "tt"}));
        invokerGenerators().push_back(std::make_unique<InvokerGenerator>("", "", std::vector<std::string>{}));
        clearError();
    }
    void TearDown() override { invokerGenerators().clear(); }
};

TEST_F(InvokerGeneratorQueryTest, EntriesAreReadByIndex) {
    EXPECT_EQ(KRL_CountInvokerGenerators(), 2);
    EXPECT_STREQ(KRL_GetInvokerGeneratorName(0), "TestGenerator");
    EXPECT_STREQ(KRL_GetInvokerGeneratorDescr(0), "Writes test glue");
    EXPECT_EQ(KRL_GetInvokerGeneratorFileExtCount(0), 2);
    EXPECT_STREQ(KRL_GetInvokerGeneratorFileExt(0, 1), "tt");
    EXPECT_STREQ(KRL_GetInvokerGeneratorName(1), "");
    EXPECT_EQ(KRL_GetInvokerGeneratorFileExtCount(1), 0);
    EXPECT_EQ(KRL_GetLastError(), 0);
}

TEST_F(InvokerGeneratorQueryTest, IndicesOutsideTheRegistryAreRefused) {
    for (int index : {-1, 2, 1000}) {
        clearError();
        EXPECT_STREQ(KRL_GetInvokerGeneratorName(index), "");
        EXPECT_EQ(KRL_GetLastError(), 1);
        EXPECT_STREQ(KRL_GetLastErrorMsg(), "Generator invoker index out of bounds");
        clearError();
        EXPECT_STREQ(KRL_GetInvokerGeneratorDescr(index), "");
        EXPECT_EQ(KRL_GetLastError(), 1);
        clearError();
        EXPECT_EQ(KRL_GetInvokerGeneratorFileExtCount(index), 0);
        EXPECT_EQ(KRL_GetLastError(), 1);
        clearError();
        EXPECT_STREQ(KRL_GetInvokerGeneratorFileExt(index, 0), "");
        EXPECT_STREQ(KRL_GetLastErrorMsg(), "Generator invoker index out of bounds");
    }
    clearError();
    EXPECT_STREQ(KRL_GetInvokerGeneratorFileExt(0, 2), "");  // an extension index outside the entry's list
    EXPECT_EQ(KRL_GetLastError(), 1);
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "Invalid index");
}

}  // namespace
