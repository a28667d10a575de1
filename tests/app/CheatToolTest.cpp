/*
 * Drives the hidden way into cheat mode by injecting raw touches into the director's event
 * dispatcher. Quick taps on a node open the password dialog, and saving the right code there turns
 * on the setting kept under kCheatingKey; a separate monitor runs an action when a tick is drawn.
 * Simulated time passes only through the fixture's step and advance calls, so the gaps between
 * taps are exact. Detectors, settings and dialogs outlive a single table row, so the loops reset
 * or remove what the next row would otherwise inherit.
 */
#include "app/CheatTool.h"

#include "app/CheatPasswordDialog.h"
#include "app/TermsConfirmDialog.h"
#include "engine/render/Label.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/widgets/TextField.h"
#include "framework/ui/widgets/Toast.h"
#include "tests/app/AppTestFixture.h"

namespace {

using engine::Vec2;

const Vec2 kNodeCentre(375, 667);
constexpr const char* kCode = "k3Y!9zQa";

class CheatToolTest : public app_test::AppDialogTest {
protected:
    void SetUp() override {
        AppDialogTest::SetUp();
        target = engine::Node::create();
        target->setContentSize(engine::Size(40, 40));
        // The position is the node's lower left corner, so half of its 40 by 40 size is taken off
        // to put the middle on kNodeCentre.
        target->setPosition(kNodeCentre - Vec2(20, 20));
        scene()->addChild(target);
    }

    /// One finger down and up without any time passing, then `gap` seconds until the next start.
    void tapThenWait(const Vec2& point, float gap) {
        auto* events = director()->getEventDispatcher();
        events->injectTouchBegan(1, point);
        events->injectTouchEnded(1, point);
        // A gap of zero runs no frame at all, so a caller can look at the state right after the
        // finger is lifted.
        if (gap > 0.0f)
            step(gap);
    }
    int passwordDialogs() { return static_cast<int>(dialogsOf<zorvan::CheatPasswordDialog>().size()); }

    /// A stroke from `from` in straight moves of 5 points to each listed corner, then lifted.
    void stroke(Vec2 from, const std::vector<Vec2>& corners) {
        auto* events = director()->getEventDispatcher();
        events->injectTouchBegan(2, from);
        for (const Vec2& corner : corners) {
            const Vec2 delta = corner - from;
            // The longer axis sets the number of moves: from (200, 600) to (260, 540) both
            // differences are 60, which gives 12 moves of (5, -5). A corner less than 5 points
            // away gives 0 moves and skips the loop, so the division by moves is never reached
            // with zero.
            const int moves = static_cast<int>(std::max(std::abs(delta.x), std::abs(delta.y)) / 5.0f);
            for (int i = 1; i <= moves; ++i)
                events->injectTouchMoved(2, from + delta * (static_cast<float>(i) / moves));
            from = corner;
        }
        events->injectTouchEnded(2, from);
        step();
    }

    // Finds the button by its caption among the direct children of the content, and returns null
    // when there is none. Buttons without a label are passed over.
    zorvan::FlatButton* saveButton(zorvan::CheatPasswordDialog* dialog) {
        for (engine::Node* child : dialog->getContent()->getChildren()) {
            auto* candidate = dynamic_cast<zorvan::FlatButton*>(child);
            if (candidate && candidate->getLabel() && candidate->getLabel()->getString() == "SAVE")
                return candidate;
        }
        return nullptr;
    }

