/*
 * Checks how links reach the registered handlers: until processCachedUrl is first called, only the
 * newest link is stored, and afterwards each link is delivered at once.
 */
#include "app/DeeplinkHelper.h"

#include "tests/support/EngineTest.h"

namespace {

struct RecordingHandler : IntentHandler {
    explicit RecordingHandler(bool answer) : answer(answer) {}
    bool handleIntent(const std::string& url) override {
        seen.push_back(url);
        return answer;
    }
    bool answer = false;
    std::vector<std::string> seen;
};

class DeeplinkHelperTest : public testing_support::EngineTest {};

TEST_F(DeeplinkHelperTest, LinksWaitUntilTheGameAsksAndOnlyTheLatestIsKept) {
    RecordingHandler handler(false);
    IntentDispatcher::addHandler(&handler);
    // True although the handler would refuse, because the link is only stored here and nobody has
    // been asked yet.
    EXPECT_TRUE(DeeplinkHelper::open("app://b/first"));
    EXPECT_TRUE(DeeplinkHelper::open("app://b/second"));
    EXPECT_TRUE(handler.seen.empty());

    IntentDispatcher::processCachedUrl();
    EXPECT_EQ(handler.seen, std::vector<std::string>{"app://b/second"});
    IntentDispatcher::processCachedUrl();
    EXPECT_EQ(handler.seen.size(), 1u) << "a waiting link is delivered once";
}

TEST_F(DeeplinkHelperTest, OnceReadyEveryHandlerSeesEachLinkAndTheResultsAreOred) {
    RecordingHandler refuses(false);
    RecordingHandler takes(true);
    IntentDispatcher::addHandler(&refuses);
    IntentDispatcher::addHandler(&takes);
    // Nothing is waiting here; the call only makes the dispatcher ready.
    IntentDispatcher::processCachedUrl();
    // One handler accepts, so the result is true, and the other one still sees the link.
    EXPECT_TRUE(DeeplinkHelper::open("https://x.invalid/openMarket"));
    EXPECT_EQ(refuses.seen.size(), 1u);
    EXPECT_EQ(takes.seen.size(), 1u);
    takes.answer = false;
    EXPECT_FALSE(DeeplinkHelper::open("https://x.invalid/other"));
    EXPECT_EQ(refuses.seen.size(), 2u);
}

}  // namespace
