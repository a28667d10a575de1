/*
 * Follows particle systems from a description file through emission, the death of their last
 * particles and removal from the scene. The tests write property-list files into the writable
 * directory, create systems from them by relative path, and move time on with step and advance.
 * They cover finite, endless and reused systems, broken or extreme descriptions, and the state
 * worked out for a single particle.
 */
#include "engine/render/ParticleSystem.h"

#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <string>

namespace {

using engine::ParticleSystem;
using testing_support::EngineTest;

// The entry is spliced in as it stands, so an empty string gives a description with no duration
// key at all. Lives range over 0.4 ± 0.1 s, which makes 0.5 s the longest wait after emission
// ends.
std::string description(const std::string& durationEntry) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>)" +
           durationEntry + R"(
    <key>maxParticles</key><real>20</real>
    <key>particleLifespan</key><real>0.4</real>
    <key>particleLifespanVariance</key><real>0.1</real>
    <key>textureFileName</key><string>spark.png</string>
</dict></plist>)";
}

class ParticleSystemTest : public EngineTest {
protected:
    void write(const std::string& name, const std::string& durationEntry) {
        testing_support::writeTextFile(writableDir() / "particle" / name, description(durationEntry));
    }
};

TEST_F(ParticleSystemTest, FiniteSystemRemovesItselfWhenItsLastParticleDies) {
    write("gold_light.plist", "<key>duration</key><real>1.0</real>");
    ASSERT_TRUE(testing_support::writeSolidPng(writableDir() / "particle/spark.png", 4, 4));
    // The RefPtr keeps the system alive once the scene lets go of it, so its parent can still be
    // asked for after the removal.
    engine::RefPtr<ParticleSystem> system = ParticleSystem::create("particle/gold_light.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_FLOAT_EQ(system->getDuration(), 1.0f);
    ASSERT_NE(system->getTexture(), nullptr);
    system->setAutoRemoveOnFinish(true);
    scene()->addChild(system.get());

    advance(0.5f);
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0u);
    // The total is now 1.05 s, just past the duration of 1 s. Particles emitted near the end are
    // still alive, so the system must stay in the scene although it no longer emits.
    advance(0.55f);
    EXPECT_FALSE(system->isActive());  // emission ended at the duration
    EXPECT_EQ(system->getParent(), scene());
    advance(0.6f);  // longer than the longest life (0.5 s)
    EXPECT_EQ(system->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, PooledSystemEmitsAgainAfterReset) {
    write("block_light.plist", "<key>duration</key><real>0.2</real>");
    engine::RefPtr<ParticleSystem> pooled = ParticleSystem::create("particle/block_light.plist");
    pooled->setAutoRemoveOnFinish(true);
    scene()->addChild(pooled.get());
    // Emission for 0.2 s plus the longest life of 0.5 s ends by about 0.7 s, so one second is
    // enough for the system to finish and leave.
    advance(1.0f);
    ASSERT_EQ(pooled->getParent(), nullptr);
    EXPECT_TRUE(pooled->isFinished());

    // A reset restarts the clock and the emission but does not put the system back in the scene;
    // the caller has to add it again. The automatic removal set earlier still holds for the second
    // run.
    pooled->resetSystem();
    EXPECT_TRUE(pooled->isActive());
    EXPECT_FLOAT_EQ(pooled->getElapsed(), 0.0f);
    scene()->addChild(pooled.get());
    advance(0.1f);
    EXPECT_GT(pooled->getParticleCount(), 0u);
    EXPECT_EQ(pooled->getParent(), scene());
    advance(1.0f);
    EXPECT_EQ(pooled->getParent(), nullptr);
}

// A duration of -1 means emission without end, while a missing duration falls back to a finite
// default. Both systems ask for automatic removal, so the difference shows in which of them is
// still in the scene after ten seconds.
TEST_F(ParticleSystemTest, DurationRulesAndMissingFiles) {
    write("fireworks.plist", "<key>duration</key><real>-1</real>");
    write("dust.plist", "");
    engine::RefPtr<ParticleSystem> endless = ParticleSystem::create("particle/fireworks.plist");
    engine::RefPtr<ParticleSystem> dust = ParticleSystem::create("particle/dust.plist");
    ASSERT_TRUE(endless && dust);
    EXPECT_FLOAT_EQ(dust->getDuration(), engine::ParticleDescription::kDefaultDuration);
    endless->setAutoRemoveOnFinish(true);
    dust->setAutoRemoveOnFinish(true);
    scene()->addChild(endless.get());
    scene()->addChild(dust.get());
    advance(10.0f);
    EXPECT_EQ(endless->getParent(), scene());
    EXPECT_TRUE(endless->isActive());
    EXPECT_EQ(dust->getParent(), nullptr);

    // Stopping an endless one lets it finish.
    endless->stopSystem();
    // One second outlasts the longest life of 0.5 s, so the particles left at the stop are gone
    // and the removal can happen.
    advance(1.0f);
    EXPECT_EQ(endless->getParent(), nullptr);

    EXPECT_EQ(ParticleSystem::create("particle/none.plist"), nullptr);
    EXPECT_TRUE(logs().contains("description not found: particle/none.plist"));
    // The tags are left open, so the file exists but cannot be parsed; creation returns null just
    // as for a missing file.
    testing_support::writeTextFile(writableDir() / "particle/bad.plist", "<plist><dict>");
    EXPECT_EQ(ParticleSystem::create("particle/bad.plist"), nullptr);
}

// Huge numbers in a description must not turn into huge amounts of work or memory. The particle
// limit of 1e12 is cut to kMaxParticles, and the emission rate of 1e30 must fill the system up to
// that limit and stop there.
TEST_F(ParticleSystemTest, ExtremeDescriptionsStayBounded) {
    testing_support::writeTextFile(writableDir() / "particle/storm.plist",
                                   "<plist><dict><key>duration</key><real>0.1</real>"
                                   "<key>maxParticles</key><real>1e12</real>"
                                   "<key>emissionRate</key><real>1e30</real>"
                                   "<key>particleLifespan</key><real>0.05</real></dict></plist>");
    engine::RefPtr<ParticleSystem> storm = ParticleSystem::create("particle/storm.plist");
    ASSERT_TRUE(storm);
    EXPECT_EQ(storm->getDescription().maxParticles, engine::ParticleDescription::kMaxParticles);
    storm->setAutoRemoveOnFinish(true);
    scene()->addChild(storm.get());
    // At this rate a single frame asks for far more particles than fit, so the count reaches the
    // limit at once.
    step();
    EXPECT_EQ(storm->getParticleCount(), engine::ParticleDescription::kMaxParticles);
    // Emission for 0.1 s and a life of 0.05 s are over by about 0.15 s, well inside this wait.
    advance(0.3f);
    EXPECT_EQ(storm->getParent(), nullptr);
}

}  // namespace

