/*
 * Covers deleting the player's data from the question to the wipe. The dialog tests go through the
 * warning and the final question that follows it, and measure how the panel fits its texts. The
 * account tests then call the deletion directly against a local server and check that its answer
 * decides whether token, settings, coins and best score are cleared and the splash scene is shown.
 * No test runs both halves together.
 */
#include "app/DeleteDataDialog.h"

#include "app/SplashScene.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/scenes/LoadingLayer.h"
#include "game/classic/StateManager.h"
#include "meta/CoinManager.h"
#include "online/AccountStore.h"
#include "tests/app/AppTestFixture.h"
#include "tests/support/LoopbackServer.h"

#include <nlohmann/json.hpp>

namespace {

class DeleteDataDialogTest : public app_test::AppDialogTest {
protected:
    // Shows the first step, the warning, and waits until it has popped in. The callback writes
    // into the caller's list, which must therefore live as long as answers can arrive. A failed
    // show returns null, so callers check the result.
    DeleteDataDialog* open(std::vector<int>& results) {
        DeleteDataDialog* dialog = zorvan::show<DeleteDataDialog>(0);
        if (dialog)
            dialog->setCallback([&results](int result) { results.push_back(result); });
        advance(0.6f);
        return dialog;
    }
    // The last dialog in the list is the one on top, which is the final question once the warning
    // has been answered with yes.
    DeleteDataDialog* topDialog() {
        auto dialogs = dialogsOf<DeleteDataDialog>();
        return dialogs.empty() ? nullptr : dialogs.back();
    }
};

TEST_F(DeleteDataDialogTest, OnlyTwoYesesConfirmAndEachAnswerIsReportedOnce) {
    struct Case {
        std::vector<const char*> clicks;
        std::vector<int> results;
    };
    // Only yes on both steps gives 0; cancel gives 1 at either step. The callback is set on the
    // warning alone, so the answer to the final question has to come back through it.
    const Case cases[] = {
        {{"btn_cancel"}, {1}},
        {{"btn_yes", "btn_cancel"}, {1}},
        {{"btn_yes", "btn_yes"}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicks.size() == 1 ? "cancel" : c.clicks[1]);
        std::vector<int> results;
        engine::RefPtr<DeleteDataDialog> warning(open(results));
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->getBgOpacity(), 205);
        for (const char* click : c.clicks) {
            // Looked up again before each click, because the second one has to hit the final
            // question and not the hidden warning.
            DeleteDataDialog* top = topDialog();
            ASSERT_NE(top, nullptr);
            tap(button(top, click));
            advance(0.6f);
            if (top == warning.get() && std::string(click) == "btn_yes") {
                // The final question is on top, the warning hidden beneath it.
                ASSERT_EQ(dialogsOf<DeleteDataDialog>().size(), 2u);
                EXPECT_EQ(topDialog()->getStyle(), DeleteDataDialog::kFinal);
                EXPECT_EQ(warning->getContent()->getScale(), 0.0f);
                EXPECT_EQ(warning->getOpacity(), 0);
            }
        }
        advance(1.0f);
        EXPECT_EQ(results, c.results);
        EXPECT_TRUE(dialogsOf<DeleteDataDialog>().empty());
    }
}

TEST_F(DeleteDataDialogTest, ThePanelGrowsWithItsTextsAndKeepsItsGaps) {
    for (const char* text : {"Short.",
                             "A much longer text that wraps over several lines of the panel, so the panel "
                             "grows by exactly the height the extra lines take and not a point more."}) {
        SCOPED_TRACE(text);
        auto* dialog = zorvan::show<DeleteDataDialog>(0);
        ASSERT_NE(dialog, nullptr);
        engine::Node* content = dialog->getContent();
        auto* label = zorvan::findChildById<engine::Label>(content, "label_content");
        ASSERT_NE(label, nullptr);
        advance(0.6f);  // the edges are measured on the content's scaled size: after the pop-in
        label->setString(text);
        dialog->updateLayout();
        const auto h = [&](const char* id) { return zorvan::findChildById(content, id)->getBoundingBox().size.height; };
        // Distance from the panel's top edge down to the top of the node. y grows upwards, hence
        // the subtraction; a node that sticks out above the panel gives a negative value.
        const auto top = [&](const char* id) {
            return content->getContentSize().height - zorvan::findChildById(content, id)->getBoundingBox().getMaxY();
        };
        const float t = h("label_title");
        const float c = h("label_content");
        const float b = h("btn_yes");
        // The 316 points are 140 above the title, 48 above the text, 48 above the buttons and the
        // remaining 80 below them.
        EXPECT_FLOAT_EQ(content->getContentSize().height, t + c + b + 316.0f);
        // The icon rises 68 points above the panel's edge.
        EXPECT_FLOAT_EQ(top("icon_warning"), -68.0f);
        EXPECT_FLOAT_EQ(top("label_title"), 140.0f);
        EXPECT_FLOAT_EQ(top("label_content"), 140.0f + t + 48.0f);
        EXPECT_FLOAT_EQ(top("btn_yes"), 140.0f + t + 48.0f + c + 48.0f);
        EXPECT_FLOAT_EQ(top("btn_cancel"), 140.0f + t + 48.0f + c + 48.0f);
        EXPECT_FLOAT_EQ(zorvan::findChildById(content, "btn_yes")->getBoundingBox().getMinX(), 48.0f);
        EXPECT_FLOAT_EQ(zorvan::findChildById(content, "btn_cancel")->getBoundingBox().getMaxX(),
                        content->getContentSize().width - 48.0f);
        dialog->removeFromParent();
    }
}

