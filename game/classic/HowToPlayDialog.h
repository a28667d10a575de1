#pragma once

#include "engine/base/Geometry.h"
#include "framework/ui/scenes/DialogBase.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}
namespace zorvan {
class FlatButton;
}

class CellSprite;
class HowToPlayShape;

/// The demo board's geometry: 46-point cells on a 460-point board whose top edge lies 288 points above the
/// middle of the dialog's content and which is centred in the content's width. Content coordinates.
struct HowToPlayMetrics {
    static constexpr float kCell = 46.0f;

    HowToPlayMetrics(float contentWidth, float contentHeight)
        : top(contentHeight * 0.5f + 230.0f + 58.0f), left((contentWidth - 460.0f) * 0.5f) {}

    /// The lower-left corner of cell (x, y), row y counted from the top.
    [[nodiscard]] engine::Vec2 getCellOrigin(int x, int y) const {
        return {static_cast<float>(x) * cell + left, top - static_cast<float>(y + 1) * cell};
    }
    [[nodiscard]] engine::Vec2 getCellCenter(int x, int y) const {
        return getCellOrigin(x, y) + engine::Vec2(cell / 2.0f, cell / 2.0f);
    }

    float cell = kCell;
    float top = 0.0f;
    float left = 0.0f;
};

/// Teaches the classic game in three pages of looping demonstrations on a small board: a row and a column
/// completed by a single block (page 1), a piece turned with the rotate button so that it clears three rows
/// and three columns (page 2), and a 3 × 3 piece that fits nowhere (page 3). The steps chain through the
/// callbacks of the piece's actions, so a page change, which stops them, leaves no step of the old page
/// behind. Reports 0 when closed. Shown with zorvan::show<HowToPlayDialog>().
class HowToPlayDialog : public zorvan::DialogBase {
public:
    static constexpr const char* kLayout = "layout/common/how_to_play_dialog.xml";
    static constexpr int kPageCount = 3;
    static constexpr int kDecor = 3;
    static constexpr const char* kRotateOn = "game/btn_rotate_on.png";
    static constexpr const char* kRotateOff = "game/btn_rotate_nor.png";

    HowToPlayDialog();
    ~HowToPlayDialog() override;

    /// Shows the page's label and arrows.
    void updatePageInfo();
    /// Empties the board and starts the current page's first step.
    void showHowToPlay();
    void resetAll();
    void clearCells();
    void toggleRotateButton(bool on);
    void showCells(const std::vector<int>& cells);
    void runClearRowAnimation(int row, int decor);
    void runClearColAnimation(int column, int decor);
    void showStep1();
    void showStep2();
    void showStep3();
    void showStep4();
    /// Turns the page by one, when there is a page that way.
    void showPreviousPage();
    void showNextPage();

    [[nodiscard]] int getPage() const { return m_page; }
    [[nodiscard]] const HowToPlayMetrics* getMetrics() const { return m_metrics.get(); }
    [[nodiscard]] HowToPlayShape* getShape() const { return m_shape; }
    [[nodiscard]] engine::Sprite* getFinger() const { return m_finger; }
    [[nodiscard]] zorvan::FlatButton* getRotateButton() const { return m_rotateButton; }
    [[nodiscard]] const std::vector<CellSprite*>& getCells() const { return m_cells; }
    /// Where the piece starts (S) and where it is carried on page 3, in content coordinates.
    [[nodiscard]] static engine::Vec2 startPoint() { return {226.0f, 104.0f}; }
    [[nodiscard]] static engine::Vec2 asidePoint() { return {445.0f, 102.0f}; }
    [[nodiscard]] static engine::Vec2 rotateButtonPoint() { return {94.0f, 188.0f}; }

protected:
    void makeContent() override;

private:
    void createCells();
    /// Steps 1 and 2: one block completes the gap of a line that then clears.
    void showLineStep(const std::vector<int>& cells, bool row, void (HowToPlayDialog::*next)());

    std::unique_ptr<HowToPlayMetrics> m_metrics;
    HowToPlayShape* m_shape = nullptr;             // a child of the content
    engine::Sprite* m_finger = nullptr;            // a child of the content
    zorvan::FlatButton* m_rotateButton = nullptr;  // a descendant of the content
    std::vector<CellSprite*> m_cells;              // children of "cell_container"
    int m_page = 0;
};
