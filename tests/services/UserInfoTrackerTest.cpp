#include "services/UserInfoTracker.h"

#include "framework/platform/storage/Settings.h"
#include "tests/support/EngineTest.h"

namespace {

using zorvan::UserInfoTracker;

class UserInfoTrackerTest : public testing_support::EngineTest {};

TEST_F(UserInfoTrackerTest, APushTokenIsKeptAndMarkedForUploadEvenBeforeSignIn) {
    UserInfoTracker::onReceivedFirebaseToken("push-1");
    EXPECT_EQ(Settings::getString(UserInfoTracker::kFirebasePushTokenKey), "push-1");
    EXPECT_TRUE(Settings::getBool(UserInfoTracker::kDirtyKey, false));
    EXPECT_EQ(Settings::getString(UserInfoTracker::kTimezoneKey), "") << "nothing is sent without an account";
}

TEST_F(UserInfoTrackerTest, AKnownTokenInStepChangesNothing) {
    Settings::set(UserInfoTracker::kFirebasePushTokenKey, std::string("push-1"));
    Settings::set(UserInfoTracker::kDirtyKey, false);
    Settings::set(UserInfoTracker::kTimezoneKey, std::string(""));  // the Java side answers no time zone here
    UserInfoTracker::onReceivedFirebaseToken("push-1");
    EXPECT_FALSE(Settings::getBool(UserInfoTracker::kDirtyKey, true));

    Settings::set(UserInfoTracker::kTimezoneKey, std::string("Europe/Berlin"));
    UserInfoTracker::onReceivedFirebaseToken("push-1");
    EXPECT_TRUE(Settings::getBool(UserInfoTracker::kDirtyKey, false)) << "a changed time zone sends again";
}

TEST_F(UserInfoTrackerTest, AnalyticsIdIsIgnoredOnceItWasUploaded) {
    Settings::set(UserInfoTracker::kDirtyKey, false);
    Settings::set(UserInfoTracker::kFirebaseIdUploadedKey, true);
    UserInfoTracker::OnFirebaseAnalyticsIdFetched();
    EXPECT_FALSE(Settings::getBool(UserInfoTracker::kDirtyKey, true));
    Settings::set(UserInfoTracker::kFirebaseIdUploadedKey, false);
    UserInfoTracker::OnFirebaseAnalyticsIdFetched();
    EXPECT_TRUE(Settings::getBool(UserInfoTracker::kDirtyKey, false));
}

TEST_F(UserInfoTrackerTest, ChangedUserInfoIsMarkedForUpload) {
    Settings::set(UserInfoTracker::kDirtyKey, false);
    UserInfoTracker::onUserInfoChanged();
    EXPECT_TRUE(Settings::getBool(UserInfoTracker::kDirtyKey, false));
}

}  // namespace
