/*
 * Builds a dialog panel from a gradient, a frame drawn over it and an optional close button, and
 * keeps them fitted to the panel's size. Creation goes through init to makeContent, which stores
 * the size before any part exists. Later size changes go through setContentSize, which adjusts the
 * parts that are present, so a missing frame or button is simply passed over.
 */
#include "framework/ui/widgets/GradientBoard.h"

#include "engine/render/FrameOrFile.h"
#include "engine/render/LayerColor.h"
#include "engine/render/NineSliceSprite.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"

namespace {

constexpr const char* kFrame = "dialog/popup_frame.png";
const engine::Vec2 kGradientOrigin{14, 20};

}  // namespace

const engine::Size GradientBoard::kGradientInset{28, 32};

bool GradientBoard::init(const engine::Size& size, bool withCloseButton) {
    if (!Node::init())
        return false;
    makeContent(size, withCloseButton);
    return true;
}

void GradientBoard::makeContent(const engine::Size& size, bool withCloseButton) {
    // The parts are still null here, so the override just stores the size; the frame and the
    // button are aligned further down.
    setContentSize(size);
    m_gradient = engine::LayerGradient::create(engine::Color4B(84, 39, 159, 255), engine::Color4B(50, 23, 101, 255),
                                               engine::Vec2(0, -1));
    // A board of 600 by 400 gets a gradient of 572 by 368. Placed at 14, 20 it leaves 14 on the
    // left and right, 20 below and 12 above, which the frame's border covers.
    m_gradient->setContentSize({size.width - kGradientInset.width, size.height - kGradientInset.height});
    m_gradient->setPosition(kGradientOrigin);
    addChild(m_gradient);

    const engine::Rect insets(31, 28, 32, 32);
    if ((m_frame = engine::createNineSliceFromFrameOrFile(kFrame, insets))) {
        addChild(m_frame);
        m_frame->setContentSize(size);
        zorvan::Align(m_frame).centerX(0).centerY(0);
    }

    if (withCloseButton) {
        m_closeButton = zorvan::make<zorvan::FlatButton>(this, std::string("common/btn_close.png"));
        if (m_closeButton) {
            m_closeButton->setContentSize({85, 85});
            m_closeButton->setName("btn_close");
            placeCloseButton();
        }
    }
}

// The language is read at each call, so a switch of language shows at the next resize.
void GradientBoard::placeCloseButton() {
    if (zorvan::isRtlLang())
        zorvan::Align(m_closeButton).leftTop(58, 52);
    else
        zorvan::Align(m_closeButton).rightTop(58, 52);
}

void GradientBoard::setContentSize(const engine::Size& size) {
    Node::setContentSize(size);
    if (m_gradient)
        m_gradient->setContentSize({size.width - kGradientInset.width, size.height - kGradientInset.height});
    if (m_frame) {
        m_frame->setContentSize(size);
        zorvan::Align(m_frame).centerX(0).centerY(0);
    }
    if (m_closeButton)
        placeCloseButton();
}