TEST_F(DeleteDataDialogTest, BothStepsAsThePlayerSeesThem) {
    std::vector<int> results;
    DeleteDataDialog* warning = open(results);
    ASSERT_NE(warning, nullptr);
    shot("delete_data_warning.png");
    tap(button(warning, "btn_yes"));
    advance(0.6f);
    shot("delete_data_final.png");
}

struct DeletionCase {
    const char* name;
    int status;  // 0: the server is down
    bool wiped;
};

// Starts each case with an account, changed settings, coins and a best score, so that both a wipe
// and its absence can be seen. The loopback server stands in for the game server.
class AccountDeletionTest : public DeleteDataDialogTest, public testing::WithParamInterface<DeletionCase> {
protected:
    void SetUp() override {
        DeleteDataDialogTest::SetUp();
        useGameServer(server.baseUrl());
        // The account is written to its file in MessagePack form first, because loadData reads it
        // from there.
        const auto bytes = nlohmann::json::to_msgpack({{"id", 7}, {"token", "tok-7"}, {"name", "Ann"}, {"type", 1}});
        ASSERT_TRUE(engine::FileUtils::shared()->writeDataToFile(
            engine::Data(bytes.data(), bytes.size()), (writableDir() / AccountStore::kAccountFile).string()));
        AccountStore::shared()->loadData();
        Settings::set(Settings::kSoundOn, false);
        Settings::set("lang", 4);
        CoinManager::shared()->add(VirtualItemType::Coins, 100, 0.0f);
        StateManager::shared()->setBestOfAllTime(900);
    }
    // Looks in the running scene only, so it also turns false when the splash scene takes over.
    bool loading() {
        return director()->getRunningScene()->getChildByName(zorvan::exp::LoadingLayer::kNodeName) != nullptr;
    }
    testing_support::LoopbackServer server;
};

TEST_P(AccountDeletionTest, TheServersAnswerDecidesWhetherTheLocalDataGoes) {
    const DeletionCase& c = GetParam();
    if (c.status == 0)
        server.stop();
    else
        server.on("DELETE", "/api/user", testing_support::LoopbackServer::Reply::with(c.status));
    // Registers the Java method so that its calls can be counted below.
    java.handle(fenwa::kAdsClass, "hideBannerAd", "()V");
    deleteAccount(true);  // the in-game menu's form
    step();
    EXPECT_TRUE(loading());  // at once, before any reply
    EXPECT_TRUE(stepUntil([this] { return !loading(); }));
    EXPECT_EQ(AccountStore::shared()->getToken().empty(), c.wiped);
    // The fallback given here is the opposite of the stored value, so true means that the key is
    // gone. The language works the same way, with -1 as its fallback.
    EXPECT_EQ(Settings::getBool(Settings::kSoundOn, true), c.wiped);
    EXPECT_EQ(Settings::getInt("lang", -1), c.wiped ? -1 : 4);
    // A new player owns 50 coins. The 100 added in SetUp make 150, and a wipe goes back to 50.
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), c.wiped ? 50 : 150);
    EXPECT_EQ(StateManager::shared()->getBestOfAllTime(), c.wiped ? 0 : 900);
    EXPECT_EQ(dynamic_cast<SplashScene*>(director()->getRunningScene()) != nullptr, c.wiped);
    EXPECT_EQ(java.callsOf("hideBannerAd").size(), c.wiped ? 1u : 0u);
    // A stopped server has no request to look at.
    if (c.status != 0) {
        const auto requests = server.requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests[0].method, "DELETE");
        EXPECT_EQ(requests[0].path, "/api/user");
        EXPECT_EQ(requests[0].header("X-PKQ-SESSION-TOKEN"), std::vector<std::string>{"tok-7"});
    }
}

// A refusal with 403 wipes the local data just like a 200. After a 500 or with no connection
// everything stays, so the player can try again.
INSTANTIATE_TEST_SUITE_P(Replies, AccountDeletionTest,
                         testing::Values(DeletionCase{"ok", 200, true}, DeletionCase{"error", 500, false},
                                         DeletionCase{"refused", 403, true}, DeletionCase{"down", 0, false}),
                         [](const testing::TestParamInfo<DeletionCase>& info) { return std::string(info.param.name); });

}  // namespace
