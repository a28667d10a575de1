#pragma once

#include "engine/events/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Widget.h"
#include "framework/platform/services/Sounds.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <string>

namespace widget_test {

/// Taps and drags in world coordinates, frames of given sizes, and the click sounds asked for.
class WidgetFixture : public testing_support::EngineTest {
protected:
    engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    void tap(const engine::Vec2& point, int id = 1) {
        dispatcher()->injectTouchBegan(id, point);
        dispatcher()->injectTouchEnded(id, point);
    }
    /// Began, `moves` equal moves along the way, ended; one frame between events.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int moves = 10) {
        dispatcher()->injectTouchBegan(1, from);
        step();
        for (int i = 1; i <= moves; ++i) {
            dispatcher()->injectTouchMoved(1, from + (to - from) * (static_cast<float>(i) / moves));
            step();
        }
        dispatcher()->injectTouchEnded(1, to);
    }

    /// A plain widget of that size with a linear layout parameter of that margin.
    static engine::Widget* block(float width, float height, const engine::Margin& margin = {}) {
        auto* widget = engine::Widget::create();
        widget->setContentSize({width, height});
        widget->setLayoutParameter(engine::LayoutParameter::linear(margin));
        return widget;
    }
    static void frame(const std::string& name, float width, float height) {
        engine::SpriteFrameCache::shared()->addSpriteFrameOfSize(name, {width, height});
    }

    /// How often the button-click effect was asked to play.
    static long clickSounds() {
        const auto paths = engine::AudioEngine::recording()->playedPaths();
        return std::count(paths.begin(), paths.end(), std::string(Sounds::effectPath(Sounds::kBtnClick)));
    }
};

}  // namespace widget_test
