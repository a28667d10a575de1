/*
 * Opens the language list over a scene and checks its rows, the mark on the current language and
 * what a choice does to the stored language and to the scene below. kLanguages fixes both the
 * offered order and the names, so a row's index is also its index in that table. A choice is
 * reported through the callback, which open() collects into the test's vector: 0 for the language
 * already in use, 1 for a change. A change also rebuilds the running scene from its state, which
 * is why some tests first run PlainStatefulScene.
 */
#include "app/LanguageList.h"

#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/TransitionScene.h"
#include "engine/ui/ListView.h"
#include "framework/ui/scenes/SceneTemplates.h"
#include "framework/ui/scenes/StatefulScene.h"
#include "tests/app/AppTestFixture.h"

namespace {

/// The languages in the order the app offers them, with the names the list shows.
const std::vector<std::pair<int, std::string>> kLanguages = {
    {0, "English"},     {7, "Pусский"},    {9, "日本語"},     {8, "한국어"},
    {4, "Deutsch"},     {2, "Français"},   {11, "Português"}, {5, "Español"},
    {3, "Italiano"},    {20, "繁體中文"},  {1, "简体中文"},   {14, "Polski"},
    {22, "Tiếng Việt"}, {23, "ภาษาไทย"},   {15, "Türkçe"},    {26, "Bahasa Indonesia"},
    {27, "Suomi"},      {28, "Dansk"},     {29, "Ελληνικά"},  {24, "Bahasa melayu"},
    {30, "Svenska"},    {6, "Nederlands"}, {13, "Norsk"},     {21, "हिन्दी"},
    {12, "العربية"},    {25, "עברית"},
};

/// A scene that can be rebuilt from its state, standing for any screen the list opens over.
class PlainStatefulScene : public zorvan::StatefulScene {
public:
    // The state names this class and carries nothing else, which is all that is needed to make the
    // scene again.
    zorvan::SceneState* getState() override { return zorvan::makeState<PlainStatefulScene>(); }
};

class LanguageListTest : public app_test::AppDialogTest {
protected:
    // Feeds the ids in table order, so row 4 is Deutsch and row 24 is Arabic in the tests below.
    void beforeStrings() override {
        std::vector<int> ids;
        for (const auto& language : kLanguages) ids.push_back(language.first);
        zorvan::setSupportedLangs(ids);
    }
    void runStatefulScene() {
        auto* running = zorvan::create<PlainStatefulScene>(nullptr);
        ASSERT_NE(running, nullptr);
        director()->replaceScene(running);
        // The replacement takes effect with the next frame; the list must open on the new scene,
        // not on the one before it.
        step();
    }
    // The callback keeps a reference to the vector, so the vector must outlive the list. One entry
    // is added per call, so comparing the whole vector also catches a result reported twice.
    LanguageList* open(std::vector<int>& results) {
        LanguageList* list = zorvan::show<LanguageList>();
        if (list)
            list->setCallback([&results](int result) { results.push_back(result); });
        advance(0.6f);
        return list;
    }
    static LanguageItem* row(LanguageList* list, std::size_t index) {
        return dynamic_cast<LanguageItem*>(list->getListView()->getItem(index));
    }
    // Returns the marked row counted from 1, or -1 when no row is marked: Russian at index 1 gives
    // 2. A second mark fails the test.
    static int markedRow(LanguageList* list) {
        int marked = -1;
        for (std::size_t i = 0; i < list->getListView()->getItems().size(); ++i) {
            engine::Sprite* mark = row(list, i)->getChooseMark();
            if (mark && mark->isVisible()) {
                EXPECT_EQ(marked, -1) << "a second marked row";
                marked = static_cast<int>(i) + 1;
            }
        }
        return marked;
    }
    // Returns the first label directly under the row, or null if it has none.
    static engine::Label* nameOf(LanguageItem* item) {
        for (engine::Node* child : item->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child))
                return label;
        }
        return nullptr;
    }
};

TEST_F(LanguageListTest, EveryOfferedLanguageHasItsRowUnderItsOwnNameInTheOfferedOrder) {
    std::vector<int> results;
    LanguageList* list = open(results);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getBgOpacity(), 205);
    EXPECT_EQ(list->getListView()->getScrollBarOpacity(), 51);
    // Fatal, because the loop reads one row for each table entry.
    ASSERT_EQ(list->getListView()->getItems().size(), kLanguages.size());
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        LanguageItem* item = row(list, i);
        ASSERT_NE(item, nullptr) << i;
        ASSERT_NE(nameOf(item), nullptr) << i;
        EXPECT_EQ(nameOf(item)->getString(), kLanguages[i].second) << i;
        EXPECT_EQ(item->getContentSize(), engine::Size(590, 96));
    }
    // The Latin letter and the Cyrillic one look alike on screen, but in UTF-8 the Latin P is the
    // single byte 0x50 and the Cyrillic one starts with 0xD0.
    EXPECT_EQ(static_cast<unsigned char>(nameOf(row(list, 1))->getString()[0]), 0x50);  // a Latin P
    shot("language_list.png");
}

