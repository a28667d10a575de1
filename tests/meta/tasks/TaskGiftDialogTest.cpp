/*
 * Runs the gift box dialog and the rewards dialog on simulated time and checks what they show,
 * when their buttons appear and what they pay. A test builds a task from chosen data, shows a
 * dialog for it, moves time on with advance, then taps or calls the dialog directly. A claim
 * closes the box and pays the plain gift, while a finished video hides the box and opens the
 * rewards dialog, whose report claims the task at three times the amount. Times within a test add
 * up, so changing one advance shifts every later check in it.
 */
#include "meta/TaskGiftDialog.h"

#include "engine/events/KeyCode.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/ScreenUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "meta/CoinManager.h"
#include "meta/RewardFlight.h"
#include "meta/RewardsDialog.h"
#include "meta/Task.h"
#include "meta/TaskGiftButton.h"
#include "tests/meta/RewardFixture.h"
#include "tests/support/StandinArt.h"
#include "tests/support/WidgetFixtures.h"

#include <string>
#include <vector>

namespace {

// Used both to write the skeleton and to time the checks, so the animation and the expected
// moments change together.
constexpr float kBoxOpen = 0.6f;  // the test skeleton's "box_open"

class TaskGiftDialogTest : public reward_test::RewardFixture {
protected:
    void SetUp() override {
        RewardFixture::SetUp();
        useArt({"res/main.plist", "res/dialog.plist"}, false);
        // Writing the skeleton here fixes the animation lengths, which the button delays are
        // measured against.
        testing_support::writeSkeleton(writableDir() / "spine/task/gift_box",
                                       {{"box_open", kBoxOpen}, {"light_loop", 1.0f}});
        zorvan::loadStrings();
    }
    /// A level task's box (type 2) or the login gift (type 0) of the given value with one rotator.
    static engine::RefPtr<Task> box(int type, int value) {
        // The trailing list holds the rotator count, and the coins shown follow from the value:
        // with one rotator, 8 gives 6 coins and 12 gives 10.
        return Task::create(type == 0 ? 0 : 2, TaskData{type, 1, TaskData::kRewardGiftBox, value, {1}});
    }
    // Reads the awards' captions in order. Each award must have a child named "text" that is a
    // Label, because the cast is unchecked.
    static std::vector<std::string> texts(const std::vector<engine::Node*>& awards) {
        std::vector<std::string> shown;
        for (engine::Node* award : awards)
            shown.push_back(static_cast<engine::Label*>(award->getChildByName("text"))->getString());
        return shown;
    }
    // The balance is a running total, so tests read it before showing the dialog and compare the
    // difference afterwards.
    static int count(VirtualItemType type) { return CoinManager::shared()->getCount(type); }
    static zorvan::FlatButton* button(engine::Node* dialog, const char* id) {
        return zorvan::findChildById<zorvan::FlatButton>(dialog, id);
    }
    static bool seen(engine::Node* node) { return node->isVisible() && node->getDisplayedOpacity() > 0; }
};

TEST_F(TaskGiftDialogTest, TheAwardsStandForTheUntripledBoxAndTheVideoButtonForTheTripledOne) {
    struct Case {
        int value;
        std::vector<std::string> firstRow, secondRow;
        const char* coins;
    };
    // Coins come in icons of +2 behind the rotator's +1. Value 8 gives three of them, 6 coins, and
    // the video button offers 3 * 6 = 18. Value 12 gives five, 10 coins, so two icons move to the
    // second row and the button offers 30.
    const Case cases[] = {
        {8, {"+1", "+2", "+2", "+2"}, {}, "+18"},
        {12, {"+1", "+2", "+2", "+2"}, {"+2", "+2"}, "+30"},
    };
    for (const Case& c : cases) {
        auto task = box(2, c.value);
        TaskGiftDialog* dialog = zorvan::show<TaskGiftDialog>(task.get());
        ASSERT_NE(dialog, nullptr);
        advance(1.0f);
        std::vector<engine::Node*> first, second;
        for (engine::Node* award : dialog->getAwards())
            (award->getParent()->getParent() == dialog ? first : second).push_back(award);
        EXPECT_EQ(texts(first), c.firstRow) << c.value;
        EXPECT_EQ(texts(second), c.secondRow) << c.value;
        const VideoBonusRow& row = zorvan::findChildById<TaskGiftButton>(dialog, "btn_ad")->getRow();
        EXPECT_EQ(row.amount->getString(), c.coins);
        dialog->removeFromParent();
    }
}

TEST_F(TaskGiftDialogTest, TheButtonsComeOnlyOnceTheBoxHasOpened) {
    auto task = box(2, 8);
    TaskGiftDialog* dialog = zorvan::show<TaskGiftDialog>(task.get());
    zorvan::FlatButton* claim = button(dialog, "btn_claim");
    zorvan::FlatButton* video = button(dialog, "btn_ad");
    // Now at 0.5 s, just before the box finishes opening at 0.6 s.
    advance(kBoxOpen - 0.1f);
    EXPECT_EQ(claim->getDisplayedOpacity(), 0);
    EXPECT_EQ(video->getDisplayedOpacity(), 0);
    // Now at 1.7 s. The claim button starts at 0.6 + 1.4 = 2.0 s, so this moment separates the two
    // delays.
    advance(1.2f);  // 0.8 s after the opening the video button has faded in
    EXPECT_EQ(claim->getDisplayedOpacity(), 0) << "the claim waits 1.4 s";
    EXPECT_GT(video->getDisplayedOpacity(), 200);
    advance(1.0f);
    EXPECT_GT(claim->getDisplayedOpacity(), 200);
}

TEST_F(TaskGiftDialogTest, TheLoginGiftShowsItsTitleHasNoVideoAndAcceptsATapOutside) {
    auto task = box(0, 8);
    const int rotators = count(VirtualItemType::Rotate);
    TaskGiftDialog* dialog = zorvan::show<TaskGiftDialog>(task.get());
    // At 0.65 s the box has barely opened, so full opacity here rules out both a delay and a slow
    // fade.
    advance(kBoxOpen + 0.05f);
    EXPECT_TRUE(zorvan::findChildById(dialog, "title")->isVisible());
    EXPECT_FALSE(button(dialog, "btn_ad")->isVisible());
    EXPECT_EQ(button(dialog, "btn_claim")->getDisplayedOpacity(), 255) << "at once";
    advance(0.5f);
    // A point near the screen's corner, outside the box. The tap claims the task immediately,
    // while the balance is read 2 s later.
    tapAt({20, 20});
    EXPECT_TRUE(dialog->isDismissed());
    EXPECT_TRUE(task->isClaimed());
    advance(2.0f);
    EXPECT_EQ(count(VirtualItemType::Rotate), rotators + 1);
}

TEST_F(TaskGiftDialogTest, TheVideoTriplesTheGiftPaidOnceWhenTheRewardsDialogReports) {
    auto task = box(2, 8);
    const int coins = count(VirtualItemType::Coins);
    const int rotators = count(VirtualItemType::Rotate);
    TaskGiftDialog* dialog = zorvan::show<TaskGiftDialog>(task.get());
    // Holds a reference so the dialog can still be queried after it has left the scene.
    engine::RefPtr<TaskGiftDialog> keep(dialog);
    advance(2.5f);
    tapOn(button(dialog, "btn_ad"));
    advance(2.1f);  // the desktop video pays after 2 s
    EXPECT_FALSE(dialog->isVisible());
    auto* rewards = findOnScene<RewardsDialog>();
    ASSERT_NE(rewards, nullptr);
    ASSERT_EQ(rewards->getRewardNodes().size(), 2u);
    EXPECT_TRUE(reward_test::RewardFixture::hasText(rewards, "3"));
    EXPECT_TRUE(reward_test::RewardFixture::hasText(rewards, "18"));
    // The video alone doesn't claim the task; that waits for the rewards dialog's report.
    EXPECT_FALSE(task->isClaimed());
    advance(1.6f);  // the rewards report 1 at 1.5 s
    EXPECT_TRUE(task->isClaimed());
    advance(3.0f);
    // Exactly 3 and 18 prove a single payment: paying the plain gift as well would give 4 and 24.
    EXPECT_EQ(count(VirtualItemType::Rotate), rotators + 3);
    EXPECT_EQ(count(VirtualItemType::Coins), coins + 18);
    EXPECT_FALSE(dialog->isRunning());
}

TEST_F(TaskGiftDialogTest, AClaimPaysOnceAndALaterVideoPaysNothingMore) {
    auto task = box(2, 8);
    const int coins = count(VirtualItemType::Coins);
    TaskGiftDialog* dialog = zorvan::show<TaskGiftDialog>(task.get());
    engine::RefPtr<TaskGiftDialog> keep(dialog);
    // 2.5 s is past the 2.0 s at which the claim button starts to appear, so the tap can land on
    // it.
    advance(2.5f);
    tapOn(button(dialog, "btn_claim"));
    // A second close and a late video reward both arrive after the claim. The balance must still
    // rise by just 6, not 12 or 24.
    dialog->dismiss();
    dialog->onRewardReceived(TaskGiftDialog::kVideoPlacement);
    EXPECT_FALSE(task->isDoubled());
    EXPECT_EQ(findOnScene<RewardsDialog>(), nullptr);
    advance(3.0f);
    EXPECT_EQ(count(VirtualItemType::Coins), coins + 6);
}

TEST_F(TaskGiftDialogTest, ABoxWhoseRewardsDialogCannotOpenClosesAndIsClaimed) {
    // A gift of nothing: the rewards dialog has nothing to show and does not open.
    engine::RefPtr<Task> task = Task::create(2, TaskData{2, 1, TaskData::kRewardGiftBox, 0, {0}});
    TaskGiftDialog* dialog = zorvan::show<TaskGiftDialog>(task.get());
    engine::RefPtr<TaskGiftDialog> keep(dialog);
    advance(2.5f);
    // Calls the reward handler directly, which skips the wait for the video.
    dialog->onRewardReceived(TaskGiftDialog::kVideoPlacement);
    EXPECT_EQ(findOnScene<RewardsDialog>(), nullptr);
    EXPECT_TRUE(dialog->isDismissed()) << "a hidden box must not stay on the stage holding the touches";
    EXPECT_TRUE(task->isClaimed());
    EXPECT_TRUE(task->isDoubled());
    advance(1.0f);
    EXPECT_FALSE(dialog->isRunning());
}

TEST_F(TaskGiftDialogTest, TheAwardsFlyToTheCornerWithoutACounter) {
    auto task = box(2, 8);
    TaskGiftDialog* dialog = zorvan::show<TaskGiftDialog>(task.get());
    advance(2.5f);
    engine::Node* award = dialog->getAwards().front();
    // The icon removes itself when it lands, so this reference keeps it valid for the parent
    // checks below.
    engine::RefPtr<engine::Node> held(award);
    const engine::Vec2 start = award->getParent()->convertToWorldSpace(award->getPosition());
    dialog->dismiss();
    // Where the icon last stood before it removed itself at the end of its flight.
    engine::Vec2 at = start;
    // The position is sampled before each step, so the last sample is from the frame before
    // removal. The limit of 120 frames ends the loop if the icon never lands.
    for (int frame = 0; frame < 120 && award->getParent(); ++frame) {
        at = award->getParent()->convertToWorldSpace(award->getPosition());
        step();
    }
    EXPECT_EQ(award->getParent(), nullptr);
    // On the line from its start to the corner, and most of the way there.
    const engine::Vec2 way = coinFallbackTarget() - start;
    const engine::Vec2 went = at - start;
    // The cross product equals both lengths times the sine of the angle between them, so 0.01
    // allows about half a degree off the straight line.
    EXPECT_NEAR(way.x * went.y - way.y * went.x, 0.0f, 0.01f * way.length() * went.length()) << at.x << "," << at.y;
    EXPECT_GT(went.length(), 0.85f * way.length());
    // Makes sure the flight is long enough for the 85 percent check to mean something: over 200
    // units it requires more than 170.
    EXPECT_GT(start.distance(coinFallbackTarget()), 200.0f);
}

// --- The rewards dialog

TEST_F(TaskGiftDialogTest, TheRewardsDialogPlacesOneOrTwoRewardsAndReportsAtOneAndAHalfSeconds) {
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    // Zero rotators leave coins as the sole reward, which gives the centred, full-size layout.
    engine::RefPtr<Task> coinsOnly = Task::create(10, TaskData{7, 1, TaskData::kRewardGiftBox, 8, {0}});
    auto* single = zorvan::show<RewardsDialog>(coinsOnly.get());
    advance(0.3f);
    ASSERT_EQ(single->getRewardNodes().size(), 1u);
    EXPECT_EQ(single->getRewardNodes()[0]->getPosition(), engine::Vec2(visible.width / 2, visible.height / 2 + 100));
    EXPECT_FLOAT_EQ(single->getRewardNodes()[0]->getScale(), 1.0f);
    single->removeFromParent();

    auto doubled = box(2, 8);
    // Set before the dialog is shown, so that it displays the tripled 3 and 18.
    doubled->setDoubled(true);
    // Collects every report, so a repeated one would show up as a second element.
    std::vector<int> reports;
    auto* pair = zorvan::show<RewardsDialog>(doubled.get());
    pair->setCallback([&](int result) { reports.push_back(result); });
    advance(0.4f);
    ASSERT_EQ(pair->getRewardNodes().size(), 2u);
    EXPECT_EQ(pair->getRewardNodes()[0]->getPositionX(), visible.width / 2 - 120) << "rotators on the left";
    EXPECT_EQ(pair->getRewardNodes()[1]->getPositionX(), visible.width / 2 + 120);
    EXPECT_FLOAT_EQ(pair->getRewardNodes()[0]->getScale(), 0.7f);
    EXPECT_TRUE(reward_test::RewardFixture::hasText(pair, "3"));
    EXPECT_TRUE(reward_test::RewardFixture::hasText(pair, "18"));

    tapAt({375, 667});
    dispatcher()->injectKeyPressed(engine::KeyCode::Back);
    dispatcher()->injectKeyReleased(engine::KeyCode::Back);
    advance(0.9f);  // 1.3 s
    EXPECT_TRUE(reports.empty()) << "neither a tap nor the back key closes it";
    // Now at 1.6 s, just past the report due at 1.5 s.
    advance(0.3f);
    EXPECT_EQ(reports, std::vector<int>{1});
}

}  // namespace
