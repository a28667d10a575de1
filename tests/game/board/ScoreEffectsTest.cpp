/*
 * Tests the effects shown for a score: a popup with the points, and a combo banner that stacks a
 * word picture, a streak and the points. Tables list which parts appear for which level, line
 * count and combo. Each case builds the effect, inspects its child nodes and then lets time run
 * until the effect has removed itself.
 */
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/util/ActionUtils.h"
#include "game/board/ComboStreakAnim.h"
#include "game/board/ScoreToast.h"
#include "meta/LevelManager.h"
#include "tests/game/board/BoardUiFixture.h"

namespace {

// Collects direct children only, in the node's own order. The cast also accepts classes derived
// from T, and an empty result means there are none.
template <class T>
std::vector<T*> childrenOf(engine::Node* node) {
    std::vector<T*> found;
    for (engine::Node* child : node->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child))
            found.push_back(typed);
    }
    return found;
}

// A node that is not a sprite yields false instead of failing, so callers can pass any child.
bool showsFrame(engine::Node* node, const std::string& frame) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->isFrameDisplayed(engine::SpriteFrameCache::shared()->getSpriteFrameByName(frame));
}

class ScoreEffectsTest : public board_test::BoardUiTest {};

TEST_F(ScoreEffectsTest, TheScorePopupGrowsWithTheScoreMultiple) {
    struct Case {
        int level;
        float size;
        bool particles;
    };
    // The size steps up at levels 3 and 5, and particles start at level 3. Level 12 shows that
    // nothing grows beyond the step at 5.
    const Case cases[] = {{1, 48, false}, {2, 48, false}, {3, 56, true}, {4, 56, true}, {5, 62, true}, {12, 62, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelManager::shared()->setLevel(c.level);
        auto* toast = zorvan::create<ScoreToast>(120);
        ASSERT_NE(toast, nullptr);
        scene()->addChild(toast);
        const std::vector<engine::Label*> labels = childrenOf<engine::Label>(toast);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->getString(), "+120");
        EXPECT_EQ(zorvan::getFontSize(labels[0]), c.size);
        EXPECT_EQ(labels[0]->getOutlineSize(), 4);
        EXPECT_EQ(labels[0]->getOutlineColor(), engine::Color4B(20, 3, 37, 255));
        const std::vector<engine::ParticleSystem*> particles = childrenOf<engine::ParticleSystem>(toast);
        ASSERT_EQ(particles.size(), c.particles ? 1u : 0u);
        if (c.particles) {
            EXPECT_EQ(particles[0]->getLocalZOrder(), -1);
            EXPECT_TRUE(particles[0]->isAutoRemoveOnFinish());
        }
        EXPECT_EQ(toast->getLocalZOrder(), 1000);
        // The toast leaves the scene during the wait, so without this reference the getParent()
        // call below could read a destroyed object.
        engine::RefPtr<ScoreToast> keep(toast);
        advance(1.5f);
        EXPECT_EQ(toast->getParent(), nullptr);  // its action file took it away
    }
}

TEST_F(ScoreEffectsTest, TheComboBannerStacksItsPartsAndShakesForTheBigOnes) {
    struct Case {
        int lines;
        int combo;
        const char* word;  // the word picture, or nullptr
        bool wordLight;    // the glow behind the word
        bool streak;
        const char* count;  // the streak's number, or nullptr
        bool shake;
    };
    // The word picture needs at least two lines, and seven lines still use the picture for 6. The
    // streak starts at combo 2, but its number appears only from combo 3 and is one less than the
    // combo: 3 gives x2, 4 gives x3. One line with combo 2 does not shake the screen, while one
    // line with combo 3 does.
    const Case cases[] = {
        {1, 1, nullptr, false, false, nullptr, false},      {2, 1, "text_combo_2.png", false, false, nullptr, true},
        {1, 2, nullptr, false, true, nullptr, false},       {1, 3, nullptr, false, true, "x2", true},
        {7, 4, "text_combo_6.png", true, true, "x3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lines << " lines, combo " << c.combo);
        // A shake left over from the case before would be found by its tag and would also leave
        // the scene displaced, so both are reset before the next banner.
        scene()->stopAllActions();
        scene()->setPosition(0, 0);
        auto* banner = zorvan::create<ComboStreakAnim>(250, c.lines, c.combo);
        ASSERT_NE(banner, nullptr);
        scene()->addChild(banner, 10);
        EXPECT_EQ(scene()->getActionByTag(zorvan::kShakeScreenTag) != nullptr, c.shake);

        std::vector<engine::Node*> parts = banner->getChildren();
        // The points label is always there; the word and the streak add one part each.
        ASSERT_EQ(parts.size(), (c.word ? 1u : 0u) + (c.streak ? 1u : 0u) + 1u);
        // Walks the parts in their fixed order of word, streak and points, skipping those that the
        // case leaves out.
        std::size_t next = 0;
        if (c.word) {
            engine::Node* word = parts[next++];
            EXPECT_TRUE(showsFrame(word, c.word));
            EXPECT_EQ(childrenOf<engine::ParticleSystem>(word).size(), 2u);
            EXPECT_EQ(childrenOf<engine::Sprite>(word).size(), c.wordLight ? 1u : 0u);
        }
        if (c.streak) {
            engine::Node* streak = parts[next++];
            const std::vector<engine::Sprite*> sprites = childrenOf<engine::Sprite>(streak);
            ASSERT_EQ(sprites.size(), 1u);
            EXPECT_TRUE(showsFrame(sprites[0], "streak.png"));
            EXPECT_EQ(childrenOf<engine::ParticleSystem>(streak).size(), 2u);
            const std::vector<engine::Label*> counts = childrenOf<engine::Label>(streak);
            ASSERT_EQ(counts.size(), c.count ? 1u : 0u);
            if (c.count) {
                EXPECT_EQ(counts[0]->getString(), c.count);
                EXPECT_LT(sprites[0]->getPositionX(), counts[0]->getPositionX());  // side by side
            }
        }
        auto* points = dynamic_cast<engine::Label*>(parts[next]);
        ASSERT_NE(points, nullptr);
        EXPECT_EQ(points->getString(), "+250");

        // From the top down, each part starts where the one above it ends.
        const engine::Size size = banner->getContentSize();
        EXPECT_EQ(size.width, director()->getVisibleSize().width);
        // Positions are the centres of the parts. In a banner 250 high, a first part of height 100
        // must sit at 200, and the next one then starts at 150.
        float top = size.height;
        for (engine::Node* part : parts) {
            const float height = part->getContentSize().height;
            EXPECT_GT(height, 0.0f);
            EXPECT_FLOAT_EQ(part->getPositionY() + height / 2.0f, top);
            EXPECT_EQ(part->getPositionX(), size.width / 2.0f);
            top -= height;
        }
        // Ending at 0 means that the heights add up to the banner's height, with no gap or
        // overlap. The tolerance absorbs rounding from the repeated subtraction.
        EXPECT_NEAR(top, 0.0f, 1e-3f);
        engine::RefPtr<ComboStreakAnim> keep(banner);
        advance(2.0f);
        EXPECT_EQ(banner->getParent(), nullptr);
    }
}

TEST_F(ScoreEffectsTest, TheTwoLabelMakersUseTheirFonts) {
    EXPECT_EQ(makeComboLabel(scene(), "+5")->getBMFontFilePath(), "fonts/number_combo.fnt");
    // The chain label can be made without a parent, whereas the combo label above is given the
    // scene.
    EXPECT_EQ(makeChainLabel(nullptr, "x5")->getBMFontFilePath(), "fonts/number_chain.fnt");
}

}  // namespace
