// Building a 200-element layout (labels, sprites, buttons, rows and columns) from its file, against building the same
// tree by direct calls (the file's parse included: at most 3x), and running a 15-element action document from its file
// against the same actions built in code (at most 4x, under 100 microseconds: a line clear runs one per cell).
#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/ui/documents/ActionDocuments.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "framework/ui/widgets/LayoutRow.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace engine;

constexpr int kGroups = 40;  // 1 root + 40 groups of 4 = 201 elements; even groups are columns, odd ones rows
const Color4B kWhite(255, 255, 255, 255);

/// A running scene, the sprite frames the layout names and a directory for the documents.
class Stage {
public:
    // The clock is switched to stepped time and the director reset before anything is built, so a
    // Stage does not start from what the previous benchmark left. The step of zero seconds comes
    // after runWithScene and lets the director take up the scene without time passing.
    Stage() {
        Clock::shared()->setStepped(0.0);
        Director::resetForTest();
        m_dir = std::filesystem::temp_directory_path() / "tarnesk-layout-bench";
        std::filesystem::create_directories(m_dir);
        FileUtils::shared()->setWritablePath(m_dir.string());
        Director* director = Director::shared();
        director->setHeadlessVisibleSize({750, 1334});
        m_scene = Scene::create();
        director->runWithScene(m_scene);
        director->step(0.0f);
        // Frames are registered by name and size alone, with no picture given. These names must
        // match those in layoutText and buildDirectly, and the sizes feed the layout arithmetic.
        SpriteFrameCache::shared()->addSpriteFrameOfSize("common/icon_coin.png", {60, 60});
        SpriteFrameCache::shared()->addSpriteFrameOfSize("common/icon_star.png", {48, 48});
        SpriteFrameCache::shared()->addSpriteFrameOfSize("common/btn_green.png", {160, 70});
    }
    // The error code overload matters here: the throwing form of remove_all would end the program
    // if it failed inside a destructor.
    ~Stage() {
        Director::resetForTest();
        AutoreleasePool::shared()->clear();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    // The stream is a temporary, so it is flushed and closed at the end of its statement. The file
    // is complete by the time a caller gets the path.
    std::string write(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = m_dir / name;
        std::ofstream(path) << text;
        return path.string();
    }
    Scene* scene() const { return m_scene; }

private:
    std::filesystem::path m_dir;
    // A plain pointer with no retain of its own. The director runs the scene until the destructor
    // resets it, so use the scene only while the Stage lives.
    Scene* m_scene = nullptr;
};

// Groups fill a grid of four columns, 180 apart across and 120 apart down. Group 5 is a Row with
// offset 20 + 1 * 180 = 200 and 40 + 1 * 120 = 160; the last, group 39, lands at 560,1120. The
// text "${title}" is written out as it stands and gets its value from the params passed with the
// file. Any change to sizes, names or order here must be made in buildDirectly too, or the two
// benchmarks stop building the same tree.
std::string layoutText() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Container id=\"root\" size=\"-1,-1\">\n";
    for (int g = 0; g < kGroups; ++g) {
        const std::string n = std::to_string(g);
        const std::string type = g % 2 ? "Row" : "Column";
        xml += "  <" + type + " id=\"group_" + n + "\" marginBetween=\"6\" align=\"leftTop\" offset=\"" +
               std::to_string(20 + g % 4 * 180) + "," + std::to_string(40 + g / 4 * 120) + "\">\n";
        xml += "    <Label id=\"title_" + n + "\" text=\"${title}\" textSize=\"30\" bold=\"true\"/>\n";
        xml += "    <Sprite id=\"coin_" + n + "\" src=\"common/icon_coin.png\" scale=\"0.8\"/>\n";
        xml += "    <Button id=\"btn_" + n +
               "\" bg=\"common/btn_green.png\" text=\"PLAY\" textSize=\"28\" bold=\"true\"/>\n";
        xml += "    <Sprite id=\"star_" + n + "\" src=\"common/icon_star.png\" flipX=\"true\"/>\n";
        xml += "  </" + type + ">\n";
    }
    return xml + "</Container>\n";
}

