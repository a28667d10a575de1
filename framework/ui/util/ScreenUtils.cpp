/*
 * Measures and caches the screen area clear of cut-outs, shrinks labels into a box and moves nodes
 * between parents. The cached rectangle is a global that getSafeAreaRect fills and
 * resetSafeAreaRect zeroes. The label and node helpers share no state with it and return early on
 * null nodes.
 */
#include "framework/ui/util/ScreenUtils.h"

#include "engine/base/Ref.h"
#include "engine/base/ResetHooks.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/ScrollView.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/ui/text/LabelFactory.h"

#include <algorithm>
#include <mutex>

namespace zorvan {

engine::Rect gSafeAreaRect;

engine::Rect getSafeAreaRect() {
    // The hook is registered once per process, however often the rectangle is reset and measured
    // again.
    static std::once_flag registered;
    std::call_once(registered, [] { engine::registerResetHook([] { resetSafeAreaRect(); }); });
    // Zero in both dimensions stands for "not measured", so a measurement that comes out as zero
    // is repeated on the next call.
    if (gSafeAreaRect.size.width == 0.0f && gSafeAreaRect.size.height == 0.0f) {
        engine::Rect rect(engine::Vec2::ZERO, engine::Director::shared()->getVisibleSize());
        auto [bottom, left, right, top] = fenwa::getDisplayCutout();
        if (bottom > 0) {
            // Bottom and left insets move the origin as well as shrinking the size; right and top
            // only shrink it. With 1000 x 500 visible, left 40 and bottom 20 give origin (40, 20)
            // and size 960 x 480.
            rect.origin.y += bottom;
            rect.size.height -= bottom;
        }
        if (left > 0) {
            rect.origin.x += left;
            rect.size.width -= left;
        }
        if (right > 0)
            rect.size.width -= right;
        if (top > 0)
            rect.size.height -= top;
        gSafeAreaRect = rect;
    }
    return gSafeAreaRect;
}

void resetSafeAreaRect() {
    gSafeAreaRect = engine::Rect::ZERO;
}

void scaleToFit(engine::Label* label, const engine::Size& box, int minimumFontSize, bool adjustLineHeight) {
    if (!label)
        return;
    label->setDimensions(box.width, 0.0f);
    engine::Size size = label->getContentSize();
    float fontSize = getFontSize(label);
    const auto minimum = static_cast<float>(minimumFontSize);
    // From size 25 with minimum 20 the steps are 23, 21, 20. The clamp stops the last step from
    // passing the minimum, which also guarantees that the loop ends. A label already at or below
    // the minimum goes straight to scaling.
    while (true) {
        bool tooWide = size.width > box.width;
        bool tooHigh = size.height > box.height;
        bool shrink = fontSize > minimum && (tooWide || tooHigh);
        if (!shrink) {
            if (!tooWide && !tooHigh)
                return;
            break;
        }
        fontSize = std::max(minimum, fontSize - 2.0f);
        setFontSize(label, fontSize);
        if (adjustLineHeight && label->getLabelType() == engine::LabelType::Ttf)
            label->setLineHeight(fontSize);
        size = label->getContentSize();
    }
    // An empty content size would divide by zero below.
    if (size.width <= 0.0f || size.height <= 0.0f)
        return;
    // The smaller ratio satisfies both axes: 100 x 50 in a box of 100 x 40 scales by 0.8.
    label->setScale(std::min(box.width / size.width, box.height / size.height));
}

void resetParent(engine::Node* node, engine::Node* newParent) {
    if (!node || !newParent)
        return;
    engine::Node* parent = node->getParent();
    if (!parent) {
        // Without an old parent there is no world position to preserve, so the position is kept as
        // local coordinates.
        newParent->addChild(node);
        return;
    }
    // Removal drops the old parent's reference, which may be the last one; this keeps the node
    // alive until the new parent holds it.
    engine::RefPtr<engine::Node> keep(node);
    engine::Vec2 world = parent->convertToWorldSpace(node->getPosition());
    node->removeFromParentAndCleanup(false);
    newParent->addChild(node);
    engine::Vec2 local = newParent->convertToNodeSpace(world);
    // A scroll view keeps its children in its inner container, which moves as it scrolls.
    if (auto* scrollView = dynamic_cast<engine::ScrollView*>(newParent)) {
        // With the container at -200, a point at 50 in the view is at 250 inside the container.
        local -= scrollView->getInnerContainerPosition();
    }
    node->setPosition(local);
}

}  // namespace zorvan
