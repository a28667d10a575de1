/*
 * Simulates a particle emitter and queues it for drawing. create parses a property list once per
 * file into a description, and each system works on its own copy. update ages the particles, drops
 * the dead, emits new ones and stops the system when its duration is over. makeParticle makes the
 * random choices at birth, so stateOf can work out position, size and colour from age alone.
 * Lifetimes and looks come from two seeded generators, so equal steps give equal particles.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/render/PropertyList.h"
#include "engine/render/ResourceFiles.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Renderer.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

ParticleDescription ParticleDescription::fromPlist(const PlistValue& root, const std::string& directory) {
    ParticleDescription d;
    // A duration of 0 in the file is kept, unlike a missing one, and a negative value passes
    // through because it means endless.
    d.duration = root.find("duration") ? static_cast<float>(root.getDouble("duration")) : kDefaultDuration;
    // Clamped while still a double: converting a negative or oversized value to unsigned would be
    // undefined.
    d.maxParticles = static_cast<unsigned>(std::clamp(root.getDouble("maxParticles"), 0.0, double(kMaxParticles)));
    d.life = static_cast<float>(std::max(0.0, root.getDouble("particleLifespan")));
    d.lifeVariance = static_cast<float>(std::max(0.0, root.getDouble("particleLifespanVariance")));
    // Without a rate, the system emits at the pace that keeps it full: 50 particles living 2
    // seconds give 25 per second. A zero life cannot be divided by, so the count itself becomes
    // the rate.
    if (root.find("emissionRate"))
        d.emissionRate = static_cast<float>(std::max(0.0, root.getDouble("emissionRate")));
    else
        d.emissionRate =
            d.life > 0.0f ? static_cast<float>(d.maxParticles) / d.life : static_cast<float>(d.maxParticles);
    auto number = [&](const char* key, float fallback) {
        return root.find(key) ? static_cast<float>(root.getDouble(key, fallback)) : fallback;
    };
    auto color = [&](const char* prefix, const Color4F& fallback) {
        const std::string p = prefix;
        return Color4F(number((p + "Red").c_str(), fallback.r), number((p + "Green").c_str(), fallback.g),
                       number((p + "Blue").c_str(), fallback.b), number((p + "Alpha").c_str(), fallback.a));
    };
    d.positionVariance = Vec2(number("sourcePositionVariancex", 0.0f), number("sourcePositionVariancey", 0.0f));
    d.angle = number("angle", d.angle);
    d.angleVariance = number("angleVariance", 0.0f);
    d.speed = number("speed", 0.0f);
    d.speedVariance = number("speedVariance", 0.0f);
    d.gravity = Vec2(number("gravityx", 0.0f), number("gravityy", 0.0f));
    d.startSize = std::max(0.0f, number("startParticleSize", d.startSize));
    d.startSizeVariance = number("startParticleSizeVariance", 0.0f);
    // Not clamped like the start size: a negative value tells makeParticle to keep the start size,
    // and 0 would shrink the particle to nothing.
    d.endSize = number("finishParticleSize", -1.0f);
    d.endSizeVariance = number("finishParticleSizeVariance", 0.0f);
    d.startColor = color("startColor", d.startColor);
    d.startColorVariance = color("startColorVariance", d.startColorVariance);
    d.endColor = color("finishColor", d.endColor);
    d.endColorVariance = color("finishColorVariance", d.endColorVariance);
    const std::string texture = root.getString("textureFileName");
    if (!texture.empty()) {
        // Looks beside the description first, then for the bare name. The two strings are joined
        // as they are, so a non-empty directory must end in its separator. If neither is found,
        // textureFile stays empty and the system has no texture.
        std::string full = resource_files::fullPath(directory + texture);
        if (full.empty())
            full = resource_files::fullPath(texture);
        d.textureFile = full;
    }
    return d;
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    // Keyed by full path, so different names for one file share an entry. Entries last as long as
    // the process, so later edits to a file are not seen; failures are not stored and are tried
    // again.
    static std::map<std::string, ParticleDescription> parsed;
    const std::string full = resource_files::fullPath(plistFile);
    if (full.empty()) {
        log("[ParticleSystem] description not found: %s", plistFile.c_str());
        return nullptr;
    }
    auto it = parsed.find(full);
    if (it == parsed.end()) {
        auto root = readPropertyListFile(full);
        if (!root || !root->isDict()) {
            log("[ParticleSystem] description does not parse: %s", plistFile.c_str());
            return nullptr;
        }
        it = parsed.emplace(full, ParticleDescription::fromPlist(*root, resource_files::directoryOf(full))).first;
    }
    return createWithDescription(it->second);
}

ParticleSystem* ParticleSystem::createWithDescription(const ParticleDescription& description) {
    auto* system = new ParticleSystem();
    return finishCreate(system, system->initWithDescription(description));
}

bool ParticleSystem::initWithDescription(const ParticleDescription& description) {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // A copy, so setDuration on this system does not reach the cached description.
    m_description = description;
    if (!description.textureFile.empty())
        m_texture = TextureCache::shared()->addImage(description.textureFile);
    // Only the first 1024 places are reserved; the vector grows if a larger system needs more.
    m_particles.reserve(std::min<std::size_t>(description.maxParticles, 1024));
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Also called by update when the duration ends. Dropping the counter discards the fraction of a
// particle still owed.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_emitCounter = 0.0f;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0.0f;
    m_emitCounter = 0.0f;
    m_particles.clear();
    // Both seeds must match their initial values in the class, so that a reset system repeats what
    // a new one does.
    m_lifeSeed = 1;
    m_lookSeed = 7;
}

float ParticleSystem::nextLife() {
    // A small fixed-seed generator per system: lifetimes vary as described, the same on every run,
    // and the shared random sequence the game draws from is left alone.
    m_lifeSeed = m_lifeSeed * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, so unit cannot round up to 1. With life 2 and variance
    // 0.5, a unit of 0 gives 1.5 and 0.5 gives 2.
    const float unit = static_cast<float>(m_lifeSeed >> 8) / static_cast<float>(1u << 24);  // [0, 1)
    return std::max(0.0f, m_description.life + m_description.lifeVariance * (unit * 2.0f - 1.0f));
}

float ParticleSystem::nextLookVariance() {
    m_lookSeed = m_lookSeed * 1664525u + 1013904223u;
    return static_cast<float>(m_lookSeed >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

// Each nextLookVariance call advances the look seed, so adding, removing or moving one changes the
// looks that follow.
ParticleSystem::Particle ParticleSystem::makeParticle() {
    const ParticleDescription& d = m_description;
    Particle p;
    p.life = p.lifetime = nextLife();
    p.start = Vec2(d.positionVariance.x * nextLookVariance(), d.positionVariance.y * nextLookVariance());
    const float angle = (d.angle + d.angleVariance * nextLookVariance()) * 3.14159265f / 180.0f;
    const float speed = d.speed + d.speedVariance * nextLookVariance();
    p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    p.startSize = std::max(0.0f, d.startSize + d.startSizeVariance * nextLookVariance());
    // A negative end size also skips the random draw, so the colours below then use earlier
    // numbers of the sequence.
    p.endSize = d.endSize < 0.0f ? p.startSize : std::max(0.0f, d.endSize + d.endSizeVariance * nextLookVariance());
    auto vary = [&](const Color4F& base, const Color4F& variance) {
        auto channel = [&](float v, float range) { return std::clamp(v + range * nextLookVariance(), 0.0f, 1.0f); };
        // Separate statements fix the order of the draws, which C++ leaves open within one
        // argument list.
        const float r = channel(base.r, variance.r);
        const float g = channel(base.g, variance.g);
        const float b = channel(base.b, variance.b);
        return Color4F(r, g, b, channel(base.a, variance.a));
    };
    p.startColor = vary(d.startColor, d.startColorVariance);
    p.endColor = vary(d.endColor, d.endColorVariance);
    return p;
}

ParticleSystem::ParticleState ParticleSystem::stateOf(const Particle& particle) const {
    const float age = std::max(0.0f, particle.lifetime - particle.life);
    // A particle born with no lifetime counts as fully aged, which avoids dividing by zero.
    const float t = particle.lifetime > 0.0f ? std::clamp(age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
    ParticleState state;
    // Closed form, so step length does not affect the path. Velocity (0, 100) and gravity (0, -50)
    // at age 2 give y = 200 - 100 = 100 above the start.
    state.position = particle.start + particle.velocity * age + m_description.gravity * (0.5f * age * age);
    state.size = particle.startSize + (particle.endSize - particle.startSize) * t;
    const Color4F& a = particle.startColor;
    const Color4F& b = particle.endColor;
    state.color = Color4F(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
    return state;
}

void ParticleSystem::update(float dt) {
    // A negative step would make particles younger and break the clamp below, which needs dt to be
    // at least 0.
    if (dt < 0.0f)
        dt = 0.0f;
    // Ageing comes before emission, so a new particle keeps its full life this step, and even one
    // with zero life stays until the next.
    for (Particle& particle : m_particles) particle.life -= dt;
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [](const Particle& particle) { return particle.life <= 0.0f; }),
                      m_particles.end());

    if (m_active) {
        const float duration = m_description.duration;
        const bool endless = duration < 0.0f;
        // Emit only for the part of this step that lies inside the duration.
        const float emitTime = endless ? dt : std::clamp(duration - m_elapsed, 0.0f, dt);
        // Takes the whole step, even past the end: duration 0.5, elapsed 0.4 and dt 0.2 emit for
        // 0.1 but leave elapsed at 0.6.
        m_elapsed += dt;
        if (m_description.emissionRate > 0.0f) {
            m_emitCounter += emitTime * m_description.emissionRate;
            // Whole particles due now, limited by the room left: a huge rate cannot stall the step.
            const float due = std::floor(m_emitCounter);
            // The fraction carries over: at 10 per second and steps of 0.25, 2.5 are due, 2 are
            // made, and the next step makes 3. Whole particles without room are dropped, not owed.
            m_emitCounter -= due;
            const std::size_t room =
                m_description.maxParticles > m_particles.size() ? m_description.maxParticles - m_particles.size() : 0;
            // Compared as floats first, so a value too large for size_t is never cast.
            const std::size_t count = due < static_cast<float>(room) ? static_cast<std::size_t>(due) : room;
            for (std::size_t i = 0; i < count; ++i) m_particles.push_back(makeParticle());
        }
        // Tested after emitting, so the last part of the duration still yields its particles.
        if (!endless && m_elapsed >= duration)
            stopSystem();
    }

    if (isFinished() && m_autoRemoveOnFinish && getParent()) {
        // Live until the end of the frame: the scheduler is still calling us.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t /*flags*/) {
    if (m_particles.empty())
        return;
    DrawCommand command;
    command.kind = DrawCommand::Kind::Particles;
    command.node = this;
    // Null when the description names no picture; the command is added all the same. It holds no
    // particle data, only this node.
    command.texture = m_texture.get();
    command.transform = transform;
    command.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    command.globalZOrder = getGlobalZOrder();
    renderer.addCommand(command);
}

}  // namespace engine
