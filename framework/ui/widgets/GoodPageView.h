#pragma once

#include "engine/ui/PageView.h"

#include <cstdint>

namespace zorvan {

/// Mixed into the page widgets of a GoodPageView: told the first time its page comes into view, so it can
/// build its content late.
class GoodPageItem {
public:
    virtual ~GoodPageItem() = default;
    virtual void onFirstVisible() = 0;
    /// Runs onFirstVisible the first time only.
    void onPageVisible();
    [[nodiscard]] bool isShown() const { return m_shown; }

private:
    bool m_shown = false;
};

/// Told when the current page of a GoodPageView changes.
class GoodPageChangeListener {
public:
    virtual ~GoodPageChangeListener() = default;
    virtual void onPageChanged() = 0;
};

/// A full-screen page view for long sequences of pages with expensive content: pages off the screen are
/// hidden, and each GoodPageItem page hears once that it became visible.
class GoodPageView : public engine::PageView {
public:
    GoodPageView() = default;
    /// The visible size, horizontal, no indicator, bouncing on, no listener.
    bool init() override;

    /// Not owned: it must outlive the view, or be replaced by nullptr first.
    void setPageChangeListener(GoodPageChangeListener* listener) { m_listener = listener; }
    /// Shows the pages overlapping the screen and hides the rest.
    void ensureVisiblePage();

protected:
    void moveInnerContainer(const engine::Vec2& deltaMove, bool canStartBounceBack) override;

private:
    std::int64_t m_lastPageIndex = -1;
    GoodPageChangeListener* m_listener = nullptr;  // not owned
};

}  // namespace zorvan
