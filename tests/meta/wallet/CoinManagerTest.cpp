/*
 * Holds the wallet to its rules: how its file is read and written, how balances move, who is told,
 * how server data is merged and when the free coin is due. The stored form is a JSON object packed
 * as MessagePack and then enciphered with XXTEA under a key from the app settings; the helpers do
 * the same steps on their own, so the tests can prepare and inspect files without the wallet. The
 * wallet reads its file when it is first asked for after a start. A test therefore calls
 * restart(), prepares the file and only then touches CoinManager::shared().
 */
#include "meta/CoinManager.h"

#include "engine/base/Clock.h"
#include "engine/platform/FileUtils.h"
#include "framework/core/AppSettings.h"
#include "framework/platform/services/Xxtea.h"
#include "framework/platform/storage/Settings.h"
#include "tests/meta/EconomyTest.h"
#include "tests/support/RenderFixtures.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;
using Bytes = std::vector<unsigned char>;
using Heard = std::vector<std::pair<VirtualItemType, float>>;
using Properties = std::vector<std::pair<std::string, std::string>>;

// Balances and spent totals stop at this value instead of wrapping round to negative numbers.
constexpr int kMax = std::numeric_limits<int>::max();

// Keeps the calls in their order together with the delay, so one comparison checks which kinds
// were told, how often and in what order.
struct Recorder : CoinListener {
    Heard calls;
    void onVirtualItemChanged(VirtualItemType type, float delay) override { calls.emplace_back(type, delay); }
};

class CoinManagerTest : public economy_testing::EconomyTest {
protected:
    std::string path(const char* name = CoinManager::kFileName) const { return (writableDir() / name).string(); }

    // Serves both directions, because encrypting and decrypting have the same signature. The bytes
    // and the key are taken by value since the library wants pointers to non-const data.
    static Bytes cipher(decltype(&xxtea_encrypt) run, Bytes bytes, std::string key) {
        unsigned int length = 0;
        unsigned char* out =
            run(bytes.data(), static_cast<unsigned>(bytes.size()), reinterpret_cast<unsigned char*>(key.data()),
                static_cast<unsigned>(key.size()), &length);
        // The library allocates the result with malloc, so it is copied out first and then given
        // back with free.
        Bytes result(out, out + length);
        std::free(out);
        return result;
    }
    static std::string shippedKey() { return zorvan::AppSettings::shared()->getString("wallet_key"); }
    // The default key is looked up at every call, so a test that changes the app settings seals
    // with the changed key from then on.
    static Bytes seal(const json& document, const std::string& key = shippedKey()) {
        return cipher(xxtea_encrypt, json::to_msgpack(document), key);
    }

    void writeFile(const Bytes& bytes, const char* name = CoinManager::kFileName) {
        // A failed ASSERT in here ends only the helper. The calling test is marked as failed but
        // carries on.
        ASSERT_TRUE(engine::FileUtils::shared()->writeDataToFile(engine::Data(bytes.data(), bytes.size()), path(name)));
    }
    [[nodiscard]] Bytes fileBytes(const char* name = CoinManager::kFileName) const {
        const std::string bytes = testing_support::readFileBytes(path(name));
        return Bytes(bytes.begin(), bytes.end());
    }
    [[nodiscard]] bool fileExists(const char* name = CoinManager::kFileName) const {
        return std::filesystem::exists(path(name));
    }
    [[nodiscard]] Bytes plainFile() const { return cipher(xxtea_decrypt, fileBytes(), shippedKey()); }
    // Throws when the bytes are not valid MessagePack, so a badly written file fails the test
    // instead of reading as an empty wallet.
    [[nodiscard]] json readWallet() const { return json::from_msgpack(plainFile()); }

