/*
 * Shows a background picture with a cross above it, and toggles the cross as the selection
 * changes. A tap reaches fireClick(), which goes through setSelected() so that state and picture
 * change together. Either picture may be null, and each use checks for that.
 */
#include "engine/ui/CheckBox.h"

#include "engine/render/Sprite.h"

namespace engine {

CheckBox* CheckBox::create(const std::string& backgroundFrame, const std::string& crossFrame) {
    auto* box = new CheckBox();
    return finishCreate(box, box->init(backgroundFrame, crossFrame));
}

bool CheckBox::init(const std::string& backgroundFrame, const std::string& crossFrame) {
    if (!Widget::init())
        return false;
    m_backgroundFrame = backgroundFrame;
    m_crossFrame = crossFrame;
    m_background = Sprite::createWithSpriteFrameName(backgroundFrame);
    m_cross = Sprite::createWithSpriteFrameName(crossFrame);
    // The cross gives the size only when there is no background; with neither, the size stays as
    // Widget::init() left it.
    const Sprite* sizing = m_background ? m_background : m_cross;
    if (sizing)
        setContentSize(sizing->getContentSize());
    if (m_background)
        addChild(m_background, -1);
    if (m_cross)
        addChild(m_cross, 1);
    setContentSize(getContentSize());
    if (m_cross)
        m_cross->setVisible(false);
    setTouchEnabled(true);
    return true;
}

void CheckBox::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    for (Sprite* picture : {m_background, m_cross}) {
        if (picture)
            picture->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    }
}

void CheckBox::setSelected(bool selected) {
    m_selected = selected;
    if (m_cross)
        m_cross->setVisible(selected);
}

void CheckBox::fireClick() {
    // The listener may drop the last other reference to the box.
    RefPtr<CheckBox> keep(this);
    // Flipping first means the listener reads the new state from isSelected().
    setSelected(!m_selected);
    Widget::fireClick();
}

}  // namespace engine
