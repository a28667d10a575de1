/*
 * Follows a board cell through filling, clearing, highlighting, freezing and falling. The fixture
 * puts cells on the scene at a known home position; the tests drive them, step time where an
 * animation has to run, and read back state, picture, position and opacity. Fill state, visibility
 * and position are separate things here: a cell counts as empty as soon as it is cleared, while
 * its effect plays on, and its home stays put while effects move the sprite. Clear particles and
 * the cube light go on the scene, not on the cell. Decors 1 to 4 are colours and 100 is the coin,
 * which uses particle files with index 4.
 */
#include "game/board/CellSprite.h"

#include "engine/base/Random.h"
#include "engine/render/ParticleSystem.h"
#include "framework/core/DocumentUtils.h"
#include "framework/ui/util/NodeUtils.h"
#include "tests/game/board/BoardUiFixture.h"

#include <cmath>

namespace {

using engine::Vec2;

class CellSpriteTest : public board_test::BoardUiTest {
protected:
    // Positions the cell after adding it to the scene; that position becomes its home. The check
    // is not a fatal one because those cannot be used in a function that returns a value, so a
    // failed cell comes back as null.
    CellSprite* makeCell(float size = 72.0f, Vec2 home = Vec2(200, 300)) {
        auto* cell = zorvan::make<CellSprite>(scene(), size);
        EXPECT_NE(cell, nullptr);
        if (cell)
            cell->setPosition(home);
        return cell;
    }
    /// The particle systems the clear effect put on the scene.
    std::vector<engine::ParticleSystem*> sceneParticles() {
        // Collected into a list of its own, so callers can remove the particles from the scene
        // while looping over it.
        std::vector<engine::ParticleSystem*> found;
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* particle = dynamic_cast<engine::ParticleSystem*>(child))
                found.push_back(particle);
        }
        return found;
    }
    // Needs both conditions, because a cell can be hidden by its scale or by its opacity alone.
    static bool shown(const CellSprite* cell) { return cell->getScale() > 0.0f && cell->getDisplayedOpacity() > 0; }
};

TEST_F(CellSpriteTest, FillScaleIsTheCellSizeOverThePictureWidthAndAZeroWidePictureFails) {
    // 70.9 becomes 70, and 70 / 72 is about 0.972.
    EXPECT_EQ(makeCell(70.9f)->getFillScale(), 70.0f / 72.0f);  // the size is truncated first
    EXPECT_EQ(makeCell(72.0f)->getCellSize(), 72);

    // Replaces the frame the fixture registered; dividing by its width of 0 would give an infinite
    // scale, so creation has to fail and log why.
    engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("blocks/block_1_nor.png", {0, 72});
    EXPECT_EQ(zorvan::create<CellSprite>(72.0f), nullptr);  // no infinite scale
    EXPECT_TRUE(logs().contains("has no width"));
    engine::SpriteFrameCache::shared()->removeSpriteFrameByName("blocks/block_1_nor.png");
    EXPECT_EQ(zorvan::create<CellSprite>(72.0f), nullptr);  // and no frame at all
}

