// Skeletons in the JSON format with their text atlas, played for a few steps with listeners set.
// Input: the skeleton JSON, optionally followed by a line "%%ATLAS%%" and the atlas text.
#include "engine/render/SkeletonAnimation.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kSeparator = "\n%%ATLAS%%\n";
    const std::size_t split = input.find(kSeparator);
    const std::string_view json = input.substr(0, split);
    const std::string_view atlas = split == std::string_view::npos ? std::string_view("page.png\nsize: 4,4\n")
                                                                   : input.substr(split + kSeparator.size());
    const std::string jsonPath = fuzz_support::writeFile("skeleton.json", json);
    const std::string atlasPath = fuzz_support::writeFile("skeleton.atlas", atlas);

    engine::SkeletonAnimation* skeleton = engine::SkeletonAnimation::createWithJsonFile(jsonPath, atlasPath);
    if (skeleton) {
        int completions = 0;
        skeleton->setCompleteListener([&completions](engine::TrackEntry*) { ++completions; });
        skeleton->setEventListener([](engine::TrackEntry*, const engine::SkeletonAnimation::Event&) {});
        engine::Director::shared()->getRunningScene()->addChild(skeleton);
        int track = 0;
        for (const auto& [name, animation] : skeleton->getSkeletonData().animations) {
            (void)skeleton->setAnimation(track % 3, name, track % 2 == 0);
            if (++track == 6)
                break;
        }
        for (const auto& slot : skeleton->getSkeletonData().slots) (void)skeleton->setAttachment(slot.name, "a");
        for (const auto& [skin, slots] : skeleton->getSkeletonData().skins) (void)skeleton->setSkin(skin);
        fuzz_support::step(3);
        skeleton->update(2.0f);
        skeleton->removeFromParent();
    }
    // The parsed skeleton is kept per file; the next input writes the same file names.
    fuzz_support::resetEngine();
    return 0;
}
