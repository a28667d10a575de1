// Action documents: XML text read as the game reads "anim/..." files and run on a small node tree (a node
// with named children and a clipping child), through each way the game runs them, for a few frames.
// Input: one byte choosing the way, then the XML text.
#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/render/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "framework/ui/documents/ActionDocuments.h"
#include "framework/ui/documents/XmlDocument.h"
#include "fuzz/support/FuzzSupport.h"

#include <nlohmann/json.hpp>

namespace {

engine::Node* makeTarget() {
    engine::Node* node = engine::Node::create();
    node->setContentSize({100, 80});
    for (const char* name : {"a", "b", "cell"}) {
        engine::Node* child = engine::Node::create();
        child->setName(name);
        node->addChild(child);
    }
    engine::ClippingNode* clip = engine::ClippingNode::create(engine::Node::create());
    clip->setName("clip");
    node->addChild(clip);
    engine::Director::shared()->getRunningScene()->addChild(node);
    return node;
}

void runDocument(std::uint8_t way, const std::string& text, const zorvan::ActionCallbacks& callbacks) {
    static const nlohmann::json params = {{"x", 30}, {"y", "-20"}, {"time", "0.25"}, {"name", "a"}};
    // Held here: a document may end with "RemoveSelf", which lets the scene drop the node.
    const engine::RefPtr<engine::Node> node(makeTarget());
    // The file-name forms read "<name>.xml"; an absolute name reads it from the writable directory.
    const std::string name = fuzz_support::writableDir() + "anim";
    fuzz_support::writeFile("anim.xml", text);
    switch (way % 6) {
        case 0:
            zorvan::runActionWithJson(node.get(), zorvan::xmlDataToJson(text, params), callbacks);
            break;
        case 1:
            zorvan::runActionWithXml(node.get(), name, params, callbacks);
            break;
        case 2:
            zorvan::runScaleActionWithXml(node.get(), name, 1.5f, callbacks);
            break;
        case 3:
            zorvan::runTranslateXActionWithXml(node.get(), name, {0, 0}, {200, 0}, callbacks);
            break;
        case 4:
            zorvan::runTranslateYActionWithXml(node.get(), name, {0, 0}, {0, -150}, callbacks);
            break;
        default:
            if (engine::FiniteTimeAction* action = zorvan::createActionWithXml(name, callbacks))
                node->runAction(action);
            break;
    }
    fuzz_support::step(4);
    node->removeFromParent();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    fuzz_support::InputReader input(data, size);
    const std::uint8_t way = input.byte();
    int calls = 0;
    const zorvan::ActionCallbacks callbacks = {{"finish", [&calls] { ++calls; }}, {"cb", [&calls] { ++calls; }}};
    runDocument(way, input.rest(), callbacks);
    // The actions still running hold the callbacks; a fresh engine drops them before `calls` goes.
    fuzz_support::resetEngine();
    return 0;
}
