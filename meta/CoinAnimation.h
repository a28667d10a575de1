#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <functional>

namespace engine {
class Label;
}

class CoinHud;

/// How the "+ n" of an arriving reward rises and fades.
struct RisingAmountStyle {
    float rise = 60.0f;
    float riseSeconds = 0.36f;
    float fadeInSeconds = 0.1f;
    float waitSeconds = 0.24f;
    float fadeOutSeconds = 0.16f;
    float scale = 1.0f;
};

/// The "+ n" label of "fonts/fx_number.fnt" at `position` on `parent`, starting transparent: it fades in
/// while it rises, waits, fades out and removes itself. nullptr when the font is missing.
engine::Label* addRisingAmount(engine::Node* parent, int amount, const engine::Vec2& position,
                               const RisingAmountStyle& style);

/// A coin reward made visible, which also credits the coins: either a swarm of six coins flying into the
/// coin counter (bringing a temporary counter when the screen has none), or a large coin revealed above
/// the centre that then flies to the counter. The coins are credited 1 s after the start, when they
/// arrive, or at once when the animation leaves the stage before that. The node removes itself after
/// 2.2 s; the caller keeps nothing.
class CoinAnimation : public engine::Node {
public:
    static constexpr int kLocalZOrder = 1000;
    static constexpr int kGlobalZOrder = 11;
    static constexpr float kCreditDelay = 1.0f;

    /// The animation on the running scene (the incoming scene during a transition), from the screen point
    /// (fromX, fromY) or, for (0, 0), from 80 above the centre. Without a scene the coins are credited at
    /// once and nothing is shown (nullptr). The returned node belongs to the scene.
    static CoinAnimation* show(int amount, bool bigReveal, bool showPlusLabel, float fromX, float fromY);

    CoinAnimation() = default;
    /// Builds either form; false only when the node cannot be initialised.
    bool init(int amount, bool bigReveal, bool showPlusLabel, float fromX, float fromY);

    /// The counter the swarm flies to (set in the fly-in form only) and whether the animation made it.
    [[nodiscard]] CoinHud* getCounter() const { return m_counter.get(); }
    [[nodiscard]] bool hasTemporaryCounter() const { return m_temporaryCounter; }

private:
    void buildReveal(int amount, const engine::Vec2& from);
    void buildFlyIn(const engine::Vec2& from);
    void arrive();
    void finish();

    engine::RefPtr<CoinHud> m_counter;  // the counter raised for the swarm; may have left the scene
    bool m_temporaryCounter = false;
    bool m_showPlusLabel = false;
    int m_amount = 0;
    std::function<void()> m_credit;  // pays once (see creditOnce)
};
