/*
 * Gives the widget tests a journal of what a widget did and helpers that feed touches to the
 * director's event dispatcher. A RecordingWidget appends its look changes and clicks to the
 * fixture's m_journal; a test sends a tap or drag and then compares the result of take() with the
 * expected sequence.
 */
#pragma once

#include "engine/events/EventDispatcher.h"
#include "engine/ui/Widget.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

namespace ui_test {

/// A widget that writes its look changes and clicks into a shared journal.
class RecordingWidget : public engine::Widget {
public:
    static RecordingWidget* create(std::vector<std::string>* journal, const engine::Size& size = {100, 100}) {
        auto* widget = new RecordingWidget(journal);
        if (!widget->init()) {
            delete widget;
            return nullptr;
        }
        widget->setContentSize(size);
        widget->setTouchEnabled(true);
        // Captures the journal, not the widget. Another addClickEventListener call replaces this
        // listener, and "click" is then no longer written.
        widget->addClickEventListener([journal](engine::Ref*) { journal->push_back("click"); });
        widget->autorelease();
        return widget;
    }

protected:
    void onPressStateChangedToNormal() override { m_journal->push_back("normal"); }
    void onPressStateChangedToPressed() override { m_journal->push_back("pressed"); }
    void onPressStateChangedToDisabled() override { m_journal->push_back("disabled"); }

private:
    explicit RecordingWidget(std::vector<std::string>* journal) : m_journal(journal) {}
    std::vector<std::string>* m_journal;  // owned by the test
};

class UiFixture : public testing_support::EngineTest {
protected:
    engine::EventDispatcher* input() { return director()->getEventDispatcher(); }
    void tap(const engine::Vec2& point, int id = 1) {
        input()->injectTouchBegan(id, point);
        input()->injectTouchEnded(id, point);
    }
    /// Began at `from`, one move per point, ended at the last point.
    void drag(const std::vector<engine::Vec2>& points, int id = 1) {
        // Needs at least one point; a single one makes a tap without moves.
        input()->injectTouchBegan(id, points.front());
        for (std::size_t i = 1; i < points.size(); ++i) input()->injectTouchMoved(id, points[i]);
        input()->injectTouchEnded(id, points.back());
    }
    // Empties the journal as it returns it, so each check sees just the entries since the previous
    // one.
    std::vector<std::string> take() { return std::exchange(m_journal, {}); }

    std::vector<std::string> m_journal;
};

}  // namespace ui_test
