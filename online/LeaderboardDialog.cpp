/*
 * Shows an empty 660 by 960 panel and a close button on a dimmed background, inside a content node
 * of the visible size.
 */
#include "online/LeaderboardDialog.h"

#include "engine/render/NineSliceSprite.h"
#include "engine/scene/Director.h"

void LeaderboardDialog::makeContent() {
    setBgOpacity(205);
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    m_content = engine::Node::create();
    m_content->setContentSize(visible);
    if (engine::NineSliceSprite* panel = createBg({660.0f, 960.0f}))
        m_content->addChild(panel);
    createCloseBtn();
}