    // The order is coins, rotators, spin coins, as in every expected list of this test group. The
    // first call after a restart also makes the wallet load.
    static std::vector<int> balances() {
        CoinManager* wallet = CoinManager::shared();
        return {wallet->getCount(VirtualItemType::Coins), wallet->getCount(VirtualItemType::Rotate),
                wallet->getCount(VirtualItemType::SpinCoin)};
    }
    [[nodiscard]] std::size_t walletLogLines() { return logs().count("[CoinManager]"); }
};

TEST_F(CoinManagerTest, LoadingTheFileTakesWhatItCanAndKeepsWhatItCannotRead) {
    struct Case {
        const char* name;
        // Empty means that no file exists, which is different from a file that cannot be read:
        // only the latter is reported and kept aside.
        std::optional<Bytes> file;
        std::vector<int> balances;
        bool invalid;  // "invalid data", and the bytes are kept aside at the first change
        int lines;     // lines of the wallet's own tag
    };
    const Bytes noise = {0x13, 0x57, 0x9b, 0xdf, 0x02, 0x46, 0x8a, 0xce, 0x11, 0x22, 0x33};
    // Arrays inside arrays far deeper than any wallet: a recursive decoder would run out of stack.
    Bytes deep(100000, 0x91);
    // The nest is sealed with the right key, so deciphering succeeds and it is the decoding that
    // has to refuse it.
    deep.push_back(0x00);
    // A file that is unreadable as a whole gives the defaults 50, 2 and 0. In a readable one each
    // field stands alone: a missing field takes its default, a text, a fraction or a negative
    // number becomes 0, and a number too large becomes the highest int. Such a repaired field
    // costs one log line and does not make the file invalid.
    const Case cases[] = {
        {"nothing", std::nullopt, {50, 2, 0}, false, 0},
        {"coins only", seal({{"coins", 10}}), {10, 2, 0}, false, 0},
        {"random bytes", noise, {50, 2, 0}, true, 0},
        {"another key", seal({{"coins", 10}}, "AnotherKey123456"), {50, 2, 0}, true, 0},
        {"an array", seal(json::array({1, 2})), {50, 2, 0}, true, 0},
        {"nested 100000 deep", cipher(xxtea_encrypt, deep, shippedKey()), {50, 2, 0}, true, 0},
        {"a text", seal({{"coins", "12"}}), {0, 2, 0}, false, 1},
        {"a fraction", seal({{"coins", 1.5}}), {0, 2, 0}, false, 1},
        {"negative", seal({{"coins", -40}}), {0, 2, 0}, false, 1},
        {"beyond 32 bits", seal({{"coins", std::int64_t{1} << 40}}), {kMax, 2, 0}, false, 1},
        {"a raw key", seal({{"coins", 7}, {"dailyCoinT", 5}}), {7, 2, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old wallet has to go before the files do, so that the new one loads what this row
        // prepares.
        restart();
        std::filesystem::remove(path());
        std::filesystem::remove(path(CoinManager::kCorruptFileName));
        logs().clear();
        if (c.file)
            writeFile(*c.file);

        // This is the first use after the restart, so the loading happens here and the log checks
        // must come after it.
        EXPECT_EQ(balances(), c.balances);
        EXPECT_EQ(logs().contains("invalid data"), c.invalid);
        EXPECT_EQ(walletLogLines(), static_cast<std::size_t>(c.lines));
        EXPECT_EQ(fileExists(), c.file.has_value()) << "loading writes nothing";
        if (c.file) {
            EXPECT_EQ(fileBytes(), *c.file);
        }
        EXPECT_FALSE(fileExists(CoinManager::kCorruptFileName));

        // The first change causes the first save. An unreadable file is copied aside before it is
        // overwritten, so its bytes are not lost.
        CoinManager::shared()->add(VirtualItemType::SpinCoin, 1, 0.0f);
        EXPECT_EQ(readWallet()["spin_coin"], 1);
        EXPECT_EQ(fileExists(CoinManager::kCorruptFileName), c.invalid);
        if (c.invalid) {
            EXPECT_EQ(fileBytes(CoinManager::kCorruptFileName), *c.file);
        }
        // A key that the wallet has no rule for is carried through loading and saving unchanged.
        if (std::string(c.name) == "a raw key") {
            EXPECT_EQ(readWallet()["dailyCoinT"], 5);
        }
    }
}

TEST_F(CoinManagerTest, TheDefaultsAreStoredAsTheSmallestMessagePackOfASortedObject) {
    CoinManager* wallet = CoinManager::shared();
    // The free coin time and a value of its own kind are set first, so that clearing has something
    // to remove besides the balances.
    wallet->onFreeCoinCollect();
    wallet->setInt("x", 3);
    Recorder listener;
    wallet->addListener(&listener);
    wallet->clearData();
    const Bytes golden = {0x83, 0xa5, 'c',  'o', 'i', 'n', 's', 0x32, 0xa6, 'r', 'o', 't', 'a', 't',
                          'e',  0x02, 0xa9, 's', 'p', 'i', 'n', '_',  'c',  'o', 'i', 'n', 0x00};
    // The comparison is made byte for byte on the deciphered file. A different key order or a
    // wider number format would fail here even though the values read back the same.
    EXPECT_EQ(plainFile(), golden);
    EXPECT_EQ(balances(), (std::vector<int>{50, 2, 0}));
    EXPECT_EQ(wallet->getInt(CoinManager::kFreeCoinTimeKey), 0);
    EXPECT_EQ(wallet->getInt("x"), 0);
    // Clearing everything is silent, unlike clearSpinCoin, which does tell the listeners.
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(wallet->getSavedDataByJson(), json({{"coins", 50}, {"rotate", 2}, {"spin_coin", 0}}));
    // The listener lives on the stack while the wallet outlives the test, so it has to be taken
    // out before it goes out of scope.
    wallet->removeListener(&listener);
}

TEST_F(CoinManagerTest, WithoutAUsableKeyTheWalletPlaysInMemoryAndLeavesTheStoredOneAlone) {
    // One key is a character short of sixteen, and the other has sixteen digits but is a number
    // and not a text. Neither may be used.
    const char* settings[] = {R"({"wallet_key": "Fifteen-chars-x"})", R"({"wallet_key": 1234567890123456})"};
    for (const char* setting : settings) {
        SCOPED_TRACE(setting);
        restart();
        useAppSettings(setting);
        // The balance of 900 must not turn up anywhere below; the file only has to come through
        // unchanged.
        const Bytes prepared = seal({{"coins", 900}});
        writeFile(prepared);
        logs().clear();

        EXPECT_EQ(balances(), (std::vector<int>{50, 2, 0}));
        CoinManager::shared()->add(VirtualItemType::Coins, 5, 0.0f);
        EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), 55);
        EXPECT_EQ(fileBytes(), prepared);
        // The missing key is reported once, although both the loading and the later change run
        // into it.
        EXPECT_EQ(walletLogLines(), 1u);
        // The report may say that the key is unusable but must not print it, since logs are often
        // passed on.
        for (const std::string& line : logs().lines()) {
            EXPECT_EQ(line.find("Fifteen-chars-x"), std::string::npos) << line;
            EXPECT_EQ(line.find("1234567890123456"), std::string::npos) << line;
        }
    }
}

