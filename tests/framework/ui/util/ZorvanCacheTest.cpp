/*
 * Takes particles, skeletons and sprites from keyed pools and checks when a node is reused, made
 * anew or reset. A pooled node counts as free while it has no parent: asking twice without
 * attaching returns the same node, and attaching it makes the next request look further. The pools
 * hang on a shared registry that exists only after first use and goes away with the director's
 * reset hook. Reuse resets differ by kind, and a user callback can run before them. The last test
 * uses the shipped particle art instead of files written by the fixture.
 */
#include "framework/ui/util/ZorvanCache.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/ui/util/ParticleCache.h"
#include "framework/ui/widgets/PellwickSpine.h"
#include "framework/ui/widgets/SpineAnimation.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/StandinArt.h"
#include "tests/support/WidgetFixtures.h"

namespace {

using engine::Node;
using testing_support::EngineTest;

// Serves as both the file path below the writable directory and the key of the pool.
constexpr const char* kGold = "particle/gold_light.plist";

class ZorvanCacheTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The particle written with 0.3f has stopped by itself once a test advances 1 s.
        testing_support::writeParticle(writableDir() / kGold, 0.3f);
        testing_support::writeSkeleton(writableDir() / "spine/hero", {{"idle", 1.0f}});
        testing_support::writeSkeleton(writableDir() / "spine/other", {{"idle", 1.0f}});
    }
    // Tells a missing entry from a filled one by returning 0. The registry has to exist, because
    // getCache gives null for a type before that.
    static std::size_t pooled(ZorvanCache::Type type, const std::string& key) {
        const auto* entry = ZorvanCache::getCache(type)->getEntry(key);
        return entry ? entry->size() : 0;
    }
};

TEST_F(ZorvanCacheTest, ParticlesAreMadeOnlyWhenAllAreBusyAndComeBackRestarted) {
    Node* first = ZorvanCache::getParticle(kGold);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pooled(ZorvanCache::Type::Particle, kGold), 1u);
    EXPECT_EQ(ZorvanCache::getParticle(kGold), first);  // taken but not attached: the same again
    EXPECT_EQ(pooled(ZorvanCache::Type::Particle, kGold), 1u);

    // Attaching is what marks the node as busy; there is no separate call to take or return it.
    scene()->addChild(first);
    Node* second = ZorvanCache::getParticle(kGold);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(pooled(ZorvanCache::Type::Particle, kGold), 2u);
    scene()->addChild(second);

    advance(1.0f);  // the first has played out
    auto* system = static_cast<engine::ParticleSystem*>(first);
    EXPECT_FALSE(system->isActive());
    // Detaching makes the node free again, and as the oldest in the pool it is found before second
    // has to be considered.
    first->removeFromParent();
    EXPECT_EQ(ZorvanCache::getParticle(kGold), first);
    EXPECT_TRUE(system->isActive());
    // The played-out system is started over from time 0; without that a reused particle would show
    // nothing.
    EXPECT_FLOAT_EQ(system->getElapsed(), 0.0f);
    EXPECT_EQ(pooled(ZorvanCache::Type::Particle, kGold), 2u);
}

TEST_F(ZorvanCacheTest, PreloadedParticlesAreHandedOutInOrder) {
    ZorvanCache::preloadParticle(kGold, 3);
    EXPECT_EQ(pooled(ZorvanCache::Type::Particle, kGold), 3u);
    std::vector<Node*> taken;
    for (int i = 0; i < 4; ++i) {
        taken.push_back(ZorvanCache::getParticle(kGold));
        // Each node is attached before the next request; otherwise all four calls would return the
        // first one.
        scene()->addChild(taken.back());
    }
    const auto* entry = ZorvanCache::getCache(ZorvanCache::Type::Particle)->getEntry(kGold);
    // Three came from the preload, and the fourth was made because those were all busy. It is
    // added at the end, so the order of handing out matches the pool's.
    ASSERT_EQ(entry->size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(taken[i], entry->at(i));
}

TEST_F(ZorvanCacheTest, SkeletonsAreResetAndSpritesKeepTheirState) {
    auto* skeleton = ZorvanCache::getSpineAnimation("spine/hero.json", "");
    ASSERT_NE(dynamic_cast<zorvan::SpineAnimation*>(skeleton), nullptr);
    skeleton->setRotation(40.0f);
    skeleton->setOpacity(12);
    skeleton->setScale(3.0f);
    // Still unattached, so the same skeleton comes back, now reset.
    EXPECT_EQ(ZorvanCache::getSpineAnimation("spine/hero.json", ""), skeleton);
    EXPECT_FLOAT_EQ(skeleton->getRotation(), 0.0f);
    EXPECT_EQ(skeleton->getOpacity(), 255);
    EXPECT_FLOAT_EQ(skeleton->getScale(), 3.0f);  // only rotation and opacity are reset

    engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("cell/gold.png", {20, 20});
    Node* sprite = ZorvanCache::getSprite("cell/gold.png");
    ASSERT_NE(dynamic_cast<engine::Sprite*>(sprite), nullptr);
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 20.0f);
    sprite->setRotation(30.0f);
    sprite->setOpacity(100);
    // Unlike skeletons, sprites come back as they were left, so a caller has to set rotation and
    // opacity itself.
    EXPECT_EQ(ZorvanCache::getSprite("cell/gold.png"), sprite);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 30.0f);
    EXPECT_EQ(sprite->getOpacity(), 100);

    // Not a frame: the picture file of that name.
    ASSERT_TRUE(testing_support::writeSolidPng(writableDir() / "pic/star.png", 6, 3));
    Node* fromFile = ZorvanCache::getSprite("pic/star.png");
    ASSERT_NE(fromFile, nullptr);
    // The width of 6 is that of the picture written above, which shows that the file was loaded.
    EXPECT_FLOAT_EQ(fromFile->getContentSize().width, 6.0f);
}

