/*
 * Builds a fixed-size white panel in code, with three centred texts and a text button that closes
 * the dialog. The texts are placed relative to the panel's centre, so their offsets hold only for
 * the panel size given in the class.
 */
#include "app/EasterEggDialog.h"

#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "framework/ui/text/FrameworkConstants.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/widgets/FlatButton.h"

namespace zorvan {

namespace {

const engine::Color4B kInk{70, 70, 71, 255};
const engine::Color4B kMottoGrey{153, 164, 172, 255};
const engine::Color4B kBackInk{51, 51, 51, 255};

// Positive `dy` is up, negative is down: 48 puts the node's centre at (275, 288) in the 550 x 480
// panel, -25 at (275, 215). A label that could not be made is skipped.
void placeAboveCentre(engine::Node* node, float dy) {
    if (node) {
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(EasterEggDialog::kPanelWidth / 2.0f, EasterEggDialog::kPanelHeight / 2.0f + dy);
    }
}

}  // namespace

void EasterEggDialog::makeContent() {
    auto* panel = engine::LayerColor::create({255, 255, 255, 255}, kPanelWidth, kPanelHeight);
    // Placed before it has a parent, so the visible area is what it is centred in.
    Align(panel).centerX(-kPanelWidth / 2.0f).centerY(-150.0f);
    m_content = panel;
    placeAboveCentre(makeBoldSystemLabel(panel, kEasterEggLogo, 64.0f, kInk), 125.0f);
    placeAboveCentre(makeSystemLabel(panel, "PRODUCT", 32.0f, kInk), 48.0f);
    engine::Label* motto = makeBoldSystemLabel(panel, kEasterEggPoem, 20.0f, kMottoGrey);
    // Centres the lines of the text against each other; placing the label only centres its box.
    if (motto)
        motto->setHorizontalAlignment(engine::TextHAlignment::Center);
    placeAboveCentre(motto, -25.0f);

    auto* back = make<FlatButton>(panel);
    // Without the button the panel still stands with its texts.
    if (!back)
        return;
    back->setName("btn_back");
    back->setContentSize({140.0f, 60.0f});
    back->setText("BACK", 40.0f);
    back->setSystemFont(40.0f);
    back->enableBold();
    back->setTextColor(kBackInk);
    back->enableUnderline();
    back->setAnchorPoint({0.5f, 0.5f});
    Align(back).centerBottom(95.0f);
    // Closes without reporting a result.
    back->setCallBack([this] { dismiss(); });
}

}  // namespace zorvan
