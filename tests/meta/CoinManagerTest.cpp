/*
 * Checks the wallet through its counts, its listeners and the file it saves. The fixture reads and
 * writes that file by itself, as a MessagePack document enciphered with the configured key, so the
 * format is checked from outside the wallet. Tests that need a stored balance write the file
 * before the first use of the shared wallet in that state. Changes are then made with add or use
 * and compared with the counts, the file and the recorded notifications.
 */
#include "meta/CoinManager.h"

#include "engine/platform/FileUtils.h"
#include "framework/core/AppSettings.h"
#include "framework/platform/services/Xxtea.h"
#include "framework/platform/storage/Settings.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

class CoinManagerTest : public testing_support::EngineTest {
protected:
    std::string walletPath() const { return (writableDir() / CoinManager::kFileName).string(); }

    // Runs either direction of the cipher, as both functions share one signature. The bytes come
    // by value and the key is a local copy because the C functions take non-const pointers.
    static std::vector<unsigned char> cipher(decltype(&xxtea_encrypt) run, std::vector<unsigned char> bytes) {
        std::string key = zorvan::AppSettings::shared()->getString("wallet_key");
        unsigned int length = 0;
        unsigned char* out =
            run(bytes.data(), static_cast<unsigned>(bytes.size()), reinterpret_cast<unsigned char*>(key.data()),
                static_cast<unsigned>(key.size()), &length);
        // The result is copied out before the C buffer is released; that buffer belongs to the
        // caller and is freed with free, not delete.
        std::vector<unsigned char> result(out, out + length);
        std::free(out);
        return result;
    }

    // The order matters: the document is packed first and the packed bytes are enciphered;
    // readWallet undoes the two in reverse.
    void writeWallet(const json& document) {
        std::vector<unsigned char> sealed = cipher(xxtea_encrypt, json::to_msgpack(document));
        ASSERT_TRUE(
            engine::FileUtils::shared()->writeDataToFile(engine::Data(sealed.data(), sealed.size()), walletPath()));
    }

    // A file that can't be unpacked makes the parser throw, which fails the calling test.
    json readWallet() const {
        std::string bytes = testing_support::readFileBytes(walletPath());
        return json::from_msgpack(cipher(xxtea_decrypt, std::vector<unsigned char>(bytes.begin(), bytes.end())));
    }
};

// Keeps each notification with its delay, so tests can compare both the order and the values.
struct Recorder : CoinListener {
    std::vector<std::pair<VirtualItemType, float>> calls;
    void onVirtualItemChanged(VirtualItemType type, float delay) override { calls.emplace_back(type, delay); }
};

// Reading the counts must not create the file; only the defaults are served.
TEST_F(CoinManagerTest, AFreshInstallStartsWithFiftyCoinsTwoRotatorsAndWritesNothing) {
    CoinManager* wallet = CoinManager::shared();
    EXPECT_EQ(wallet->getCount(VirtualItemType::Coins), 50);
    EXPECT_EQ(wallet->getCount(VirtualItemType::Rotate), 2);
    EXPECT_EQ(wallet->getCount(VirtualItemType::SpinCoin), 0);
    EXPECT_FALSE(engine::FileUtils::shared()->isFileExist(walletPath()));
}

// The stored document lacks the rotators, so their count is the default 2. The first change writes
// the whole document: the default is now stored too, and the unknown "extra" key is carried over
// unharmed.
TEST_F(CoinManagerTest, TheFileIsTheEncipheredMessagePackDocumentAndAbsentKindsTakeTheirDefaults) {
    writeWallet({{"coins", 10}, {"extra", 7}});
    CoinManager* wallet = CoinManager::shared();
    EXPECT_EQ(wallet->getCount(VirtualItemType::Coins), 10);
    EXPECT_EQ(wallet->getCount(VirtualItemType::Rotate), 2);

    wallet->add(VirtualItemType::SpinCoin, 3, 0.0f);
    EXPECT_EQ(readWallet(), json({{"coins", 10}, {"extra", 7}, {"rotate", 2}, {"spin_coin", 3}}));
}

// Damaged content must not stop the game: the wallet falls back to its defaults and leaves a log
// line.
TEST_F(CoinManagerTest, AFileThatDoesNotDecipherIsLoggedAndGivesTheDefaults) {
    ASSERT_TRUE(engine::FileUtils::shared()->writeStringToFile("random bytes, not a wallet", walletPath()));
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), 50);
    EXPECT_TRUE(logs().contains("invalid data"));
}

