#pragma once

#include "engine/render/SkeletonAnimation.h"

#include <string>
#include <vector>

namespace zorvan {

/// The engine's skeleton node with what the framework adds on top: random idle animations and the
/// release of its atlas textures. A `SpineAnimation` holds one as its only child.
class PellwickSpine : public engine::SkeletonAnimation {
public:
    /// Each returns an autoreleased skeleton, or nullptr (logged) when the skeleton or its atlas cannot
    /// be read. The compact format is refused.
    static PellwickSpine* createWithJsonFile(const std::string& skeletonFile, const std::string& atlasFile,
                                             float scale = 1.0f);
    static PellwickSpine* createWithBinaryFile(const std::string& skeletonFile, const std::string& atlasFile,
                                               float scale = 1.0f);

    /// Removes the texture of every atlas page from the texture cache; nodes showing them keep theirs.
    void forceReleaseTexture();
    /// Plays a random name of the list on the track now, and after each completion on that track another
    /// one after a pause of minimum + r mod (maximum - minimum) seconds (the maximum when both are equal),
    /// under the timer key "random_play". Replaces the completion listener. An empty list starts nothing.
    void randomAnimation(int trackIndex, const std::vector<std::string>& names, int minInterval, int maxInterval);

private:
    PellwickSpine() = default;
};

}  // namespace zorvan
