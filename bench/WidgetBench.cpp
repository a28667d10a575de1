// One drag step of a table view of 10,000 rows of mixed heights, against the same step of the engine's
// scroll view holding the same visible children without a data source (at most 1.5x); and a flat button's
// five setters and its one layout pass, against making the same icon, label and backgrounds and placing
// them by direct calls (at most 3x).
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "framework/ui/widgets/TableView.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

constexpr int kRows = 10000;
const Size kView(600, 800);

// Sets up the shared clock, director and sprite frames for one benchmark and resets the director
// afterwards, so a Stage must outlive the widgets made on it, and two must not overlap.
class Stage {
public:
    Stage() {
        Clock::shared()->setStepped(0.0);
        Director::resetForTest();
        Director* director = Director::shared();
        director->setHeadlessVisibleSize({750, 1334});
        m_scene = Scene::create();
        director->runWithScene(m_scene);
        // A zero-length step runs the director once before any widget is added, without moving
        // time on.
        director->step(0.0f);
        SpriteFrameCache::shared()->addSpriteFrameOfSize("common/icon_coin.png", {60, 60});
        for (const char* name :
             {"common/btn_green_nor.png", "common/btn_green_click.png", "common/btn_green_disable.png"})
            SpriteFrameCache::shared()->addSpriteFrameOfSize(name, {107, 116});
    }
    ~Stage() {
        Director::resetForTest();
        // Objects still waiting in the autorelease pool go after the director's reset, so none
        // carries over into the next benchmark.
        AutoreleasePool::shared()->clear();
    }
    Scene* scene() const { return m_scene; }

private:
    Scene* m_scene = nullptr;
};

// Heights repeat every three rows: 138 + 96 + 160 = 394.
float heightOf(int row) {
    return row % 3 == 0 ? 138.0f : (row % 3 == 1 ? 96.0f : 160.0f);
}

class Ranks : public zorvan::TableViewDataSource {
public:
    // Must be set before the table asks for a cell, because cellAtIndex() uses it without a null
    // check.
    zorvan::TableView* table = nullptr;
    int numOfSections() override { return 1; }
    int numOfCellsInSection(int /*section*/) override { return kRows; }
    float heightOfCell(int /*section*/, int row) override { return heightOf(row); }
    zorvan::TableViewCell* cellAtIndex(int /*section*/, int row) override {
        // The dequeue gives null when there is no cell to reuse, and only then is a new one made.
        zorvan::TableViewCell* cell = table->dequeueCell<zorvan::TableViewCell>();
        if (!cell)
            cell = zorvan::create<zorvan::TableViewCell>();
        // Set on both paths, since a reused cell may come from a row of another height: one that
        // showed row 0 is 138 high, but row 2 needs 160.
        cell->setContentSize({kView.width, heightOf(row)});
        return cell;
    }
};

/// A drag that goes down and back up by the same amount, so the view stays mid-list; one move per step.
void dragSteps(benchmark::State& state) {
    // y climbs by 6 a move from 400 to 640 at move 40, then falls back to 400 at move 80. The
    // travel is therefore at most 240, however many iterations run.
    EventDispatcher* dispatcher = Director::shared()->getEventDispatcher();
    dispatcher->injectTouchBegan(1, {300, 400});
    float y = 400.0f;
    float delta = 6.0f;
    int moves = 0;
    for (auto _ : state) {
        y += delta;
        if (++moves % 40 == 0)
            delta = -delta;
        dispatcher->injectTouchMoved(1, {300, y});
        Director::shared()->step(1.0f / 60.0f);
    }
    // Ends the touch before the caller's stage is torn down, outside the timed loop.
    dispatcher->injectTouchEnded(1, {300, y});
}

void BM_TableViewDragStep(benchmark::State& state) {
    Stage stage;
    Ranks ranks;
    auto* table = zorvan::make<zorvan::TableView>(stage.scene(), kView);
    ranks.table = table;
    table->setDataSource(&ranks);
    // Starts at row 5,000, so the drag has rows to show in both directions.
    table->jumpToItem(0, kRows / 2);
    dragSteps(state);
    state.counters["cells"] = static_cast<double>(table->getVisibleCells().size());
}
BENCHMARK(BM_TableViewDragStep)->Unit(benchmark::kMicrosecond);

