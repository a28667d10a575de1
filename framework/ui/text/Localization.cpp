/*
 * Keeps the chosen language and finds the texts, file paths, image names and language codes that
 * belong to it. One shared State holds the string tables, the cached language and the listeners.
 * The file tables stay empty until loadStrings or setExtraStringTableDir fills them; setLang saves
 * the id, reloads the tables and then tells the listeners. L_STR looks in the current language,
 * then in English, then in the extra table, and at last returns the key itself.
 */
#include "framework/ui/text/Localization.h"

#include "engine/base/JsonInput.h"
#include "engine/base/Singleton.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Utf8.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/ui/documents/AttributeReaders.h"
#include "framework/ui/text/LanguageTable.h"
#include "services/UserInfoTracker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace zorvan {
namespace {

using Table = std::unordered_map<std::string, std::string>;

constexpr const char* kLangKey = "lang";
const std::vector<int> kDefaultLangs = {0, 7, 9, 4, 31, 2, 8, 11, 5, 3, 6, 14, 20, 1};

// A cached value of -1 means the language has not been read yet. After loadStrings, current is
// empty for English (id 0), whose lookups then go on to the english table.
struct State {
    std::vector<int> supported = kDefaultLangs;
    int cached = -1;
    Table current;
    Table english;
    Table extra;
    std::string extraDir;
    std::vector<LanguageChangeListener*> listeners;  // not owned
};

State& state() {
    return *engine::Singleton<State>::get();
}

// Null both for an id outside 0 to 38 and for a row without a code, so callers handle the two
// cases with one test.
const char* codeOf(int lang) {
    if (lang < 0 || lang >= detail::kLanguageCount)
        return nullptr;
    return detail::kLanguages[lang].code;
}

// Reads one string file over the table: non-empty strings only, so a blank translation never hides
// the text beneath it; a malformed file leaves the table as it was.
void readStringFile(const std::string& path, Table& table) {
    auto* files = engine::FileUtils::shared();
    std::string text = files->getStringFromFile(path);
    // When the Japanese file gives no text, the same path is tried with the other name:
    // "i18n/ja.json" becomes "i18n/jp.json".
    if (text.empty() && path.size() >= 7 && hasSuffix(path, "ja.json")) {
        std::string alternative = path;
        replaceAll(alternative, "ja.json", "jp.json");
        text = files->getStringFromFile(alternative);
    }
    if (text.empty())
        return;
    nlohmann::json document = engine::parseJsonInput(text);
    if (!document.is_object())
        return;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string() && !value.get_ref<const std::string&>().empty())
            table[key] = value.get<std::string>();
    }
}

// Later files overwrite the keys of earlier ones, so the order sets the priority: "fenwa/", then
// the plain path, then the extra directory. With false, only the extra directory is laid over what
// the table already holds.
void readLanguageFiles(int lang, Table& table, bool withFenwaAndApp) {
    std::string file = getLanguageResFile(lang);
    if (withFenwaAndApp) {
        readStringFile("fenwa/" + file, table);
        readStringFile(file, table);
    }
    const std::string& dir = state().extraDir;
    if (!dir.empty())
        readStringFile(dir + "/" + file, table);
}

bool isOffered(int lang) {
    const auto& supported = state().supported;
    return std::find(supported.begin(), supported.end(), lang) != supported.end();
}

// The device's language is cached but not stored, so it is worked out again in the next run unless
// setLang has saved a choice. The id is not checked against the supported list here; getLang does
// that.
int cachedLanguage() {
    State& s = state();
    if (s.cached == -1) {
        int stored = engine::KeyValueStore::shared()->getInt(kLangKey, -1);
        s.cached = stored != -1
                       ? stored
                       : languageIdForDeviceCode(engine::Device::getLanguageCode(), engine::Device::getLocale());
    }
    return s.cached;
}

}  // namespace

// No strings are reloaded. If the new list changes what getLang returns, loadStrings has to run
// before the tables match it.
void setSupportedLangs(const std::vector<int>& langs) {
    state().supported = langs;
}

