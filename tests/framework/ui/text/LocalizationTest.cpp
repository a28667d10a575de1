/*
 * Covers language choice, text lookup and the helpers that depend on them. The current language
 * comes from the store or the device and is limited to the offered ids; it then decides which JSON
 * tables are read and which codes, images and texts are picked. The tables are layered, and a key
 * found in none of them is returned as its own text. The language is cached once read, so tests
 * set the device or the stored value before the first call that needs it, and write table files
 * before loadStrings or setLang.
 */
#include "framework/ui/text/Localization.h"

#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/ui/text/LocalizedFormat.h"
#include "framework/ui/text/TimeTexts.h"
#include "services/UserInfoTracker.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <stdexcept>

namespace {

using testing_support::EngineTest;
using testing_support::writeTextFile;

// Id 10 (Hungarian) is left out on purpose of the tests below, which use it as a known language
// that is not offered.
const std::vector<int> kAppLangs = {0,  7,  9,  8,  4,  2,  11, 5,  3, 20, 1,  14, 22,
                                    23, 15, 26, 27, 28, 29, 24, 30, 6, 13, 21, 12, 25};

class LocalizationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        zorvan::setSupportedLangs(kAppLangs);
    }
    void write(const std::string& relative, const std::string& text) { writeTextFile(writableDir() / relative, text); }
    static engine::KeyValueStore* store() { return engine::KeyValueStore::shared(); }
};

TEST_F(LocalizationTest, DeviceCodeTable) {
    struct Case {
        const char* code;
        const char* locale;
        int id;
    };
    // The locale matters for "zh", where Taiwan and the Hant script give 20 and zh_CN gives 1. Old
    // and new codes share an id, as "iw" and "he" do with 25. Unknown and empty codes give 0. Ids
    // such as 10 and 38 appear although kAppLangs lacks them, because this function only maps
    // codes; the check against the offered list is made elsewhere.
    const Case cases[] = {
        {"fr", "fr_FR", 2}, {"hu", "hu_HU", 10}, {"zh", "zh_TW", 20}, {"zh", "zh_HK_#Hant", 20},
        {"zh", "zh_CN", 1}, {"iw", "iw_IL", 25}, {"he", "", 25},      {"in", "in_ID", 26},
        {"id", "", 26},     {"tl", "tl_PH", 32}, {"fil", "", 32},     {"fi", "fi_FI", 27},
        {"en", "en_US", 0}, {"xx", "", 0},       {"", "", 0},         {"pt", "pt_BR", 11},
        {"nb", "", 13},     {"ar", "", 12},      {"sk", "", 38},      {"be", "", 19},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zorvan::languageIdForDeviceCode(c.code, c.locale), c.id) << c.code << " " << c.locale;
    }
}

TEST_F(LocalizationTest, DeviceLanguageIsReadOnceAndNotOfferedMeansEnglish) {
    // "hu" maps to 10, which is not offered, so the result is 0.
    engine::Device::setLanguageCode("hu");
    EXPECT_EQ(zorvan::getLang(), 0);
    EXPECT_EQ(zorvan::getLanguageCode(), "en");
    engine::Device::setLanguageCode("fr");
    EXPECT_EQ(zorvan::getLang(), 0);  // cached
    // Falling back to a language does not store it, so the key is still absent and the default of
    // -1 comes back.
    EXPECT_EQ(store()->getInt("lang", -1), -1);
}

TEST_F(LocalizationTest, StoredLanguageWinsAndUnofferedStoredValueIsKept) {
    engine::Device::setLanguageCode("fr");
    // The stored 10 takes precedence over the device's "fr", but as it is not offered the answer
    // is 0 and not 2.
    store()->setInt("lang", 10);
    EXPECT_EQ(zorvan::getLang(), 0);
    zorvan::setLang(0);  // already the current language
    // Setting the language already in use writes nothing, so the stored 10 is not replaced by 0.
    EXPECT_EQ(store()->getInt("lang", -1), 10);
}

