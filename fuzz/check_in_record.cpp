// The daily check-in record "dailyCheckInRecord" (MessagePack) in the writable directory.
#include "fuzz/support/FuzzSupport.h"
#include "meta/DailyCheckInManagerBase.h"

namespace {

// Adds nothing, so the calls below exercise the base class's own behaviour.
class FuzzCheckIn : public zorvan::DailyCheckInManagerBase {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    // Written before the manager is constructed, so the input is in place whether the record is
    // read then or at a later call.
    fuzz_support::writeFile(zorvan::DailyCheckInManagerBase::kRecordFile, data, size);
    FuzzCheckIn checkIn;
    (void)checkIn.getAvailableRewards();
    (void)checkIn.hasRewardsClaimed(3, zorvan::DailyCheckInManagerBase::kCommon);
    return 0;
}
