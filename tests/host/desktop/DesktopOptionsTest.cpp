/*
 * Exercises the command-line parser on its own, without starting the program: the defaults, both
 * spellings of a value, the refusals with their messages, and the usage text. Each parse goes
 * through the fixture's helper, which supplies the program name and hands back either the options
 * or an empty result with the reason in the error string.
 */
#include "host/desktop/DesktopOptions.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using host::DesktopOptions;

class DesktopOptionsTest : public testing_support::EngineTest {
protected:
    // The arguments are taken by value, so inserting the program name as argv[0] leaves the
    // caller's list alone. Unlike the argv of main, this array has no null after its last entry,
    // so the parser has to go by the count.
    std::optional<DesktopOptions> parse(std::vector<const char*> args, std::string& error) {
        args.insert(args.begin(), "tarnesk_desktop");
        return host::parseDesktopOptions(static_cast<int>(args.size()), args.data(), error);
    }
};

TEST_F(DesktopOptionsTest, NoArgumentsGiveTheDefaults) {
    std::string error;
    auto options = parse({}, error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_FALSE(options->headless);
    EXPECT_EQ(options->frames, 60);
    // Tells the default of 60 apart from a count the caller asked for.
    EXPECT_FALSE(options->framesGiven);
    EXPECT_TRUE(options->screenshot.empty());
    EXPECT_TRUE(options->touches.empty());
    EXPECT_FALSE(options->tutorial);
    EXPECT_EQ(options->frame, engine::Size(750.0f, 1334.0f));
    EXPECT_FALSE(options->seed.has_value());
}

TEST_F(DesktopOptionsTest, EveryOptionTakesItsValueSeparateOrAfterAnEqualsSign) {
    for (bool inlineValues : {false, true}) {
        SCOPED_TRACE(inlineValues);
        std::vector<std::string> words;
        // Builds "--frames=7" as one word in the inline pass and "--frames", "7" as two in the
        // other. Flags without a value bypass it, since they are spelled the same in both passes.
        auto add = [&](const std::string& name, const std::string& value) {
            if (inlineValues) {
                words.push_back(name + "=" + value);
            } else {
                words.push_back(name);
                words.push_back(value);
            }
        };
        words.push_back("--headless");
        add("--frames", "7");
        add("--screenshot", "out.png");
        add("--touches", "drag.txt");
        words.push_back("--tutorial");
        add("--frame", "1080x2400");
        // The largest 32-bit unsigned value, which must survive intact; one more is among the
        // refused cases below.
        add("--seed", "4294967295");
        add("--writable-dir", "/tmp/where");
        add("--settings", "staging.json");
        // The pointers are collected only once all words are in, because a growing vector may move
        // its strings and leave earlier c_str() pointers dangling.
        std::vector<const char*> args;
        for (const auto& word : words) args.push_back(word.c_str());

        std::string error;
        auto options = parse(args, error);
        ASSERT_TRUE(options.has_value()) << error;
        EXPECT_TRUE(options->headless);
        EXPECT_EQ(options->frames, 7);
        EXPECT_TRUE(options->framesGiven);
        EXPECT_EQ(options->screenshot, "out.png");
        EXPECT_EQ(options->touches, "drag.txt");
        EXPECT_TRUE(options->tutorial);
        EXPECT_EQ(options->frame, engine::Size(1080.0f, 2400.0f));
        EXPECT_EQ(options->seed, 4294967295u);
        EXPECT_EQ(options->writableDir, "/tmp/where");
        EXPECT_EQ(options->settings, "staging.json");
    }
}

TEST_F(DesktopOptionsTest, BadOptionsAreRefusedWithTheReason) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // A missing value and an empty one are told apart: "--touches" at the end needs a value, while
    // "--screenshot=" has one that is empty and needs a path. A frame is refused for a zero side,
    // an oversized side or a third part.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-1"}, "whole number"},
        {{"--frames", "ten"}, "whole number"},
        {{"--frames", "3.5"}, "whole number"},
        {{"--frame", "750"}, "WxH"},
        {{"--frame", "0x1334"}, "WxH"},
        {{"--frame", "750x99999"}, "WxH"},
        {{"--frame", "750x1334x2"}, "WxH"},
        {{"--seed", "4294967296"}, "--seed needs"},
        {{"--seed", "-3"}, "--seed needs"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--screenshot="}, "--screenshot needs a path"},
        {{"--touches"}, "--touches needs a value"},
        {{"--settings"}, "--settings needs a value"},
        {{"headless"}, "unknown option \"headless\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string error;
        EXPECT_FALSE(parse(c.args, error).has_value());
        // Looks for a fragment, so the wording around it may change freely.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(DesktopOptionsTest, TheUsageNamesEveryOption) {
    const std::string usage = host::desktopUsage();
    // The space after "--frame" matters: without it, the text of "--frames" would satisfy the
    // search even if "--frame" were missing.
    for (const char* option : {"--headless", "--touches", "--frames", "--screenshot", "--tutorial", "--frame ",
                               "--seed", "--writable-dir", "--settings", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