// One state table: each row drives a fresh cell through a few operations and reads it back.
TEST_F(CellSpriteTest, StateTable) {
    // The operations to run and what must be true straight after them, with no frame stepped in
    // between.
    struct Row {
        const char* name;
        std::function<void(CellSprite*)> drive;
        bool filled;
        int decor;
        bool shimmer;
        bool visible;
    };
    const Row rows[] = {
        {"fresh", [](CellSprite*) {}, false, 0, false, false},
        {"fill", [](CellSprite* c) { c->fill(2); }, true, 2, false, true},
        {"fill twice keeps the first decor",
         [](CellSprite* c) {
             c->fill(2);
             c->fill(3);
         },
         true, 2, false, true},
        {"empty on an empty cell", [](CellSprite* c) { c->empty(); }, false, 0, false, false},
        {"clearFill on an empty cell", [](CellSprite* c) { c->clearFill(0, 1); }, false, 0, false, false},
        {"coin", [](CellSprite* c) { c->fill(100); }, true, 100, true, true},
        {"coin emptied, then a colour",
         [](CellSprite* c) {
             c->fill(100);
             c->empty();
             c->fill(1);
         },
         true, 1, false, true},
        {"coin cleared", [](CellSprite* c) { c->clearFill(0, 100); }, false, 0, false, false},
        {"coin cleared then a colour",
         [](CellSprite* c) {
             c->fill(100);
             c->clearFill(0, 100);
             c->fill(1);
         },
         true, 1, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Earlier cells stay on the scene at the same spot, so the checks below look only at this
        // cell and its own children.
        CellSprite* cell = makeCell();
        row.drive(cell);
        EXPECT_EQ(cell->isFilled(), row.filled);
        EXPECT_EQ(cell->getDecor(), row.decor);
        EXPECT_EQ(cell->getGoldParticle() != nullptr, row.shimmer);
        // Counts the attached systems as well as checking the pointer: a shimmer that was
        // forgotten but not detached would leave the pointer null and still be drawn.
        int shimmers = 0;
        for (engine::Node* child : cell->getChildren())
            shimmers += dynamic_cast<engine::ParticleSystem*>(child) ? 1 : 0;
        EXPECT_EQ(shimmers, row.shimmer ? 1 : 0);
        EXPECT_EQ(shown(cell), row.visible);
        EXPECT_EQ(cell->getHomePosition(), Vec2(200, 300));
    }
}

TEST_F(CellSpriteTest, ClearingACoinCellGivesTheShimmerBackBeforeTheEffectAndTheCellEndsOutOfSight) {
    CellSprite* cell = makeCell();
    cell->fill(100);
    // Taken before the clear, after which the cell no longer gives it out.
    engine::Node* shimmer = cell->getGoldParticle();
    ASSERT_NE(shimmer, nullptr);
    cell->clearFill(0, 100);
    EXPECT_EQ(shimmer->getParent(), nullptr);  // back in its pool at once
    EXPECT_FALSE(cell->isFilled());
    // The cell is already empty in its state; only its picture needs the time to disappear.
    advance(1.0f);
    EXPECT_FALSE(shown(cell));
}

TEST_F(CellSpriteTest, ClearEffectBurstsAfterItsTurnIntoTheDecorsParticlesOverEverything) {
    struct Case {
        int order;
        int decor;
        int index;
        float earliest;  // the burst waits for order × 0.03 s
    };
    // The second case waits for 3 × 0.03 = 0.09 s, and its coin decor must lead to files with
    // index 4, not 100.
    for (const Case c : {Case{0, 2, 2, 0.0f}, Case{3, 100, 4, 0.09f}}) {
        SCOPED_TRACE(c.order);
        // Particles left from the previous case would end the wait below at once and spoil the
        // count.
        for (engine::ParticleSystem* old : sceneParticles()) old->removeFromParent();
        CellSprite* cell = makeCell();
        cell->fill(c.decor);
        cell->clearFill(c.order, c.decor);
        const float burst = stepUntil([&] { return !sceneParticles().empty(); }, 1.0f);
        // Strictly later even for order 0, so at least one frame passes before the burst.
        EXPECT_GT(burst, c.earliest);
        EXPECT_LT(burst, c.earliest + 0.1f);
        const std::vector<engine::ParticleSystem*> particles = sceneParticles();
        // Stops here on any other count, because the loop below indexes the list and relies on the
        // order dust, sparvel, light.
        ASSERT_EQ(particles.size(), 3u);
        const char* kinds[] = {"dust", "sparvel", "light"};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(particles[i]->getLocalZOrder(), 501);
            EXPECT_TRUE(particles[i]->isAutoRemoveOnFinish());
            EXPECT_EQ(particles[i]->getPosition(), Vec2(200, 300));  // the cell's centre on the scene
            const std::string file = zorvan::to_string("particle/cell_clear/%s_%d.plist", kinds[i], c.index);
            // Loads the expected file for comparison; start colour and particle limit serve as its
            // fingerprint.
            auto* reference = engine::ParticleSystem::create(file);
            ASSERT_NE(reference, nullptr) << file;
            EXPECT_EQ(particles[i]->getDescription().startColor, reference->getDescription().startColor) << file;
            EXPECT_EQ(particles[i]->getDescription().maxParticles, reference->getDescription().maxParticles) << file;
        }
    }
    EXPECT_EQ(getDustParticlePath(100), "particle/cell_clear/dust_4.plist");
    EXPECT_EQ(getSparvelParticlePath(3), "particle/cell_clear/sparvel_3.plist");
    EXPECT_EQ(getLightParticlePath(100), "particle/cell_clear/light_4.plist");
}

