#pragma once

#include "engine/scene/Node.h"
#include "game/board/FillData.h"
#include "game/board/Shape.h"
#include "game/board/ShapeSaveData.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

/// What the tray tells the game scene.
class DrawerStatusListener {
public:
    /// No piece can be used any more: no fit, no turn in rotate mode, no room in the holder.
    virtual void onAllShapeDisabled() = 0;
    virtual void onNewShapeGenerated() = 0;

protected:
    ~DrawerStatusListener() = default;
};

/// The tray under the classic board: three slots of pieces and the holder at the right, where one piece
/// can be parked. It deals a new set whenever the slots run empty, shows each piece enabled or disabled by
/// whether it fits the board, points the hint fingers at the holder or at a piece that fits after a turn,
/// and saves and restores its pieces. The layout element "Drawer" makes it with the board's cell size; the
/// game scene then gives it the board and itself as listener. Main thread only.
class Drawer : public engine::Node, public ShapeStatusListener {
public:
    static constexpr int kSlotCount = 3;
    /// The index of the holder, and of no place at all.
    static constexpr int kHolderIndex = ShapeSaveData::kHolderPos;
    static constexpr int kNoIndex = -2;
    static constexpr float kRotateHintDelay = 3.0f;
    static constexpr float kHolderHintDelay = 5.0f;

    /// Constructed with auto-deal on, one set counted as dealt, no rotate hint, rotate mode off and no
    /// holder piece; `init` completes it. Use `zorvan::make` or `zorvan::create`.
    Drawer() = default;

    /// Keeps the cell size for the pieces it will make and leaves the three slots empty. False when the
    /// node itself cannot be initialised.
    bool init(int cellSize);

    // --- Setup and queries.
    /// The board the pieces are tested on; not owned, it must outlive the tray. Without one the tray tests
    /// against an empty board.
    void setBoard(FillData* board) { m_board = board; }
    [[nodiscard]] FillData* getBoard() const { return m_board; }
    /// Not owned; the scene clears it when it leaves the stage.
    void setListener(DrawerStatusListener* listener) { m_listener = listener; }
    [[nodiscard]] DrawerStatusListener* getListener() const { return m_listener; }
    void setAutoDeal(bool autoDeal) { m_autoDeal = autoDeal; }
    [[nodiscard]] bool isAutoDeal() const { return m_autoDeal; }
    [[nodiscard]] int getCellSize() const { return m_cellSize; }
    /// Sets dealt so far; the saved game keeps it as "shct".
    [[nodiscard]] int getDealCount() const { return m_dealCount; }
    void setDealCount(int count) { m_dealCount = count; }
    [[nodiscard]] bool isRotateMode() const { return m_rotateMode; }
    [[nodiscard]] int getRotateHintSlot() const { return m_rotateHintSlot; }
    /// The finger of the holder or rotate hint, or nullptr.
    [[nodiscard]] engine::Sprite* getHintFinger() const { return m_hintFinger; }
    /// The piece of slot 0 to 2, or nullptr for an empty slot or another index.
    [[nodiscard]] Shape* getSlot(int index) const;
    [[nodiscard]] Shape* getHolder() const { return m_holder; }

    /// 100 for the holder piece, 0 to 2 for a slot piece, −2 for any other.
    [[nodiscard]] int getShapeIndex(const Shape* shape) const;
    /// The slot's piece for 0 to 2, the holder piece for 100, else nullptr.
    [[nodiscard]] Shape* getShapeByIndex(int index) const;
    /// The place of slot `index` ((index × 180 − 268, 0)) or of the holder ((270, 2) for 100), in the
    /// tray's space.
    [[nodiscard]] engine::Vec2 getShapePosition(int index) const;
    [[nodiscard]] engine::Vec2 getShapeWorldPosition(int index) const;
    /// The slot pieces in slot order, then the holder piece.
    [[nodiscard]] std::vector<Shape*> getAllShapes() const;
    /// The first unplaced slot piece under the world point, else the unplaced holder piece under it.
    [[nodiscard]] Shape* getShapeByPos(const engine::Vec2& worldPoint) const;
    /// No piece fits as it stands and the holder cannot take the last piece.
    [[nodiscard]] bool isAllDisabled() const;
    /// One record per unplaced slot piece, then the holder's; pieces are saved as dealt, without coins.
    [[nodiscard]] std::vector<ShapeSaveData> getShapeSaveData() const;