namespace {

TEST_F(ParticleSystemTest, ParticlesMoveAndChangeAsTheirDescriptionSays) {
    // No variance: every particle flies straight up at 100 pt/s under a sideways pull, and shrinks and
    // fades from its start to its end look over its one-second life.
    testing_support::writeTextFile(writableDir() / "particle/up.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
    <key>duration</key><real>-1</real>
    <key>maxParticles</key><real>5</real>
    <key>particleLifespan</key><real>1</real>
    <key>emissionRate</key><real>60</real>
    <key>angle</key><real>90</real>
    <key>speed</key><real>100</real>
    <key>gravityx</key><real>40</real>
    <key>gravityy</key><real>0</real>
    <key>startParticleSize</key><real>20</real>
    <key>finishParticleSize</key><real>10</real>
    <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0</real>
    <key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>
    <key>finishColorRed</key><real>0</real><key>finishColorGreen</key><real>0</real>
    <key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>0</real>
</dict></plist>)");
    engine::RefPtr<ParticleSystem> system = ParticleSystem::create("particle/up.plist");
    ASSERT_NE(system, nullptr);
    scene()->addChild(system.get());
    step();  // emits the first particle
    ASSERT_FALSE(system->getParticles().empty());
    // A copy, so setting its remaining life below does not disturb the system's own particle.
    ParticleSystem::Particle particle = system->getParticles().front();
    particle.life = particle.lifetime - 0.5f;  // half way through its life
    // The state is worked out from the particle's remaining life, so no frames need to pass to
    // look at a later moment.
    const ParticleSystem::ParticleState state = system->stateOf(particle);
    // With t = 0.5 s the pull gives 0.5 * 40 * 0.25 = 5 points sideways and the speed gives 100 *
    // 0.5 = 50 points up. Size and colour are midway between start and finish: (20 + 10) / 2 = 15,
    // and red, blue and alpha at 0.5.
    EXPECT_NEAR(state.position.x, 0.5f * 40.0f * 0.25f, 1e-3f);
    EXPECT_NEAR(state.position.y, 50.0f, 1e-3f);
    EXPECT_NEAR(state.size, 15.0f, 1e-3f);
    EXPECT_NEAR(state.color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(state.color.b, 0.5f, 1e-3f);
    EXPECT_NEAR(state.color.a, 0.5f, 1e-3f);
}

}  // namespace