TEST_F(ZorvanCacheTest, ResetCallbackRunsBeforeTheKindsOwnReset) {
    std::vector<Node*> seen;
    ZorvanCache::setSpineAnimationResetCallback([&](Node* node) {
        seen.push_back(node);
        node->setRotation(45.0f);
        node->setPositionX(7.0f);
    });
    Node* skeleton = ZorvanCache::getSpineAnimation("spine/hero.json", "");
    // The callback also runs for a node that was only just made, not just for reused ones.
    EXPECT_EQ(seen, std::vector<Node*>{skeleton});
    // The kind's own reset comes afterwards and overwrites the callback's 45 degrees, while the x
    // position is outside that reset and stays at 7.
    EXPECT_FLOAT_EQ(skeleton->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(skeleton->getPositionX(), 7.0f);
}

TEST_F(ZorvanCacheTest, EntriesAreKeyedByTheSkeletonAlone) {
    auto* node = dynamic_cast<zorvan::SpineAnimation*>(ZorvanCache::getSpineAnimation("spine/hero.json", ""));
    ASSERT_NE(node, nullptr);
    auto* again =
        dynamic_cast<zorvan::SpineAnimation*>(ZorvanCache::getSpineAnimation("spine/hero.json", "spine/other.atlas"));
    ASSERT_EQ(again, node);
    // The second request names another atlas but gets the pooled node, which keeps the page it was
    // first loaded with. Callers that need both atlases cannot tell them apart by key.
    EXPECT_EQ(again->getSkeleton()->getAtlasPages().at(0), (writableDir() / "spine/hero.png").string());
}

TEST_F(ZorvanCacheTest, MissingResourcesAndUnknownKindsGiveNull) {
    EXPECT_EQ(ZorvanCache::getCachedObject({kGold}, static_cast<ZorvanCache::Type>(0)), nullptr)
        << "no pool before the registry exists";
    // Has to come after the check above, which needs the registry not to exist yet. From here on
    // null means an unknown kind or an empty parameter list.
    ZorvanCache::shared();
    EXPECT_EQ(ZorvanCache::getCachedObject({kGold}, static_cast<ZorvanCache::Type>(3)), nullptr);
    EXPECT_EQ(ZorvanCache::getCachedObject({}, ZorvanCache::Type::Particle), nullptr);

    // Asked twice, because a failed first attempt must not leave an entry that changes the second
    // answer.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(ZorvanCache::getParticle("particle/missing.plist"), nullptr);
        EXPECT_EQ(ZorvanCache::getSpineAnimation("spine/missing.json", ""), nullptr);
        EXPECT_EQ(ZorvanCache::getSprite("missing.png"), nullptr);
    }
    ZorvanCache::preloadParticle("particle/missing.plist", 5);
    // A failed preload puts no null nodes into the pool, which a later request could otherwise
    // hand out.
    EXPECT_EQ(pooled(ZorvanCache::Type::Particle, "particle/missing.plist"), 0u);
}

TEST_F(ZorvanCacheTest, ClearingAndTheResetHookEmptyThePools) {
    Node* kept = ZorvanCache::getParticle(kGold);
    scene()->addChild(kept);
    ZorvanCache::clearAll();
    EXPECT_EQ(pooled(ZorvanCache::Type::Particle, kGold), 0u);
    EXPECT_EQ(kept->getParent(), scene());  // an attached node lives on in its parent
    // The old node is still alive in the scene, so a new one cannot share its address and the
    // comparison is meaningful.
    EXPECT_NE(ZorvanCache::getParticle(kGold), kept);

    engine::Director::resetForTest();
    // The hook removes the registry itself, so there is no pool at all, whereas clearAll leaves
    // empty ones behind.
    EXPECT_EQ(ZorvanCache::getCache(ZorvanCache::Type::Particle), nullptr);
}

TEST_F(ZorvanCacheTest, ParticleCacheIsAPoolOfItsOwn) {
    Node* own = ParticleCache::shared()->getParticle(kGold);
    ASSERT_NE(own, nullptr);
    // The same key in the other cache gives a different node, so attaching or clearing in one does
    // not affect the other.
    EXPECT_NE(ZorvanCache::getParticle(kGold), own);
    EXPECT_EQ(ParticleCache::shared()->getParticle(kGold), own);
    ParticleCache::shared()->preload(kGold, 2);
    scene()->addChild(own);
    Node* next = ParticleCache::shared()->getParticle(kGold);
    // With own attached, the request has to move on to another node of the pool.
    EXPECT_NE(next, own);
    EXPECT_NE(next, nullptr);
}

}  // namespace

namespace {

using ShippedParticleTest = testing_support::EngineTest;

TEST_F(ShippedParticleTest, TheGoldLightThatTheSplashPreloadsLoopsWhileShown) {
    // Has to come before the preload, which reads the particle file; this fixture writes none of
    // its own.
    testing_support::useStandinArt();
    ZorvanCache::preloadParticle(kGold, 3);
    const auto* entry = ZorvanCache::getCache(ZorvanCache::Type::Particle)->getEntry(kGold);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->size(), 3u);
    auto* system = static_cast<engine::ParticleSystem*>(ZorvanCache::getParticle(kGold));
    // A negative duration means that the system emits without end.
    EXPECT_LT(system->getDuration(), 0.0f);
    EXPECT_NE(system->getTexture(), nullptr);
    scene()->addChild(system);
    // Far longer than a short burst would last, so a system that is still active and has particles
    // must be looping.
    advance(5.0f);
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0u);
}

}  // namespace
