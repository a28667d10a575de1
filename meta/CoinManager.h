#pragma once

#include "engine/base/Singleton.h"
#include "framework/core/ListenerList.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// The wallet's item kinds; 2 is not used.
enum class VirtualItemType : std::int32_t { Coins = 0, Rotate = 1, SpinCoin = 3 };

/// One reward handed to the reward dialogs; copied by value. `extra` is 0 from the wheels and −1 from
/// bonus links; the wallet does not read it.
struct RewardItem {
    VirtualItemType type = VirtualItemType::Coins;
    std::int32_t count = 0;
    std::int32_t extra = 0;
};

/// Told after every change of a balance. `delay` is how many seconds the display should wait, so that a
/// reward animation reaches the counter before the number moves.
class CoinListener {
public:
    virtual ~CoinListener() = default;
    virtual void onVirtualItemChanged(VirtualItemType type, float delay) = 0;
};

/// The player's wallet of coins, rotators and spin coins, kept enciphered in the file "data" in the
/// writable directory. The document in memory is the truth; the file is rewritten after every change.
/// Balances stay within 0 … 2147483647. Main thread only.
class CoinManager {
public:
    static constexpr const char* kFileName = "data";
    /// Where the bytes of an unreadable wallet file are kept before the first save replaces it.
    static constexpr const char* kCorruptFileName = "data.corrupt";
    /// The raw key of the last daily free coin, in whole seconds since 1970.
    static constexpr const char* kFreeCoinTimeKey = "dailyCoinT";

    /// The wallet, created on first use; it loads the file then. Never fails.
    static CoinManager* shared();

    /// Reads the file and fills absent kinds with the starting balances (50 coins, 2 rotators, no spin
    /// coins). A file that does not decipher or decode into an object is logged ("invalid data") and
    /// gives those defaults; its bytes are kept as "data.corrupt" at the first save. Writes nothing.
    void loadData();
    /// Enciphers and writes the whole document; a failed write is logged and the balances in memory stay.
    void saveData();

    /// The balance; 0 for a kind outside 0, 1 and 3.
    [[nodiscard]] int getCount(VirtualItemType type) const;
    /// The integer under a raw key of the document; 0 when absent or not an integer.
    [[nodiscard]] int getInt(const std::string& key) const;
    /// Sets a raw key and saves; no listener is told.
    void setInt(const std::string& key, int value);

    /// Credits the amount (the balance stops at 2147483647), saves, tells every listener (type, delay) and
    /// sets the user property of coins or rotators. A negative amount or an unknown kind is refused.
    void add(VirtualItemType type, int amount, float delay);
    /// Spends the amount when the balance covers it: saves, tells every listener (type, 0) and counts the
    /// spending; false and nothing changed otherwise (also for a negative amount or an unknown kind).
    [[nodiscard]] bool use(VirtualItemType type, int amount);
    /// Spin coins back to 0; saves and tells every listener (spin coin, 0).
    void clearSpinCoin();
    /// Each item through `add` with the display delay 0.5, in order.
    void claimRewards(const std::vector<RewardItem>& items);
    /// Tells every listener without changing anything.
    void notifyChanged(VirtualItemType type, float delay);
    /// Back to the starting balances, raw keys dropped; saves and tells nobody.
    void clearData();

    /// The large reward picture of coins or rotators; "" for the kinds that have none.
    [[nodiscard]] static std::string getRewardRes(VirtualItemType type);

    /// Not owned. A listener added twice is told twice; removal takes the first occurrence. Listeners
    /// may add and remove listeners while they are told.
    void addListener(CoinListener* listener);
    void removeListener(CoinListener* listener);

    /// True when the last daily free coin was taken on another local calendar day (or never).
    [[nodiscard]] bool isFreeCoinEnable() const;
    /// Stores now as the time of the last daily free coin, and saves.
    void onFreeCoinCollect();
    /// Takes the larger of the wallet's and the server's coins and rotators (a value that is missing or
    /// not an integer counts as 0; spin coins are not merged), then saves once.
    void updateData(const nlohmann::json& server);
    /// A copy of the wallet document.
    [[nodiscard]] nlohmann::json getSavedDataByJson() const;

private:
    friend class engine::Singleton<CoinManager>;

    CoinManager();
    ~CoinManager();
    void setCount(VirtualItemType type, int count);
    void notify(VirtualItemType type, float delay);
    /// Writes the kept bytes of an unreadable file aside; false when that failed and they are still kept.
    bool keepCorruptCopy();

    zorvan::ListenerList<CoinListener> m_listeners;
    std::unique_ptr<nlohmann::json> m_document;  // an object of item keys (and raw keys) to integers
    std::vector<unsigned char> m_corruptBytes;   // an unreadable file, until it is copied aside
    bool m_fileUsable = true;                    // false without a usable key: memory only
};