// The marked row is counted from 1, as markedRow() returns it.
struct MarkCase {
    int stored;  // -1: none
    const char* device;
    int marked;
};

class LanguageListMarkTest : public LanguageListTest, public testing::WithParamInterface<MarkCase> {
protected:
    // Sets both sources of the current language ahead of the test body, which opens the list at
    // once. A stored value of -1 leaves the key absent instead of writing -1.
    void beforeStrings() override {
        LanguageListTest::beforeStrings();
        engine::Device::setLanguageCode(GetParam().device);
        if (GetParam().stored >= 0)
            engine::KeyValueStore::shared()->setInt("lang", GetParam().stored);
    }
};

TEST_P(LanguageListMarkTest, TheRowOfTheCurrentLanguageIsMarked) {
    std::vector<int> results;
    LanguageList* list = open(results);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(markedRow(list), GetParam().marked);
}

// The stored id 7 wins over the English device and marks row 2. With nothing stored, "de" leads to
// id 4 at index 4, so row 5. "sw" is not offered and falls back to English in row 1.
INSTANTIATE_TEST_SUITE_P(StoredOrDevice, LanguageListMarkTest,
                         testing::Values(MarkCase{7, "en", 2}, MarkCase{-1, "de", 5}, MarkCase{-1, "sw", 1}));

TEST_F(LanguageListTest, TheSameRowClosesWithZeroAndAnotherRebuildsTheRunningScene) {
    runStatefulScene();
    engine::Scene* before = director()->getRunningScene();
    std::vector<int> results;
    LanguageList* list = open(results);
    ASSERT_NE(list, nullptr);
    tap(row(list, 0));
    advance(0.6f);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(director()->getRunningScene(), before);
    // Picking the language already in use writes nothing, so the key is still absent.
    EXPECT_EQ(engine::KeyValueStore::shared()->getInt("lang", -1), -1);

    results.clear();
    list = open(results);
    ASSERT_NE(list, nullptr);
    tap(row(list, 4));  // Deutsch
    // Result, stored id and current language are all in place within the tap; the scene itself
    // changes with the next frame.
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_EQ(engine::KeyValueStore::shared()->getInt("lang", -1), 4);
    EXPECT_EQ(zorvan::getLang(), 4);
    step();
    EXPECT_NE(director()->getRunningScene(), before);
    EXPECT_NE(dynamic_cast<PlainStatefulScene*>(director()->getRunningScene()), nullptr);
    // The list was a child of the replaced scene, so it is gone without a closing animation.
    EXPECT_TRUE(dialogsOf<LanguageList>().empty());
}

TEST_F(LanguageListTest, DuringATransitionTheLanguageChangesAndNothingIsRebuilt) {
    runStatefulScene();
    std::vector<int> results;
    LanguageList* list = open(results);
    ASSERT_NE(list, nullptr);
    auto* incoming = zorvan::create<PlainStatefulScene>(nullptr);
    // The transition lasts 1 s, so it is still running after the single frames stepped below.
    director()->replaceScene(engine::TransitionScene::create(1.0f, incoming));
    step();
    engine::Scene* transition = director()->getRunningScene();
    ASSERT_NE(dynamic_cast<engine::TransitionScene*>(transition), nullptr);
    // Touches wait while a transition runs; the row's click is what a tap just before it would run.
    list->onLanguagePicked(4);
    step();
    EXPECT_EQ(zorvan::getLang(), 4);
    EXPECT_EQ(results, std::vector<int>{1});
    // The running scene is now the transition, which is not a stateful scene; it is left to
    // finish, though the language has changed and 1 was reported.
    EXPECT_EQ(director()->getRunningScene(), transition);
}

TEST_F(LanguageListTest, RightToLeftLanguagesKeepTheNameLeftAndTheBoxRight) {
    zorvan::setLang(12);  // Arabic
    std::vector<int> results;
    LanguageList* list = open(results);
    ASSERT_NE(list, nullptr);
    LanguageItem* item = row(list, 24);
    ASSERT_NE(item, nullptr);
    // Brings the row's layout up to date before its positions are read.
    item->forceLayout();
    EXPECT_FLOAT_EQ(nameOf(item)->getBoundingBox().getMinX(), 54.0f);
    // The box is in the right half of the row even in a right-to-left language, where a mirrored
    // row would have it on the left.
    EXPECT_GT(item->getIcon()->getPositionX(), LanguageItem::kWidth / 2);
    EXPECT_EQ(markedRow(list), 25);
}

}  // namespace
