#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace zorvan {

class PellwickSpine;

/// A skeletal animation: one skeleton node as the only child, drawn around this node's origin. Made with
/// `zorvan::make<SpineAnimation>(parent, skeleton, atlas)`; every operation but init needs a successful init.
class SpineAnimation : public engine::Node {
public:
    SpineAnimation() = default;

    /// The atlas a skeleton file shares its name with: the path up to its last "." (all of it when there
    /// is none) followed by ".atlas".
    [[nodiscard]] static std::string atlasPathFor(const std::string& skeletonFile);

    /// Loads a ".json" skeleton (a ".skel" one is refused by the engine) with its atlas; an empty atlas
    /// path is derived from the skeleton's. False for any other ending and when either file cannot be read.
    bool init(const std::string& skeletonFile, const std::string& atlasFile);

    /// Plays the named animation on the track, replacing what plays there.
    void setAnimation(int trackIndex, const std::string& name, bool loop);
    /// Random animations of the list on the track, forever, with random pauses (see PellwickSpine).
    void randomAnimation(int trackIndex, const std::vector<std::string>& names, int minInterval, int maxInterval);
    /// From now on every completed animation of any track calls the function with its name; replaces the
    /// skeleton's one completion listener (and so ends a random sequence). An empty function ignores them.
    void setOnCompleteCallback(std::function<void(const std::string& animationName)> callback);
    void setSkin(const std::string& skinName);
    void setAttachment(const std::string& slotName, const std::string& attachmentName);
    /// Removes the atlas pages' textures from the texture cache.
    void forceReleaseTexture();
    /// Colours the skeleton, then this node.
    void setColor(const engine::Color3B& color) override;

    /// The skeleton child (for its completion and event listeners); nullptr before a successful init.
    [[nodiscard]] PellwickSpine* getSkeleton() const { return m_skeleton; }

private:
    PellwickSpine* m_skeleton = nullptr;  // our child, which the child list retains
};

}  // namespace zorvan
