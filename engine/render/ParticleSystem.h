#pragma once

#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct PlistValue;

/// What a particle description file says that matters here: how long the system emits, how many
/// particles it keeps, how long they live, and its picture.
struct ParticleDescription {
    /// Used when the description gives no duration: a short, finite burst.
    static constexpr float kDefaultDuration = 0.5f;
    /// More particles than this are not kept, whatever a description asks for.
    static constexpr unsigned kMaxParticles = 10000;

    float duration = kDefaultDuration;  // seconds; -1: emits for ever
    unsigned maxParticles = 0;
    float life = 0.0f;
    float lifeVariance = 0.0f;
    float emissionRate = 0.0f;  // particles per second
    std::string textureFile;    // full path, or empty

    /// Reads the description's keys; missing numbers take the defaults above.
    static ParticleDescription fromPlist(const PlistValue& root, const std::string& directory);
};

/// A particle emitter. Emission is simulated just enough to know when a finite system ends: it emits
/// for its duration, then finishes when its last particle dies; with auto-remove on, it then leaves its
/// parent (so pools see the node as free). `resetSystem` emits again from the start.
class ParticleSystem : public Node {
public:
    /// Each returns an autoreleased system, or nullptr (logged) when the description is missing or
    /// malformed. Parsed descriptions are cached per file, so creating one again is cheap.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithDescription(const ParticleDescription& description);

    /// Stops emitting; live particles run out their lives.
    void stopSystem();
    /// Clears every particle and emits again from time 0.
    void resetSystem();
    [[nodiscard]] bool isActive() const { return m_active; }
    /// True when it emits no more and no particle lives.
    [[nodiscard]] bool isFinished() const { return !m_active && m_lives.empty(); }
    [[nodiscard]] std::size_t getParticleCount() const { return m_lives.size(); }

    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemoveOnFinish = autoRemove; }
    [[nodiscard]] bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    void setDuration(float duration) { m_description.duration = duration; }
    [[nodiscard]] float getDuration() const { return m_description.duration; }
    [[nodiscard]] const ParticleDescription& getDescription() const { return m_description; }
    [[nodiscard]] Texture2D* getTexture() const { return m_texture.get(); }
    /// Seconds since the last start or reset.
    [[nodiscard]] float getElapsed() const { return m_elapsed; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    ParticleSystem() = default;
    virtual bool initWithDescription(const ParticleDescription& description);

private:
    [[nodiscard]] float nextLife();

    ParticleDescription m_description;
    RefPtr<Texture2D> m_texture;
    std::vector<float> m_lives;  // remaining seconds of each live particle
    float m_elapsed = 0.0f;
    float m_emitCounter = 0.0f;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    std::uint32_t m_lifeSeed = 1;
};

}  // namespace engine
