#pragma once

#include "engine/scene/Node.h"
#include "game/board/IVec2.h"
#include "game/board/ShapeData.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

class Shape;
class ShapeCellSprite;

/// What a piece tells its tray (the tray implements it).
class ShapeStatusListener {
public:
    virtual void onShapePlaced(Shape* shape) = 0;
    virtual void onShapeMovedToHolder(Shape* shape) = 0;
    virtual void onShapeRotated(Shape* shape) = 0;

protected:
    ~ShapeStatusListener() = default;
};

/// One piece as the player handles it: a 5 × 5 container of block sprites, drawn at the tray's scale
/// (150 points wide) at rest, lifted under the finger, turned a quarter at a time in rotate mode, parked
/// in the holder, dropped back to its home or placed on the board, where it removes itself. Made with
/// zorvan::make; main thread only.
class Shape : public engine::Node {
public:
    /// The rotate sign's tag among the piece's children.
    static constexpr int kRotateIconTag = 100;
    /// The tray draws every piece this many points per five cells: its scale at rest is this ÷ cellSize.
    static constexpr float kTrayCellSpan = 29.0f;
    /// Block pictures are this many pixels wide.
    static constexpr float kBlockPictureSize = 72.0f;

    Shape() = default;

    /// A piece of the cells string and decor (a decor that is no colour and no coin becomes a random
    /// colour); blocks ask the coin rule when coin cells are allowed (the default). False for an empty
    /// cells string or when the node cannot be made.
    bool init(const std::string& cells, int cellSize, int decor);
    /// A piece of a random colour that never deals a coin cell (previews).
    bool init(const std::string& cells, int cellSize);

    // --- Queries.
    /// The decor shown at (column, row) of the current grid; 0 where the grid has no block.
    [[nodiscard]] int getDecor(int column, int row) const;
    /// 100 when some block is a coin cell, else 0.
    [[nodiscard]] int getSpecialDecor() const;
    /// World centres of the blocks, in grid order.
    [[nodiscard]] std::vector<engine::Vec2> getBlockPositions() const;
    /// The world point of the top-left grid cell's centre: the board cell under it is where that cell lands.
    [[nodiscard]] engine::Vec2 getShapeAnchorPos() const;
    /// The piece's touch area: its scaled bounding box in its parent's space, tested with a world point.
    [[nodiscard]] bool containsPoint(const engine::Vec2& worldPoint) const;
    [[nodiscard]] bool canRotate() const { return !m_rotating && m_data.isRotatable(); }
    [[nodiscard]] bool isRotated() const { return m_data.isRotated(); }
    /// A copy of the grid one more quarter turn clockwise; the piece is unchanged.
    [[nodiscard]] ShapeData getRotateData() const;

    // --- Changes.
    /// Lifts (on) or drops back (off); nothing when unchanged or while turning.
    void setSelected(bool on);
    void pickUp();
    /// Back to homePosition at the tray's scale; the drop sound plays at the end unless silent.
    void dropBack(bool silent);
    /// Moves by `offset` onto the board, tells the listener, then calls back with the piece's decor, fades
    /// and removes itself.
    void placeTo(const engine::Vec2& offset, std::function<void(int)> callback);
    /// Parks the piece: the listener moves its home to the holder, then it moves there.
    void moveToHolder();
    /// Normal or disabled pictures; nothing when unchanged.
    void setEnabled(bool enabled);
    /// Lights the blocks at these places of the current grid and switches the others off.
    void highlightCell(const std::vector<IVec2>& places);
    void disHighlight() { highlightCell({}); }
    /// Rotate mode shows the spinning sign; leaving it restores the dealt orientation silently.
    void setRotateMode(bool on);
    /// A quarter turn clockwise, then the listener hears of it; nothing while turning.
    void rotateShape();
    /// Back to the dealt orientation at once, without telling the listener.
    void restoreShape();
    /// Moves the block sprites to their places in the turned grid and locks turning for 0.1 s.
    void updateBlocks();
    /// One block, chosen at random, shows the decor.
    void setSpecialDecotRandom(int decor);
    /// The pop of a freshly dealt piece.
    void runGenerateAnim();
    /// The appearance of a piece dealt after a revive; it ends dropped back home without the drop sound.
    void runReviveAnim();

    // --- Fields.
    [[nodiscard]] const engine::Vec2& getHomePosition() const { return m_homePosition; }
    void setHomePosition(const engine::Vec2& position) { m_homePosition = position; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    [[nodiscard]] bool isRotating() const { return m_rotating; }
    [[nodiscard]] bool isRotateMode() const { return m_rotateMode; }
    [[nodiscard]] bool isPlaced() const { return m_placed; }
    [[nodiscard]] int getCellSize() const { return m_cellSize; }
    [[nodiscard]] float getCellScale() const { return m_cellScale; }
    /// The grid's vertical margin inside the container, in container points.
    [[nodiscard]] int getOffsetY() const { return m_offsetY; }
    [[nodiscard]] int getCellCount() const { return m_cellCount; }
    /// The top-left grid cell's centre in the container's space.
    [[nodiscard]] const engine::Vec2& getAnchor() const { return m_anchor; }
    [[nodiscard]] ShapeStatusListener* getListener() const { return m_listener; }
    void setListener(ShapeStatusListener* listener) { m_listener = listener; }
    [[nodiscard]] engine::Sprite* getRotateIcon() const { return m_rotateIcon; }
    [[nodiscard]] engine::Node* getContainer() const { return m_container; }
    /// width × height entries of the current grid, row-major from the top; nullptr where there is no block.
    [[nodiscard]] const std::vector<ShapeCellSprite*>& getCells() const { return m_cells; }
    [[nodiscard]] int getDecor() const { return m_decor; }
    [[nodiscard]] bool isCoinCellsAllowed() const { return m_coinCells; }
    [[nodiscard]] const ShapeData& getData() const { return m_data; }
    /// The piece's scale at rest in the tray.
    [[nodiscard]] float getTrayScale() const { return kTrayCellSpan / static_cast<float>(m_cellSize); }

private:
    void createBlocks();
    void computeOffsets();
    [[nodiscard]] engine::Vec2 cellPosition(int column, int row) const;
    void computeAnchor();
    void runDropDown(bool withDuration, bool playSound);
    [[nodiscard]] float dropDuration() const;
    void scaleCellsBack();

    engine::Vec2 m_homePosition;
    bool m_selected = false;
    bool m_enabled = true;
    bool m_rotating = false;
    bool m_rotateMode = false;
    bool m_placed = false;
    int m_cellSize = 0;
    float m_cellScale = 1.0f;
    int m_offsetY = 0;
    int m_offsetX = 0;
    int m_cellCount = 0;
    engine::Vec2 m_anchor;
    ShapeStatusListener* m_listener = nullptr;  // borrowed: the tray outlives its pieces
    engine::Sprite* m_rotateIcon = nullptr;     // a child while in rotate mode
    engine::Node* m_container = nullptr;        // a child
    std::vector<ShapeCellSprite*> m_cells;      // children of the container
    int m_decor = 0;
    bool m_coinCells = true;
    ShapeData m_data;
    std::function<void(int)> m_placeCallback;
};
