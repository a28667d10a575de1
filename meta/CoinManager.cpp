/*
 * Holds the wallet as one JSON object in memory and mirrors it to an enciphered MessagePack file.
 * loadData() fills it at construction and brings the known balances into range. add(), use() and
 * clearSpinCoin() then follow one order: change the document, save the whole of it, tell the
 * listeners. Saving depends on what loading found: m_fileUsable is false without a usable key, and
 * m_corruptBytes holds unreadable contents that must be copied aside before the file is
 * overwritten. updateData() merges server balances by the same rules of range.
 */
#include "meta/CoinManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Data.h"
#include "engine/base/JsonInput.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/platform/FileUtils.h"
#include "framework/core/AppSettings.h"
#include "framework/core/TimeUtils.h"
#include "framework/platform/services/Xxtea.h"
#include "framework/platform/storage/Settings.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>

namespace {

using nlohmann::json;

// The largest 32-bit int, kept as a 64-bit value so that sums are compared with it before they are
// narrowed.
constexpr std::int64_t kMaxBalance = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t kWalletKeyLength = 16;

// Every stored wallet is enciphered with this key, so it is a setting chosen once and never a literal here.
const zorvan::SettingText kWalletKey("wallet_key");

// One row describes one kind. The key names the balance both in the stored document and in the
// server's data, so changing it would cut existing balances off.
struct ItemInfo {
    VirtualItemType type;
    const char* key;
    int startingBalance;
    const char* rewardPicture;  // "" for none
};

// The starting balance is given when the key is absent; a stored 0 stays 0.
constexpr ItemInfo kItems[] = {
    {VirtualItemType::Coins, "coins", 50, "reward/icon_coins_l.png"},
    {VirtualItemType::Rotate, "rotate", 2, "reward/icon_refrsh_l.png"},
    {VirtualItemType::SpinCoin, "spin_coin", 0, ""},
};

// A kind without a row gives nullptr, which callers turn into a refusal or a 0. updateData() skips
// that test because it asks only for two kinds that have rows.
const ItemInfo* itemOf(VirtualItemType type) {
    for (const ItemInfo& item : kItems) {
        if (item.type == type)
            return &item;
    }
    return nullptr;
}

/// What spending a kind counts: the preference of the total spent and the two user properties.
struct SpendCounters {
    const char* usedPreference;
    const char* usedProperty;
    const char* balanceProperty;
};

// Spin coins have no counters, so spending them raises no total and sends no user property.
std::optional<SpendCounters> spendCountersOf(VirtualItemType type) {
    if (type == VirtualItemType::Coins)
        return SpendCounters{Settings::kUsedCoinCount, "coins_use_count", "coins_count"};
    if (type == VirtualItemType::Rotate)
        return SpendCounters{Settings::kUsedRotateCount, "rotator_use_count", "rotator_count"};
    return std::nullopt;
}

const char* balancePropertyOf(VirtualItemType type) {
    const auto counters = spendCountersOf(type);
    return counters ? counters->balanceProperty : nullptr;
}

// Values above the limit stop there, so 3,000,000,000 becomes 2,147,483,647. Negative values pass,
// since getInt() also reads entries that are not balances.
int clampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), kMaxBalance));
}

