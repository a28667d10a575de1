// Transition documents: an XML file read as the scene templates read "trans/..." files, driving a change
// from the running scene (with a named child for the parts to move) to a new one until it completes.
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "framework/ui/documents/TransitionCustom.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

engine::Scene* makeScene(const char* childName) {
    engine::Scene* scene = engine::Scene::create();
    engine::Node* child = engine::Node::create();
    child->setName(childName);
    scene->addChild(child);
    return scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    auto* director = engine::Director::shared();
    director->replaceScene(makeScene("old"));
    fuzz_support::step();
    fuzz_support::writeFile("transition.xml", data, size);
    // An absolute name reads "<name>.xml" from the writable directory.
    if (auto* transition =
            zorvan::TransitionCustom::create(makeScene("content"), fuzz_support::writableDir() + "transition")) {
        director->replaceScene(transition);
        fuzz_support::step();  // the change takes effect at the next frame
        // A document that never calls "finish" is ended by the director's time limit.
        for (int frame = 0; frame < 600 && dynamic_cast<engine::TransitionScene*>(director->getRunningScene()); ++frame)
            fuzz_support::step();
        if (dynamic_cast<engine::TransitionScene*>(director->getRunningScene()))
            __builtin_trap();  // a change that never ends leaves the game without a scene to play
    }
    fuzz_support::resetEngine();
    return 0;
}