TEST_F(CellSpriteTest, HighlightRaisesAndEnlargesAndOffRestoresWithoutMovingHome) {
    // A size of 70 makes the fill scale differ from 1, so the enlarged scale is about 1.021 and a
    // plain 1.05 would be noticed.
    CellSprite* cell = makeCell(70.0f);
    cell->fill(2);
    cell->setHighlight(true, 3);
    // Raised by 10, while the home below stays where it was.
    EXPECT_EQ(cell->getPosition(), Vec2(200, 310));
    EXPECT_FLOAT_EQ(cell->getScale(), cell->getFillScale() * 1.05f);
    EXPECT_EQ(cell->getHomePosition(), Vec2(200, 300));
    ASSERT_NE(cell->getLightParticle(), nullptr);
    EXPECT_TRUE(cell->getLightParticle()->isActive());
    cell->setHighlight(false, 1);
    EXPECT_EQ(cell->getPosition(), Vec2(200, 300));
    EXPECT_EQ(cell->getScale(), cell->getFillScale());
    // The light is switched off but kept, so the pointer must still be valid here.
    EXPECT_FALSE(cell->getLightParticle()->isActive());
}

TEST_F(CellSpriteTest, HighlightPictureKeepsTheCoinAndLightsACellInItsOwnColourForACoinPiece) {
    struct Case {
        int cellDecor;
        int pieceDecor;
        const char* picture;
    };
    // A coin cell keeps its coin picture, a coin piece leaves the cell its own colour, and
    // otherwise the piece's colour wins.
    const Case cases[] = {
        {100, 2, "blocks/block_100_highlight.png"},
        {3, 100, "blocks/block_3_highlight.png"},
        {3, 2, "blocks/block_2_highlight.png"},
    };
    auto* frames = engine::SpriteFrameCache::shared();
    for (const Case& c : cases) {
        CellSprite* cell = makeCell();
        cell->fill(c.cellDecor);
        EXPECT_EQ(cell->getCellHighlightRes(c.pieceDecor), c.picture);
        cell->setHighlight(true, c.pieceDecor);
        // Checks the frame really on display too, since a correct name alone would not show that
        // the highlight uses it.
        EXPECT_TRUE(cell->isFrameDisplayed(frames->getSpriteFrameByName(c.picture))) << c.picture;
    }
}

TEST_F(CellSpriteTest, AClearedCellStaysInvisibleWhenItsHighlightIsSwitchedOff) {
    // The scene leaves cleared cells lit; the next drag switches the highlight off on the empty cell.
    CellSprite* cell = makeCell();
    cell->fill(1);
    cell->setHighlight(true, 1);
    cell->clearFill(0, 1);
    advance(1.0f);
    cell->setHighlight(false, 1);
    EXPECT_EQ(cell->getScale(), cell->getFillScale());  // the scale comes back...
    EXPECT_EQ(cell->getDisplayedOpacity(), 0);          // ...but no ghost block shows
}

TEST_F(CellSpriteTest, FreezeReusesItsOverlayAndUnfreezeWithoutOneDoesNothing) {
    CellSprite* cell = makeCell();
    // A cell that was never frozen has no overlay to fade, and must not create one for it.
    cell->unfreeze(0.0f);
    EXPECT_EQ(cell->getChildrenCount(), 0u);

    cell->fill(1);
    cell->freeze(0.2f);
    engine::RefPtr<engine::Sprite> overlay(cell->getFreezeSprite());  // kept to look at after its removal
    ASSERT_NE(overlay.get(), nullptr);
    advance(0.1f);
    EXPECT_EQ(overlay->getOpacity(), 0);  // waits out its delay
    // 0.6 s after the freeze, so 0.4 s beyond its delay: the fade in is over.
    advance(0.5f);
    EXPECT_EQ(overlay->getOpacity(), 255);
    // Freezing again keeps the same sprite but starts its fade from 0.
    cell->freeze(0.0f);
    EXPECT_EQ(cell->getFreezeSprite(), overlay.get());
    EXPECT_EQ(overlay->getOpacity(), 0);  // fades in again
    cell->unfreeze(0.0f);
    // The cell lets go of the overlay at once, though the sprite stays attached until it has faded
    // out.
    EXPECT_EQ(cell->getFreezeSprite(), nullptr);
    advance(0.5f);
    EXPECT_EQ(overlay->getParent(), nullptr);
    cell->freeze(0.0f);
    // The reference held above keeps the old sprite alive, so a new one cannot turn up at the same
    // address and confuse this comparison.
    EXPECT_NE(cell->getFreezeSprite(), overlay.get());  // a new one after an unfreeze
}