    // --- Dealing and restoring.
    /// The first set of a game, without the deal animation.
    void initStatus() { generateShapes(false); }
    void generateShapes(bool animate);
    /// Replaces the slot pieces by the saved records (the holder is filled only when empty). A record
    /// whose cells string is not a sound piece leaves its place empty. Tests no fits.
    void restoreShapes(const std::vector<ShapeSaveData>& records);
    /// Replaces the slot pieces by the cells strings of the array, slot by slot, in random colours; an
    /// empty string leaves its slot empty, elements that are no string use no slot, and only three fit.
    void restoreShapes(const nlohmann::json& cells);
    /// The revive's set: the old pieces shrink away, three single blocks appear in their slots.
    void reviveGenerateShapes();
    void removeShapes();
    void emptyHolder();
    /// Shrinks every piece away and empties the tray at once.
    void clearShapes();

    // --- Status and rotate mode.
    void updateAllShapeStatus();
    void toggleRotateMode();
    void checkRotateMode();
    /// Whether the piece fits as it stands or after one to three quarter turns.
    [[nodiscard]] bool checkShapeRotatePlace(const Shape* shape) const;

    // --- Hints.
    void showHolderHint();
    void hideHolderHint();
    void showHolderTips(bool show);
    void showRotateHint();
    void stopRotateHint();
    [[nodiscard]] bool needShowRotateHint();
    [[nodiscard]] bool needShowHolderHint() const;

    // --- ShapeStatusListener.
    void onShapePlaced(Shape* shape) override;
    void onShapeMovedToHolder(Shape* shape) override;
    void onShapeRotated(Shape* shape) override;

    /// A piece of the cells at the place of `index`, listening to the tray and not put in a slot; nullptr
    /// for a negative index, empty cells or a piece that cannot be made.
    Shape* createShape(const std::string& cells, int index, int decor);
    /// Unplaced slot pieces.
    [[nodiscard]] int getShapeCount() const;
    [[nodiscard]] bool isEmpty() const;
    /// The piece of the last non-empty slot, or nullptr.
    [[nodiscard]] Shape* getLastShape() const;
    /// Shows the piece enabled when it fits; a fitting piece takes the hint finger and the tips away.
    bool updateShapeStatus(Shape* shape);

private:
    /// The pieces of getAllShapes() without a heap list: the status update walks them several times a move.
    struct Pieces {
        std::array<Shape*, kSlotCount + 1> items{};
        std::size_t count = 0;
        [[nodiscard]] Shape* const* begin() const { return items.data(); }
        [[nodiscard]] Shape* const* end() const { return items.data() + count; }
    };
    [[nodiscard]] Pieces pieces() const;
    [[nodiscard]] const FillData& board() const { return m_board ? *m_board : m_emptyBoard; }
    [[nodiscard]] bool fits(const Shape* shape) const;
    /// The place of the last slot holding a piece; without one, the holder's place when it is free, else
    /// the place of no slot.
    [[nodiscard]] engine::Vec2 lastSlotPlace() const;
    bool makeHintFinger(int z);
    void removeHintFinger();
    /// Whether the piece fits after one to three quarter turns.
    [[nodiscard]] bool fitsAfterATurn(const Shape* shape) const;
    [[nodiscard]] bool findRotateHintSlot(bool noneFitsAsTheyStand);
    void shrinkAway(Shape* shape);

    bool m_autoDeal = true;
    int m_cellSize = 0;
    int m_dealCount = 1;
    int m_rotateHintSlot = -1;  // 100 for the holder
    bool m_rotateMode = false;
    Shape* m_holder = nullptr;                 // borrowed: a child of the tray
    std::array<Shape*, kSlotCount> m_slots{};  // borrowed: children of the tray
    engine::Sprite* m_hintFinger = nullptr;    // a child while a hint is up
    // The finger a status update took down, kept (hidden) in case the same update puts a hint up again:
    // a stuck tray re-evaluates on every change, and making a sprite each time is most of that work.
    engine::Sprite* m_spareFinger = nullptr;
    bool m_tipsHidden = false;    // the holder tips were hidden by the tray and nothing has shown them since
    FillData* m_board = nullptr;  // borrowed from the scene
    DrawerStatusListener* m_listener = nullptr;
    FillData m_emptyBoard;
    bool m_dealing = false;  // a deal in progress: a tray whose pieces cannot be made must not deal forever
};
