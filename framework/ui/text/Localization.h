#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace zorvan {

/// Told after the string tables of a newly chosen language are loaded.
class LanguageChangeListener {
public:
    virtual ~LanguageChangeListener() = default;
    virtual void onLanguageChanged() = 0;
};

// Language ids: 0..19 follow the platform's list, 20..38 extend it; 0 is English and the fallback of
// every lookup. All functions here run on the main thread.

/// Replaces the offered languages (the picker lists them in this order).
void setSupportedLangs(const std::vector<int>& langs);
[[nodiscard]] const std::vector<int>& getSupportedLangs();

/// The current language: the stored "lang" preference, else the device language, read once; 0 when
/// that id is not offered.
[[nodiscard]] int getLang();
/// Stores and switches to the language, reloads the tables, tells the listeners and the user-info
/// upload. The current language again does nothing.
void setLang(int lang);
[[nodiscard]] bool isRtlLang();
/// The file code of the current language ("en" when it has none).
[[nodiscard]] std::string getLanguageCode();
[[nodiscard]] std::string getFeedbackLang();
[[nodiscard]] std::string getTALanguageCode();
/// The native name; throws std::out_of_range for an id without a name (10, 18, 19, outside 0..38).
[[nodiscard]] std::string getLangName(int lang);
[[nodiscard]] bool isSupportedByNunito(int lang);
[[nodiscard]] bool isDisplayableByNunito(char32_t codePoint);
/// False for text that is not valid UTF-8; true for the empty text.
[[nodiscard]] bool isDisplayableByNunito(const std::string& text);

/// The id the platform reports for a device language code ("fil" matched on three letters, the rest on
/// two) and, for "zh", its full locale text ("TW" or "Hant" give traditional Chinese).
[[nodiscard]] int languageIdForDeviceCode(const std::string& code, const std::string& locale);

/// Not owned; the same listener may be registered twice. Removal takes the first occurrence.
void registerLanguageChangeListener(LanguageChangeListener* listener);
void removeLanguageChangeListener(LanguageChangeListener* listener);

/// Rebuilds the English and current tables from the framework's, the app's and the extra files.
void loadStrings();
void reloadStrings();
/// "i18n/<code>.json"; "i18n/en.json" for an id without a code.
[[nodiscard]] std::string getLanguageResFile(int lang);
/// Reads the framework's own string file of the language into the table.
void loadFenwaStrings(int lang, std::unordered_map<std::string, std::string>& table);
void setExtraStringTableDir(const std::string& directory);
/// False for an empty text or one that does not parse.
bool loadExtraStringTable(const std::string& jsonText);
void clearExtraStringTable();

/// The text of a key: current table, then English, then the extra table, then the key itself.
[[nodiscard]] std::string L_STR(const std::string& key);
/// The same lookup without the current table (English, extra, key): the text whose placeholders the
/// code was written against.
[[nodiscard]] std::string englishString(const std::string& key);
/// For a frame name ending "_en.png": the current language's frame when the cache has it ("jp" tried
/// for Japanese), else the name unchanged.
[[nodiscard]] std::string getLocalizedImage(const std::string& frameName);
/// The text for the current code, its lower-case form, "jp" for "ja", then "en"; "" when none.
[[nodiscard]] std::string getLocalizedString(const std::unordered_map<std::string, std::string>& texts);

}  // namespace zorvan
