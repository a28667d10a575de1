// The board's action files, each run on its own on a stand-in node: every callback fires once and at the
// moment its contract names, and each file leaves its node as the code that runs it relies on.
#include "engine/scene/Node.h"
#include "framework/ui/documents/ActionDocuments.h"
#include "tests/game/board/BoardUiFixture.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using nlohmann::json;

// Two and a half frames at 60 per second, about 0.042 s.
constexpr float kSlack = 2.5f / 60.0f;  // a callback lands on the frame that crosses its moment

/// What a run of one file looked like: when each callback fired and what the node was then.
struct Timeline {
    struct Moment {
        float time = 0.0f;
        engine::Vec2 position;
        float scale = 0.0f;
        std::uint8_t opacity = 0;
    };
    // One entry per firing, in the order of firing, so a callback that fires twice shows up as a
    // count of 2.
    std::map<std::string, std::vector<Moment>> calls;
    // Stays at -1 for a node that never leaves its parent, so a check for a time above 0 also
    // proves the removal.
    float removedAt = -1.0f;
    // The first sample is taken before any step, so sample n shows the node after n frames.
    std::vector<Timeline::Moment> samples;  // one per frame
    // Throws when the callback never fired, which is why the checks assert the count first.
    [[nodiscard]] const Moment& only(const std::string& name) const { return calls.at(name).front(); }
    [[nodiscard]] int count(const std::string& name) const {
        auto it = calls.find(name);
        return it == calls.end() ? 0 : static_cast<int>(it->second.size());
    }
    // Rounds to the nearest frame: 0.09 s gives 5.4 and so sample 5, the state at about 0.083 s.
    // Times past the end give the last sample. The list must not be empty, which play() ensures by
    // sampling before its loop.
    [[nodiscard]] const Moment& at(float time) const {
        const auto index = static_cast<std::size_t>(std::lround(time * 60.0f));
        return samples.at(std::min(index, samples.size() - 1));
    }
};

// One run: the file, its parameters (numbers travel as strings), the callbacks to hook, the named
// children to create first, and the check applied to the resulting timeline.
struct Case {
    const char* file;
    json params;
    std::vector<std::string> callbacks;
    std::vector<std::string> children;
    std::function<void(const Timeline&)> check;
};

class BoardActionFilesTest : public board_test::BoardUiTest {
protected:
    // Runs one file on a fresh node and samples it once per frame. The file may take the node off
    // the scene midway; sampling goes on until the time is up.
    Timeline play(const Case& c, float seconds) {
        Timeline result;
        auto* node = engine::Node::create();
        node->setContentSize({72, 72});
        // Away from the origin, so that a file that moves the node to an absolute point can be
        // told from one that moves it by an offset.
        node->setPosition(10, 20);
        scene()->addChild(node);
        for (const std::string& name : c.children) {
            auto* child = engine::Node::create();
            child->setName(name);
            node->addChild(child);
        }
        // Holds the node after a file has removed it from its parent; without this reference the
        // later samples would read a destroyed node.
        engine::RefPtr<engine::Node> keep(node);
        float now = 0.0f;
        // Reads the time by reference. Callbacks fire inside step(), before the time is advanced,
        // so they carry the time at which their frame began: one that fires in the seventh step is
        // stamped 6/60 = 0.1 s.
        auto moment = [&] { return Timeline::Moment{now, node->getPosition(), node->getScale(), node->getOpacity()}; };
        zorvan::ActionCallbacks callbacks;
        for (const std::string& name : c.callbacks)
            callbacks[name] = [&result, &moment, name] { result.calls[name].push_back(moment()); };
        zorvan::runActionWithXml(node, c.file, c.params, callbacks);
        result.samples.push_back(moment());
        while (now < seconds) {
            step();
            now += kFrame;
            result.samples.push_back(moment());
            // Only the first frame without a parent counts.
            if (result.removedAt < 0 && !node->getParent())
                result.removedAt = now;
        }
        return result;
    }
};

