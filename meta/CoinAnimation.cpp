#include "meta/CoinAnimation.h"

#include "meta/CoinManager.h"

CoinAnimation* CoinAnimation::show(int amount, bool /*bigReveal*/, bool /*showPlusLabel*/, float /*fromX*/,
                                   float /*fromY*/) {
    if (amount > 0)
        CoinManager::shared()->add(VirtualItemType::Coins, amount, 0.0f);
    return nullptr;
}
