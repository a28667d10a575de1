#include "meta/CoinManager.h"

#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/platform/FileUtils.h"
#include "framework/core/AppSettings.h"
#include "framework/platform/services/Xxtea.h"
#include "framework/platform/storage/Settings.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

using nlohmann::json;

// The key is a setting, not a literal in the program, so that it can be changed without a build.
const zorvan::SettingText kWalletKey("wallet_key");

struct ItemInfo {
    VirtualItemType type;
    const char* key;
    int startingBalance;
};

constexpr ItemInfo kItems[] = {
    {VirtualItemType::Coins, "coins", 50},
    {VirtualItemType::Rotate, "rotate", 2},
    {VirtualItemType::SpinCoin, "spin_coin", 0},
};

const char* keyOf(VirtualItemType type) {
    for (const ItemInfo& item : kItems) {
        if (item.type == type)
            return item.key;
    }
    return "";
}

std::string walletPath() {
    return engine::FileUtils::shared()->getWritablePath() + CoinManager::kFileName;
}

/// The cipher's buffers come from malloc.
using CipherBuffer = std::unique_ptr<unsigned char, decltype(&std::free)>;

CipherBuffer runCipher(decltype(&xxtea_encrypt) cipher, const unsigned char* bytes, std::size_t size,
                       unsigned int& outLength) {
    std::string key = kWalletKey.str();
    std::vector<unsigned char> input(bytes, bytes + size);
    return CipherBuffer(
        cipher(input.data(), static_cast<unsigned int>(input.size()), reinterpret_cast<unsigned char*>(key.data()),
               static_cast<unsigned int>(key.size()), &outLength),
        &std::free);
}

}  // namespace

// Each test has a fresh writable directory: the wallet made after a reset reads that file.
CoinManager* CoinManager::shared() {
    return engine::Singleton<CoinManager>::get();
}

CoinManager::CoinManager() : m_document(std::make_unique<json>()) {
    loadData();
}

CoinManager::~CoinManager() = default;

void CoinManager::loadData() {
    json& wallet = *m_document;
    engine::Data bytes = engine::FileUtils::shared()->getDataFromFile(walletPath());
    if (!bytes.isNull()) {
        unsigned int length = 0;
        CipherBuffer plain = runCipher(xxtea_decrypt, bytes.getBytes(), bytes.getSize(), length);
        json document = plain ? json::from_msgpack(plain.get(), plain.get() + length, true, false) : json();
        if (!plain || document.is_discarded() || !document.is_object())
            engine::log("invalid data");
        else
            wallet = std::move(document);
    }
    if (!wallet.is_object())
        wallet = json::object();
    for (const ItemInfo& item : kItems) {
        if (!wallet.contains(item.key))
            wallet[item.key] = item.startingBalance;
    }
}

void CoinManager::saveData() {
    std::vector<std::uint8_t> packed = json::to_msgpack(*m_document);
    unsigned int length = 0;
    CipherBuffer sealed = runCipher(xxtea_encrypt, packed.data(), packed.size(), length);
    engine::FileUtils::shared()->writeDataToFile(engine::Data(sealed.get(), length), walletPath());
}

std::string CoinManager::getRewardRes(VirtualItemType type) {
    switch (type) {
        case VirtualItemType::Coins:
            return "reward/icon_coins_l.png";
        case VirtualItemType::Rotate:
            return "reward/icon_refrsh_l.png";
        default:
            return "";
    }
}

int CoinManager::getCount(VirtualItemType type) const {
    const json& wallet = *m_document;
    if (!wallet.is_object())
        return 0;
    auto it = wallet.find(keyOf(type));
    if (it == wallet.end() || !it->is_number_integer())
        return 0;
    const auto value = it->get<std::int64_t>();
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void CoinManager::add(VirtualItemType type, int amount, float delay) {
    // No bound is asked for; the sum saturates instead of overflowing.
    const auto sum = static_cast<std::int64_t>(getCount(type)) + amount;
    const int balance = static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    setCount(type, balance);
    saveData();
    notify(type, delay);
    if (type == VirtualItemType::Rotate)
        Stats::setUserProperty("rotator_count", std::to_string(balance));
    else if (type == VirtualItemType::Coins)
        Stats::setUserProperty("coins_count", std::to_string(balance));
}

bool CoinManager::use(VirtualItemType type, int amount) {
    const int current = getCount(type);
    if (current < amount)
        return false;
    const int balance = current - amount;
    setCount(type, balance);
    saveData();
    notify(type, 0.0f);
    const char* usedKey = nullptr;
    const char* usedProperty = nullptr;
    const char* countProperty = nullptr;
    if (type == VirtualItemType::Rotate) {
        usedKey = "used_rotate_count";
        usedProperty = "rotator_use_count";
        countProperty = "rotator_count";
    } else if (type == VirtualItemType::Coins) {
        usedKey = "used_coin_count";
        usedProperty = "coins_use_count";
        countProperty = "coins_count";
    }
    if (usedKey) {
        const int used = Settings::getInt(usedKey, 0) + amount;
        Settings::set(usedKey, used);
        Stats::setUserProperty(usedProperty, std::to_string(used));
        Stats::setUserProperty(countProperty, std::to_string(balance));
    }
    return true;
}

void CoinManager::addListener(CoinListener* listener) {
    m_listeners.push_back(listener);
}

void CoinManager::removeListener(CoinListener* listener) {
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end())
        m_listeners.erase(it);
}

void CoinManager::setCount(VirtualItemType type, int count) {
    json& wallet = *m_document;
    if (!wallet.is_object())
        wallet = json::object();
    wallet[keyOf(type)] = count;
}

void CoinManager::notify(VirtualItemType type, float delay) {
    // By index: a listener that removes itself while it is told shortens the list without breaking the walk.
    for (std::size_t i = 0; i < m_listeners.size(); ++i) m_listeners[i]->onVirtualItemChanged(type, delay);
}
