#include "framework/ui/util/ActionUtils.h"

#include "engine/base/Log.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/ui/text/LocalizedFormat.h"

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

}  // namespace zorvan
