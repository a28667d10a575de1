#include "meta/ShopDialog.h"

#include "engine/render/NineSliceSprite.h"
#include "engine/scene/Director.h"

void ShopDialog::makeContent() {
    m_dismissOnBackKey = true;
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    m_content = engine::Node::create();
    m_content->setContentSize(engine::Size(kPanelWidth, kPanelHeight));
    m_content->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_content->setPosition(visible.width / 2.0f, visible.height / 2.0f);
    if (engine::NineSliceSprite* panel = createBg(engine::Size(kPanelWidth, kPanelHeight))) {
        panel->setPosition(kPanelWidth / 2.0f, kPanelHeight / 2.0f);
        m_content->addChild(panel, -1);
    }
    (void)createCloseBtn();
}
