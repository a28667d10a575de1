// The layout elements that group other elements or put a widget on screen.
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"
#include "framework/ui/documents/AttributeReaders.h"
#include "framework/ui/layout/ElementMakers.h"
#include "framework/ui/layout/SpriteMakers.h"
#include "framework/ui/scenes/ShallowTouches.h"
#include "framework/ui/util/ColorUtils.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/CalendarView.h"
#include "framework/ui/widgets/CircularProgress.h"
#include "framework/ui/widgets/EmbedScrollView.h"
#include "framework/ui/widgets/LayoutRow.h"
#include "framework/ui/widgets/Padding.h"
#include "framework/ui/widgets/ScoreController.h"
#include "framework/ui/widgets/WrapContent.h"
#include "framework/ui/widgets/ZorvanProgressTimer.h"

#include <nlohmann/json.hpp>

namespace zorvan {
namespace {

using nlohmann::json;

// Serves both "Container" and "Column", so the two do not differ at this stage.
engine::Node* makePlainNode(NodeMaker&, const json&) {
    return engine::Node::create();
}

engine::Node* makeWidgetElement(NodeMaker&, const json&) {
    return engine::Widget::create();
}

// Layout type is the only attribute read here; a missing or unknown orientation makes no call and
// leaves the type as it was created.
engine::Node* makeLayoutElement(NodeMaker&, const json& element) {
    engine::Layout* layout = engine::Layout::create();
    if (!layout)
        return nullptr;
    // "horizantal" is the spelling the layouts were written with; "horizontal" keeps the default.
    const std::string orientation = getString(element, "orientation");
    if (orientation == "vertical")
        layout->setLayoutType(engine::Layout::Type::Vertical);
    else if (orientation == "horizantal")
        layout->setLayoutType(engine::Layout::Type::Horizontal);
    else if (orientation == "relative")
        layout->setLayoutType(engine::Layout::Type::Relative);
    return layout;
}

engine::Node* makeRowElement(NodeMaker&, const json& element) {
    // The flag is handed over as 1 or 0. The current language is not consulted here, only what the
    // layout says.
    return make<LayoutRow>(nullptr, getBool(element, "enableRTL", false) ? 1 : 0);
}

engine::Node* makePaddingElement(NodeMaker&, const json& element) {
    Padding* padding = make<Padding>(nullptr);
    if (!padding)
        return nullptr;
    // The rectangle for the picture comes from "rect" here, while WrapContent takes it from
    // "inset" and Button from "bgRect". A "rect" without "bg" is not read.
    if (hasAttribute(element, "bg"))
        padding->setBackground(getString(element, "bg"), getRect(element, "rect"));
    if (hasAttribute(element, "padding"))
        padding->setPadding(getRect(element, "padding"));
    if (hasAttribute(element, "maxSize"))
        padding->setMaxSize(getSize(element, "maxSize"));
    if (hasAttribute(element, "minSize"))
        padding->setMinSize(getSize(element, "minSize"));
    return padding;
}

// Chooses between fixing the width, the height or both, by which attributes are present.
engine::Node* makeWrapContentElement(NodeMaker&, const json& element) {
    WrapContent* wrap = make<WrapContent>(nullptr);
    if (!wrap)
        return nullptr;
    // Presence decides, not the value: a "width" of 0 still counts as given. With neither
    // attribute no size is set at all.
    const bool hasWidth = hasAttribute(element, "width");
    const bool hasHeight = hasAttribute(element, "height");
    const float width = getFloat(element, "width", 0.0f);
    const float height = getFloat(element, "height", 0.0f);
    if (hasWidth && hasHeight) {
        // A vertical list of that width; its widget children then decide the height, and without any
        // it keeps the height given.
        wrap->setWidth(width);
        wrap->setContentSize(engine::Size(width, height));
    } else if (hasWidth) {
        wrap->setWidth(width);
    } else if (hasHeight) {
        wrap->setHeight(height);
    }
    if (hasAttribute(element, "bg"))
        wrap->setBackground(getString(element, "bg"), getRect(element, "inset"));
    return wrap;
}

engine::Node* makeListViewElement(NodeMaker&, const json& element) {
    engine::ListView* list = engine::ListView::create();
    if (!list)
        return nullptr;
    // A missing "dir" leaves the list's own direction, whereas a present but unknown word sets it
    // to None. The word here is "horizontal", unlike the spelling the Layout element expects.
    if (hasAttribute(element, "dir")) {
        using Direction = engine::ScrollView::Direction;
        const std::string dir = getString(element, "dir");
        list->setDirection(dir == "both"         ? Direction::Both
                           : dir == "vertical"   ? Direction::Vertical
                           : dir == "horizontal" ? Direction::Horizontal
                                                 : Direction::None);
    }
    if (hasAttribute(element, "itemMargin"))
        list->setItemsMargin(getFloat(element, "itemMargin", 0.0f));
    return list;
}

// Takes the picture of the box from "bg" and that of the mark from "cross"; the result goes back
// as it is, null included.
engine::Node* makeCheckBoxElement(NodeMaker&, const json& element) {
    return engine::CheckBox::create(getString(element, "bg"), getString(element, "cross"));
}

engine::Node* makeCalendarElement(NodeMaker&, const json& element) {
    CalendarView* calendar = make<CalendarView>(nullptr);
    // Read as a rectangle and handed to the calendar. NodeMaker::setCommonProps() reads an
    // attribute of the same name by its own rules, as one to four numbers, for nodes that are
    // widgets.
    if (calendar && hasAttribute(element, "margin"))
        calendar->setMargin(getRect(element, "margin"));
    return calendar;
}

engine::Node* makeCircularProgressElement(NodeMaker&, const json& element) {
    CircularProgress* progress = make<CircularProgress>(nullptr);
    if (!progress)
        return nullptr;
    // The options are collected first and handed over in one call, before the progress value. A
    // radius that is not given is 0.
    CircularProgress::Options options;
    options.innerRadius = getFloat(element, "innerRadius", 0.0f);
    options.outerRadius = getFloat(element, "outterRadius", 0.0f);  // the layouts' spelling
    options.trackColor = engine::Color4F(getColor(element, "trackColor"));
    options.progressColor = engine::Color4F(getColor(element, "progressColor"));
    options.trackImage = getString(element, "trackImg");
    progress->setOptions(options);
    progress->setProgress(getFloat(element, "progress", 0.0f));
    return progress;
}

engine::Node* makeProgressTimerElement(NodeMaker&, const json& element) {
    // The timer is built around the sprite made from "img", so the null check that follows is the
    // one place where a failed creation is caught; no timer method may be called before it.
    ZorvanProgressTimer* timer = ZorvanProgressTimer::create(makeSprite(nullptr, getString(element, "img")));
    if (!timer)
        return nullptr;
    // Anything but a true "radial" gives a bar, which needs a midpoint and a change rate of its
    // own; a radial timer keeps the values it was created with.
    if (getBool(element, "radial", false)) {
        timer->setType(engine::ProgressTimer::Type::Radial);
    } else {
        // A bar that fills from left to right.
        timer->setType(engine::ProgressTimer::Type::Bar);
        timer->setMidpoint({0.0f, 0.5f});
        timer->setBarChangeRate({1.0f, 0.0f});
    }
    // Runs after the bar's defaults so that the layout can override them, and applies to radial
    // timers as well. For a bar, a midpoint of (1, 0.5) makes it fill from right to left instead.
    // Each of the two attributes can be given without the other.
    if (hasAttribute(element, "midpoint"))
        timer->setMidpoint(getVec2(element, "midpoint"));
    if (hasAttribute(element, "changeRate"))
        timer->setBarChangeRate(getVec2(element, "changeRate"));
    // A missing "percent" starts the timer empty.
    timer->setPercentage(getFloat(element, "percent", 0.0f));
    return timer;
}

engine::Node* makeScoreControllerElement(NodeMaker&, const json&) {
    return make<ScoreController>(nullptr);
}

}  // namespace

// Fills the table that maps an element's type name to its maker. An entry already stored under one
// of these names is replaced, so the order in which tables are filled matters if names overlap.
// The makers get a NodeMaker but do not use it; they work from the element alone, and a null
// result means that no node could be made.
void addContainerElementMakers(ElementMakerTable& table) {
    table["Container"] = makePlainNode;
    table["Column"] = makePlainNode;
    table["Row"] = makeRowElement;
    table["Widget"] = makeWidgetElement;
    table["Layout"] = makeLayoutElement;
    table["Padding"] = makePaddingElement;
    table["WrapContent"] = makeWrapContentElement;
    // The whole element is passed to the constructor helper, because the scroll view is given its
    // attributes at creation and not through setters here.
    table["ScrollView"] = [](NodeMaker&, const json& element) -> engine::Node* {
        return make<EmbedScrollView>(nullptr, element);
    };
    table["ListView"] = makeListViewElement;
    table["CheckBox"] = makeCheckBoxElement;
    table["ShallowTouches"] = [](NodeMaker&, const json&) -> engine::Node* { return make<ShallowTouches>(nullptr); };
    table["Calendar"] = makeCalendarElement;
    table["CircularProgress"] = makeCircularProgressElement;
    table["ProgressTimer"] = makeProgressTimerElement;
    table["ScoreController"] = makeScoreControllerElement;
}

}  // namespace zorvan
