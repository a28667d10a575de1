// Building a 200-element layout from its file, against building the same tree by direct calls (the
// file's parse included: at most 3x), and running a 15-element action document from its file against
// the same actions built in code (at most 4x, under 100 microseconds: a line clear runs one per cell).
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

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace engine;

constexpr int kGroups = 40;  // 1 root + 40 columns of 4 = 201 elements
const Color4B kWhite(255, 255, 255, 255);

/// A running scene, the sprite frames the layout names and a directory for the documents.
class Stage {
public:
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
        SpriteFrameCache::shared()->addSpriteFrameOfSize("common/icon_coin.png", {60, 60});
        SpriteFrameCache::shared()->addSpriteFrameOfSize("common/icon_star.png", {48, 48});
    }
    ~Stage() {
        Director::resetForTest();
        AutoreleasePool::shared()->clear();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    std::string write(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = m_dir / name;
        std::ofstream(path) << text;
        return path.string();
    }
    Scene* scene() const { return m_scene; }

private:
    std::filesystem::path m_dir;
    Scene* m_scene = nullptr;
};

std::string layoutText() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Container id=\"root\" size=\"-1,-1\">\n";
    for (int g = 0; g < kGroups; ++g) {
        const std::string n = std::to_string(g);
        xml += "  <Column id=\"group_" + n + "\" marginBetween=\"6\" align=\"leftTop\" offset=\"" +
               std::to_string(20 + g % 8 * 90) + "," + std::to_string(40 + g / 8 * 260) + "\">\n";
        xml += "    <Label id=\"title_" + n + "\" text=\"${title}\" textSize=\"30\" bold=\"true\"/>\n";
        xml += "    <Sprite id=\"coin_" + n + "\" src=\"common/icon_coin.png\" scale=\"0.8\"/>\n";
        xml += "    <Label id=\"value_" + n + "\" text=\"1200\" textSize=\"24\" textColor=\"#FFE080\"/>\n";
        xml += "    <Sprite id=\"star_" + n + "\" src=\"common/icon_star.png\" flipX=\"true\"/>\n";
        xml += "  </Column>\n";
    }
    return xml + "</Container>\n";
}

/// The column layout by hand: children stacked top to bottom with the gap, the column sized to them.
void stack(Node* column, int gap) {
    float width = 0.0f;
    float total = 0.0f;
    const auto& children = column->getChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Size& size = children[i]->getContentSize();
        width = std::max(width, size.width);
        total += size.height + (i + 1 < children.size() ? static_cast<float>(gap) : 0.0f);
    }
    float y = 0.0f;
    for (Node* child : children) {
        const float height = child->getContentSize().height;
        child->setPosition(width / 2, total - y - height / 2);
        y += height + static_cast<float>(gap);
    }
    column->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    column->setContentSize(Size(width, total));
}

Node* buildDirectly(const std::string& title) {
    Node* root = Node::create();
    root->setName("root");
    root->setContentSize({750, 1334});
    for (int g = 0; g < kGroups; ++g) {
        const std::string n = std::to_string(g);
        Node* column = Node::create();
        column->setName("group_" + n);
        root->addChild(column);
        Label* titleLabel = zorvan::makeBoldLabel(column, title, 30, kWhite);
        titleLabel->setName("title_" + n);
        Sprite* coin =
            Sprite::createWithSpriteFrame(SpriteFrameCache::shared()->getSpriteFrameByName("common/icon_coin.png"));
        coin->setName("coin_" + n);
        column->addChild(coin);
        Label* value = zorvan::makeLabel(column, "1200", 24, kWhite);
        value->setTextColor(Color4B(0xFF, 0xE0, 0x80, 255));
        value->setName("value_" + n);
        Sprite* star =
            Sprite::createWithSpriteFrame(SpriteFrameCache::shared()->getSpriteFrameByName("common/icon_star.png"));
        star->setFlippedX(true);
        star->setName("star_" + n);
        column->addChild(star);
        stack(column, 6);
        coin->setScale(0.8f);
        const Size& size = column->getContentSize();
        column->setPosition(static_cast<float>(20 + g % 8 * 90) + size.width / 2,
                            1334.0f - size.height / 2 - static_cast<float>(40 + g / 8 * 260));
    }
    return root;
}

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
    const std::string name = path.substr(0, path.size() - 4);
    Node* node = Node::create();
    stage.scene()->addChild(node);
    const nlohmann::json params = {{"delay", "0.050000"}};
    const zorvan::ActionCallbacks callbacks = {{"finish", [] {}}};
    for (auto _ : state) {
        zorvan::runActionWithXml(node, name, params, callbacks);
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
