// Layout documents: XML text built into a node tree by the game's node maker (its own element types first,
// the framework's after), added to the running scene as a dialog adds its file, then run for a few frames
// so the actions and widgets the layout starts get their turn; the last frame is drawn by the software
// renderer, as the desktop program draws it, so the sizes a layout names reach the pictures made for them.
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "framework/ui/layout/NodeMaker.h"
#include "fuzz/support/FuzzSupport.h"

#include <nlohmann/json.hpp>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    // Parameters as dialogs pass them: texts, numbers and a value naming another.
    static const nlohmann::json params = {
        {"title", "Level ${n}"}, {"n", 3}, {"w", "100"}, {"count", "x5"}, {"pic", "common/pic.png"},
    };
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    if (engine::Node* root = zorvan::makeNodeWithXmlData(scene, text, params)) {
        fuzz_support::step(2);
        engine::Director::shared()->setFrameRenderer(std::make_unique<engine::SoftwareRenderer>());
        fuzz_support::step();
        root->removeFromParent();
    }
    // Widgets keep caches and listeners between inputs; every input starts from a fresh engine.
    fuzz_support::resetEngine();
    return 0;
}
