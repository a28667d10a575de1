/*
 * Shows and removes a waiting overlay that is found by its node name on the current target scene,
 * so callers need not hold a pointer. show() reuses an overlay already there or builds one, and
 * dismiss() looks it up again and fades it out. Because the lookup uses the scene current at that
 * moment, dismiss() does not find an overlay left on another scene.
 */
#include "framework/ui/scenes/LoadingLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Singleton.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/scenes/DialogBase.h"
#include "framework/ui/scenes/ShallowTouches.h"
#include "framework/ui/util/NodeUtils.h"

#include <nlohmann/json.hpp>

namespace zorvan::exp {
namespace {

struct ContentLayout {
    std::string path = LoadingLayer::kDefaultContentLayout;
};

std::string& contentLayout() {
    return engine::Singleton<ContentLayout>::get()->path;
}

constexpr std::uint8_t kDim = 102;

}  // namespace

LoadingLayer* LoadingLayer::show(float delay) {
    return show(std::string(), delay);
}

LoadingLayer* LoadingLayer::show(const std::string& description, float delay) {
    engine::Scene* scene = getDialogTargetScene();
    if (!scene)
        return nullptr;
    // The existing overlay keeps its description and delay; the new arguments are ignored. A node
    // of another type under this name gives nullptr.
    if (engine::Node* existing = scene->getChildByName(kNodeName))
        return dynamic_cast<LoadingLayer*>(existing);
    LoadingLayer* layer = zorvan::create<LoadingLayer>(description, delay);
    if (!layer)
        return nullptr;
    scene->addChild(layer, kZOrder, std::string(kNodeName));
    return layer;
}

void LoadingLayer::dismiss() {
    engine::Scene* scene = getDialogTargetScene();
    if (!scene)
        return;
    if (auto* layer = dynamic_cast<LoadingLayer*>(scene->getChildByName(kNodeName)))
        layer->dismissSelf();
}

void LoadingLayer::setContentLayout(const std::string& path) {
    contentLayout() = path;
}

bool LoadingLayer::init(const std::string& description, float delay) {
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, kDim), visible.width, visible.height))
        return false;
    if (ShallowTouches* blocker = zorvan::create<ShallowTouches>())
        addChild(blocker);
    m_content = makeNodeWithXml(this, contentLayout(), nlohmann::json::object());
    if (auto* label = findChildById<engine::Label>(m_content, "label_desc"))
        label->setString(description);
    if (m_content) {
        engine::Action* fadeIn =
            engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeIn::create(0.2f)});
        // The tag lets dismissSelf() stop this action even while it is still waiting out its
        // delay.
        fadeIn->setTag(kFadeInTag);
        m_content->runAction(fadeIn);
    }
    setOpacity(0);
    runAction(engine::FadeTo::create(0.2f, kDim));
    return true;
}

void LoadingLayer::dismissSelf() {
    // Without this, a delayed fade-in could start during the fade-out and work against it.
    if (m_content)
        m_content->stopActionByTag(kFadeInTag);
    // Makes the content fade along with the layer, whose opacity is the one being animated.
    setCascadeOpacityEnabled(true);
    runAction(engine::Sequence::create({engine::FadeOut::create(0.2f), engine::RemoveSelf::create()}));
}

}  // namespace zorvan::exp
