/*
 * Loads a skeleton by file extension, keeps it as a child and forwards animation, skin, attachment
 * and colour calls to it. The skeleton pointer is set only when loading succeeds; until then the
 * forwarding calls skip it. The random animations and the completion callback share the skeleton's
 * one completion listener, so the later call replaces the earlier.
 */
#include "framework/ui/widgets/SpineAnimation.h"

#include "engine/render/SkeletonAnimation.h"
#include "framework/ui/widgets/PellwickSpine.h"

namespace zorvan {
namespace {

bool endsWith(const std::string& text, const std::string& suffix) {
    // The length test must come first, as the unsigned subtraction would wrap for a text shorter
    // than the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// Swaps the last extension: "hero.json" gives "hero.atlas", and a plain "hero" gives the same.
std::string SpineAnimation::atlasPathFor(const std::string& skeletonFile) {
    const std::size_t dot = skeletonFile.rfind('.');
    return (dot == std::string::npos ? skeletonFile : skeletonFile.substr(0, dot)) + ".atlas";
}

bool SpineAnimation::init(const std::string& skeletonFile, const std::string& atlasFile) {
    if (!Node::init())
        return false;
    const std::string atlas = atlasFile.empty() ? atlasPathFor(skeletonFile) : atlasFile;
    PellwickSpine* skeleton = nullptr;
    // The extension match is case-sensitive. Any other ending leaves the skeleton null, and init
    // fails just as it does when loading fails.
    if (skeletonFile.size() >= 5 && endsWith(skeletonFile, ".json"))
        skeleton = PellwickSpine::createWithJsonFile(skeletonFile, atlas, 1.0f);
    else if (endsWith(skeletonFile, ".skel"))
        skeleton = PellwickSpine::createWithBinaryFile(skeletonFile, atlas, 1.0f);
    if (!skeleton)
        return false;
    m_skeleton = skeleton;
    addChild(skeleton);
    return true;
}

void SpineAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    if (m_skeleton)
        m_skeleton->setAnimation(trackIndex, name, loop);
}

void SpineAnimation::randomAnimation(int trackIndex, const std::vector<std::string>& names, int minInterval,
                                     int maxInterval) {
    // Picks the first name at once; the later ones depend on the completion listener this
    // installs.
    if (m_skeleton)
        m_skeleton->randomAnimation(trackIndex, names, minInterval, maxInterval);
}

void SpineAnimation::setOnCompleteCallback(std::function<void(const std::string& animationName)> callback) {
    if (!m_skeleton)
        return;
    // Replaces the listener of randomAnimation: a pause already running still plays its animation,
    // but none is scheduled after it. The callback is moved into the listener and lives as long as
    // that does; an empty one gives a listener that does nothing.
    m_skeleton->setCompleteListener([callback = std::move(callback)](engine::TrackEntry* entry) {
        if (callback && entry)
            callback(entry->getAnimationName());
    });
}

void SpineAnimation::setSkin(const std::string& skinName) {
    if (m_skeleton)
        m_skeleton->setSkin(skinName);
}

void SpineAnimation::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    if (m_skeleton)
        m_skeleton->setAttachment(slotName, attachmentName);
}

void SpineAnimation::forceReleaseTexture() {
    if (m_skeleton)
        m_skeleton->forceReleaseTexture();
}

void SpineAnimation::setColor(const engine::Color3B& color) {
    // The skeleton gets the colour directly, and the node below records it for itself even when
    // there is no skeleton.
    if (m_skeleton)
        m_skeleton->setColor(color);
    Node::setColor(color);
}

}  // namespace zorvan