TEST_F(CellSpriteTest, FallLiftsTheCellAndCarriesItOffTheBottomThenLeavesItEmptyAtHome) {
    const Vec2 home(300, 700);
    // The throw is random, so several seeds are tried against limits that hold for all of them.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        engine::Random::shared()->seed(seed);
        CellSprite* cell = makeCell(72.0f, home);
        // A coin, so that the fall also has to give up the shimmer.
        cell->fill(100);
        cell->fall(0.1f);
        float elapsed = 0.0f;
        float peak = home.y;
        float maxTurn = 0.0f;
        Vec2 last = home;
        // The cell empties itself when the fall ends; the cap of 2 s stops the loop if that never
        // happens.
        while (cell->isFilled() && elapsed < 2.0f) {
            // Read before the step, because the step that ends the fall also puts the cell back
            // home. What remains after the loop is the last position in flight.
            last = cell->getPosition();
            step();
            elapsed += kFrame;
            // Covers the frames that lie inside the 0.1 s delay, when nothing may move yet.
            if (elapsed < 0.09f) {
                EXPECT_EQ(cell->getPosition(), home);
            }
            peak = std::max(peak, cell->getPosition().y);
            maxTurn = std::max(maxTurn, std::fabs(cell->getRotation()));
        }
        // 0.1 + 0.5 = 0.6 s at the least, with one frame allowed for rounding to whole frames.
        EXPECT_GE(elapsed, 0.6f - kFrame);      // delay + at least 0.5 s
        EXPECT_LE(elapsed, 0.8f + 2 * kFrame);  // delay + under 0.7 s
        EXPECT_GT(peak, home.y);                // lifted first
        EXPECT_LE(peak, home.y + 300.0f);
        EXPECT_LE(maxTurn, 60.0f);
        EXPECT_LE(std::fabs(last.x - home.x), 220.0f);
        // From a home at y = 700 this means below -300, well under the bottom edge.
        EXPECT_LT(last.y, home.y - 1000.0f);  // nearly a screen height down
        EXPECT_FALSE(cell->isFilled());
        EXPECT_EQ(cell->getGoldParticle(), nullptr);
        EXPECT_EQ(cell->getPosition(), home);
        EXPECT_EQ(cell->getHomePosition(), home);
        EXPECT_FALSE(shown(cell));
        EXPECT_EQ(cell->getRotation(), 0.0f);  // upright for its next block
    }
}

TEST_F(CellSpriteTest, FallOfANothingShownCellRunsNothingAndEmptiesAFilledOne) {
    CellSprite* empty = makeCell();
    empty->fall(0.0f);
    // An empty cell has nothing to drop, so no action may be started.
    EXPECT_EQ(empty->getNumberOfRunningActions(), 0u);

    CellSprite* shrunk = makeCell();
    shrunk->fill(1);
    // Filled but invisible: there is nothing to animate, yet the cell must still be emptied, or it
    // would stay filled with no fall left to do it.
    shrunk->setScale(0.0f);
    shrunk->fall(0.0f);
    EXPECT_FALSE(shrunk->isFilled());
    EXPECT_EQ(shrunk->getNumberOfRunningActions(), 0u);
}

TEST_F(CellSpriteTest, EmptyPutsTheCellBackHomeAndCubeLightFlashesOnTheScene) {
    CellSprite* cell = makeCell();
    cell->fill(1);
    cell->setHighlight(true, 1);
    // Called while the cell is lit and raised to y = 310, so both the lift and the highlight have
    // to be undone.
    cell->empty();
    EXPECT_EQ(cell->getPosition(), Vec2(200, 300));
    EXPECT_FALSE(cell->isHighlighted());

    const std::size_t before = scene()->getChildrenCount();
    cell->showCubeLight();
    ASSERT_EQ(scene()->getChildrenCount(), before + 1);
    // The newest child, found by its place at the end of the list.
    engine::Node* light = scene()->getChildren().back();
    EXPECT_EQ(light->getPosition(), Vec2(200, 300));
    advance(0.2f);
    EXPECT_GT(light->getOpacity(), 200);
    advance(0.3f);
    // Half a second after the flash began, the light has removed itself.
    EXPECT_EQ(scene()->getChildrenCount(), before);

    // Created without a parent, so there is no scene to put a light or particles on, and both
    // calls must return without adding any.
    auto* offStage = zorvan::create<CellSprite>(72.0f);
    offStage->showCubeLight();
    offStage->createParticle(getDustParticlePath(1));
    EXPECT_EQ(scene()->getChildrenCount(), before);  // a cell in no scene adds nothing
}

}  // namespace
