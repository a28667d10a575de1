#include "meta/CoinCollectDialog.h"

bool CoinCollectDialog::init(int /*coinReward*/, int /*spinCoins*/) {
    return false;
}
