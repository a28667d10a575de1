/*
 * Checks a controller that counts a score towards a target over time and writes the value into the
 * label it belongs to. Starting a count returns its duration, or 0 when the target is shown at
 * once; the tests then step frame by frame and read the label's text. Further tests cover a parent
 * that is no label, where changes arrive only through the callback, and a label outside the scene,
 * where the count waits.
 */
#include "framework/ui/widgets/ScoreController.h"

#include "engine/render/Label.h"
#include "framework/ui/util/NodeUtils.h"
#include "tests/support/EngineTest.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Label;
using testing_support::EngineTest;
using zorvan::ScoreController;

// A straight easing curve, so the value half way through the time is half way between start and
// target.
float linear(float t) {
    return t;
}

class ScoreControllerTest : public EngineTest {
protected:
    Label* makeLabel() {
        Label* label = Label::createWithSystemFont("", "", 32);
        scene()->addChild(label);
        return label;
    }
    /// The label's text frame by frame until it settles (or `limit` frames).
    static std::vector<int> shownPerFrame(EngineTest* test, Label* label, int limit) {
        std::vector<int> shown;
        for (int i = 0; i < limit; ++i) {
            // The cast is valid only because the callers pass a ScoreControllerTest.
            static_cast<ScoreControllerTest*>(test)->step();
            shown.push_back(std::stoi(label->getString()));
        }
        return shown;
    }
};

TEST_F(ScoreControllerTest, CountsFrameByFrameWithinTheDurationRule) {
    struct Case {
        const char* name;
        int start;
        std::function<float(ScoreController*)> start_animation;
        float duration;
        int target;
    };
    // The durations fit one frame of 1/60 s per point, held between 0.2 s and 0.6 s. 10 points
    // would take 0.167 s and get 0.2; 20 points take 20/60 s; 100 points would take 1.67 s and get
    // 0.6.
    const Case cases[] = {
        {"100 to 110", 100, [](ScoreController* c) { return c->increaseTo(110, linear); }, 0.2f, 110},
        {"0 to 1000", 0, [](ScoreController* c) { return c->increaseTo(1000, linear); }, 0.6f, 1000},
        {"by -5 from 20", 20, [](ScoreController* c) { return c->updateScoreBy(-5, linear); }, 0.2f, 15},
        {"to 30 from 10", 10, [](ScoreController* c) { return c->updateScoreTo(30, linear); }, 20.0f / 60.0f, 30},
        {"down by 100", 500, [](ScoreController* c) { return c->decreaseBy(100, linear); }, 0.6f, 400},
    };
    for (const Case& c : cases) {
        Label* label = makeLabel();
        ScoreController* controller = ScoreController::create(label);
        controller->setScore(c.start);
        // Lets the start value reach the label before the count begins.
        step();
        EXPECT_NEAR(c.start_animation(controller), c.duration, 1e-5f) << c.name;
        // Frame i shows the value at i frames of elapsed time: the target once the duration has passed.
        const auto framesOfDuration = static_cast<std::size_t>(std::lround(c.duration * 60.0f));
        // Five frames beyond the duration show that the value stays on the target.
        const std::vector<int> shown = shownPerFrame(this, label, static_cast<int>(framesOfDuration) + 5);
        EXPECT_EQ(shown.front(), c.start) << c.name << ": the first frame shows the start";
        const bool up = c.target > c.start;
        for (std::size_t i = 1; i < shown.size(); ++i) {
            EXPECT_TRUE(up ? shown[i] >= shown[i - 1] : shown[i] <= shown[i - 1]) << c.name << " frame " << i;
            EXPECT_TRUE(up ? shown[i] <= c.target : shown[i] >= c.target) << c.name << " passed the target";
        }
        const int half = shown[framesOfDuration / 2];
        // The tolerance of 1 allows for whole numbers: from 20 to 15 the middle is 17.5, which no
        // label text can show.
        EXPECT_NEAR(half, (c.start + c.target) / 2.0, 1.0) << c.name << " half way";
        EXPECT_EQ(shown[framesOfDuration], c.target) << c.name << " arrived late";
        EXPECT_EQ(controller->getCurrentScore(), c.target);
        label->removeFromParent();
    }
}

TEST_F(ScoreControllerTest, TargetsAlreadyReachedShowAtOnce) {
    Label* label = makeLabel();
    ScoreController* controller = ScoreController::create(label);
    step();
    controller->setScore(42);
    EXPECT_EQ(label->getString(), "42");

    // A return of 0 means that no count was started.
    EXPECT_EQ(controller->updateScoreTo(42, linear), 0.0f);
    EXPECT_EQ(controller->updateScoreBy(0, linear), 0.0f);

    // Below the shown value while counting up, or above it while counting down: the target at once.
    EXPECT_EQ(controller->increaseTo(30, linear), 0.0f);
    EXPECT_EQ(label->getString(), "30");
    // 35 lies above the shown 30, so counting down cannot reach it and the value jumps up.
    EXPECT_EQ(controller->decreaseTo(35, linear), 0.0f);
    EXPECT_EQ(label->getString(), "35");
    // A second of running time would reveal a count left over from the earlier calls.
    advance(1.0f);
    EXPECT_EQ(label->getString(), "35");
}

TEST_F(ScoreControllerTest, WithoutALabelParentTheValueRunsButNothingIsShown) {
    engine::Node* plain = engine::Node::create();
    scene()->addChild(plain);
    // The parent is a plain node, so there is no label to find, yet the count runs as usual.
    auto* controller = zorvan::make<ScoreController>(plain);
    std::vector<int> changes;
    controller->setOnChange([&](int value) { changes.push_back(value); });
    controller->increaseTo(10, linear);
    advance(0.5f);
    EXPECT_EQ(controller->getLabel(), nullptr);
    EXPECT_EQ(controller->getCurrentScore(), 10);
    EXPECT_EQ(changes.back(), 10);
}

TEST_F(ScoreControllerTest, AnAnimationBegunOffTheStageRunsOnOnceItEnters) {
    engine::RefPtr<Label> label = Label::createWithSystemFont("", "", 32);
    ScoreController* controller = ScoreController::create(label.get());
    controller->setScore(5);
    EXPECT_EQ(label->getString(), "");  // no label before entering
    controller->increaseTo(20, linear);
    advance(1.0f);
    // A full second has passed, but the count does not move while the label is outside the scene.
    EXPECT_EQ(controller->getCurrentScore(), 5);
    scene()->addChild(label.get());
    // 15 points need 15/60 = 0.25 s, so half a second after entering is enough.
    advance(0.5f);
    EXPECT_EQ(label->getString(), "20");
}

}  // namespace
