#include "framework/core/AppSettings.h"

#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/platform/FileUtils.h"

#include <nlohmann/json.hpp>

namespace zorvan {
namespace {

void mergeFile(const std::string& path, nlohmann::json& into) {
    std::string text = engine::FileUtils::shared()->getStringFromFile(path);
    if (text.empty())
        return;
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) {
        engine::log("[AppSettings] ignoring malformed %s", path.c_str());
        return;
    }
    for (const auto& [key, value] : document.items()) into[key] = value;
}

}  // namespace

AppSettings* AppSettings::shared() {
    return engine::Singleton<AppSettings>::get();
}

void AppSettings::load() {
    m_loaded = true;
    auto* files = engine::FileUtils::shared();
    std::string assetRoot = files->getAssetRoot();
    if (!assetRoot.empty() && assetRoot.back() != '/')
        assetRoot += '/';
    nlohmann::json merged = nlohmann::json::object();
    mergeFile(assetRoot + kFileName, merged);
    mergeFile(files->getWritablePath() + kFileName, merged);
    for (const auto& [key, value] : merged.items()) {
        if (value.is_string())
            m_texts.emplace(key, value.get<std::string>());
    }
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
