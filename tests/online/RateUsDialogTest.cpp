/*
 * Drives the rating dialog through real touches and watches its three outlets: the result
 * callback, the calls to the Java side and the feedback request to a loopback server. Five stars
 * finish at once and lead to the store review, while fewer stars lead to page 1 for a comment and,
 * once the server has replied, to page 2 with thanks. The fixture shows a fresh dialog for each
 * test, and its tap helper lets enough time pass for the next page to take touches.
 */
#include "online/RateUsDialog.h"

#include "engine/events/EventDispatcher.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/EditBox.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "host/java/DesktopJavaSide.h"
#include "online/FeedbackHelper.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/StandinArt.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace {

using nlohmann::json;
using testing_support::LoopbackServer;

class RateUsDialogTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host::DesktopJavaSide::shared()->install();
        // An event may be sent with or without parameters, and Java tells the two methods apart by
        // signature, so both are registered.
        java.handle(fenwa::kBridgeClass, "onFirebaseEvent", "(Ljava/lang/String;)V");
        java.handle(fenwa::kBridgeClass, "onFirebaseEvent", "(Ljava/lang/String;Ljava/lang/String;)V");
        java.handle(fenwa::kBridgeClass, "rateInApp", "()V");
        testing_support::useStandinArt();
        ASSERT_TRUE(engine::SpriteFrameCache::shared()->addSpriteFramesWithFile("res/main.plist"));
        ASSERT_TRUE(engine::SpriteFrameCache::shared()->addSpriteFramesWithFile("res/dialog.plist"));
        zorvan::loadStrings();
        // The game server address has to point at the loopback server before a test submits, or
        // the feedback would not arrive where the test looks for it.
        useGameServer(server.baseUrl());
        server.on("POST", "/api/feedback", LoopbackServer::Reply::with(200, "{}"));
        dialog = zorvan::create<zorvan::RateUsDialog>(FeedbackHelper::shared());
        ASSERT_NE(dialog, nullptr);
        dialog->setCallback([this](int result) { results.push_back(result); });
        scene()->addChild(dialog, 500);
        advance(0.5f);
    }
    void TearDown() override {
        // The HTTP client stops here, while the fixture's server still exists: members are
        // destroyed only after TearDown has returned.
        engine::HttpClient::shutdownIfRunning();
        EngineTest::TearDown();
    }
    // Touches the middle of a button found by its id. A failed ASSERT leaves only this helper, not
    // the calling test, so the checks after a missed tap still run.
    void tap(const std::string& id) {
        auto* button = zorvan::findChildById<zorvan::FlatButton>(dialog, id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->isVisible()) << id;
        // The button's local centre, (50, 20) for a 100 by 40 button, is turned into world
        // coordinates because the touch is injected at the dispatcher and not at the button.
        const engine::Vec2 point =
            button->convertToWorldSpace({button->getContentSize().width / 2, button->getContentSize().height / 2});
        director()->getEventDispatcher()->injectTouchBegan(1, point);
        director()->getEventDispatcher()->injectTouchEnded(1, point);
        advance(0.6f);  // the page change and the buttons' guard
    }
    // A missing label yields a text that no title equals, so the comparison fails with a readable
    // message instead of reading through null.
    std::string label(const std::string& id) {
        auto* found = zorvan::findChildById<engine::Label>(dialog, id);
        return found ? found->getString() : "<none>";
    }
    // Collects one entry for each call of the named event, and an empty one where no parameters
    // were sent, so the size of the result counts the calls. The recorder keeps text arguments in
    // their quotes, hence the quotes round the name here and in the expected values.
    std::vector<std::string> parametersOf(const std::string& event) const {
        std::vector<std::string> found;
        for (const auto& call : java.callsOf("onFirebaseEvent")) {
            if (call.args.at(0) == "\"" + event + "\"")
                found.push_back(call.args.size() > 1 ? call.args[1] : "");
        }
        return found;
    }

    LoopbackServer server;
    testing_support::JavaSideRecorder java;
    zorvan::RateUsDialog* dialog = nullptr;  // the scene's child
    // Every result code the dialog reports, in order: 0 after a rating is finished, 1 after
    // closing without one.
    std::vector<int> results;
};

TEST_F(RateUsDialogTest, FiveStarsRateAndOpenTheStoreReviewAfterTheDialog) {
    EXPECT_EQ(parametersOf("Rate_show").size(), 1u);
    tap("star_5");
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(parametersOf("Rate_submit"), std::vector<std::string>{R"("{"stars":5}")"});
    // The tap itself has already advanced 0.6 s, so the delayed call is due by now.
    EXPECT_EQ(java.callsOf("rateInApp").size(), 1u) << "0.2 s after the rating";
    advance(0.5f);
    // The closed dialog may be gone, so the scene's children are searched by type and the `dialog`
    // pointer is not touched.
    for (engine::Node* child : scene()->getChildren())
        EXPECT_EQ(dynamic_cast<zorvan::RateUsDialog*>(child), nullptr) << "the dialog closed";
}

TEST_F(RateUsDialogTest, ClosingDecidesLater) {
    tap("btn_close");
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_EQ(parametersOf("Rate_later").size(), 1u);
    EXPECT_TRUE(java.callsOf("rateInApp").empty());
}

TEST_F(RateUsDialogTest, FewerStarsAskForACommentThatGoesToTheServerAndEndsWithThanks) {
    tap("star_4");
    EXPECT_EQ(dialog->getPage(), 1);
    EXPECT_EQ(label("title"), zorvan::L_STR("FENWA_RATE_US_V2_HIGH_STAR_TITLE"));
    // The stars stay usable on the comment page: going from 4 to 2 changes the count and swaps the
    // title, and the later request carries the 2.
    tap("star_2");
    EXPECT_EQ(dialog->getStarCount(), 2);
    EXPECT_EQ(label("title"), zorvan::L_STR("FENWA_RATE_US_V2_LOW_STAR_TITLE"));
    auto* box = zorvan::findChildById<engine::EditBox>(dialog, "editbox");
    ASSERT_NE(box, nullptr);
    box->setText(std::string(2500, 'a'));
    tap("btn_submit");
    ASSERT_TRUE(server.waitForRequests(1));
    // The request reaching the server does not mean that its reply has reached the dialog. Frames
    // are stepped until page 2 appears, with a limit of 500 rounds so that a lost reply fails the
    // test instead of hanging it.
    for (int i = 0; i < 500 && dialog->getPage() != 2; ++i) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(dialog->getPage(), 2);
    const json body = json::parse(server.requests().at(0).body);
    EXPECT_EQ(body["star"], 2);
    EXPECT_EQ(body["content"].get<std::string>().size(), 2000u) << "cut to 2000 bytes";
    EXPECT_EQ(parametersOf("Rate_submit"), std::vector<std::string>{R"("{"stars":2}")"});
    // Submitting a comment reports nothing yet; the callback runs once the thanks page is
    // confirmed.
    EXPECT_TRUE(results.empty());
    // Page 2 came up inside the loop above and not within a tap, so the wait for the buttons'
    // guard has to be made here.
    advance(0.6f);
    tap("btn_ok");
    EXPECT_EQ(results, std::vector<int>{0});
}

}  // namespace
