/*
 * Keeps one bubble at a time through the shared pointer _currentToolTip: show() returns the
 * recorded one or builds and records another, and onExit() and the destructor clear the record.
 * Within init(), makeContent() comes first because updateLayout() places the nodes it creates, and
 * showEnterAnimation() starts from the opacity of 0 set just before it. That animation ends by
 * removing the node, which leads to onExit() and lets the next show() build again.
 */
#include "framework/ui/widgets/ToolTip.h"

#include "engine/actions/ActionGroups.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/PropertyActions.h"
#include "engine/base/ResetHooks.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"

#include <algorithm>

namespace zorvan {

ToolTip* ToolTip::_currentToolTip = nullptr;

ToolTip* ToolTip::show(const std::string& background, const std::string& text, const engine::Vec2& position,
                       const engine::Vec2& textOffset, engine::Node* parent) {
    // While one is recorded the arguments are ignored, so the caller gets the old bubble with its
    // old text and position.
    if (_currentToolTip)
        return _currentToolTip;
    // A static initialiser runs once, so repeated calls do not register the hook again.
    static const bool hookRegistered = [] {
        engine::registerResetHook([] { _currentToolTip = nullptr; });
        return true;
    }();
    (void)hookRegistered;
    if (!parent)
        parent = engine::Director::shared()->getRunningScene();
    ToolTip* toolTip = make<ToolTip>(parent, background, text, textOffset);
    if (!toolTip)
        return nullptr;
    // Recorded only after a successful build; a failed one leaves the pointer null.
    _currentToolTip = toolTip;
    toolTip->setPosition(position);
    return toolTip;
}

ToolTip::~ToolTip() {
    if (_currentToolTip == this)
        _currentToolTip = nullptr;
}

bool ToolTip::init(const std::string& background, const std::string& text, const engine::Vec2& textOffset) {
    if (!Widget::init())
        return false;
    m_backgroundName = background;
    m_text = text;
    m_textOffset = textOffset;
    makeContent();
    // makeContent() returns nothing, so a null background is how its failure shows.
    if (!m_background)
        return false;
    updateLayout();
    // Must follow makeContent(), since the recursion can only reach nodes that already exist.
    enableCascadeOpacityRecursively(this);
    setOpacity(0);
    showEnterAnimation(2.0f);
    return true;
}

void ToolTip::makeContent() {
    m_background = engine::createNineSliceFromFrameOrFile(m_backgroundName, {48, 48, 2, 2});
    if (!m_background)
        return;
    addChild(m_background);
    m_label = makeBoldLabel(m_background, m_text, 28, engine::Color4B(255, 255, 255, 255));
    engine::Size text;
    if (m_label) {
        m_label->setHorizontalAlignment(engine::TextHAlignment::Center);
        m_label->setDimensions(450, 0);
        m_label->enableWrap(true);
        text = m_label->getContentSize();
    }
    const engine::Size picture = m_background->getOriginalSize();
    // A 450 × 60 text on a 200 × 100 picture gives max(500, 250) = 500 wide and min(80, 120) = 80
    // high.
    const engine::Size size(std::max(text.width + 50, picture.width + 50),
                            std::min(text.height + 20, picture.height + 20));
    m_background->setContentSize(size);
    setContentSize(size);
}

void ToolTip::updateLayout() {
    if (m_background)
        Align(m_background).centerX(0).centerY(0);
    if (m_label)
        Align(m_label).centerX(m_textOffset.x).centerY(m_textOffset.y);
}

void ToolTip::setMinHeight(float height) {
    if (!m_background)
        return;
    const engine::Size size = m_background->getContentSize();
    // Only the bubble grows, the tool tip's own content size stays; a height at or below the
    // current one changes nothing.
    if (size.height < height)
        m_background->setContentSize({size.width, height});
    updateLayout();
}

void ToolTip::showEnterAnimation(float seconds) {
    runAction(engine::Sequence::create({engine::FadeIn::create(0.3f), engine::DelayTime::create(seconds),
                                        engine::FadeOut::create(0.3f), engine::RemoveSelf::create()}));
}

void ToolTip::onExit() {
    Widget::onExit();
    // Clearing here as well as in the destructor matters when something still retains the node
    // after it has left the scene. The comparison keeps another tool tip's record intact.
    if (_currentToolTip == this)
        _currentToolTip = nullptr;
}

}  // namespace zorvan
