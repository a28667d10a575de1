/*
 * Wraps an engine edit box in a drawn rectangular outline. The setters pass their values to the
 * box and do nothing when it could not be created, while the outline works without it. As the
 * box's delegate, the field hands text changes to m_textChanged and takes no action on the other
 * editing events beyond a log line.
 */
#include "framework/ui/widgets/TextField.h"

#include "engine/base/Log.h"
#include "engine/render/DrawNode.h"
#include "engine/render/NineSliceSprite.h"

namespace zorvan {
namespace {

constexpr engine::Color4B kGrey{51, 51, 51, 255};

}  // namespace

TextField::~TextField() {
    // The box may outlive the field when someone else holds it.
    if (m_editBox)
        m_editBox->setDelegate(nullptr);
}

bool TextField::init(const engine::Size& size, float fontSize) {
    if (!engine::Node::init())
        return false;
    m_frame = engine::DrawNode::create(2.0f);
    addChild(m_frame);
    // The box is inset by 8 at each side and 4 above and below: a field of 200 by 40 gets a box of
    // 184 by 32, centred at (100, 20).
    m_editBox = engine::EditBox::create({size.width - 16.0f, size.height - 8.0f}, engine::NineSliceSprite::create());
    if (m_editBox) {
        m_editBox->setFontColor(kGrey);
        // The cast drops any fraction, so 24.8 becomes 24.
        m_editBox->setFontSize(static_cast<int>(fontSize));
        m_editBox->setPosition(size.width / 2, size.height / 2);
        addChild(m_editBox);
        m_editBox->setDelegate(this);
    }
    // Must come before drawFrame, which takes the rectangle from the content size.
    setContentSize(size);
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    drawFrame(kGrey);
    return true;
}

void TextField::drawFrame(const engine::Color4B& color) {
    // Without this the new outline would be drawn over the old one.
    m_frame->clear();
    m_frame->setLineWidth(2.0f);
    const engine::Size& size = getContentSize();
    m_frame->drawRect(engine::Vec2::ZERO, engine::Vec2(size.width, size.height), engine::Color4F(color));
}

void TextField::setInputMode(engine::EditBox::InputMode mode) {
    if (m_editBox)
        m_editBox->setInputMode(mode);
}

void TextField::setInputFlag(engine::EditBox::InputFlag flag) {
    if (m_editBox)
        m_editBox->setInputFlag(flag);
}

void TextField::setString(const std::string& text) {
    if (m_editBox)
        m_editBox->setText(text);
}

std::string TextField::getString() const {
    // Without a box the text reads as empty.
    return m_editBox ? m_editBox->getText() : std::string();
}

void TextField::setOutlineColor(const engine::Color4B& color) {
    drawFrame(color);
}

void TextField::setFontColor(const engine::Color4B& color) {
    if (m_editBox)
        m_editBox->setFontColor(color);
}

void TextField::editBoxEditingDidBegin(engine::EditBox* /*editBox*/) {
    engine::log("editBoxEditingDidBegin");
}

void TextField::editBoxEditingDidEndWithAction(engine::EditBox* /*editBox*/, EndAction /*action*/) {}

void TextField::editBoxReturn(engine::EditBox* /*editBox*/) {}

void TextField::editBoxTextChanged(engine::EditBox* /*editBox*/, const std::string& text) {
    if (m_textChanged)
        m_textChanged(text);
}

}  // namespace zorvan