/// The integer a document value holds, or nothing for any other value.
std::optional<std::int64_t> integerOf(const json& value) {
    // Must come first: is_number_integer() is true for unsigned values as well, and one above the
    // signed 64-bit range would turn negative there. Here it stops at the largest signed value.
    if (value.is_number_unsigned())
        return static_cast<std::int64_t>(
            std::min<std::uint64_t>(value.get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    return std::nullopt;
}

std::string filePath(const char* name) {
    return engine::FileUtils::shared()->getWritablePath() + name;
}

// Exactly 16 printable ASCII characters. Bytes of 0x80 and above fail whether char is signed or
// not.
bool isUsableKey(const std::string& key) {
    return key.size() == kWalletKeyLength &&
           std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

/// The cipher's buffers come from malloc; this frees them on every path.
using CipherBuffer = std::unique_ptr<unsigned char, decltype(&std::free)>;

// Serves both directions, chosen by the function passed in. The key is copied because the cipher
// takes a mutable pointer to it as well. The result may be null, and outLength is the size of a
// result that is not.
CipherBuffer runCipher(decltype(&xxtea_encrypt) cipher, const unsigned char* bytes, std::size_t size,
                       unsigned int& outLength) {
    std::string key = kWalletKey.str();
    std::vector<unsigned char> input(bytes, bytes + size);  // the cipher takes a mutable buffer
    return CipherBuffer(
        cipher(input.data(), static_cast<unsigned int>(input.size()), reinterpret_cast<unsigned char*>(key.data()),
               static_cast<unsigned int>(key.size()), &outLength),
        &std::free);
}

}  // namespace

CoinManager* CoinManager::shared() {
    return engine::Singleton<CoinManager>::get();
}

CoinManager::CoinManager() : m_document(std::make_unique<json>()) {
    loadData();
}

CoinManager::~CoinManager() = default;

// Judges the key, reads the file if the key is usable, then normalises the balances. Nothing is
// written here: starting or corrected values reach the disk with the next save.
void CoinManager::loadData() {
    json& wallet = *m_document;
    m_fileUsable = isUsableKey(kWalletKey.str());
    if (!m_fileUsable) {
        // Without the key a stored wallet can be neither read nor replaced: play on in memory, keep the file.
        engine::log("[CoinManager] the setting wallet_key is not a 16-character text; the wallet is not stored");
    } else {
        engine::Data bytes = engine::FileUtils::shared()->getDataFromFile(filePath(kFileName));
        if (!bytes.isNull()) {
            unsigned int length = 0;
            CipherBuffer plain = runCipher(xxtea_decrypt, bytes.getBytes(), bytes.getSize(), length);
            // Bounded in depth: the file is outside input, and a deep enough nesting would exhaust the stack.
            json document = plain ? engine::parseMsgpackInput(plain.get(), length) : json();
            // A failed decipherment arrives here as a null document, so it is handled like
            // readable data of the wrong shape.
            if (!document.is_object()) {
                engine::log("invalid data");
                // The raw bytes are kept, still enciphered, for keepCorruptCopy() to store ahead
                // of the first save.
                m_corruptBytes = bytes.bytes();
            } else {
                wallet = std::move(document);
            }
        }
    }
    // The document starts as JSON null and is still null after an unusable key, a missing file or
    // corrupt data.
    if (!wallet.is_object())
        wallet = json::object();
    // Only the listed kinds are checked; other entries, such as the time of the last free coins,
    // stay as loaded.
    for (const ItemInfo& item : kItems) {
        auto it = wallet.find(item.key);
        if (it == wallet.end()) {
            wallet[item.key] = item.startingBalance;
            continue;
        }
        // A value of the wrong type does not fall back to the starting balance: coins stored as
        // the text "50" become 0, as does -5.
        const std::optional<std::int64_t> value = integerOf(*it);
        if (!value) {
            engine::log("[CoinManager] %s is not an integer; it counts as 0", item.key);
            *it = 0;
        } else if (*value < 0) {
            engine::log("[CoinManager] %s is negative; it counts as 0", item.key);
            *it = 0;
        } else if (*value > kMaxBalance) {
            engine::log("[CoinManager] %s is beyond the largest balance; it stops there", item.key);
            *it = kMaxBalance;
        }
    }
}

// True means the wallet file may be overwritten. If the copy fails the bytes are kept, so the next
// save tries again; once it succeeds they are dropped and the copy is not repeated.
bool CoinManager::keepCorruptCopy() {
    if (m_corruptBytes.empty())
        return true;
    const engine::Data bytes(m_corruptBytes.data(), m_corruptBytes.size());
    if (!engine::FileUtils::shared()->writeDataToFile(bytes, filePath(kCorruptFileName))) {
        engine::log("[CoinManager] could not keep %s; data is left as it is", kCorruptFileName);
        return false;
    }
    m_corruptBytes.clear();
    return true;
}

// When a guard or the write fails, the change lives on in memory and the next save carries it,
// because the whole document is written each time.
void CoinManager::saveData() {
    if (!m_fileUsable || !keepCorruptCopy())
        return;
    std::vector<std::uint8_t> packed = json::to_msgpack(*m_document);
    unsigned int length = 0;
    CipherBuffer sealed = runCipher(xxtea_encrypt, packed.data(), packed.size(), length);
    if (!engine::FileUtils::shared()->writeDataToFile(engine::Data(sealed.get(), length), filePath(kFileName)))
        engine::log("[CoinManager] could not write data");
}

int CoinManager::getCount(VirtualItemType type) const {
    const ItemInfo* item = itemOf(type);
    return item ? getInt(item->key) : 0;
}

// A missing entry and one that is not an integer both read as 0, which isFreeCoinEnable() uses for
// a wallet that has no collection time yet.
int CoinManager::getInt(const std::string& key) const {
    const json& wallet = *m_document;
    if (!wallet.is_object())
        return 0;
    auto it = wallet.find(key);
    if (it == wallet.end())
        return 0;
    const std::optional<std::int64_t> value = integerOf(*it);
    return value ? clampToInt(*value) : 0;
}

void CoinManager::setInt(const std::string& key, int value) {
    (*m_document)[key] = value;
    saveData();
}

// The balance changes at once; the delay is only passed on to the listeners. An amount of 0 is
// accepted and still saves and notifies, while a negative one is refused and has to go through
// use() as a positive cost.
void CoinManager::add(VirtualItemType type, int amount, float delay) {
    if (!itemOf(type) || amount < 0) {
        engine::log("[CoinManager] refused to credit %d of kind %d", amount, static_cast<int>(type));
        return;
    }
    // Added in 64 bits: 2,147,483,600 plus 100 stops at 2,147,483,647 instead of wrapping.
    const int balance = static_cast<int>(std::min(static_cast<std::int64_t>(getCount(type)) + amount, kMaxBalance));
    setCount(type, balance);
    saveData();
    notify(type, delay);
    if (const char* property = balancePropertyOf(type))
        Stats::setUserProperty(property, std::to_string(balance));
}

// Returns true only when the whole amount was taken. With 30 coins and a cost of 50 nothing is
// changed, saved or announced.
bool CoinManager::use(VirtualItemType type, int amount) {
    if (!itemOf(type) || amount < 0) {
        engine::log("[CoinManager] refused to spend %d of kind %d", amount, static_cast<int>(type));
        return false;
    }
    const int current = getCount(type);
    if (current < amount)
        return false;
    const int balance = current - amount;
    setCount(type, balance);
    saveData();
    // Listeners run before the spent total is raised, so one that reads the preference still sees
    // the old total.
    notify(type, 0.0f);
    if (const auto counters = spendCountersOf(type)) {
        // The preference can be edited by hand, so the total is raised in 64 bits and stops at the limit.
        const int used = static_cast<int>(
            std::min(static_cast<std::int64_t>(Settings::getInt(counters->usedPreference, 0)) + amount, kMaxBalance));
        Settings::set(counters->usedPreference, used);
        Stats::setUserProperty(counters->usedProperty, std::to_string(used));
        Stats::setUserProperty(counters->balanceProperty, std::to_string(balance));
    }
    return true;
}

// Saves and notifies even when the balance was already 0.
void CoinManager::clearSpinCoin() {
    setCount(VirtualItemType::SpinCoin, 0);
    saveData();
    notify(VirtualItemType::SpinCoin, 0.0f);
}

void CoinManager::claimRewards(const std::vector<RewardItem>& items) {
    const std::vector<RewardItem> copy = items;  // a listener may change the caller's list
    // Each item is saved and announced on its own, and a refused one does not stop those after it.
    for (const RewardItem& item : copy) add(item.type, item.count, 0.5f);
}

void CoinManager::notifyChanged(VirtualItemType type, float delay) {
    notify(type, delay);
}

// Replaces the whole document, so the time of the last free coins goes too and they become
// available again.
void CoinManager::clearData() {
    json& wallet = *m_document;
    wallet = json::object();
    for (const ItemInfo& item : kItems) wallet[item.key] = item.startingBalance;
    saveData();
}

std::string CoinManager::getRewardRes(VirtualItemType type) {
    const ItemInfo* item = itemOf(type);
    return item ? item->rewardPicture : "";
}

void CoinManager::addListener(CoinListener* listener) {
    m_listeners.add(listener);
}

void CoinManager::removeListener(CoinListener* listener) {
    m_listeners.remove(listener);
}

// Compares calendar days, not elapsed hours: coins collected at 23:50 are available again after
// midnight.
bool CoinManager::isFreeCoinEnable() const {
    return !zorvan::isSameLocalDay(getInt(kFreeCoinTimeKey), engine::Clock::shared()->wallSeconds());
}

void CoinManager::onFreeCoinCollect() {
    setInt(kFreeCoinTimeKey, clampToInt(engine::Clock::shared()->wallSeconds()));
}

// The larger balance wins, so a merge never lowers one: 120 here against 80 there stays 120, and
// against 300 becomes 300. A missing key leaves the balance alone, and a value that is not an
// integer counts as 0. Spin coins are not merged.
void CoinManager::updateData(const json& server) {
    if (server.is_object()) {
        for (VirtualItemType type : {VirtualItemType::Coins, VirtualItemType::Rotate}) {
            auto it = server.find(itemOf(type)->key);
            if (it == server.end())
                continue;
            const std::int64_t theirs = std::min(integerOf(*it).value_or(0), kMaxBalance);
            setCount(type, static_cast<int>(std::max<std::int64_t>(getCount(type), theirs)));
        }
    }
    saveData();
}

// Returns a copy, so edits to it do not reach the wallet.
json CoinManager::getSavedDataByJson() const {
    return *m_document;
}

// Changes memory only and does not check the range: callers pass a count already within limits and
// save afterwards.
void CoinManager::setCount(VirtualItemType type, int count) {
    if (const ItemInfo* item = itemOf(type))
        (*m_document)[item->key] = count;
}

// Called after the balance is set, because listeners get only the kind and the delay; CoinHud
// reads the new count back from the wallet.
void CoinManager::notify(VirtualItemType type, float delay) {
    m_listeners.notify([type, delay](CoinListener* listener) { listener->onVirtualItemChanged(type, delay); });
}