TEST_F(CoinManagerTest, EveryListenerIsToldOfACreditWithItsDelay) {
    Recorder first;
    Recorder second;
    CoinManager* wallet = CoinManager::shared();
    wallet->addListener(&first);
    wallet->addListener(&second);
    wallet->add(VirtualItemType::Coins, 25, 1.2f);
    // Removed between the two credits, so the second listener hears only the first of them, while
    // the other hears both in order.
    wallet->removeListener(&second);
    wallet->add(VirtualItemType::Rotate, 1, 0.0f);

    using Calls = std::vector<std::pair<VirtualItemType, float>>;
    EXPECT_EQ(first.calls, (Calls{{VirtualItemType::Coins, 1.2f}, {VirtualItemType::Rotate, 0.0f}}));
    EXPECT_EQ(second.calls, (Calls{{VirtualItemType::Coins, 1.2f}}));
    EXPECT_EQ(wallet->getCount(VirtualItemType::Coins), 75);
}

// The first credit saves a balance of 150. The file is then replaced by one with 5, so reading 5
// proves the balance comes from the file and not from memory.
TEST_F(CoinManagerTest, TheResetForgetsTheListenersAndReadsTheFileAgain) {
    Recorder listener;
    CoinManager::shared()->addListener(&listener);
    CoinManager::shared()->add(VirtualItemType::Coins, 100, 0.0f);
    director()->resetForTest();
    // The writable path is set again after the reset and before the file is written, so the new
    // wallet looks in this test's directory.
    engine::FileUtils::shared()->setWritablePath(writableDir().string());
    writeWallet({{"coins", 5}});
    EXPECT_EQ(CoinManager::shared()->getCount(VirtualItemType::Coins), 5);
    CoinManager::shared()->add(VirtualItemType::Coins, 1, 0.0f);
    // Still one call: the credit after the reset does not reach a listener added before it, though
    // nobody removed it.
    EXPECT_EQ(listener.calls.size(), 1u);
}

TEST_F(CoinManagerTest, SpendingNeedsTheWholeAmountAndCountsWhatWasSpent) {
    CoinManager* wallet = CoinManager::shared();
    Recorder recorder;
    wallet->addListener(&recorder);
    // 51 is one more than the balance. A refused spend changes nothing: no count, no file, no
    // notification.
    EXPECT_FALSE(wallet->use(VirtualItemType::Coins, 51));
    EXPECT_EQ(wallet->getCount(VirtualItemType::Coins), 50);
    EXPECT_FALSE(engine::FileUtils::shared()->isFileExist(walletPath()));
    EXPECT_TRUE(recorder.calls.empty());

    // Spending the exact balance is allowed and leaves 0.
    EXPECT_TRUE(wallet->use(VirtualItemType::Coins, 50));
    EXPECT_TRUE(wallet->use(VirtualItemType::Rotate, 1));
    EXPECT_EQ(wallet->getCount(VirtualItemType::Coins), 0);
    EXPECT_EQ(readWallet()["rotate"], 1);
    // Spending takes no delay argument, and listeners are told with a delay of 0.
    EXPECT_EQ(recorder.calls, (std::vector<std::pair<VirtualItemType, float>>{{VirtualItemType::Coins, 0.0f},
                                                                              {VirtualItemType::Rotate, 0.0f}}));
    // The totals of what was spent live in the settings, apart from the wallet file, and the
    // refused 51 is not part of them.
    EXPECT_EQ(Settings::getInt("used_coin_count", 0), 50);
    EXPECT_EQ(Settings::getInt("used_rotate_count", 0), 1);
    wallet->removeListener(&recorder);
}

TEST_F(CoinManagerTest, OnlyCoinsAndRotatorsHaveARewardPicture) {
    EXPECT_EQ(CoinManager::getRewardRes(VirtualItemType::Coins), "reward/icon_coins_l.png");
    EXPECT_EQ(CoinManager::getRewardRes(VirtualItemType::Rotate), "reward/icon_refrsh_l.png");
    EXPECT_EQ(CoinManager::getRewardRes(VirtualItemType::SpinCoin), "");
}

}  // namespace
