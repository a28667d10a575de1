#include "game/classic/StateManager.h"

#include "engine/base/JsonInput.h"
#include "engine/base/Log.h"
#include "engine/base/ResetHooks.h"
#include "engine/platform/FileUtils.h"
#include "game/board/RewardHelper.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <string>

namespace {

using nlohmann::json;

std::unique_ptr<StateManager>& instanceSlot() {
    static std::unique_ptr<StateManager> instance;
    return instance;
}

/// Any number (a float truncated toward zero, clamped to the int32 range) or a boolean.
std::optional<std::int32_t> toInt32(const json& value) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        return v > static_cast<std::uint64_t>(kMax) ? kMax : static_cast<std::int32_t>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        return v > kMax ? kMax : v < kMin ? kMin : static_cast<std::int32_t>(v);
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        if (std::isnan(v))
            return std::nullopt;
        return v >= kMax ? kMax : v <= kMin ? kMin : static_cast<std::int32_t>(v);
    }
    return std::nullopt;
}

std::optional<float> toFloat(const json& value) {
    if (value.is_boolean())
        return value.get<bool>() ? 1.0f : 0.0f;
    if (!value.is_number())
        return std::nullopt;
    const double v = value.get<double>();
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isnan(v))
        return std::nullopt;
    return v >= kMax    ? std::numeric_limits<float>::max()
           : v <= -kMax ? -std::numeric_limits<float>::max()
                        : static_cast<float>(v);
}

void readInt(const json& document, const char* key, std::int32_t& out) {
    auto it = document.find(key);
    if (it == document.end())
        return;
    if (auto value = toInt32(*it))
        out = *value;
}

void readFloat(const json& document, const char* key, float& out) {
    auto it = document.find(key);
    if (it == document.end())
        return;
    if (auto value = toFloat(*it))
        out = *value;
}

}  // namespace

StateManager* StateManager::shared() {
    static const bool registered = [] {
        engine::registerResetHook([] { resetForTest(); });
        return true;
    }();
    (void)registered;
    auto& slot = instanceSlot();
    if (!slot)
        slot.reset(new StateManager());
    return slot.get();
}

void StateManager::init() {
    shared();
}

void StateManager::resetForTest() {
    instanceSlot().reset();
}

StateManager::StateManager() {
    loadData();
}

void StateManager::loadData() {
    m_savedData = std::make_unique<SavedData>();
    auto* files = engine::FileUtils::shared();
    const std::string path = files->getWritablePath() + kFileName;
    if (!files->isFileExist(path))
        return;
    const engine::Data bytes = files->getDataFromFile(path);
    // Strict: bytes after the one value make the whole file invalid.
    const json document = engine::parseMsgpackInput(bytes.getBytes(), bytes.getSize());
    if (document.is_discarded()) {
        engine::log("Invalid state file");
        return;
    }
    try {
        applyDocument(document);
        if (auto it = document.find("rwcn"); it != document.end()) {
            if (auto count = toInt32(*it))
                RewardHelper::shared()->setCoinDialogCount(*count);
        }
    } catch (const std::exception&) {
        engine::log("Invalid state file");
    }
}

void StateManager::applyDocument(const json& document) {
    if (!document.is_object())
        return;
    SavedData& data = *m_savedData;
    readInt(document, "clv", data.level);
    readInt(document, "cexp", data.exp);
    readInt(document, "hsc", data.highScore);
    readInt(document, "csc", data.score);
    readInt(document, "shct", data.shapeRound);
    readInt(document, "hold", data.holderUseCount);
    readInt(document, "rota", data.rotateUseCount);
    readInt(document, "resm", data.resumeCount);
    static constexpr const char* kComboKeys[] = {"cmb2", "cmb3", "cmb4", "cmb5", "cmb6"};
    for (std::size_t i = 0; i < data.comboCounts.size(); ++i) readInt(document, kComboKeys[i], data.comboCounts[i]);
    readFloat(document, "dur", data.duration);
    readFloat(document, "ldur", data.levelUpDuration);
    readInt(document, "ctnm", data.continueCount);

    // Arrays are taken element by element up to the first element that does not convert.
    if (auto it = document.find("fid"); it != document.end() && it->is_array()) {
        for (const auto& element : *it) {
            if (!element.is_boolean())
                break;
            data.fillStates.push_back(element.get<bool>());
        }
    }
    if (auto it = document.find("dec"); it != document.end() && it->is_array()) {
        for (const auto& element : *it) {
            if (!element.is_number())
                break;
            auto value = toInt32(element);
            if (!value)
                break;
            data.fillDecors.push_back(*value);
        }
    }
    if (auto it = document.find("shd"); it != document.end() && it->is_array()) {
        for (const auto& element : *it) {
            if (!element.is_object())
                break;
            ShapeSaveData piece;
            if (auto pos = element.find("pos"); pos != element.end()) {
                if (auto value = toInt32(*pos))
                    piece.pos = *value;
            }
            if (auto dec = element.find("dec"); dec != element.end()) {
                if (auto value = toInt32(*dec))
                    piece.dec = *value;
            }
            if (auto raw = element.find("raw"); raw != element.end() && raw->is_string()) {
                piece.raw = raw->get<std::string>();
            }
            data.savedShapes.push_back(std::move(piece));
        }
    }
}