TEST_F(CoinManagerTest, AProcessKilledDuringASaveLeavesThePreviousWalletWhole) {
    writeFile(seal({{"coins", 70}}));
    // The wallet has not been touched yet at the fork, so the parent later reads it from the disk
    // and not from a copy in memory.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The hook runs after the new data has been written under another name and before the
        // rename puts it in place. SIGKILL cannot be caught, so no handler or destructor gets to
        // tidy up.
        engine::FileUtils::shared()->setBeforeRenameHookForTest([](const std::string&) { std::raise(SIGKILL); });
        CoinManager::shared()->add(VirtualItemType::Coins, 100, 0.0f);
        // Only reached when the hook did not run. The normal exit then fails the WIFSIGNALED check
        // below, and _exit keeps the child from running the exit handlers and the remaining tests
        // of the parent.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    // The parent finds the old 70 coins and not 170: until the rename the previous file is
    // untouched.
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), 70);
    EXPECT_FALSE(logs().contains("invalid data"));
}

TEST_F(CoinManagerTest, AFailedSaveIsLoggedAndTheNextChangeStoresTheBalance) {
    CoinManager* wallet = CoinManager::shared();
    // A directory in the file's place cannot be replaced by a rename, even with every access right.
    std::filesystem::create_directory(path());
    wallet->add(VirtualItemType::Coins, 10, 0.0f);
    EXPECT_TRUE(logs().contains("[CoinManager] could not write data"));
    // A failed save does not take the credit back: memory holds 50 + 10.
    EXPECT_EQ(wallet->getCount(VirtualItemType::Coins), 60);

    std::filesystem::remove(path());
    wallet->add(VirtualItemType::Coins, 1, 0.0f);
    // A save writes the whole wallet and not just the last change, so the 10 coins that could not
    // be stored earlier arrive together with the new one.
    EXPECT_EQ(readWallet()["coins"], 61);
}

