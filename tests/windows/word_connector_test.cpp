// Choosing the backend: where Word is found, the job's first connection is the Word found; a
// machine without Word (Wine has none) finds none, and the program fills without it.
#include "runtime/errors.h"
#include "runtime/windows/com_initialization.h"
#include "runtime/windows/word_connector.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

namespace {

// A Word that answers nothing; only its identity matters here.
class FoundWord : public fill::com::LateBoundObject {
public:
    fill::com::Value Invoke(std::string_view, fill::com::InvokeKind, std::vector<fill::com::Value>) override { return {}; }
};

TEST(WordConnector, TheFirstConnectionTakesTheWordFoundAndLaterOnesConnectAnew)
{
    fill::windows::ComInitialization com;
    const auto found = std::make_shared<FoundWord>();
    fill::com::WordConnector connector = fill::windows::ConnectorStartingWith(found);
    EXPECT_EQ(connector(fill::ConnectKind::RunningOrNew), found);
    // Without Word the next connection, a second Word asked for, or a first one asked for again,
    // fails as connecting does.
    EXPECT_THROW(connector(fill::ConnectKind::NewInstance), fill::AutomationError);
    EXPECT_THROW(connector(fill::ConnectKind::RunningOrNew), fill::AutomationError);
}

TEST(WordConnector, FindsNoWordWhereNoneIsRegistered)
{
    EXPECT_FALSE(fill::windows::WordRegistered());
    fill::windows::ComInitialization com;
    EXPECT_FALSE(fill::windows::FindWord().has_value());
}

// Word's ProgID registered for this user only, as a per-user installation does, and removed
// again when the test ends.
class UsersWordProgId {
public:
    UsersWordProgId()
    {
        registered_ = RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"", REG_SZ, L"Microsoft Word Application",
                                      sizeof L"Microsoft Word Application") == ERROR_SUCCESS;
    }
    ~UsersWordProgId() { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }
    bool registered() const { return registered_; }

private:
    static constexpr const wchar_t* kKey = L"Software\\Classes\\Word.Application";
    bool registered_ = false;
};

TEST(WordConnector, WordIsRegisteredWhereTheUsersClassesHoldItsProgId)
{
    UsersWordProgId prog_id;
    ASSERT_TRUE(prog_id.registered());
    EXPECT_TRUE(fill::windows::WordRegistered());
}

} // namespace