TEST_F(LocalizationTest, ChineseVariantsAndCodes) {
    engine::Device::setLanguageCode("zh");
    // The language code alone would not tell the Chinese variants apart; the locale leads to 20
    // here.
    engine::Device::setLocale("zh_TW");
    EXPECT_EQ(zorvan::getLang(), 20);
    EXPECT_EQ(zorvan::getLanguageCode(), "zh_TW");
    EXPECT_EQ(zorvan::getLanguageResFile(20), "i18n/zh_TW.json");
    // Each consumer has its own spelling for language 20: zh_TW for files, plain zh for feedback
    // and zh-Hant here below.
    EXPECT_EQ(zorvan::getFeedbackLang(), "zh");
    EXPECT_EQ(zorvan::getTALanguageCode(), "zh-Hant");
    EXPECT_FALSE(zorvan::isRtlLang());
    // An id that is not offered gets the English file.
    EXPECT_EQ(zorvan::getLanguageResFile(10), "i18n/en.json");
    for (int lang : {12, 25}) {
        zorvan::setLang(lang);
        EXPECT_TRUE(zorvan::isRtlLang()) << lang;
    }
}

TEST_F(LocalizationTest, LookupFallsBackCurrentEnglishExtraKey) {
    engine::Device::setLanguageCode("fr");
    // The same keys are spread over the layers so that each lookup below has one possible source.
    // The order is the app's French file, the framework's French file, English, the extra table,
    // then the key itself.
    write("fenwa/i18n/en.json", R"({"BOTH": "both-en", "EN_ONLY": "en", "SKIP": "Skip"})");
    write("i18n/en.json", R"({"APP": "app-en"})");
    write("fenwa/i18n/fr.json", R"({"BOTH": "fenwa-fr", "SKIP": "Passer"})");
    write("i18n/fr.json", R"({"BOTH": "app-fr", "SKIP": "", "N": 5})");
    zorvan::loadStrings();
    ASSERT_TRUE(zorvan::loadExtraStringTable(R"({"EXTRA": "extra", "EN_ONLY": "extra-en"})"));

    EXPECT_EQ(zorvan::L_STR("BOTH"), "app-fr");  // the app's file over the framework's
    EXPECT_EQ(zorvan::L_STR("SKIP"), "Passer");  // an empty text removes nothing
    EXPECT_EQ(zorvan::L_STR("EN_ONLY"), "en");   // English before the extra table
    EXPECT_EQ(zorvan::L_STR("APP"), "app-en");
    EXPECT_EQ(zorvan::L_STR("EXTRA"), "extra");
    EXPECT_EQ(zorvan::L_STR("NOWHERE"), "NOWHERE");
    // The value is the number 5 and not a string, so it is passed over and the lookup ends at the
    // key.
    EXPECT_EQ(zorvan::L_STR("N"), "N");

    // Empty and malformed text are reported through the return value, without an exception.
    EXPECT_FALSE(zorvan::loadExtraStringTable(""));
    EXPECT_FALSE(zorvan::loadExtraStringTable("{oops"));
    zorvan::clearExtraStringTable();
    EXPECT_EQ(zorvan::L_STR("EXTRA"), "EXTRA");
}

TEST_F(LocalizationTest, MalformedFileIsSkippedAndJapaneseFallsBackToJp) {
    engine::Device::setLanguageCode("ja");
    write("fenwa/i18n/en.json", R"({"A": "a-en"})");
    // The broken file contributes nothing, and the framework's English text loaded for the same
    // key stays in place.
    write("i18n/en.json", R"({"A": "broken", )");
    write("fenwa/i18n/jp.json", R"({"A": "a-jp"})");
    zorvan::loadStrings();
    EXPECT_EQ(zorvan::englishString("A"), "a-en");
    // The language code is "ja", yet the text is found in the file named jp.
    EXPECT_EQ(zorvan::L_STR("A"), "a-jp");
}

TEST_F(LocalizationTest, ExtraDirectoryMergesOverLoadedTables) {
    engine::Device::setLanguageCode("de");
    write("fenwa/i18n/de.json", R"({"A": "a-de"})");
    zorvan::loadStrings();
    // Written and added after loadStrings, so the merge must happen inside setExtraStringTableDir.
    // A is overwritten and B is new.
    write("extra/i18n/de.json", R"({"A": "a-extra", "B": "b-extra"})");
    zorvan::setExtraStringTableDir((writableDir() / "extra").string());
    EXPECT_EQ(zorvan::L_STR("A"), "a-extra");
    EXPECT_EQ(zorvan::L_STR("B"), "b-extra");
}

// Counts its calls and keeps the text that L_STR gives at that moment, which shows whether the
// tables were ready when listeners were told. With removeSelf set it leaves the list from inside
// the callback.
class CountingListener : public zorvan::LanguageChangeListener {
public:
    void onLanguageChanged() override {
        ++calls;
        seen = zorvan::L_STR("A");
        if (removeSelf)
            zorvan::removeLanguageChangeListener(this);
    }
    int calls = 0;
    bool removeSelf = false;
    std::string seen;
};

