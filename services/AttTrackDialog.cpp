/*
 * Builds a 600 by 400 panel with a close button.
 */
#include "services/AttTrackDialog.h"

#include "engine/render/NineSliceSprite.h"

void AttTrackDialog::makeContent() {
    m_content = createBg(engine::Size(600, 400));
    createCloseBtn();
}