/// The column and row layouts by hand: children stacked top to bottom (or left to right) with the gap,
/// the group sized to them.
void stack(Node* group, int gap, bool across) {
    // Two passes are needed: a child's position depends on the group's full size, which is known
    // only after all children are measured. An empty group ends up with size zero.
    Size total;
    const auto& children = group->getChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Size& size = children[i]->getContentSize();
        // The gap lies between children, so the last one adds none to the total.
        const float space = i + 1 < children.size() ? static_cast<float>(gap) : 0.0f;
        if (across) {
            total.width += size.width + space;
            total.height = std::max(total.height, size.height);
        } else {
            total.width = std::max(total.width, size.width);
            total.height += size.height + space;
        }
    }
    // `run` is the distance already used from the top or the left. In a column, children 10 and 20
    // high with a gap of 6 make a total of 36. The first is centred at 36 - 0 - 5 = 31, `run`
    // becomes 16, and the second is centred at 36 - 16 - 10 = 10, so it ends exactly at the
    // bottom.
    float run = 0.0f;
    for (Node* child : children) {
        const Size& size = child->getContentSize();
        if (across)
            child->setPosition(run + size.width / 2, total.height / 2);
        else
            child->setPosition(total.width / 2, total.height - run - size.height / 2);
        run += (across ? size.width : size.height) + static_cast<float>(gap);
    }
    group->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    group->setContentSize(total);
}

// The same tree as layoutText describes, with the file's numbers repeated as literals. The root
// comes back without a retain, so a caller must be done with it before clearing the autorelease
// pool.
Node* buildDirectly(const std::string& title) {
    SpriteFrameCache* frames = SpriteFrameCache::shared();
    Node* root = Node::create();
    root->setName("root");
    root->setContentSize({750, 1334});
    for (int g = 0; g < kGroups; ++g) {
        const std::string n = std::to_string(g);
        const bool across = g % 2 == 1;
        // The row receives its parent through make, as the button does further down, so just the
        // plain column node is added by hand.
        Node* group = across ? static_cast<Node*>(zorvan::make<zorvan::LayoutRow>(root, false)) : Node::create();
        if (!across)
            root->addChild(group);
        group->setName("group_" + n);
        Label* titleLabel = zorvan::makeBoldLabel(group, title, 30, kWhite);
        titleLabel->setName("title_" + n);
        Sprite* coin = Sprite::createWithSpriteFrame(frames->getSpriteFrameByName("common/icon_coin.png"));
        coin->setName("coin_" + n);
        group->addChild(coin);
        auto* button = zorvan::make<zorvan::FlatButton>(group);
        button->setBackground("common/btn_green.png");
        button->setText("PLAY", 28);
        button->enableBold();
        button->setName("btn_" + n);
        Sprite* star = Sprite::createWithSpriteFrame(frames->getSpriteFrameByName("common/icon_star.png"));
        star->setFlippedX(true);
        star->setName("star_" + n);
        group->addChild(star);
        // Stacking has to wait until all four children are in the group and have their text and
        // background, since it reads their content sizes.
        stack(group, 6, across);
        // Set after stacking, so the scale plays no part in the group's measurements.
        coin->setScale(0.8f);
        const Size& size = group->getContentSize();
        // The file's offset counts from the top left corner, while y here counts up from the
        // bottom, hence the subtraction from 1334. The half sizes are there because stack put the
        // anchor in the middle. Group 5 gets its left edge at 200 and its top edge at 1334 - 160 =
        // 1174.
        group->setPosition(static_cast<float>(20 + g % 4 * 180) + size.width / 2,
                           1334.0f - size.height / 2 - static_cast<float>(40 + g / 4 * 120));
    }
    return root;
}

// The file is written once, outside the timed loop. Clearing the pool is inside it, here and in
// BM_LayoutByDirectCalls, so that cost counts on both sides and trees do not pile up from pass to
// pass.
void BM_LayoutFromFile(benchmark::State& state) {
    Stage stage;
    const std::string path = stage.write("bench_layout.xml", layoutText());
    const nlohmann::json params = {{"title", "Best score"}};
    for (auto _ : state) {
        Node* root = zorvan::makeNodeWithXml(nullptr, path, params);
        benchmark::DoNotOptimize(root);
        AutoreleasePool::shared()->clear();
    }
}
BENCHMARK(BM_LayoutFromFile)->Unit(benchmark::kMicrosecond);

