#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <functional>

namespace engine {
class ParticleSystem;
class ProgressTimer;
class Sprite;
}  // namespace engine

class GiftFlow;

/// The gift bar of the game-over dialog. Every finished game moves it one step; a step that fills it flies
/// a gift to the middle of the screen and opens a gift box (DoneTaskDialog). The fill is a function of the
/// games finished ("finish_count", which already counts the game just ended).
class DoneProgress : public engine::Node {
public:
    static constexpr float kBarWidth = 462.0f;  // the bar picture's width; the spark follows the fill along it
    static constexpr float kSparkY = 17.0f;
    static constexpr int kGiftTaskIndex = 10;

    /// The bar's fill after the k-th finished game, 0 to 1.
    [[nodiscard]] static float calculPercent(int k);

    DoneProgress();
    ~DoneProgress() override;

    /// Builds the bar at the previous game's fill (empty after the first game rather than full).
    bool init() override;
    /// Runs once when the gift-box flow ends; an empty function silences the flow.
    void setCallBack(const std::function<void()>& callback);

    /// Moves the bar to this game's fill and, when that completes a cycle, runs the gift flow.
    void showCollectAnimationIfNeed();
    /// The gift icon hops.
    void showGiftAnimation();
    /// The gift flies out to the centre of the screen and the gift box opens.
    void showCompleteAnimation();

    [[nodiscard]] engine::ProgressTimer* getBar() const { return m_bar; }
    [[nodiscard]] engine::ParticleSystem* getSpark() const { return m_spark; }
    [[nodiscard]] engine::Sprite* getGiftIcon() const { return m_giftIcon; }

private:
    engine::ProgressTimer* m_bar = nullptr;     // our child
    engine::ParticleSystem* m_spark = nullptr;  // the bar's child
    engine::Sprite* m_giftIcon = nullptr;       // the bar's child
    // The callback and the gift task live here, shared with the gift box's exit hook, which may run after
    // this node has gone with its scene.
    engine::RefPtr<GiftFlow> m_flow;
};
