/*
 * Builds a 600 by 400 panel with a close button.
 */
#include "online/SignInDialog.h"

#include "engine/render/NineSliceSprite.h"

void SignInDialog::makeContent() {
    m_content = createBg(engine::Size(600, 400));
    createCloseBtn();
}
