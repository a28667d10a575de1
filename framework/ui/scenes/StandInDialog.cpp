/*
 * Builds a centred content node, adds the panel at z-order -1 and then has the base make the close
 * button.
 */
#include "framework/ui/scenes/StandInDialog.h"

#include "engine/render/NineSliceSprite.h"
#include "engine/scene/Director.h"

namespace zorvan {

void StandInDialog::makeContent() {
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    m_content = engine::Node::create();
    m_content->setContentSize({kPanelWidth, kPanelHeight});
    m_content->setAnchorPoint({0.5f, 0.5f});
    m_content->setPosition(visible.width / 2.0f, visible.height / 2.0f);
    // The panel's position counts from the content node's lower-left corner, so half the size,
    // (320, 360), centres it.
    if (engine::NineSliceSprite* panel = createBg({kPanelWidth, kPanelHeight})) {
        panel->setPosition(kPanelWidth / 2.0f, kPanelHeight / 2.0f);
        m_content->addChild(panel, -1);
    }
    (void)createCloseBtn();
}

}  // namespace zorvan
