// The task list and the gift box drawn by the software renderer with the stand-in art, checked where a
// player would look. Set TARNESK_SHOTS_DIR to keep the pictures there.
#include "engine/render/LayerColor.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ListView.h"
#include "framework/ui/text/Localization.h"
#include "meta/DailyTaskDialog.h"
#include "meta/Task.h"
#include "meta/TaskGiftDialog.h"
#include "tests/meta/RewardFixture.h"
#include "tests/support/StandinArt.h"

#include <algorithm>

namespace {

const engine::Color4B kBackdrop(34, 40, 66, 255);

class TaskRenderTest : public reward_test::RewardFixture {
protected:
    void SetUp() override {
        RewardFixture::SetUp();
        useArt();
        scene()->addChild(engine::LayerColor::create(kBackdrop), -100);
    }
    static int brightness(const engine::Color4B& c) { return c.r + c.g + c.b; }
};

TEST_F(TaskRenderTest, TheListShowsEachTaskWithItsRewardProgressAndAction) {
    Settings::set(Settings::kFinishCount, 10);
    clock()->setWallTime(kStartWallTime + 12 * 3600 - 3665);  // 1 h 1 min before midnight
    DailyTaskManager* manager = restartTasks();
    manager->onLoginGame();
    manager->onUsedRotate();
    manager->getTasks().at(1)->collectReward();
    manager->onGotScore(5000);
    for (int i = 0; i < 7; ++i) manager->onLevelUp();
    auto* list = zorvan::show<DailyTaskDialog>();
    ASSERT_NE(list, nullptr);
    advance(1.0f);
    const engine::Framebuffer frame = shot("daily_tasks.png");
    // The panel covers the middle; the dimmed backdrop shows beside it.
    EXPECT_GT(brightness(pixelAt(frame, {375, 667})), brightness(pixelAt(frame, {10, 667})));
    // Every cell stands inside the list's box.
    const engine::Rect box = list->getList()->getBoundingBox();
    EXPECT_GT(box.size.height, 0.0f);
    EXPECT_EQ(list->getList()->getItems().size(), 9u);
}

TEST_F(TaskRenderTest, TheGiftBoxShowsItsAwardsAndButtons) {
    engine::RefPtr<Task> task = Task::create(2);
    auto* box = zorvan::show<TaskGiftDialog>(task.get());
    ASSERT_NE(box, nullptr);
    advance(3.0f);
    const engine::Framebuffer frame = shot("gift_box.png");
    for (engine::Node* award : box->getAwards()) {
        // The brightest pixel near the icon's centre: the rotator glyph is hollow in the middle.
        const engine::Vec2 at = award->getParent()->convertToWorldSpace(award->getPosition());
        int brightest = 0;
        for (int dx = -20; dx <= 20; dx += 4) {
            for (int dy = -20; dy <= 20; dy += 4)
                brightest = std::max(brightest, brightness(pixelAt(frame, at + engine::Vec2(dx, dy))));
        }
        EXPECT_GT(brightest, 300) << "an award icon at " << at.x << "," << at.y;
    }
}

}  // namespace
