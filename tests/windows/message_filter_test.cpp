#include "runtime/windows/com_initialization.h"
#include "runtime/windows/retrying_message_filter.h"

#include <gtest/gtest.h>

namespace {

using fill::windows::RetryDelayAfter;

TEST(MessageFilter, ARefusedCallIsTriedAgainForThirtySecondsThenGivenUp)
{
    EXPECT_EQ(RetryDelayAfter(0), 100u);
    EXPECT_EQ(RetryDelayAfter(29999), 100u);
    EXPECT_EQ(RetryDelayAfter(30000), static_cast<DWORD>(-1));
    fill::windows::RetryingMessageFilter filter;
    EXPECT_EQ(filter.RetryRejectedCall(nullptr, 1000, SERVERCALL_RETRYLATER), 100u);
    EXPECT_EQ(filter.RetryRejectedCall(nullptr, 1000, SERVERCALL_REJECTED), 100u);
    EXPECT_EQ(filter.RetryRejectedCall(nullptr, 45000, SERVERCALL_RETRYLATER), static_cast<DWORD>(-1));
}

// COM for the program's thread comes with the filter, and takes it away with it.
TEST(MessageFilter, ComForTheThreadRegistersTheFilter)
{
    IMessageFilter* during = nullptr;
    {
        fill::windows::ComInitialization com;
        IMessageFilter* previous = nullptr;
        ASSERT_EQ(CoRegisterMessageFilter(nullptr, &during), S_OK);
        ASSERT_NE(during, nullptr);
        EXPECT_EQ(during->RetryRejectedCall(nullptr, 0, SERVERCALL_RETRYLATER), 100u);
        CoRegisterMessageFilter(during, &previous);
    }
    fill::windows::ComInitialization again;
    IMessageFilter* now = nullptr;
    ASSERT_EQ(CoRegisterMessageFilter(nullptr, &now), S_OK);
    EXPECT_NE(now, nullptr) << "a fresh COM gets a filter of its own";
    IMessageFilter* ignored = nullptr;
    CoRegisterMessageFilter(now, &ignored);
}

} // namespace
