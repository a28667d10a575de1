/*
 * Answers lookups of text settings from two JSON files merged into one object. The first getString
 * triggers load, which reads the copy under the asset root and then the one in the writable
 * directory, so the latter wins for a key found in both. Later lookups use the merged values
 * without reading the files again.
 */
#include "framework/ui/util/AppSettings.h"

#include "engine/base/Log.h"
#include "engine/base/ResetHooks.h"
#include "engine/platform/FileUtils.h"

namespace zorvan {
namespace {

void mergeFile(const std::string& path, nlohmann::json& into) {
    std::string text = engine::FileUtils::shared()->getStringFromFile(path);
    if (text.empty())
        return;
    // With exceptions turned off, a parse error gives a discarded value, which is not an object
    // and so ends in the log line below.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) {
        engine::log("[AppSettings] ignoring malformed %s", path.c_str());
        return;
    }
    // Merges top-level keys only; a nested object replaces the earlier one whole.
    for (const auto& [key, value] : document.items()) into[key] = value;
}

}  // namespace

AppSettings* AppSettings::shared() {
    static AppSettings* instance = [] {
        auto* created = new AppSettings();  // process-lived
        // The reset assigns into the existing object, so pointers obtained from shared() stay
        // valid.
        engine::registerResetHook([created] { *created = AppSettings(); });
        return created;
    }();
    return instance;
}

void AppSettings::load() {
    // Set before reading, so absent files are not tried again on each lookup.
    m_loaded = true;
    auto* files = engine::FileUtils::shared();
    std::string assetRoot = files->getAssetRoot();
    if (!assetRoot.empty() && assetRoot.back() != '/')
        assetRoot += '/';
    mergeFile(assetRoot + kFileName, m_values);
    mergeFile(files->getWritablePath() + kFileName, m_values);
}

const std::string& AppSettings::getString(const std::string& key) {
    static const std::string kEmpty;
    if (!m_loaded)
        load();
    auto it = m_values.find(key);
    if (it != m_values.end() && it->is_string())
        return it->get_ref<const std::string&>();
    // Each missing or non-text key is logged once, however often it is asked for.
    if (!m_reported.contains(key)) {
        m_reported[key] = true;
        engine::log("[AppSettings] missing text setting \"%s\"", key.c_str());
    }
    return kEmpty;
}

}  // namespace zorvan
