#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {
class DrawNode;
class Sprite;
}  // namespace engine

namespace zorvan {

class ZorvanProgressTimer;

/// A ring that fills clockwise from the top: drawn from 50 quads, or shown with a track picture and a
/// radial progress timer over a second copy of it. Anchor (0.5, 0.5). With cascading opacity on (as layouts
/// build it) a fade reaches the track and, through the timer, the progress sprite too.
///
/// The two forms read the same progress on different scales, as the layouts written for them expect: the
/// drawn ring takes a percentage (100 fills it), the picture ring a fraction (1 fills it).
class CircularProgress : public engine::Node {
public:
    struct Options {
        float innerRadius = 0.0f;
        float outerRadius = 0.0f;
        engine::Color4F trackColor{1, 1, 1, 1};
        engine::Color4F progressColor{1, 1, 1, 1};
        /// A sprite-frame name or file; empty for the drawn ring.
        std::string trackImage;
    };
    static constexpr int kSegments = 50;

    CircularProgress() = default;
    bool init() override;

    /// Copies the options, sizes the node to the outer diameter, rebuilds the content and shows the
    /// current progress.
    void setOptions(const Options& options);
    [[nodiscard]] const Options& getOptions() const { return m_options; }
    void setProgress(float progress);
    [[nodiscard]] float getProgress() const { return m_progress; }

    /// Removes every child and rebuilds the content for the current options.
    void createImages();
    /// The picture ring's timer at progress x 100 percent.
    void drawProgressTime();
    /// The drawn ring: the 50 track quads, then the first progress x 50 / 100 of them again.
    void drawCircle();
    /// Removes every child.
    void clear();

    [[nodiscard]] engine::DrawNode* getDrawNode() const { return m_drawNode; }
    [[nodiscard]] engine::Sprite* getTrackSprite() const { return m_trackSprite; }
    [[nodiscard]] ZorvanProgressTimer* getProgressTimer() const { return m_timer; }

private:
    Options m_options;
    float m_progress = 0.0f;
    // Children, retained by the child list; cleared whenever the content is rebuilt.
    engine::DrawNode* m_drawNode = nullptr;
    engine::Sprite* m_trackSprite = nullptr;
    engine::Sprite* m_progressSprite = nullptr;
    ZorvanProgressTimer* m_timer = nullptr;
};

}  // namespace zorvan
