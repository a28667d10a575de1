#pragma once

#include "engine/base/RefContainers.h"
#include "engine/ui/PageView.h"

namespace zorvan {

/// Where a RecyclePageView gets its pages from.
class PageViewDataSource {
public:
    virtual ~PageViewDataSource() = default;
    virtual int getPageCount() = 0;
    /// The content widget of a page, autoreleased.
    virtual engine::Widget* getPageAt(int index) = 0;
};

/// One page slot of a RecyclePageView: holds the page's content while it is near the current page.
class PageWrapper : public engine::Widget {
public:
    PageWrapper() = default;
    /// That size, no content.
    bool init(const engine::Size& size);

    /// Replaces the content.
    void setContent(engine::Widget* content);
    [[nodiscard]] engine::Widget* getContent() const { return m_content; }
    /// Detaches the content without clean-up (its actions survive) and hands it back autoreleased;
    /// nullptr when there was none.
    engine::Widget* recycle();

private:
    engine::Widget* m_content = nullptr;  // our child
};

/// A page view that keeps content only on the current page and its two neighbours: pages two or more away
/// give their content up into a pool, which lives as long as the view. Each recycling logs "recycle".
class RecyclePageView : public engine::PageView {
public:
    RecyclePageView() = default;
    /// That size, horizontal, no indicator, bouncing on.
    bool init(const engine::Size& size);

    /// Not owned: it must outlive the view. Reloads the pages.
    void setDataSource(PageViewDataSource* source);
    /// Recycles every content, makes one empty wrapper per page, keeps the current page and fills the window.
    void reloadData();

    void _recyclePage(PageWrapper* wrapper);
    void _recyclePageAt(long index);
    void _ensurePageAt(long index);
    /// Recycles pages c - 2 and c + 2 and fills c - 1, c and c + 1 around the current page c.
    void _ensureVisiblePages();

    [[nodiscard]] const engine::RefVector<engine::Node>& getRecycledPool() const { return m_pool; }

protected:
    void moveInnerContainer(const engine::Vec2& deltaMove, bool canStartBounceBack) override;

private:
    [[nodiscard]] PageWrapper* wrapperAt(long index) const;

    PageViewDataSource* m_dataSource = nullptr;  // not owned
    engine::RefVector<engine::Node> m_pool;
    bool m_reloading = false;
};

}  // namespace zorvan