TEST_F(LocalizationTest, SetLangStoresReloadsAndNotifiesThroughACopy) {
    write("i18n/fr.json", R"({"A": "a-fr"})");
    zorvan::loadStrings();
    CountingListener self;
    self.removeSelf = true;
    CountingListener other;
    // Registration takes plain pointers to objects on this test's stack, so both must be off the
    // list before the test returns. The first removes itself in its callback and the second is
    // removed further down.
    zorvan::registerLanguageChangeListener(&self);
    zorvan::registerLanguageChangeListener(&other);

    zorvan::setLang(0);  // the current language: nothing at all
    EXPECT_EQ(self.calls + other.calls, 0);
    EXPECT_EQ(store()->getInt("lang", -1), -1);
    EXPECT_FALSE(store()->getBool(zorvan::UserInfoTracker::kDirtyKey, false));

    zorvan::setLang(2);
    EXPECT_EQ(zorvan::getLang(), 2);
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(other.calls, 1);      // still told, though the list changed during the call
    EXPECT_EQ(other.seen, "a-fr");  // the tables were loaded first
    EXPECT_TRUE(store()->getBool(zorvan::UserInfoTracker::kDirtyKey, false));

    // The removal made during the first change holds: self stays at 1 call while other goes up to
    // 2.
    zorvan::setLang(4);
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(other.calls, 2);
    zorvan::removeLanguageChangeListener(&other);

    engine::KeyValueStore::resetForTest();  // a kill: only flushed values survive
    // The 4 survives the reset, so setLang itself must have flushed the store.
    EXPECT_EQ(store()->getInt("lang", -1), 4);
}

TEST_F(LocalizationTest, LocalizedImage) {
    auto* cache = engine::SpriteFrameCache::shared();
    cache->addSpriteFrameOfSize("btn_play_de.png", {10, 10});
    cache->addSpriteFrameOfSize("btn_play_jp.png", {10, 10});
    zorvan::setLang(4);
    // The "_en" ending is swapped for the current language's code only if a frame of that name is
    // in the cache. The name comes back unchanged when there is no such frame or no "_en" ending,
    // and likewise when nothing precedes the ending.
    EXPECT_EQ(zorvan::getLocalizedImage("btn_play_en.png"), "btn_play_de.png");
    EXPECT_EQ(zorvan::getLocalizedImage("btn_other_en.png"), "btn_other_en.png");
    EXPECT_EQ(zorvan::getLocalizedImage("btn_play.png"), "btn_play.png");
    EXPECT_EQ(zorvan::getLocalizedImage("_en.png"), "_en.png");
    zorvan::setLang(9);
    EXPECT_EQ(zorvan::getLocalizedImage("btn_play_en.png"), "btn_play_jp.png");
    // Japanese tries its own code before the older "jp" name.
    cache->addSpriteFrameOfSize("btn_both_ja.png", {10, 10});
    cache->addSpriteFrameOfSize("btn_both_jp.png", {10, 10});
    EXPECT_EQ(zorvan::getLocalizedImage("btn_both_en.png"), "btn_both_ja.png");
    EXPECT_EQ(zorvan::getLocalizedString({{"jp", "jp text"}, {"en", "en text"}}), "jp text");
    // With neither the current language nor English in the map, the result is empty; the French
    // text is not used as a substitute.
    EXPECT_EQ(zorvan::getLocalizedString({{"fr", "fr text"}}), "");
}