    engine::Node* target = nullptr;  // a child of the scene
};

TEST_F(CheatToolTest, ElevenQuickTapsOpenThePasswordDialogAtTheEndOfTheEleventh) {
    struct Case {
        const char* name;
        std::vector<float> gaps;  // seconds from each tap's start to the next one's
        bool missLast = false;    // the last tap lands outside the tap area
        bool opens = false;
    };
    // The last tap is made by hand below, so ten gaps mean eleven taps, and the nine gaps of the
    // first case mean ten.
    const std::vector<float> ten(10, 0.25f);
    std::vector<float> breakAtSix = ten;
    // Index 5 is the pause between the sixth and seventh taps. A pause of exactly 0.3 s already
    // breaks the row, so only the five taps from the seventh on belong together.
    breakAtSix[5] = 0.3f;
    const Case cases[] = {
        {"ten taps", std::vector<float>(9, 0.25f)},
        {"an eleventh", ten, false, true},
        {"a gap of exactly 0.3 s", breakAtSix},
        {"a miss as the eleventh", ten, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh detector for each case, so no count carries over from the one before.
        zorvan::EnableGuestureDetector detector;
        detector.startMonitor(target);
        for (float gap : c.gaps) tapThenWait(kNodeCentre, gap);
        auto* events = director()->getEventDispatcher();
        // 60 points to the side is beyond the 50 that the tap area reaches.
        const Vec2 last = c.missLast ? kNodeCentre + Vec2(60, 0) : kNodeCentre;
        events->injectTouchBegan(1, last);
        // With the finger still down nothing may have opened yet; the dialog comes with the
        // release.
        EXPECT_EQ(passwordDialogs(), 0);
        events->injectTouchEnded(1, last);
        EXPECT_EQ(passwordDialogs(), c.opens ? 1 : 0);
        for (auto* dialog : dialogsOf<zorvan::CheatPasswordDialog>()) dialog->removeFromParent();
    }
    EXPECT_TRUE(logs().contains("count = 10"));
}

// The node is only 40 by 40, yet taps count up to 50 points sideways and 40 up or down, edges and
// corner included. One point further is a miss.
TEST_F(CheatToolTest, TheTapAreaOfASmallNodeReachesFiftyAcrossAndFortyUpAndDown) {
    const std::pair<Vec2, bool> rows[] = {
        {{50, 0}, true},  {{-50, 0}, true},  {{0, 40}, true},  {{0, -40}, true},  {{50, 40}, true},
        {{51, 0}, false}, {{-51, 0}, false}, {{0, 41}, false}, {{0, -41}, false},
    };
    for (const auto& [offset, counts] : rows) {
        SCOPED_TRACE(testing::Message() << offset.x << "," << offset.y);
        zorvan::EnableGuestureDetector detector;
        detector.startMonitor(target);
        tapThenWait(kNodeCentre, 0.1f);
        tapThenWait(kNodeCentre + offset, 0.0f);
        // Two good taps give a count of 1, so the first tap of a row counts as 0. That is why
        // eleven taps match the count of 10 looked for in the log above.
        EXPECT_EQ(detector.getCount(), counts ? 1 : 0);
    }
}

TEST_F(CheatToolTest, NoDetectorWhileTheModeIsOnAndTheNodesExitTakesItDown) {
    Settings::set(zorvan::CheatTool::kCheatingKey, true);
    zorvan::CheatTool::detectEnableGuesture(target);
    // Fifteen taps are more than the eleven needed, so only the setting can be what keeps the
    // dialog away.
    for (int i = 0; i < 15; ++i) tapThenWait(kNodeCentre, 0.1f);
    EXPECT_EQ(passwordDialogs(), 0);

    Settings::set(zorvan::CheatTool::kCheatingKey, false);
    zorvan::CheatTool::detectEnableGuesture(target);
    target->removeFromParent();  // its exit hook takes the detector down
    auto* other = engine::Node::create();
    other->setContentSize(engine::Size(40, 40));
    other->setPosition(Vec2(100, 100));
    scene()->addChild(other);
    zorvan::CheatTool::detectEnableGuesture(other);
    // (120, 120) is the middle of the new node, whose lower left corner is at (100, 100). The
    // dialog proves that a detector can start again after the first node has left.
    for (int i = 0; i < 11; ++i) tapThenWait(Vec2(120, 120), 0.1f);
    EXPECT_EQ(passwordDialogs(), 1);
}

TEST_F(CheatToolTest, ATickRunsTheActionOnlyWhenBothStrokesAreLongEnoughAndNeverTurnBack) {
    struct Case {
        const char* name;
        std::vector<Vec2> corners;  // from (200, 600)
        bool runs;
    };
    // y grows upwards, so (260, 540) is 60 right and 60 down from the start. In the last two cases
    // both strokes are long enough, for example 65 right and 65 up from (255, 545), so only the 5
    // point turn back can make them fail.
    const Case cases[] = {
        {"60 right 60 down, 60 right 60 up", {{260, 540}, {320, 600}}, true},
        {"60 right 60 down, 60 right 40 up", {{260, 540}, {320, 580}}, false},
        {"a leftward move", {{260, 540}, {255, 545}, {320, 610}}, false},
        {"a rise during the first stroke", {{230, 570}, {235, 575}, {260, 540}, {320, 600}}, false},
    };
    int runs = 0;
    // Started once for all cases; the monitor has to be ready for a new stroke after each success
    // or failure.
    zorvan::CheatTool::startMonitor([&runs] { ++runs; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runs = 0;
        stroke(Vec2(200, 600), c.corners);
        EXPECT_EQ(runs, c.runs ? 1 : 0);
    }

    // The tick is seen before any dialog can swallow the touch; a second start keeps the first action.
    ASSERT_NE(zorvan::show<TermsConfirmDialog>(), nullptr);
    int second = 0;
    zorvan::CheatTool::startMonitor([&second] { ++second; });
    runs = 0;
    stroke(Vec2(200, 600), {{260, 540}, {320, 600}});
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(second, 0);
    // One event for the first case and one for the stroke over the dialog; the three rejected
    // strokes add none.
    EXPECT_EQ(events("Cheat_enabled"), 2);
}

TEST_F(CheatToolTest, SaveTakesOnlyTheExactEightCharacterCodeAndNeverLogsIt) {
    struct Case {
        const char* setting;
        const char* entered;
        bool opens;
    };
    // The wrong entries are one character short, one too long, and of the right length with a
    // different end. In the last row setting and entry are equal but have seven characters, so a
    // match alone is not enough.
    const Case cases[] = {
        {kCode, kCode, true}, {kCode, "k3Y!9zQ", false}, {kCode, "k3Y!9zQab", false},   {kCode, "k3Y!9zQb", false},
        {"", "", false},      {"", "k3Y!9zQa", false},   {"k3Y!9zQ", "k3Y!9zQ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << " / " << c.entered);
        useAppSettings(std::string(R"({"debug_access_code": ")") + c.setting + "\"}");
        Settings::set(zorvan::CheatTool::kCheatingKey, false);
        // Holds a reference because a successful save dismisses the dialog, and it is still
        // questioned afterwards.
        engine::RefPtr<zorvan::CheatPasswordDialog> dialog(zorvan::show<zorvan::CheatPasswordDialog>());
        ASSERT_NE(dialog, nullptr);
        advance(0.5f);
        dialog->getField()->setString(c.entered);
        tap(saveButton(dialog.get()));
        EXPECT_EQ(zorvan::CheatTool::isEnabled(), c.opens);
        EXPECT_EQ(dialog->isDismissed(), c.opens);
        EXPECT_EQ(dialogsOf<zorvan::Toast>().size(), c.opens ? 1u : 0u);
        if (!c.opens)
            EXPECT_EQ(dialog->getField()->getString(), c.entered);
        // The toast of a successful save has to be gone before the next case counts toasts.
        advance(2.0f);
        dialog->removeFromParent();
    }
    // The entry that is one character too long contains the whole code, so logging that rejected
    // entry would be caught here too.
    for (const std::string& line : logs().lines()) EXPECT_EQ(line.find(kCode), std::string::npos) << line;
}

TEST_F(CheatToolTest, ThePasswordDialogAsTheMakersSeeIt) {
    auto* dialog = zorvan::show<zorvan::CheatPasswordDialog>();
    ASSERT_NE(dialog, nullptr);
    advance(0.6f);
    const engine::Rect panel = dialog->getContent()->getBoundingBox();
    EXPECT_EQ(panel.size.width, 662.0f);
    EXPECT_EQ(panel.size.height, 350.0f);
    EXPECT_FLOAT_EQ(panel.getMidY(), director()->getVisibleSize().height / 2 + 200);
    const engine::Rect field = dialog->getField()->getBoundingBox();
    EXPECT_EQ(field.size.width, 600.0f);
    zorvan::FlatButton* save = saveButton(dialog);
    ASSERT_NE(save, nullptr);
    // Measured inside the panel: the button ends 65 points before the right edge of 662, at 597.
    EXPECT_FLOAT_EQ(save->getBoundingBox().getMaxX(), 662.0f - 65.0f);
    EXPECT_FLOAT_EQ(save->getBoundingBox().getMinY(), 64.0f);
    shot("cheat_password_dialog.png");
}

}  // namespace
