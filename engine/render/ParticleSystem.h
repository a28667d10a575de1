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
/// particles it keeps, how long they live, how they move and look, and its picture.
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

    // How particles move and look (the renderer draws them from these).
    Vec2 positionVariance;  // points either side of the emitter
    float angle = 90.0f;    // degrees, counterclockwise from +x
    float angleVariance = 0.0f;
    float speed = 0.0f;  // points per second
    float speedVariance = 0.0f;
    Vec2 gravity;  // points per second squared
    float startSize = 16.0f;
    float startSizeVariance = 0.0f;
    float endSize = -1.0f;  // negative: the start size throughout
    float endSizeVariance = 0.0f;
    Color4F startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color4F startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    Color4F endColor{1.0f, 1.0f, 1.0f, 0.0f};
    Color4F endColorVariance{0.0f, 0.0f, 0.0f, 0.0f};

    /// Reads the description's keys; missing numbers take the defaults above.
    static ParticleDescription fromPlist(const PlistValue& root, const std::string& directory);
};

/// A particle emitter. Emission is simulated just enough to know when a finite system ends: it emits
/// for its duration, then finishes when its last particle dies; with auto-remove on, it then leaves its
/// parent (so pools see the node as free). `resetSystem` emits again from the start.
class ParticleSystem : public Node {
public:
    /// One live particle: drawn with the state its age gives, in the system's node space.
    struct Particle {
        float life = 0.0f;      // seconds left
        float lifetime = 0.0f;  // seconds at birth
        Vec2 start;
        Vec2 velocity;
        float startSize = 0.0f;
        float endSize = 0.0f;
        Color4F startColor;
        Color4F endColor;
    };
    struct ParticleState {
        Vec2 position;
        float size = 0.0f;  // diameter in points
        Color4F color;
    };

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
    [[nodiscard]] bool isFinished() const { return !m_active && m_particles.empty(); }
    [[nodiscard]] std::size_t getParticleCount() const { return m_particles.size(); }
    [[nodiscard]] const std::vector<Particle>& getParticles() const { return m_particles; }
    /// Where a particle is, how large and in what colour, at its age under the description's gravity.
    [[nodiscard]] ParticleState stateOf(const Particle& particle) const;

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
    /// A uniform number in [-1, 1) from the look generator, apart from the lifetimes' one so that
    /// lifetimes stay what they were before particles had looks.
    [[nodiscard]] float nextLookVariance();
    [[nodiscard]] Particle makeParticle();

    ParticleDescription m_description;
    RefPtr<Texture2D> m_texture;
    std::vector<Particle> m_particles;
    float m_elapsed = 0.0f;
    float m_emitCounter = 0.0f;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    std::uint32_t m_lifeSeed = 1;
    std::uint32_t m_lookSeed = 7;
};

}  // namespace engine
