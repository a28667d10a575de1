/*
 * Builds frame animations and back-and-forth actions, and shakes the running scene.
 * createAnimation checks its name format before printing each index through it and looks the names
 * up in the shared frame cache. The two repeating actions are returned for the caller to run,
 * whereas shakeScreen runs its action on the scene itself and finds an earlier one again by its
 * tag.
 */
#include "framework/ui/util/ActionUtils.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/ui/text/LocalizedFormat.h"

#include <cstdint>
#include <cstdio>

namespace zorvan {

engine::Animation* createAnimation(const std::string& nameFormat, int first, int last, float delay) {
    engine::Animation* animation = engine::Animation::create();
    animation->setDelayPerUnit(delay);
    // Action documents carry the format, so it is checked before printf reads an index through it.
    if (!formatMatches(nameFormat, {FormatArgKind::Int})) {
        engine::log("[createAnimation] frame name format \"%s\" does not take one integer", nameFormat.c_str());
        return animation;
    }
    auto* cache = engine::SpriteFrameCache::shared();
    for (int index = first; index <= last; ++index) {
        // snprintf cuts a name off after 255 characters, and the lookup then uses the shortened
        // name.
        char name[256];
        std::snprintf(name, sizeof(name), nameFormat.c_str(), index);
        if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) {
            animation->addSpriteFrame(frame);
        } else {
            engine::log("[createAnimation] no sprite frame \"%s\", skipped", name);
        }
    }
    return animation;
}

namespace {

// The largest signed 32-bit value; with rounds of one second it lasts about 68 years.
constexpr std::uint32_t kEndlessTimes = 2147483647u;

}  // namespace

engine::Repeat* flutterAction(float duration, const engine::Vec2& offset) {
    auto* there = engine::MoveBy::create(duration, offset);
    // The opposite move brings the node back to where the round began, so repeating does not make
    // it drift.
    auto* back = engine::MoveBy::create(duration, -offset);
    return engine::Repeat::create(engine::Sequence::create({there, back}), kEndlessTimes);
}

engine::Repeat* shakeAction(float duration, float angle) {
    auto* there = engine::RotateBy::create(duration, angle);
    auto* back = engine::RotateBy::create(duration, -angle);
    return engine::Repeat::create(engine::Sequence::create({there, back}), kEndlessTimes);
}

void shakeScreen(float delay, int times, const engine::Vec2& offset) {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    if (!scene)
        return;
    if (scene->getActionByTag(kShakeScreenTag)) {
        // A shake stopped in mid-round leaves the scene displaced, and the relative moves of the
        // next one would carry that displacement on. Resetting the position first prevents this.
        scene->stopActionByTag(kShakeScreenTag);
        scene->setPosition(engine::Vec2::ZERO);
    }
    // Each round ends where it started.
    auto* round =
        engine::Sequence::create({engine::MoveBy::create(0.03f, -offset), engine::MoveBy::create(0.06f, offset * 2.0f),
                                  engine::MoveBy::create(0.03f, -offset)});
    // The delay stands outside the Repeat, so it is waited once and not before each round. A round
    // takes 0.12 seconds, so three rounds take 0.36. Negative counts become 0 here, because the
    // cast would otherwise turn them into huge unsigned numbers.
    auto* shake =
        engine::Sequence::create({engine::DelayTime::create(delay),
                                  engine::Repeat::create(round, times > 0 ? static_cast<std::uint32_t>(times) : 0u)});
    // The tag goes on the outer sequence, the action the scene runs, so that the next call can
    // find and stop it even during the delay.
    shake->setTag(kShakeScreenTag);
    scene->runAction(shake);
}

}  // namespace zorvan
