/*
 * Builds an update panel whose height follows its message and number of buttons. getButton creates
 * a button and tags it with its index, and updateLayout finds the buttons again by that tag. The
 * message text and the buttons must therefore be set before updateLayout runs.
 */
#include "app/UpdateDialog.h"

#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"

#include <nlohmann/json.hpp>

#include <algorithm>

void UpdateDialog::makeContent() {
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, nlohmann::json::object());
}

engine::Label* UpdateDialog::getTitleLabel() {
    return zorvan::findChildById<engine::Label>(m_content, "label_title");
}

engine::Label* UpdateDialog::getMessageLabel() {
    return zorvan::findChildById<engine::Label>(m_content, "label_msg");
}

// Each call adds a new button rather than returning an earlier one, so call it once for each
// index.
zorvan::FlatButton* UpdateDialog::getButton(int index) {
    if (!m_content)
        return nullptr;
    auto* button = zorvan::make<zorvan::FlatButton>(m_content);
    if (!button)
        return nullptr;
    button->setTag(index);
    // The last of two or three buttons is a plain text link. With two, index 0 is blue and 1 a
    // link; with three, 1 is green and 2 the link.
    const bool link = index >= 2 || (index == 1 && getButtonCount() == 2);
    if (link) {
        button->setTextColor({205, 197, 220, 255});
        button->enableBold();
        button->enableUnderline();
        button->setFontSize(36.0f);
        return button;
    }
    const engine::Rect insets(52, 60, 2, 2);
    if (index == 0) {
        button->setBackground("common/btn_blue", insets);
        button->enableOutline({16, 80, 125, 255}, 4);
    } else {
        button->setBackground("common/btn_green", insets);
        button->enableOutline({8, 122, 127, 255}, 4);
    }
    button->setTextColor({255, 255, 255, 255});
    button->enableBold();
    button->setContentSize({474.0f, 116.0f});
    button->enableAutoScale(450.0f);
    button->setFontSize(40.0f);
    button->setTextMargin(-6.0f);
    button->setClickInnerOffset({0.0f, -2.0f});
    return button;
}

void UpdateDialog::updateLayout() {
    if (!m_content)
        return;
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    engine::Label* message = getMessageLabel();
    const float h = message ? message->getContentSize().height * message->getScaleY() : visible.height;
    const int n = getButtonCount();
    const int m = std::min(n, 2);
    // At most two buttons count towards the height. A step of 151 is a button of 116 and a gap of
    // 35; the last gap is taken off and a margin of 60 added. One button gives 176, three give
    // 327.
    const float buttonArea = n == 2 ? 176.0f : 151.0f * static_cast<float>(m) - 35.0f + 60.0f;
    const float width = m_content->getContentSize().width * m_content->getScaleX();
    m_content->setContentSize({width, h + 171.0f + 60.0f + buttonArea});
    if (engine::Label* title = getTitleLabel())
        zorvan::Align(title).centerX(0.0f).topMargin(36.0f);
    if (message)
        zorvan::Align(message).centerX(0.0f).topMargin(171.0f);
    for (int i = 0; i < n; ++i) {
        engine::Node* button = m_content->getChildByTag(i);
        if (!button)
            continue;
        zorvan::Align(button).centerX(0.0f);
        // With three buttons the bottoms are 211, 60 and, after the 20 added below, -71. With two
        // they are 60 and -56, so in both cases the link hangs below the panel.
        float bottom =
            n == 2 ? -116.0f * static_cast<float>(i) + 60.0f : static_cast<float>(m - 1 - i) * 151.0f + 60.0f;
        if (i == 2)
            bottom += 20.0f;
        // The bottom edge becomes a position by adding the part of the scaled height below the
        // anchor: 58 for a button 116 high anchored at its middle.
        button->setPositionY(bottom +
                             button->getContentSize().height * button->getScaleY() * button->getAnchorPoint().y);
    }
}
