#pragma once

#include "engine/base/Singleton.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// The wallet's item kinds; 2 is not used.
enum class VirtualItemType : std::int32_t { Coins = 0, Rotate = 1, SpinCoin = 3 };

/// Told after every change of a balance. `delay` is how many seconds the display should wait, so that a
/// reward animation reaches the counter before the number moves.
class CoinListener {
public:
    virtual ~CoinListener() = default;
    virtual void onVirtualItemChanged(VirtualItemType type, float delay) = 0;
};

/// The player's wallet of coins, rotators and spin coins, kept enciphered in the file "data" in the
/// writable directory. The document in memory is the truth; the file is rewritten after every change.
/// Main thread only.
class CoinManager {
public:
    static constexpr const char* kFileName = "data";

    /// The wallet, created on first use; it loads the file then. Never fails.
    static CoinManager* shared();

    /// Reads the file and fills absent kinds with the starting balances (50 coins, 2 rotators, no spin
    /// coins). A file that does not decipher or decode is logged and replaced by those defaults.
    void loadData();
    /// Enciphers and writes the whole document; a failed write keeps the old file and is not reported.
    void saveData();

    /// The balance; 0 when the kind is absent or not an integer.
    [[nodiscard]] int getCount(VirtualItemType type) const;
    /// Credits the amount, saves, and tells every listener (type, delay).
    void add(VirtualItemType type, int amount, float delay);
    /// Spends the amount when the balance covers it: saves, tells every listener (type, 0) and counts the
    /// spending; false and nothing changed otherwise.
    [[nodiscard]] bool use(VirtualItemType type, int amount);
    /// The large reward picture of coins or rotators; "" for the kinds that have none.
    [[nodiscard]] static std::string getRewardRes(VirtualItemType type);

    /// Not owned. A listener added twice is told twice; removal takes the first occurrence.
    void addListener(CoinListener* listener);
    void removeListener(CoinListener* listener);

private:
    friend class engine::Singleton<CoinManager>;

    CoinManager();
    ~CoinManager();
    void setCount(VirtualItemType type, int count);
    void notify(VirtualItemType type, float delay);

    std::vector<CoinListener*> m_listeners;      // borrowed: each listener removes itself before it dies
    std::unique_ptr<nlohmann::json> m_document;  // an object of item keys to integers once loaded
};
