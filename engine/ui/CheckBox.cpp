#include "engine/ui/CheckBox.h"

namespace engine {

CheckBox* CheckBox::create(const std::string& backgroundFrame, const std::string& crossFrame) {
    auto* box = new CheckBox();
    if (!box->init(backgroundFrame, crossFrame)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool CheckBox::init(const std::string& backgroundFrame, const std::string& crossFrame) {
    if (!Widget::init()) return false;
    m_backgroundFrame = backgroundFrame;
    m_crossFrame = crossFrame;
    setTouchEnabled(true);
    return true;
}

void CheckBox::setSelected(bool selected) {
    m_selected = selected;
}

void CheckBox::fireClick() {
    RefPtr<CheckBox> keep(this);
    m_selected = !m_selected;
    Widget::fireClick();
}

}  // namespace engine
