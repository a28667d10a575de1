/*
 * Plays the level-up dialog on a stepped clock and checks what it shows, what it pays and what it
 * reports. A test opens the dialog through the fixture, which holds a reference and collects the
 * callback's results, then leaves it by the claim button, the rewarded video or a plain dismissal.
 * The claim reports 0 and the video 1, and the checks compare the result list as a whole so that a
 * second report would show. Times given to runUntil() count from the latest startClock().
 */
#include "meta/LevelUpAnimation.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "framework/ui/text/Localization.h"
#include "game/board/Metrics.h"
#include "game/classic/GameScene.h"
#include "meta/CoinAnimation.h"
#include "meta/CoinManager.h"
#include "meta/LevelManager.h"
#include "meta/LevelUpButton.h"
#include "services/AdManager.h"
#include "tests/meta/EconomyTest.h"

#include <functional>
#include <vector>

namespace {

class LevelUpAnimationTest : public economy_testing::EconomyTest {
protected:
    LevelUpAnimation* open(int level) {
        LevelManager::shared()->setLevel(level);
        LevelUpAnimation* dialog = zorvan::show<LevelUpAnimation>();
        EXPECT_NE(dialog, nullptr);
        // The reference keeps the dialog alive after it leaves the scene, so a test can still ask
        // for its parent or its flags.
        kept = dialog;
        dialog->setCallback([this](int result) {
            results.push_back(result);
            reportedAt = now();
        });
        return dialog;
    }
    std::string text(const char* name) {
        auto* label = find<engine::Label>(name, kept.get());
        // A missing label gives a readable mismatch instead of a null access.
        return label ? label->getString() : "(none)";
    }
    // Searches the whole running scene and not just the dialog, because the coin animation is a
    // child of the scene. The walk is a std::function so that it can call itself.
    int labelsReading(const std::string& wanted) {
        int count = 0;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            if (auto* label = dynamic_cast<engine::Label*>(node); label && label->getString() == wanted)
                ++count;
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        walk(director()->getRunningScene());
        return count;
    }
    static int coins() { return CoinManager::shared()->getCount(VirtualItemType::Coins); }
    /// The coin animation on the running scene, or nullptr.
    CoinAnimation* coinAnimation() {
        for (engine::Node* child : director()->getRunningScene()->getChildren()) {
            if (auto* animation = dynamic_cast<CoinAnimation*>(child))
                return animation;
        }
        return nullptr;
    }

    engine::RefPtr<LevelUpAnimation> kept;
    std::vector<int> results;
    float reportedAt = -1.0f;
};

TEST_F(LevelUpAnimationTest, TheTextsShowTheNewLevelAndItsMultiplier) {
    open(4);
    EXPECT_EQ(text("label_level"), zorvan::L_STR("LEVEL") + " 4!");
    EXPECT_EQ(text("label_point"), "x4 " + zorvan::L_STR("Points"));
    EXPECT_EQ(kept->getBgOpacity(), 205);
    EXPECT_EQ(effectPlays(Sounds::kLevelUp), 1);
    EXPECT_EQ(countEvent("Level_up_page_show"), 1);
    LevelUpButton* bonus = kept->getBonusButton();
    ASSERT_NE(bonus, nullptr);
    // The two texts belong together: the plain claim pays 5 coins, and 5 x 14 = 70.
    EXPECT_EQ(bonus->getRow().multiplier->getString(), "x14");
    EXPECT_EQ(bonus->getRow().amount->getString(), "+70");
    kept->removeFromParent();
    kept = nullptr;

    open(12);
    // Level 12 shows x10 and not x12, so the multiplier does not simply repeat the level.
    EXPECT_EQ(text("label_point"), "x10 " + zorvan::L_STR("Points"));
}

TEST_F(LevelUpAnimationTest, TheClaimPaysFiveCoinsThroughTheFlyInAndReportsZero) {
    open(2);
    startClock();
    runUntil(1.6f);  // the entrance is over
    tap(find("btn_claim", kept.get()));
    EXPECT_EQ(countEvent("Level_up_coins_click"), 1);
    CoinAnimation* animation = coinAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_NE(animation->getCounter(), nullptr) << "the fly-in form, with its counter";
    // Restarted at the tap, so the times below count from the claim and not from the opening.
    startClock();
    runUntil(1.0f);
    // The 5 coins of the claim on top of a starting balance of 50.
    EXPECT_EQ(coins(), 55);
    EXPECT_EQ(labelsReading("+ 5"), 1);
    // One frame early there is no result yet; the next check pins the report to 1.1 s.
    runUntil(1.1f - kFrame);
    EXPECT_TRUE(results.empty());
    runUntil(1.1f);
    EXPECT_EQ(results, std::vector<int>{0});
    runUntil(2.5f);
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(results, std::vector<int>{0});
}

TEST_F(LevelUpAnimationTest, TheVideoPaysSeventyCoinsThroughTheRevealAndReportsOne) {
    useDesktopJavaSide();
    open(2);
    startClock();
    runUntil(1.6f);
    AdManager::shared()->showRewarded(21);  // another placement's video changes nothing here
    runUntil(3.2f);
    EXPECT_FALSE(kept->isDismissed());
    runUntil(5.0f);  // the shop video's own 50 coins have arrived
    // Read only after the other video has paid, so the difference below is the bonus alone.
    const int before = coins();

    tap(kept->getBonusButton());
    EXPECT_TRUE(logs().contains("[DesktopJava] showAd 7 level_up_coins"));
    // The video takes 1.5 s from the tap at 5.0 s, so it has just completed. The report follows
    // 1.1 s after the dismissal, near 7.6 s, inside the run to 8.0 s.
    runUntil(6.6f);
    EXPECT_TRUE(kept->isBonusTaken());
    EXPECT_TRUE(kept->isDismissed());
    CoinAnimation* animation = coinAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getCounter(), nullptr) << "the reveal form";
    runUntil(8.0f);
    EXPECT_EQ(coins(), before + 70);
    EXPECT_EQ(results, std::vector<int>{1});
}