TEST_F(LocalizationTest, NamesAndNunito) {
    EXPECT_EQ(zorvan::getLangName(7).substr(0, 1), "P");
    // The first letter is the one-byte Latin P and the rest are two-byte Cyrillic letters, so the
    // comparison is spelled out in bytes.
    EXPECT_EQ(zorvan::getLangName(7), "P\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9");
    EXPECT_EQ(zorvan::getLangName(24), "Bahasa melayu");
    // 10, 18 and 19 lie inside the range but have no name; -1 and 39 lie just outside it.
    for (int id : {10, 18, 19, -1, 39}) EXPECT_THROW((void)zorvan::getLangName(id), std::out_of_range) << id;
    int named = 0;
    for (int id = 0; id < 39; ++id) {
        try {
            (void)zorvan::getLangName(id);
            ++named;
        } catch (const std::out_of_range&) {
        }
    }
    // Ids 0 to 38 are 39 in number, and the three without a name leave 36.
    EXPECT_EQ(named, 36);

    EXPECT_TRUE(zorvan::isDisplayableByNunito(std::string()));
    EXPECT_TRUE(zorvan::isDisplayableByNunito(std::string("Prix: 5 \xE2\x82\xAC")));  // euro sign
    EXPECT_FALSE(zorvan::isDisplayableByNunito(std::string("\xE4\xB8\xAD")));         // U+4E2D
    // The byte FF cannot occur in UTF-8, so one bad byte makes the whole text undisplayable.
    EXPECT_FALSE(zorvan::isDisplayableByNunito(std::string("abc\xFF")));
    struct Boundary {
        char32_t cp;
        bool shown;
    };
    // The values sit on both sides of range edges. For example, 0x0133 is a gap of one between
    // 0x0132 and 0x0134, so an edge moved by one fails here.
    for (auto [cp, shown] : {Boundary{0x1F, false},
                             {0x20, true},
                             {0x7E, true},
                             {0x7F, false},
                             {0x0132, true},
                             {0x0133, false},
                             {0x0134, true},
                             {0xFB02, true},
                             {0xFB03, false},
                             {0xF8FF, true}}) {
        EXPECT_EQ(zorvan::isDisplayableByNunito(cp), shown) << std::hex << static_cast<unsigned>(cp);
    }
    EXPECT_TRUE(zorvan::isSupportedByNunito(32));
    EXPECT_FALSE(zorvan::isSupportedByNunito(9));
}

TEST_F(LocalizationTest, FormatsMustMatchTheirArguments) {
    using K = zorvan::FormatArgKind;
    // The kinds are the arguments the code will pass, and ok tells whether the format may be
    // printed with them.
    struct Case {
        const char* format;
        std::vector<K> kinds;
        bool ok;
    };
    // A specifier must agree with its argument in kind and in size, so "%ld" does not accept an
    // Int. Numbered arguments may come in any order but leave no gap. A format without specifiers
    // is accepted and simply ignores its arguments.
    const Case cases[] = {
        {"%ds", {K::Int}, true},
        {"%1$dm %2$ds", {K::Int, K::Int}, true},
        {"%2$ds %1$dm", {K::Int, K::Int}, true},
        {"%s", {K::Int}, false},
        {"%d %d", {K::Int}, false},
        {"%2$d", {K::Int, K::Int}, false},     // argument 1 never read
        {"%1$d %d", {K::Int, K::Int}, false},  // mixed forms
        {"%n", {K::Int}, false},
        {"%*d", {K::Int, K::Int}, false},
        {"100%% %05.1f", {K::Double}, true},
        {"%ld", {K::Int}, false},
        {"%lld items", {K::LongLong}, true},
        {"plain", {K::Int}, true},
        {"%", {}, false},
        {"%255d|%.255f", {K::Int, K::Double}, true},  // widths and precisions up to 255
        {"%256d", {K::Int}, false},
        {"%999999999lld", {K::LongLong}, false},  // would take seconds and gigabytes to print
        {"%.1000f", {K::Double}, false},
        {"%1$0999999999d", {K::Int}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(zorvan::formatMatches(c.format, c.kinds), c.ok) << c.format;
}

TEST_F(LocalizationTest, TranslationWithWrongSpecifiersFallsBackToEnglish) {
    // The first translation has the wrong specifier, the second only swaps its arguments, and the
    // third reads one argument too many.
    write("i18n/fr.json",
          R"({"%ds": "%s secondes", "%1$dm %2$ds": "%2$ds et %1$dm", "%1$dh %2$dm": "%1$dh %2$dm %3$dx"})");
    zorvan::setLang(2);
    EXPECT_EQ(zorvan::formatDuration(5), "5s");         // "%s" would read an int as a pointer
    EXPECT_EQ(zorvan::formatDuration(65), "5s et 1m");  // reordering is fine
    // 3700 seconds are one hour and 100 seconds, which makes 1h 1m; the 40 seconds left over are
    // dropped.
    EXPECT_EQ(zorvan::formatDuration(3700), "1h 1m");   // a third argument that is not there
    // No table has this key, so the key itself serves as the format.
    EXPECT_EQ(zorvan::formatLocalized("Hello %s", "you"), "Hello you");
}

}  // namespace
