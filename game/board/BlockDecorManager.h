#pragma once

#include "engine/base/Singleton.h"

#include <string>
#include <vector>

/// Display state of a block picture.
enum class BlockState : int { Normal = 0, Disabled = 1, Highlight = 2 };

/// Names the block pictures by decor (1 to 4 the colours, 100 the coin cell) and deals decors for new pieces.
class BlockDecorManager {
public:
    static constexpr int kCoinDecor = 100;

    /// The one manager, created on first use and never freed.
    static BlockDecorManager* shared();

    /// "blocks/block_<decor>_{nor,dis,highlight}.png"; a decor that is no colour and no coin becomes a random colour.
    [[nodiscard]] std::string getBlockRes(BlockState state, int decor) const;
    /// The decor itself when it is a colour or the coin cell, else a random colour.
    [[nodiscard]] int validDecor(int decor) const;
    /// A colour drawn uniformly from 1 to 4 with the shared random engine.
    [[nodiscard]] int randomDecor() const;
    /// 1 to 4 in random order, so the pieces of one set get different colours.
    [[nodiscard]] std::vector<int> shuffleDecor() const;
    [[nodiscard]] std::string getBlockShadow() const { return "blocks/block_shadow.png"; }
    [[nodiscard]] std::string getBlockFreeze(int decor) const {
        return decor == kCoinDecor ? "blocks/block_100_black.png" : "blocks/block_black.png";
    }
    [[nodiscard]] std::string getBlockOutline() const { return "blocks/cube_light.png"; }

private:
    friend class engine::Singleton<BlockDecorManager>;

    BlockDecorManager() = default;
};
