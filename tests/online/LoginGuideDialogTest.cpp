/*
 * Checks when LoginGuideDialog::isReady says that a player is to be guided to sign in. The answer
 * depends on a remote rule string, two counters in Settings, the score passed in and the account
 * held by AccountStore, so each test puts these in place before it asks. Asking has an effect of
 * its own: a true answer also raises the stored shown count.
 */
#include "online/LoginGuideDialog.h"

#include "engine/platform/FileUtils.h"
#include "framework/platform/storage/Settings.h"
#include "host/java/DesktopFenwa.h"
#include "host/java/DesktopJavaSide.h"
#include "online/AccountStore.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

namespace {

class LoginGuideDialogTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host::DesktopJavaSide::shared()->install();
    }
    // The account goes to the "guid" file as MessagePack and only then is the store told to load,
    // so a second call within one test replaces the first account.
    static void signInAs(int type) {
        const auto bytes = nlohmann::json::to_msgpack(nlohmann::json{{"id", 5}, {"token", "tk"}, {"type", type}});
        ASSERT_TRUE(engine::FileUtils::shared()->writeDataToFile(engine::Data(bytes.data(), bytes.size()), "guid"));
        AccountStore::shared()->loadData();
    }
};

TEST_F(LoginGuideDialogTest, AGuestIsGuidedAfterEnoughGamesAboveTheScoreAsOftenAsAllowed) {
    struct Case {
        const char* name;
        const char* rule;
        int finished;
        int shown;
        int score;
        bool ready;
    };
    // With "3,1000,2" the third finished game is enough, the score must exceed 1000, and two
    // earlier showings use up the allowance. A rule that does not hold exactly three numbers is
    // never ready, however many games were played.
    const Case cases[] = {
        {"due", "3,1000,2", 3, 0, 1001, true},
        {"the score must be above", "3,1000,2", 3, 0, 1000, false},
        {"too few games", "3,1000,2", 2, 0, 5000, false},
        {"shown often enough", "3,1000,2", 9, 2, 5000, false},
        {"two numbers", "3,1000", 9, 0, 5000, false},
        {"four numbers", "3,1000,2,1", 9, 0, 5000, false},
        {"empty", "", 9, 0, 5000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::DesktopFenwa::shared()->remoteConfig().set("login_guide", c.rule);
        Settings::set(Settings::kFinishCount, c.finished);
        Settings::set(Settings::kLoginGuideShownCount, c.shown);
        EXPECT_EQ(LoginGuideDialog::isReady(c.score), c.ready);
        EXPECT_EQ(Settings::getInt(Settings::kLoginGuideShownCount, 0), c.shown + (c.ready ? 1 : 0));
    }
}

TEST_F(LoginGuideDialogTest, ASignedInPlayerIsNeverGuided) {
    // Five games, a score of 100 and nine allowed showings satisfy this rule, which leaves the
    // account type to decide.
    host::DesktopFenwa::shared()->remoteConfig().set("login_guide", "0,0,9");
    Settings::set(Settings::kFinishCount, 5);
    signInAs(1);
    EXPECT_FALSE(LoginGuideDialog::isReady(100));
    signInAs(0);
    EXPECT_TRUE(LoginGuideDialog::isReady(100)) << "a guest account is guided";
}

}  // namespace