TEST_F(BoardActionFilesTest, EachFileKeepsItsContract) {
    const Case cases[] = {
        {"anim/cat_kill_cell",
         {{"delay", "0.090000"}},
         {"plist"},
         {},
         [](const Timeline& r) {
             // A failed assertion leaves only this lambda, so the remaining files are still run.
             ASSERT_EQ(r.count("plist"), 1);
             EXPECT_GT(r.only("plist").time, 0.09f);  // the burst waits for the cell's turn
             EXPECT_LT(r.only("plist").time, 0.4f);
             EXPECT_GT(r.at(0.09f).opacity, 0);
             EXPECT_EQ(r.samples.back().opacity, 0);  // hidden by opacity, not only by scale
             EXPECT_EQ(r.samples.back().scale, 0.0f);
         }},
        {"anim/fall_cell",
         {{"delay", "0.100000"},
          {"duration", "0.600000"},
          {"angle", "40"},
          {"c1", "60.000000,270.000000"},
          {"c2", "60.000000,270.000000"},
          {"end", "110.000000,-1314.000000"}},
         {"finish"},
         {},
         [](const Timeline& r) {
             ASSERT_EQ(r.count("finish"), 1);
             // 0.1 s delay + 0.6 s duration.
             EXPECT_NEAR(r.only("finish").time, 0.7f, kSlack);
             // The end is an absolute point: added to the start (10, 20), it would give x = 120
             // instead.
             EXPECT_NEAR(r.only("finish").position.x, 110.0f, 0.01f);
             EXPECT_NEAR(r.only("finish").position.y, -1314.0f, 0.01f);
             EXPECT_EQ(r.at(0.09f).position, engine::Vec2(10, 20));  // still waiting
         }},
        {"anim/shape_drop_down",
         {{"pos", "100.000000, 50.000000"}, {"scale", "0.414286"}, {"duration", "0.200000"}},
         {"finish"},
         {},
         [](const Timeline& r) {
             ASSERT_EQ(r.count("finish"), 1);
             EXPECT_NEAR(r.only("finish").time, 0.2f, kSlack);
             EXPECT_NEAR(r.only("finish").position.x, 100.0f, 0.01f);
             EXPECT_NEAR(r.only("finish").position.y, 50.0f, 0.01f);
             EXPECT_NEAR(r.only("finish").scale, 0.414286f, 1e-4f);
             // Sample 6 of a move that lasts 12 frames. Both position and scale must be under way
             // here, which shows that they run together and not one after the other.
             const Timeline::Moment& half = r.at(0.1f);
             EXPECT_GT(half.position.x, 10.0f);
             EXPECT_LT(half.position.x, 100.0f);
             EXPECT_LT(half.scale, 1.0f);
             EXPECT_GT(half.scale, 0.414286f);
         }},
        {"anim/shape_drop_down",
         {{"pos", "100.000000, 50.000000"}, {"scale", "0.5"}, {"duration", "0.100000"}},
         {},
         {},
         [](const Timeline& r) {  // without a "finish" the move still completes
             EXPECT_EQ(r.samples.back().position, engine::Vec2(100, 50));
             EXPECT_EQ(r.samples.back().scale, 0.5f);
         }},
        {"anim/generate_cell",
         {{"scale1", "0.745714"}, {"scale2", "0.381143"}, {"scale3", "0.414286"}},
         {"particle", "finish"},
         {"light", "flash"},
         [](const Timeline& r) {
             ASSERT_EQ(r.count("particle"), 1);
             ASSERT_EQ(r.count("finish"), 1);
             // The burst belongs to the first growth to scale1 and the end to scale3, so the two
             // scales below also tell which stage each callback is tied to.
             EXPECT_LT(r.only("particle").time, r.only("finish").time);
             EXPECT_NEAR(r.only("particle").scale, 0.745714f, 1e-4f);  // at the peak
             EXPECT_NEAR(r.only("finish").scale, 0.414286f, 1e-4f);    // settled
         }},
        {"anim/block_score",
         json::object(),
         {},
         {},
         [](const Timeline& r) {
             EXPECT_EQ(r.samples.front().scale, 1.0f);
             EXPECT_EQ(r.samples.front().opacity, 255);
             EXPECT_GT(r.removedAt, 0.0f);
         }},
        {"anim/combo_score",
         {{"delay", "0.5"}, {"scale", "1.5"}},
         {},
         {},
         [](const Timeline& r) {
             // Sample 27, three frames before the delay ends.
             EXPECT_EQ(r.at(0.45f).scale, 0.0f);          // hidden until the delay has passed
             EXPECT_NEAR(r.at(1.0f).scale, 1.5f, 1e-4f);  // revealed at the given scale
             EXPECT_EQ(r.at(1.0f).opacity, 255);
             EXPECT_GT(r.removedAt, 0.5f);
         }},
        {"anim/game_record",
         json::object(),
         {},
         {},
         [](const Timeline& r) {
             EXPECT_EQ(r.samples.front().scale, 0.0f);
             EXPECT_GT(r.at(0.5f).scale, 0.9f);
             EXPECT_GT(r.removedAt, 1.05f);  // the keyed starts at 1.0 s still find the banner
         }},
        {"anim/continue_dialog_enter",
         {{"delay", "0.000000"},
          {"bgOpacity", "205"},
          {"delay_ad1", "0.200000"},
          {"delay_ad2", "1.200000"},
          {"delay_coin", "2.000000"}},
         {"coin_show"},
         {"panel", "btn_ad", "btn_close", "btn_coin"},
         [](const Timeline& r) {
             ASSERT_EQ(r.count("coin_show"), 1);
             EXPECT_GE(r.only("coin_show").time, 2.0f);
             // The upper bound leaves 0.6 s after the coin delay for the button to come in.
             EXPECT_LT(r.only("coin_show").time, 2.6f);
             EXPECT_EQ(r.samples.back().opacity, 205);  // the backdrop ends at the given opacity
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Six seconds outlast the latest moment checked, so the last sample shows the node at rest
        // or already removed.
        c.check(play(c, 6.0f));
    }
}

}  // namespace
