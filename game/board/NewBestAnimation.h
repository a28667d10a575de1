#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "game/classic/HighScore.h"

#include <string>

namespace engine {
class Label;
class ParticleSystem;
class Sprite;
}  // namespace engine

/// The banner celebrating a score that has just beaten one of the dated best scores: the record's plate
/// with a crown and its title, a light sweeping over the plate and fireworks around the screen. It plays
/// "anim/game_record", which grows it into view and removes it. The caller adds it (z 40), centred
/// horizontally 300 points above the centre.
class NewBestAnimation : public engine::Node {
public:
    static constexpr float kWidth = 458.0f;
    static constexpr float kHeight = 127.0f;
    static constexpr float kTitleMaxWidth = 360.0f;
    static constexpr float kLightWidth = 257.0f;

    NewBestAnimation() = default;

    /// Builds and starts the banner for the record that `score` beats.
    virtual bool init(int score);

    /// The plate picture, the title's string-table key and its colours of a record type; any type other
    /// than week, month and all time reads as today, with the all-time shadow.
    [[nodiscard]] static std::string getBreakScoreRes(HighScore::TYPE type);
    [[nodiscard]] static std::string getBreakScoreName(HighScore::TYPE type);
    [[nodiscard]] static engine::Color4B getBreakScoreColor(HighScore::TYPE type);
    [[nodiscard]] static engine::Color4B getBreakScoreShadowColor(HighScore::TYPE type);

    /// The light sweep over the plate: two passes, 3 s apart.
    void showSpriteSplash(engine::Sprite* plate);

    [[nodiscard]] engine::Label* getTitle() const { return m_title; }
    [[nodiscard]] engine::Sprite* getPlate() const { return m_plate; }

private:
    void startFireworks(engine::Node* scene);

    engine::Label* m_title = nullptr;   // a child
    engine::Sprite* m_plate = nullptr;  // a child
    engine::Node* m_sparkle = nullptr;  // a pooled child
    // Pooled systems on the running scene; held so a pool cannot drop them before they start.
    engine::RefPtr<engine::Node> m_fireworkA;
    engine::RefPtr<engine::Node> m_fireworkB;
};