const std::vector<int>& getSupportedLangs() {
    return state().supported;
}

// An id that is not offered reads as 0 but stays cached. With the default list a cached 12 gives
// 0, and gives 12 once the list includes it.
int getLang() {
    int lang = cachedLanguage();
    return isOffered(lang) ? lang : 0;
}

void setLang(int lang) {
    if (lang == getLang())
        return;
    // The cache must change before loadStrings, which asks getLang what to read, and the strings
    // must be loaded before the listeners run, since they may look up text.
    state().cached = lang;
    auto* store = engine::KeyValueStore::shared();
    store->setInt(kLangKey, lang);
    store->flush();
    loadStrings();
    // A copy, so a listener may register or remove listeners while it is told.
    std::vector<LanguageChangeListener*> listeners = state().listeners;
    for (auto* listener : listeners) listener->onLanguageChanged();
    UserInfoTracker::onUserInfoChanged();
}

// A new right-to-left language has to be added to this test; the rtl field of its table row is not
// read here.
bool isRtlLang() {
    int lang = getLang();
    return lang == 12 || lang == 25 || lang == 36 || lang == 37;
}

std::string getLanguageCode() {
    const char* code = codeOf(getLang());
    return code ? code : "en";
}

// Both Chinese ids, 1 and 20, become "zh" here, while getTALanguageCode keeps them apart.
std::string getFeedbackLang() {
    int lang = getLang();
    if (lang == 1 || lang == 20)
        return "zh";
    if (lang == 9)
        return "ja";
    return getLanguageCode();
}

std::string getTALanguageCode() {
    int lang = getLang();
    if (lang == 20)
        return "zh-Hant";
    if (lang == 1)
        return "zh-Hans";
    return getLanguageCode();
}

// A missing name has no fallback, unlike a missing code: ids 10, 18 and 19 throw, and so does any
// id outside the table.
std::string getLangName(int lang) {
    if (lang < 0 || lang >= detail::kLanguageCount || !detail::kLanguages[lang].name) {
        throw std::out_of_range("no language name for id " + std::to_string(lang));
    }
    return detail::kLanguages[lang].name;
}

bool isSupportedByNunito(int lang) {
    return lang >= 0 && lang < detail::kLanguageCount && detail::kLanguages[lang].nunito;
}

bool isDisplayableByNunito(char32_t codePoint) {
    auto cp = static_cast<long>(codePoint);
    for (std::size_t i = 0; i < detail::kNunitoRangeCount; ++i) {
        if (detail::kNunitoRanges[i].first <= cp && cp <= detail::kNunitoRanges[i].second)
            return true;
    }
    return false;
}

// One character outside the ranges makes the whole text false, and so does invalid UTF-8.
bool isDisplayableByNunito(const std::string& text) {
    if (text.empty())
        return true;
    std::u32string codePoints;
    if (!engine::utf8ToUtf32(text, codePoints))
        return false;
    return std::all_of(codePoints.begin(), codePoints.end(), [](char32_t c) { return isDisplayableByNunito(c); });
}

int languageIdForDeviceCode(const std::string& code, const std::string& locale) {
    // "fil" first: on two letters it would read as "fi".
    if (code.compare(0, 3, "fil") == 0)
        return 32;
    std::string prefix = code.substr(0, 2);
    // Locales "zh_TW" and "zh-Hant-HK" give 20; "zh_CN" or an empty locale gives 1.
    if (prefix == "zh")
        return locale.find("TW") != std::string::npos || locale.find("Hant") != std::string::npos ? 20 : 1;
    for (const auto& info : detail::kLanguages) {
        for (const char* device : info.deviceCodes) {
            // The prefix has at most two characters, so longer table codes are skipped. Reading
            // device[2] directly requires table codes of at least two letters.
            if (device && device[2] == '\0' && prefix == device)
                return info.id;
        }
    }
    return 0;
}

void registerLanguageChangeListener(LanguageChangeListener* listener) {
    state().listeners.push_back(listener);
}

