#include "online/AccountStore.h"

#include "engine/platform/FileUtils.h"
#include "framework/platform/storage/Settings.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

class AccountStoreTest : public testing_support::EngineTest {
protected:
    void writeAccountFile(const json& doc) {
        auto bytes = json::to_msgpack(doc);
        ASSERT_TRUE(engine::FileUtils::shared()->writeDataToFile(engine::Data(bytes.data(), bytes.size()),
                                                                 (writableDir() / "guid").string()));
    }
};

TEST_F(AccountStoreTest, WithoutAnAccountTheTokenIsEmptyAndTheIdZero) {
    EXPECT_EQ(AccountStore::shared()->getToken(), "");
    EXPECT_EQ(AccountStore::shared()->getAccountId(), 0);
}

TEST_F(AccountStoreTest, NumbersOutOfTheirFieldsRangeLeaveTheFieldWithALog) {
    writeAccountFile({{"id", 3.05e9}, {"token", "tk"}, {"type", -1e300}, {"ts", 1e300}});
    AccountStore::shared()->loadData();
    const AccountInfo& account = AccountStore::shared()->getAccount();
    EXPECT_EQ(account.id, 0);
    EXPECT_EQ(account.type, 0);
    EXPECT_EQ(account.ts, 0);
    EXPECT_EQ(account.token, "tk") << "the other keys are still read";
    EXPECT_TRUE(logs().contains("[AccountStore] \"id\" in the account file is out of range"));
    EXPECT_TRUE(logs().contains("[AccountStore] \"ts\" in the account file is out of range"));

    writeAccountFile({{"id", 2147483647}, {"ts", 4102444800.0}});
    AccountStore::shared()->loadData();
    EXPECT_EQ(AccountStore::shared()->getAccount().id, 2147483647);
    EXPECT_EQ(AccountStore::shared()->getAccount().ts, 4102444800);
}

TEST_F(AccountStoreTest, TheAccountFileIsReadKeyByKey) {
    writeAccountFile({{"id", 77.9},
                      {"token", "tk"},
                      {"name", 5},
                      {"avatar", "https://a.invalid/p.png"},
                      {"type", 1},
                      {"ts", 1700000000}});
    AccountStore::shared()->loadData();
    const AccountInfo& account = AccountStore::shared()->getAccount();
    EXPECT_EQ(account.id, 77);
    EXPECT_EQ(account.token, "tk");
    EXPECT_EQ(account.name, "") << "a value of the wrong kind leaves the field alone";
    EXPECT_EQ(account.type, 1);
    EXPECT_EQ(account.ts, 1700000000);
}

TEST_F(AccountStoreTest, AnUnreadableFileLeavesAGuest) {
    ASSERT_TRUE(engine::FileUtils::shared()->writeStringToFile("not msgpack \xc1", (writableDir() / "guid").string()));
    AccountStore::shared()->loadData();
    EXPECT_EQ(AccountStore::shared()->getAccountId(), 0);
}

TEST_F(AccountStoreTest, SignOutOfAFacebookAccountSignsOutOfFacebookAndWipesTheData) {
    testing_support::JavaSideRecorder java;
    java.handle("com/vornix/fenwa/Fenwa", "signOutFacebook", "()V");
    writeAccountFile({{"id", 5}, {"token", "tk"}, {"type", 1}});
    AccountStore::shared()->loadData();
    Settings::set(Settings::kFinishCount, 9);

    AccountStore::shared()->signOut();
    EXPECT_EQ(java.callsOf("signOutFacebook").size(), 1u);
    EXPECT_EQ(AccountStore::shared()->getToken(), "");
    EXPECT_EQ(Settings::getInt(Settings::kFinishCount, 0), 0);
    AccountStore::shared()->loadData();
    EXPECT_EQ(AccountStore::shared()->getAccountId(), 0) << "the blank account was saved";
}

}  // namespace