TEST_F(LevelUpAnimationTest, AVideoThatCompletesAfterTheClaimIsNotPaid) {
    useDesktopJavaSide();
    open(2);
    startClock();
    runUntil(1.6f);
    tap(kept->getBonusButton());  // completes 1.5 s later, during the exit of the claim
    // The claim comes at 2.6 s and would report at 3.7 s; the video completes at 3.1 s, in
    // between. The dialog is then already leaving with result 0, and the late 70 coins must not be
    // added.
    runUntil(1.6f + 1.0f);
    tap(find("btn_claim", kept.get()));
    runUntil(6.0f);
    EXPECT_EQ(coins(), 55);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_FALSE(kept->isBonusTaken());
}

TEST_F(LevelUpAnimationTest, TheExitSweepsALightOverTheClassicBoardFromTheCentreOut) {
    auto* game = zorvan::create<GameScene>();
    director()->replaceScene(game);
    step();
    open(2);
    step();
    startClock();
    kept->dismiss();
    engine::SpriteBatchNode* batch = nullptr;
    // The newest batch: the scene's own first-game wave may still be on it.
    for (engine::Node* child : game->getChildren())
        batch = dynamic_cast<engine::SpriteBatchNode*>(child) ? static_cast<engine::SpriteBatchNode*>(child) : batch;
    ASSERT_NE(batch, nullptr);
    // Holds the batch past its removal, which the last check reads from its parent.
    engine::RefPtr<engine::SpriteBatchNode> keptBatch(batch);
    EXPECT_EQ(batch->getCapacity(), 100u);
    ASSERT_EQ(batch->getChildrenCount(), 100u);
    const Metrics metrics;
    // Finds a light by the exact centre of its board cell, so the test does not depend on the
    // order in which the lights were added.
    auto lightAt = [&](int i, int j) -> engine::Node* {
        for (engine::Node* child : batch->getChildren()) {
            if (child->getPosition() == metrics.getCellCenter(IVec2{i, j}))
                return child;
        }
        return nullptr;
    };
    engine::RefPtr<engine::Node> centre(lightAt(4, 5));
    // A corner cell, four columns and four rows from the centre cell chosen above. It starts 0.32
    // s later, which is 0.08 s for one ring if the rings are evenly spaced.
    engine::RefPtr<engine::Node> edge(lightAt(0, 9));
    ASSERT_TRUE(centre && edge);
    EXPECT_EQ(centre->getScale(), 0.0f);

    runUntil(1.1f + kFrame);
    EXPECT_GT(centre->getScale(), 0.0f) << "the first ring starts at 1.1 s";
    EXPECT_EQ(edge->getScale(), 0.0f);
    EXPECT_EQ(effectPlays(Sounds::kLevelUp2), 1);
    runUntil(1.42f - kFrame);
    EXPECT_EQ(edge->getScale(), 0.0f);
    // Two frames of room after the start, because a scale that has only begun to grow may still
    // read zero on the first one.
    runUntil(1.42f + 2 * kFrame);
    EXPECT_GT(edge->getScale(), 0.0f) << "the edge starts at 1.42 s";
    runUntil(1.9f - kFrame);
    EXPECT_EQ(keptBatch->getParent(), game);
    runUntil(1.9f);
    EXPECT_EQ(keptBatch->getParent(), nullptr);
}

TEST_F(LevelUpAnimationTest, WithoutTheClassicSceneThereIsNoWave) {
    open(2);
    step();
    kept->dismiss();
    // Looked at straight after dismiss(), the moment at which the classic scene already has its
    // batch.
    for (engine::Node* child : scene()->getChildren())
        EXPECT_EQ(dynamic_cast<engine::SpriteBatchNode*>(child), nullptr);
    startClock();
    runUntil(1.1f);
    // The result comes at the same 1.1 s without the wave, so the report does not depend on it.
    EXPECT_EQ(results, std::vector<int>{0});
}

}  // namespace