void BM_LayoutByDirectCalls(benchmark::State& state) {
    // Not used by name below, but buildDirectly looks up the sprite frames that its constructor
    // registers.
    Stage stage;
    for (auto _ : state) {
        Node* root = buildDirectly("Best score");
        benchmark::DoNotOptimize(root);
        AutoreleasePool::shared()->clear();
    }
}
BENCHMARK(BM_LayoutByDirectCalls)->Unit(benchmark::kMicrosecond);

// 15 elements: the root, a sequence and its 13 descendants.
const char* kActionDocument = R"(<?xml version="1.0" encoding="utf-8"?>
<Action scale="0" opacity="0" stopAll="true">
    <Sequence>
        <Delay duration="${delay}"/>
        <Spawn>
            <Scale duration="0.25" value="1.1" ease="easeOutBack"/>
            <FadeIn duration="0.2"/>
            <MoveBy duration="0.25" offset="0,30" ease="easeOutQuad"/>
        </Spawn>
        <Scale duration="0.1" value="1"/>
        <Delay duration="0.3"/>
        <Spawn>
            <FadeOut duration="0.3"/>
            <MoveBy duration="0.3" offset="0,40" ease="easeIn" rate="2"/>
            <RotateBy duration="0.3" angle="30"/>
        </Spawn>
        <CallFunc func="finish"/>
        <RemoveSelf/>
    </Sequence>
</Action>
)";

// Mirrors the Sequence element of kActionDocument step by step. The root element's scale, opacity
// and stopAll are not part of it; BM_ActionsInCode applies those to the node itself.
FiniteTimeAction* actionsInCode(float delay, const std::function<void()>& finish) {
    return Sequence::create({
        DelayTime::create(delay),
        Spawn::create({EaseBackOut::create(ScaleTo::create(0.25f, 1.1f)), FadeIn::create(0.2f),
                       EaseQuadraticOut::create(MoveBy::create(0.25f, Vec2(0, 30)))}),
        ScaleTo::create(0.1f, 1.0f),
        DelayTime::create(0.3f),
        Spawn::create({FadeOut::create(0.3f), EaseIn::create(MoveBy::create(0.3f, Vec2(0, 40)), 2.0f),
                       RotateBy::create(0.3f, 30.0f)}),
        CallFunc::create(finish),
        RemoveSelf::create(),
    });
}

void BM_ActionDocumentFromFile(benchmark::State& state) {
    Stage stage;
    const std::string path = stage.write("bench_cell.xml", kActionDocument);
    // runActionWithXml is given the path without its extension, so the four characters of ".xml"
    // are cut off.
    const std::string name = path.substr(0, path.size() - 4);
    Node* node = Node::create();
    // Being a child of the scene is what carries the node through the pool clearing in each pass.
    stage.scene()->addChild(node);
    // A string, in the form std::to_string gives for 0.05f, which fills "${delay}" in the
    // document.
    const nlohmann::json params = {{"delay", "0.050000"}};
    // The key has to match the func attribute of the CallFunc element.
    const zorvan::ActionCallbacks callbacks = {{"finish", [] {}}};
    for (auto _ : state) {
        zorvan::runActionWithXml(node, name, params, callbacks);
        // No director step comes between starting and stopping, so the loop measures reading,
        // building and starting the actions, not playing them.
        node->stopAllActions();
        AutoreleasePool::shared()->clear();
    }
}
BENCHMARK(BM_ActionDocumentFromFile)->Unit(benchmark::kMicrosecond);

void BM_ActionsInCode(benchmark::State& state) {
    Stage stage;
    Node* node = Node::create();
    stage.scene()->addChild(node);
    const std::function<void()> finish = [] {};
    for (auto _ : state) {
        // These three calls do by hand what the document's root element asks for with scale,
        // opacity and stopAll, so both sides do the same work on the node.
        node->setScale(0.0f);
        node->setOpacity(0);
        node->stopAllActions();
        node->runAction(actionsInCode(0.05f, finish));
        node->stopAllActions();
        AutoreleasePool::shared()->clear();
    }
}
BENCHMARK(BM_ActionsInCode)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
