// The bonus-link servers' answers: GET "bonus/consume/<token>" and ".../multiple", read as the stores read
// them before they show anything.
#include "app/BonusReplies.h"
#include "fuzz/support/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    const std::string body(reinterpret_cast<const char*>(data), size);
    const BonusReward reward = readBonusReward(body);
    if (reward.kind != BonusReward::Kind::kReward && reward.count != 0)
        __builtin_trap();  // only a reward carries an amount
    (void)readBonusRewards(body);
    return 0;
}
