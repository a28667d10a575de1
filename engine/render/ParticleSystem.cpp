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
    d.duration = root.find("duration") ? static_cast<float>(root.getDouble("duration")) : kDefaultDuration;
    d.maxParticles = static_cast<unsigned>(std::clamp(root.getDouble("maxParticles"), 0.0, double(kMaxParticles)));
    d.life = static_cast<float>(std::max(0.0, root.getDouble("particleLifespan")));
    d.lifeVariance = static_cast<float>(std::max(0.0, root.getDouble("particleLifespanVariance")));
    if (root.find("emissionRate"))
        d.emissionRate = static_cast<float>(std::max(0.0, root.getDouble("emissionRate")));
    else
        d.emissionRate =
            d.life > 0.0f ? static_cast<float>(d.maxParticles) / d.life : static_cast<float>(d.maxParticles);
    const std::string texture = root.getString("textureFileName");
    if (!texture.empty()) {
        std::string full = resource_files::fullPath(directory + texture);
        if (full.empty())
            full = resource_files::fullPath(texture);
        d.textureFile = full;
    }
    return d;
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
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
    if (!system->initWithDescription(description)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool ParticleSystem::initWithDescription(const ParticleDescription& description) {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_description = description;
    if (!description.textureFile.empty())
        m_texture = TextureCache::shared()->addImage(description.textureFile);
    m_lives.reserve(std::min<std::size_t>(description.maxParticles, 1024));
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::stopSystem() {
    m_active = false;
    m_emitCounter = 0.0f;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0.0f;
    m_emitCounter = 0.0f;
    m_lives.clear();
    m_lifeSeed = 1;
}

float ParticleSystem::nextLife() {
    // A small fixed-seed generator per system: lifetimes vary as described, the same on every run,
    // and the shared random sequence the game draws from is left alone.
    m_lifeSeed = m_lifeSeed * 1664525u + 1013904223u;
    const float unit = static_cast<float>(m_lifeSeed >> 8) / static_cast<float>(1u << 24);  // [0, 1)
    return std::max(0.0f, m_description.life + m_description.lifeVariance * (unit * 2.0f - 1.0f));
}

void ParticleSystem::update(float dt) {
    if (dt < 0.0f)
        dt = 0.0f;
    for (float& life : m_lives) life -= dt;
    m_lives.erase(std::remove_if(m_lives.begin(), m_lives.end(), [](float life) { return life <= 0.0f; }),
                  m_lives.end());

    if (m_active) {
        const float duration = m_description.duration;
        const bool endless = duration < 0.0f;
        // Emit only for the part of this step that lies inside the duration.
        const float emitTime = endless ? dt : std::clamp(duration - m_elapsed, 0.0f, dt);
        m_elapsed += dt;
        if (m_description.emissionRate > 0.0f) {
            m_emitCounter += emitTime * m_description.emissionRate;
            // Whole particles due now, limited by the room left: a huge rate cannot stall the step.
            const float due = std::floor(m_emitCounter);
            m_emitCounter -= due;
            const std::size_t room =
                m_description.maxParticles > m_lives.size() ? m_description.maxParticles - m_lives.size() : 0;
            const std::size_t count = due < static_cast<float>(room) ? static_cast<std::size_t>(due) : room;
            for (std::size_t i = 0; i < count; ++i) m_lives.push_back(nextLife());
        }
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
    if (m_lives.empty())
        return;
    DrawCommand command;
    command.kind = DrawCommand::Kind::Particles;
    command.node = this;
    command.texture = m_texture.get();
    command.transform = transform;
    command.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    command.globalZOrder = getGlobalZOrder();
    renderer.addCommand(command);
}

}  // namespace engine
