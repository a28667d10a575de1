/*
 * Merges the shipped JSON asset and an optional override file into one table of texts and answers
 * lookups from it. The table is built lazily: a lookup calls load() while m_loaded is false, and a
 * successful useOverrideFile() clears that flag so the next lookup merges again. The override is
 * kept apart from the merged table, so it outlasts a reload.
 */
#include "framework/core/AppSettings.h"

#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/platform/FileUtils.h"

#include <nlohmann/json.hpp>

namespace zorvan {
namespace {

// The file's JSON object; null when it is missing or empty, discarded (with a log line) when malformed.
nlohmann::json readObject(const std::string& path) {
    std::string text = engine::FileUtils::shared()->getStringFromFile(path);
    if (text.empty())
        return nullptr;
    // With exceptions turned off a syntax error yields a discarded value. That and valid JSON of
    // another kind, such as [1], both fail the object test.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) {
        engine::log("[AppSettings] ignoring malformed %s", path.c_str());
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    return document;
}

}  // namespace

AppSettings* AppSettings::shared() {
    return engine::Singleton<AppSettings>::get();
}

void AppSettings::load() {
    // Set before reading, so a missing or malformed asset is not read again at every lookup.
    m_loaded = true;
    m_texts.clear();
    std::string assetRoot = engine::FileUtils::shared()->getAssetRoot();
    if (!assetRoot.empty() && assetRoot.back() != '/')
        assetRoot += '/';
    // The asset file by its full path: a file of the same name anywhere else on the search path is not it.
    nlohmann::json shipped = readObject(assetRoot + kFileName);
    if (shipped.is_object()) {
        for (const auto& [key, value] : shipped.items()) {
            if (value.is_string())
                m_texts[key] = value.get<std::string>();
        }
    }
    // Runs after the shipped members so that it wins: shipped a="1", b="2" with the override
    // a="9", b=5 leaves only a="9".
    for (const auto& [key, value] : m_override) {
        if (value)
            m_texts[key] = *value;
        else
            m_texts.erase(key);
    }
}

bool AppSettings::useOverrideFile(const std::string& path) {
    nlohmann::json document = readObject(path);
    if (!document.is_object()) {
        // readObject has already logged malformed content; only null still needs a line.
        if (document.is_null())
            engine::log("[AppSettings] cannot read the settings file %s", path.c_str());
        return false;
    }
    m_override.clear();
    for (const auto& [key, value] : document.items()) {
        if (value.is_string())
            m_override[key] = value.get<std::string>();
        else
            m_override[key] = std::nullopt;
    }
    m_loaded = false;
    // Lets a key that is missing under the new settings be logged again.
    m_reported.clear();
    return true;
}

const std::string& AppSettings::getString(const std::string& key) {
    static const std::string kEmpty;
    if (!m_loaded)
        load();
    auto it = m_texts.find(key);
    if (it != m_texts.end())
        return it->second;
    if (m_reported.insert(key).second) {
        engine::log("[AppSettings] missing text setting \"%s\"", key.c_str());
    }
    return kEmpty;
}

}  // namespace zorvan