TEST_F(CoinManagerTest, CreditsAndSpendsChangeBalancesCountersAndPropertiesByTheirRules) {
    // One row is one call on a fresh wallet, with everything that call may touch: its answer, the
    // balance, the listeners, the two spent totals, the reported properties and the log.
    struct Case {
        const char* name;
        json start;
        int usedCoinsBefore;
        // A credit returns nothing, so its row gives an empty optional. That way credits and
        // spends go through the same comparison.
        std::function<std::optional<bool>(CoinManager*)> call;
        std::optional<bool> result;
        VirtualItemType kind;
        int after;
        Heard heard;
        int usedCoins;
        int usedRotators;
        Properties properties;
        bool logged;
    };
    // A kind without a balance: its count reads 0, and crediting or spending it is refused with a
    // log line and tells nobody.
    const auto kind2 = static_cast<VirtualItemType>(2);
    using T = VirtualItemType;
    // A refused call changes nothing. Asking for more than there is gives a plain false, while a
    // negative amount is also logged as a mistake of the caller. Spending coins or rotators
    // reports the spent total first and the balance second, and crediting coins reports the
    // balance only. Spin coins report nothing and have no spent total.
    const Case cases[] = {
        {"spend all",
         {{"coins", 50}},
         0,
         [](CoinManager* w) { return std::optional(w->use(T::Coins, 50)); },
         true,
         T::Coins,
         0,
         {{T::Coins, 0.0f}},
         50,
         0,
         {{"coins_use_count", "50"}, {"coins_count", "0"}},
         false},
        {"spend too much",
         {{"coins", 50}},
         0,
         [](CoinManager* w) { return std::optional(w->use(T::Coins, 51)); },
         false,
         T::Coins,
         50,
         {},
         0,
         0,
         {},
         false},
        {"spend a negative amount",
         {{"coins", 50}},
         0,
         [](CoinManager* w) { return std::optional(w->use(T::Coins, -5)); },
         false,
         T::Coins,
         50,
         {},
         0,
         0,
         {},
         true},
        {"credit a negative amount",
         {{"coins", 50}},
         0,
         [](CoinManager* w) {
             w->add(T::Coins, -5, 0.0f);
             return std::optional<bool>();
         },
         std::nullopt,
         T::Coins,
         50,
         {},
         0,
         0,
         {},
         true},
        {"credit past the limit",
         {{"coins", 2147483600}},
         0,
         [](CoinManager* w) {
             // 2147483600 + 100 would pass the highest int by 53, so the balance stops at
             // 2147483647. The delay of 0.5 goes to the listeners only; the balance itself changes
             // at once.
             w->add(T::Coins, 100, 0.5f);
             return std::optional<bool>();
         },
         std::nullopt,
         T::Coins,
         kMax,
         {{T::Coins, 0.5f}},
         0,
         0,
         {{"coins_count", "2147483647"}},
         false},
        {"spend a rotator",
         {{"rotate", 2}},
         0,
         [](CoinManager* w) { return std::optional(w->use(T::Rotate, 1)); },
         true,
         T::Rotate,
         1,
         {{T::Rotate, 0.0f}},
         0,
         1,
         {{"rotator_use_count", "1"}, {"rotator_count", "1"}},
         false},
        {"credit spin coins",
         {{"spin_coin", 0}},
         0,
         [](CoinManager* w) {
             w->add(T::SpinCoin, 3, 0.0f);
             return std::optional<bool>();
         },
         std::nullopt,
         T::SpinCoin,
         3,
         {{T::SpinCoin, 0.0f}},
         0,
         0,
         {},
         false},
        {"spend a spin coin",
         {{"spin_coin", 3}},
         0,
         [](CoinManager* w) { return std::optional(w->use(T::SpinCoin, 1)); },
         true,
         T::SpinCoin,
         2,
         {{T::SpinCoin, 0.0f}},
         0,
         0,
         {},
         false},
        {"credit kind 2",
         {{"coins", 50}},
         0,
         [kind2](CoinManager* w) {
             w->add(kind2, 5, 0.0f);
             return std::optional<bool>();
         },
         std::nullopt,
         kind2,
         0,
         {},
         0,
         0,
         {},
         true},
        {"spend kind 2",
         {{"coins", 50}},
         0,
         [kind2](CoinManager* w) { return std::optional(w->use(kind2, 0)); },
         false,
         kind2,
         0,
         {},
         0,
         0,
         {},
         true},
        {"a spent total near the limit",
         {{"coins", 50}},
         2147483640,
         [](CoinManager* w) { return std::optional(w->use(T::Coins, 20)); },
         true,
         T::Coins,
         30,
         {{T::Coins, 0.0f}},
         kMax,
         0,
         {{"coins_use_count", "2147483647"}, {"coins_count", "30"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // The spent totals live in the settings and not in the wallet file, so they have to be
        // cleared separately for each row.
        Settings::clearAllData();
        writeFile(seal(c.start));
        // The last row starts from 2147483640, and 20 more would overflow: the total stops at the
        // highest int while the balance falls normally to 30.
        if (c.usedCoinsBefore)
            Settings::set(Settings::kUsedCoinCount, c.usedCoinsBefore);
        CoinManager* wallet = CoinManager::shared();
        Recorder listener;
        wallet->addListener(&listener);
        // The records are emptied after the wallet has loaded, so the checks see only what the
        // call itself caused.
        java.clear();
        logs().clear();

        EXPECT_EQ(c.call(wallet), c.result);
        EXPECT_EQ(wallet->getCount(c.kind), c.after);
        EXPECT_EQ(listener.calls, c.heard);
        EXPECT_EQ(Settings::getInt(Settings::kUsedCoinCount, 0), c.usedCoins);
        EXPECT_EQ(Settings::getInt(Settings::kUsedRotateCount, 0), c.usedRotators);
        EXPECT_EQ(userProperties(), c.properties);
        EXPECT_EQ(walletLogLines(), c.logged ? 1u : 0u);
        wallet->removeListener(&listener);
    }
}

TEST_F(CoinManagerTest, ListsOfRewardsAndTheSpinCoinResetTellEveryListener) {
    CoinManager* wallet = CoinManager::shared();
    Recorder first;
    Recorder second;
    wallet->addListener(&first);
    wallet->addListener(&second);
    // Each reward of the list is announced by itself, in list order and with a delay of 0.5. On
    // top of the defaults this gives 50 + 20 coins and 2 + 3 rotators.
    wallet->claimRewards({{VirtualItemType::Coins, 20, -1}, {VirtualItemType::Rotate, 3, -1}});
    const Heard claimed = {{VirtualItemType::Coins, 0.5f}, {VirtualItemType::Rotate, 0.5f}};
    EXPECT_EQ(first.calls, claimed);
    EXPECT_EQ(second.calls, claimed);
    EXPECT_EQ(balances(), (std::vector<int>{70, 5, 0}));

    wallet->add(VirtualItemType::SpinCoin, 14, 0.0f);
    first.calls.clear();
    wallet->clearSpinCoin();
    EXPECT_EQ(wallet->getCount(VirtualItemType::SpinCoin), 0);
    EXPECT_EQ(readWallet()["spin_coin"], 0);
    EXPECT_EQ(first.calls, (Heard{{VirtualItemType::SpinCoin, 0.0f}}));

    first.calls.clear();
    // Announces without changing: the listeners get the kind and the delay as given, and the
    // balances stay as they were.
    wallet->notifyChanged(VirtualItemType::Rotate, 1.2f);
    EXPECT_EQ(first.calls, (Heard{{VirtualItemType::Rotate, 1.2f}}));
    EXPECT_EQ(balances(), (std::vector<int>{70, 5, 0}));

    // The listener is now in the list twice, since the wallet does not look for duplicates. Each
    // add therefore needs a removal of its own.
    wallet->addListener(&first);
    first.calls.clear();
    wallet->add(VirtualItemType::Coins, 1, 0.0f);
    EXPECT_EQ(first.calls.size(), 2u) << "a listener added twice is told twice";
    wallet->removeListener(&first);
    first.calls.clear();
    wallet->add(VirtualItemType::Coins, 1, 0.0f);
    EXPECT_EQ(first.calls.size(), 1u) << "removal takes one entry";
    // Takes out the second entry of this listener; without it the wallet would keep a pointer to a
    // dead local.
    wallet->removeListener(&first);
    wallet->removeListener(&second);
}

TEST_F(CoinManagerTest, TheServersBalancesMergeByTheLargerOne) {
    struct Case {
        const char* name;
        json server;
        std::vector<int> balances;
    };
    // The wallet holds 60, 5 and 4, and each kind is compared alone. In the text row the coins
    // keep their 60 because 900 as a text counts as 0, while 7 rotators still beat 5.
    const Case cases[] = {
        {"server above", {{"coins", 500}, {"rotate", 9}}, {500, 9, 4}},
        {"server below", {{"coins", 3}, {"rotate", 1}}, {60, 5, 4}},
        {"spin coins are not merged", {{"spin_coin", 99}}, {60, 5, 4}},
        {"text counts as 0", {{"coins", "900"}, {"rotate", 7}}, {60, 7, 4}},
        {"nothing to merge", json::object(), {60, 5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        writeFile(seal({{"coins", 60}, {"rotate", 5}, {"spin_coin", 4}}));
        CoinManager* wallet = CoinManager::shared();
        // The wallet has read the file by now. Deleting it makes the check below clear: a file
        // that exists again can only come from the merge.
        std::filesystem::remove(path());
        wallet->updateData(c.server);
        EXPECT_EQ(balances(), c.balances);
        ASSERT_TRUE(fileExists()) << "one save, even when nothing changed";
        EXPECT_EQ(readWallet()["coins"], c.balances[0]);
    }
}

// The round's listeners, for the wallet and the level manager alike (see the level tests).
TEST_F(CoinManagerTest, ListenersMayComeAndGoWhileTheyAreTold) {
    CoinManager* wallet = CoinManager::shared();
    // Runs a test's own code from inside the notification, which is where the list of listeners is
    // changed.
    struct Hook : CoinListener {
        std::function<void()> onChange;
        int calls = 0;
        void onVirtualItemChanged(VirtualItemType, float) override {
            ++calls;
            if (onChange)
                onChange();
        }
    };
    Hook a;
    // Held by pointer so that it can be destroyed in the middle of a round.
    auto b = std::make_unique<Hook>();
    Hook c;
    Hook d;
    wallet->addListener(&a);
    wallet->addListener(b.get());
    wallet->addListener(&c);
    // The first listener removes and destroys the one that is next in line and adds another at the
    // end. The round has to skip the removed one without losing its place, or the third listener
    // would be missed.
    a.onChange = [&] {
        wallet->removeListener(b.get());
        b.reset();  // destroyed: the sanitizers catch a later call
        wallet->addListener(&d);
        // Limits the changes to the first round; the second one runs with a settled list.
        a.onChange = nullptr;
    };
    wallet->add(VirtualItemType::Coins, 1, 0.0f);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(d.calls, 0) << "added during the round: told from the next change";
    wallet->add(VirtualItemType::Coins, 1, 0.0f);
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(c.calls, 2);
    // The late listener has one call after two changes, so it joined from the second one on.
    EXPECT_EQ(d.calls, 1);
    for (Hook* hook : {&a, &c, &d}) wallet->removeListener(hook);
}

TEST_F(CoinManagerTest, TheFreeCoinIsDueOnAnotherLocalDate) {
    struct Case {
        const char* zone;
        std::time_t collected;
        std::time_t checked;
        bool due;
    };
    // What counts is the date in the set time zone and not the time passed. One second across
    // midnight is enough, a full 86400 s is too little on a 25-hour day, and 82800 s is enough on
    // a 23-hour day. An earlier date is as different as a later one, so setting the clock back
    // also makes the coin due.
    const Case cases[] = {
        {"UTC", 1768521599, 1768521599, false},
        {"UTC", 1768521599, 1768521600, true},
        {"Europe/Berlin", 1792879200, 1792879200 + 86400, false},  // 25-hour day: 23:00 the same date
        {"Europe/Berlin", 1774738800, 1774738800 + 82800, true},   // 23-hour day: 00:00 the next date
        {"UTC", 1768478400, 1768392000, true},                     // the clock set back a day
    };
    EXPECT_TRUE(CoinManager::shared()->isFreeCoinEnable()) << "never collected";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.collected));
        // The zone is set before the collection as well as the check, because both moments are
        // turned into dates by the same clock.
        engine::Clock::shared()->setTimeZone(c.zone);
        engine::Clock::shared()->setWallTime(static_cast<double>(c.collected));
        CoinManager::shared()->onFreeCoinCollect();
        // The plain time is stored and not the date, so the date is worked out anew at each check.
        EXPECT_EQ(CoinManager::shared()->getInt(CoinManager::kFreeCoinTimeKey), c.collected);
        engine::Clock::shared()->setWallTime(static_cast<double>(c.checked));
        EXPECT_EQ(CoinManager::shared()->isFreeCoinEnable(), c.due);
    }
    // The clock is shared, so the zone is put back for whatever runs next.
    engine::Clock::shared()->setTimeZone("UTC");
}

TEST_F(CoinManagerTest, OnlyCoinsAndRotatorsHaveARewardPicture) {
    EXPECT_EQ(CoinManager::getRewardRes(VirtualItemType::Coins), "reward/icon_coins_l.png");
    EXPECT_EQ(CoinManager::getRewardRes(VirtualItemType::Rotate), "reward/icon_refrsh_l.png");
    // An empty name is the answer for every kind without a picture, including values outside the
    // known kinds and negative ones, so a caller has to check for it before loading an image.
    EXPECT_EQ(CoinManager::getRewardRes(VirtualItemType::SpinCoin), "");
    EXPECT_EQ(CoinManager::getRewardRes(static_cast<VirtualItemType>(2)), "");
    EXPECT_EQ(CoinManager::getRewardRes(static_cast<VirtualItemType>(-7)), "");
}

}  // namespace
