/*
 * Pins the engine's random helpers by running a std::mt19937 beside them and comparing results
 * draw by draw. The tests share one engine through Random::shared(), so a test that expects exact
 * values seeds it first, while the range tests accept whatever state they find. The shuffles and
 * the device source are checked apart from that engine, each against its own reference.
 */
#include "engine/base/Random.h"

#include "tests/support/EngineTest.h"

#include <map>
#include <numeric>

namespace {

using engine::Random;

class RandomTest : public testing_support::EngineTest {};

TEST_F(RandomTest, SeedGivesTheStandardTwisterSequence) {
    Random::shared()->seed(5489u);
    // The 10000th output of a default-seeded mt19937 is fixed by the standard.
    std::uint32_t value = 0;
    for (int i = 0; i < 10000; ++i) value = Random::shared()->engine()();
    EXPECT_EQ(value, 4123659995u);
}

TEST_F(RandomTest, UniformIntCoversBothEndsAndNothingElse) {
    std::map<std::int64_t, int> seen;
    // Integer division truncates toward zero, so -220 gives -1, 220 gives 1 and everything between
    // gives 0. The keys -1 and 1 therefore appear only when the exact ends are drawn. With 441
    // possible values, 4000 draws miss a given end about once in nine thousand runs.
    for (int i = 0; i < 4000; ++i) ++seen[Random::shared()->uniformInt(-220, 220) / 220];
    EXPECT_EQ(seen.begin()->first, -1);
    EXPECT_EQ(seen.rbegin()->first, 1);

    std::map<std::int64_t, int> small;
    for (int i = 0; i < 600; ++i) ++small[Random::shared()->uniformInt(1, 6)];
    ASSERT_EQ(small.size(), 6u);
    EXPECT_EQ(small.begin()->first, 1);
    EXPECT_EQ(small.rbegin()->first, 6);
    EXPECT_EQ(Random::shared()->uniformInt(5, 5), 5);
    // A reversed range yields its first argument.
    EXPECT_EQ(Random::shared()->uniformInt(7, 3), 7);
}

TEST_F(RandomTest, DrawsArePinnedToOurOwnAlgorithm) {
    // Same seed, same values with every standard library: the helpers are ours.
    std::mt19937 reference(42u);
    Random::shared()->seed(42u);
    const std::uint64_t a = reference();
    const std::uint64_t b = reference();
    // The first output is the low word and the second the high word; swapping them changes the
    // value. Shifting out 11 of the 64 bits leaves 53, and dividing by 2^53 puts the result in [0,
    // 1).
    const double canonical = static_cast<double>(((b << 32) | a) >> 11) / 9007199254740992.0;
    EXPECT_DOUBLE_EQ(Random::shared()->canonical53(), canonical);

    const std::uint32_t raw = reference();
    // A range of 2^32 values passes one raw output through unchanged. The match also shows that
    // canonical53 took exactly two outputs before it.
    EXPECT_EQ(Random::shared()->uniformInt(0, 0xFFFFFFFFll), static_cast<std::int64_t>(raw));
}

TEST_F(RandomTest, RealDrawsStayInsideHalfOpenRanges) {
    for (int i = 0; i < 2000; ++i) {
        float f = Random::shared()->uniformFloat(0.5f, 0.7f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LT(f, 0.7f);
        double d = Random::shared()->uniformDouble(0.0, 100.0);
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 100.0);
        EXPECT_GE(Random::shared()->randNonNegative(), 0);
    }
}

TEST_F(RandomTest, ForwardShuffleIsAPermutationAndRepeatsUnderTheSameSeed) {
    std::vector<int> first(20);
    std::iota(first.begin(), first.end(), 0);
    std::vector<int> second = first;
    std::mt19937 a(7u);
    std::mt19937 b(7u);
    engine::forwardShuffle(first, a);
    engine::forwardShuffle(second, b);
    EXPECT_EQ(first, second);
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);
    // The seed is fixed, so this cannot fail by chance; it rules out a shuffle that does nothing.
    EXPECT_NE(first, expected);
}

TEST_F(RandomTest, ProcessShuffleStartsFromTheDefaultSeedAfterReset) {
    std::vector<int> items{1, 2, 3, 4, 5, 6};
    std::vector<int> expected = items;
    std::mt19937 reference;  // default seed 5489
    engine::forwardShuffle(expected, reference);
    // Nothing here seeds this engine, so the match depends on the state each test starts with.
    engine::ProcessShuffleEngine::shared()->shuffle(items);
    EXPECT_EQ(items, expected);
}

TEST_F(RandomTest, DeviceSourceCanBeReplaced) {
    auto previous = engine::setDeviceRandomSource([] { return 1234u; });
    EXPECT_EQ(engine::deviceSeed(), 1234u);
    // The source is process-wide, so the old one goes back for the tests that follow.
    engine::setDeviceRandomSource(previous);
}

TEST_F(RandomTest, ASeededDeviceSourceRepeatsForItsSeedAloneAndKeepsApartFromTheSharedEngine) {
    auto draw = [](std::uint32_t seed) {
        engine::DeviceRandomSource source = engine::seededDeviceRandomSource(seed);
        std::vector<std::uint32_t> values;
        for (int i = 0; i < 8; ++i) values.push_back(source());
        return values;
    };
    const std::vector<std::uint32_t> first = draw(5489u);
    EXPECT_EQ(first, draw(5489u));
    EXPECT_NE(first, draw(5490u));
    // Not the shared engine's own sequence for that seed: deals would otherwise follow the shapes drawn.
    std::mt19937 shared(5489u);
    EXPECT_NE(first.front(), shared());
}

}  // namespace