// Listeners are bare pointers, so one must be removed before it is destroyed. One registered twice
// is told twice, and each removal takes off one entry.
void removeLanguageChangeListener(LanguageChangeListener* listener) {
    auto& listeners = state().listeners;
    auto it = std::find(listeners.begin(), listeners.end(), listener);
    if (it != listeners.end())
        listeners.erase(it);
}

// English is loaded for every language, as the fallback for keys the chosen language lacks. The
// extra table is left alone.
void loadStrings() {
    State& s = state();
    s.english.clear();
    s.current.clear();
    readLanguageFiles(0, s.english, true);
    int lang = getLang();
    if (lang == 0)
        return;
    readLanguageFiles(lang, s.current, true);
}

void reloadStrings() {
    loadStrings();
}

// An id without a code falls back to English: 10 gives "i18n/en.json".
std::string getLanguageResFile(int lang) {
    const char* code = codeOf(lang);
    return std::string("i18n/") + (code ? code : "en") + ".json";
}

void loadFenwaStrings(int lang, std::unordered_map<std::string, std::string>& table) {
    readStringFile("fenwa/" + getLanguageResFile(lang), table);
}

void setExtraStringTableDir(const std::string& directory) {
    State& s = state();
    if (directory == s.extraDir)
        return;
    // Must be set before the reads below, which take the directory from the state. Keys read from
    // the former directory stay until loadStrings rebuilds the tables.
    s.extraDir = directory;
    readLanguageFiles(0, s.english, false);
    int lang = getLang();
    if (lang != 0)
        readLanguageFiles(lang, s.current, false);
}

// False means empty text or JSON that cannot be parsed. Valid JSON that is not an object counts as
// success and adds nothing; new entries overwrite earlier ones with the same key.
bool loadExtraStringTable(const std::string& jsonText) {
    if (jsonText.empty())
        return false;
    nlohmann::json document = engine::parseJsonInput(jsonText);
    if (document.is_discarded())
        return false;
    if (!document.is_object())
        return true;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string() && !value.get_ref<const std::string&>().empty()) {
            state().extra[key] = value.get<std::string>();
        }
    }
    return true;
}

void clearExtraStringTable() {
    state().extra.clear();
}

std::string L_STR(const std::string& key) {
    const State& s = state();
    if (auto it = s.current.find(key); it != s.current.end())
        return it->second;
    return englishString(key);
}

std::string englishString(const std::string& key) {
    const State& s = state();
    if (auto it = s.english.find(key); it != s.english.end())
        return it->second;
    // The extra table comes after the file tables, so it can add keys but not override a loaded
    // text.
    if (auto it = s.extra.find(key); it != s.extra.end())
        return it->second;
    return key;
}

std::string getLocalizedImage(const std::string& frameName) {
    if (frameName.size() < 7 || !hasSuffix(frameName, "_en.png"))
        return frameName;
    // Cutting the six characters of "en.png" keeps the underscore: "title_en.png" leaves "title_",
    // which becomes "title_fr.png" for the code "fr".
    std::string base = frameName.substr(0, frameName.size() - 6);
    auto* cache = engine::SpriteFrameCache::shared();
    std::string code = getLanguageCode();
    if (std::string localized = base + code + ".png"; cache->hasSpriteFrame(localized))
        return localized;
    if (code == "ja") {
        if (std::string localized = base + "jp.png"; cache->hasSpriteFrame(localized))
            return localized;
    }
    return frameName;
}

std::string getLocalizedString(const std::unordered_map<std::string, std::string>& texts) {
    std::string code = getLanguageCode();
    std::string lower = code;
    // Folds only A to Z, whatever the C locale, so a code "pt-BR" would also find a text filed
    // under "pt-br".
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    std::vector<std::string> candidates = {code, lower};
    if (code == "ja")
        candidates.emplace_back("jp");
    candidates.emplace_back("en");
    // The first match wins, so "en" is used only when no form of the current code is present;
    // without it the result is empty.
    for (const auto& candidate : candidates) {
        if (auto it = texts.find(candidate); it != texts.end())
            return it->second;
    }
    return {};
}

}  // namespace zorvan
