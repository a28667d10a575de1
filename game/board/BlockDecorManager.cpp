/*
 * Turns a decor number and a display state into a picture path, and draws random colours. Decor 3
 * in the Disabled state gives "blocks/block_3_dis.png".
 */
#include "game/board/BlockDecorManager.h"

#include "engine/base/Random.h"
#include "engine/base/Singleton.h"
#include "game/board/Shuffle.h"

BlockDecorManager* BlockDecorManager::shared() {
    return engine::Singleton<BlockDecorManager>::get();
}

std::string BlockDecorManager::getBlockRes(BlockState state, int decor) const {
    const int shown = validDecor(decor);
    const char* suffix = state == BlockState::Disabled ? "dis" : state == BlockState::Highlight ? "highlight" : "nor";
    return "blocks/block_" + std::to_string(shown) + "_" + suffix + ".png";
}

int BlockDecorManager::validDecor(int decor) const {
    if ((decor >= 1 && decor <= 4) || decor == kCoinDecor)
        return decor;
    // Drawn anew on each call, so an invalid decor such as 0 can name a different colour each
    // time; callers needing a stable one must keep the result.
    return randomDecor();
}

int BlockDecorManager::randomDecor() const {
    return static_cast<int>(engine::Random::shared()->uniformInt(1, 4));
}

std::vector<int> BlockDecorManager::shuffleDecor() const {
    std::vector<int> decors{1, 2, 3, 4};
    zorvan::shuffle(decors.begin(), decors.end());
    return decors;
}
