#include "framework/core/AppSettings.h"

#include "framework/core/ServiceAddresses.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

namespace {

using testing_support::EngineTest;

class AppSettingsTest : public EngineTest {};

TEST_F(AppSettingsTest, WritableFileOverridesMemberByMember) {
    testing_support::writeTextFile(writableDir() / zorvan::AppSettings::kFileName,
                                   R"({"feedback_url": "http://127.0.0.1:1/api/v2/feedbackinsert", "md5_key": 7})");
    EXPECT_EQ(zorvan::kFeedbackUrl.str(), "http://127.0.0.1:1/api/v2/feedbackinsert");
    EXPECT_NE(zorvan::kTermsUrl.str().find("/useragreement.html"), std::string::npos);  // from the assets
    EXPECT_NE(zorvan::kUploadFileUrl.str().find("/api/v1/upload"), std::string::npos);
    EXPECT_NE(zorvan::kPreUploadFileUrl.str().find("/api/v1/preUpload"), std::string::npos);
    EXPECT_NE(zorvan::kGetTokenUrl.str().find("/api/v1/token"), std::string::npos);
    EXPECT_EQ(zorvan::kMd5Key.str(), "");  // not text
    EXPECT_TRUE(logs().contains("[AppSettings] missing text setting \"md5_key\""));
}

TEST_F(AppSettingsTest, MalformedOverrideKeepsTheShippedValues) {
    testing_support::writeTextFile(writableDir() / zorvan::AppSettings::kFileName, "{nope");
    EXPECT_EQ(zorvan::kMd5Key.str().size(), 16u);
    EXPECT_TRUE(logs().contains("[AppSettings] ignoring malformed"));
}

}  // namespace
