#pragma once

#include "engine/platform/AudioEngine.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/platform/services/Sounds.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StandinArt.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace board_test {

/// The pictures the board's nodes name, registered as frames of the stand-in art's sizes (no pixels).
inline void registerBoardFrames() {
    auto* frames = engine::SpriteFrameCache::shared();
    for (int decor : {1, 2, 3, 4, 100}) {
        for (const char* state : {"nor", "dis", "highlight"})
            frames->addSpriteFrameOfSize("blocks/block_" + std::to_string(decor) + "_" + state + ".png", {72, 72});
    }
    const std::vector<std::pair<std::string, engine::Size>> pictures = {
        {"blocks/block_shadow.png", {72, 72}},
        {"blocks/block_black.png", {72, 72}},
        {"blocks/block_100_black.png", {72, 72}},
        {"blocks/cube_light.png", {76, 76}},
        {"tutorial/finger_ani_1.png", {100, 120}},
        {"tutorial/finger_ani_2.png", {100, 120}},
        {"tutorial/finger_ani_3.png", {100, 120}},
        {"game/ic_rotate_big.png", {96, 96}},
        {"game/drawer_light.png", {240, 240}},
        {"game/drawer_splashlight.png", {360, 120}},
        {"text_combo_2.png", {420, 120}},
        {"text_combo_3.png", {420, 120}},
        {"text_combo_4.png", {420, 120}},
        {"text_combo_5.png", {420, 120}},
        {"text_combo_6.png", {420, 120}},
        {"streak.png", {300, 80}},
        {"game/score_light.png", {220, 90}},
        {"record/img_best_bg_today.png", {458, 127}},
        {"record/img_best_bg_week.png", {458, 127}},
        {"record/img_best_bg_month.png", {458, 127}},
        {"record/img_best_bg_all.png", {458, 127}},
        {"record/img_best_bg_mask.png", {458, 127}},
        {"record/img_best_light.png", {257, 349}},
        {"game/best_crown.png", {64, 52}},
        {"more_rotate/icon_reroate.png", {64, 64}},
    };
    for (const auto& [name, size] : pictures) frames->addSpriteFrameOfSize(name, size);
}

/// How often an effect was asked for since the audio record was last cleared.
inline int plays(Sounds::EffectType type) {
    const std::vector<std::string> played = engine::AudioEngine::recording()->playedPaths();
    return static_cast<int>(std::count(played.begin(), played.end(), std::string(Sounds::effectPath(type))));
}

/// A fresh director with the board's frames registered and the stand-in fonts on the search paths.
class BoardUiTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::useStandinArt();
        registerBoardFrames();
        zorvan::loadStrings();
        engine::AudioEngine::recording()->clear();
    }

    /// Steps until the predicate holds or `limit` seconds pass; the seconds it took.
    float stepUntil(const std::function<bool()>& done, float limit = 10.0f) {
        float elapsed = 0.0f;
        while (!done() && elapsed < limit) {
            step();
            elapsed += kFrame;
        }
        return elapsed;
    }
};

/// Records when named callbacks fire, in seconds since it was made (stepped by the test).
class CallbackClock {
public:
    explicit CallbackClock(const float& now) : m_now(now) {}  // NOLINT: the test's time outlives the clock
    std::function<void()> hook(const std::string& name) {
        return [this, name] { m_times[name].push_back(m_now); };
    }
    [[nodiscard]] const std::vector<float>& times(const std::string& name) { return m_times[name]; }

private:
    const float& m_now;
    std::map<std::string, std::vector<float>> m_times;
};

}  // namespace board_test