void BM_ScrollViewDragStep(benchmark::State& state) {
    Stage stage;
    ScrollView* view = ScrollView::create();
    view->setContentSize(kView);
    view->setBounceEnabled(true);
    stage.scene()->addChild(view);
    // The same inner size, and the children the table shows at the same spot.
    float total = 0.0f;
    // 3,333 groups of 394 plus the last row's 138 make 1,313,340. Whole numbers of this size are
    // exact in a float, so the sums here carry no rounding.
    for (int row = 0; row < kRows; ++row) total += heightOf(row);
    view->setInnerContainerSize({kView.width, total});
    // y grows upwards while rows run downwards, so bottom starts at the full height and drops by
    // each row's height. Row 0 spans 1,313,202 to 1,313,340 and its cell is centred at 1,313,271.
    float bottom = total;
    for (int row = 0; row < kRows; ++row) {
        bottom -= heightOf(row);
        // Keeps the nine rows 4,996 to 5,004. They reach 490 above the top of row 5,000 and 692
        // below it, enough for half the view (400) plus the 240 of drag. The subtraction above
        // must still run for skipped rows, or the kept ones would land too high.
        if (row < kRows / 2 - 4 || row > kRows / 2 + 4)
            continue;
        auto* cell = zorvan::create<zorvan::TableViewCell>();
        cell->setContentSize({kView.width, heightOf(row)});
        cell->setPosition(kView.width / 2, bottom + heightOf(row) / 2);
        view->addChild(cell);
    }
    float middle = 0.0f;
    for (int row = 0; row < kRows / 2; ++row) middle += heightOf(row);
    // The offset is negative because the inner container moves down to show its upper part. With
    // middle = 656,638 it is -(1,313,340 - 656,638 - 400) = -656,302, which puts the top of row
    // 5,000 at the centre of the view.
    view->jumpToDestination({0.0f, -(total - middle - kView.height / 2)});
    dragSteps(state);
}
BENCHMARK(BM_ScrollViewDragStep)->Unit(benchmark::kMicrosecond);

const Color4B kWhite(255, 255, 255, 255);
const Color4B kGold(255, 224, 128, 255);

void BM_FlatButtonSettersAndLayout(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) {
        auto* button = zorvan::create<zorvan::FlatButton>();
        button->setIcon("common/icon_coin.png");
        button->setText("Collect", 32);
        button->setTextColor(kGold);
        button->setPadding({6, 10, 6, 10});
        button->setBackground("common/btn_green", Rect(52, 60, 3, 2));
        benchmark::DoNotOptimize(button->getContentSize());
        // Clearing the pool in every pass keeps finished buttons from piling up. It is timed here
        // and in the direct version alike, so the comparison stays even.
        AutoreleasePool::shared()->clear();
    }
}
BENCHMARK(BM_FlatButtonSettersAndLayout)->Unit(benchmark::kMicrosecond);

void BM_SameNodesPlacedDirectly(benchmark::State& state) {
    Stage stage;
    const Rect insets(52, 60, 3, 2);
    for (auto _ : state) {
        Node* root = Node::create();
        Sprite* icon = Sprite::createWithSpriteFrameName("common/icon_coin.png");
        // Icon and label get z 1 so that they draw over the backgrounds, which are added later at
        // the default order.
        root->addChild(icon, 1);
        Label* label = zorvan::makeLabel(nullptr, "Collect", 32, kWhite);
        root->addChild(label, 1);
        label->setTextColor(kGold);
        std::vector<NineSliceSprite*> backgrounds;
        for (const char* name :
             {"common/btn_green_nor.png", "common/btn_green_click.png", "common/btn_green_disable.png"}) {
            NineSliceSprite* background = NineSliceSprite::createWithSpriteFrameName(name, insets);
            root->addChild(background);
            backgrounds.push_back(background);
        }
        const Size iconSize = icon->getContentSize();
        const Size labelSize = label->getContentSize();
        // The icon sits on top of the label with no gap: the wider one sets the width, and the
        // heights add up.
        const Size size(std::max(iconSize.width, labelSize.width), iconSize.height + labelSize.height);
        root->setContentSize(size);
        icon->setPosition(size.width / 2, size.height - iconSize.height / 2);
        label->setPosition(size.width / 2, labelSize.height / 2);
        for (NineSliceSprite* background : backgrounds) {
            // 20 and 12 are the paddings 10 + 10 and 6 + 6 that the flat button is given.
            background->setContentSize({size.width - 20, size.height - 12});
            background->setPosition(size.width / 2, size.height / 2);
        }
        benchmark::DoNotOptimize(root->getContentSize());
        AutoreleasePool::shared()->clear();
    }
}
BENCHMARK(BM_SameNodesPlacedDirectly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
