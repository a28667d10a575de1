#pragma once

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Node;
class Touch;
}  // namespace engine

namespace zorvan {

/// Counts taps on one node; once `threshold` taps in a row land on it, the credits dialog opens. A tap outside
/// the hit area starts the count again. At most one detector exists in the process. Main thread only.
class EasterEggDetector {
public:
    /// Taps that open the dialog; 10 until a trigger sets it.
    static int threshold;

    EasterEggDetector() = default;
    ~EasterEggDetector();
    EasterEggDetector(const EasterEggDetector&) = delete;
    EasterEggDetector& operator=(const EasterEggDetector&) = delete;

    /// The process's detector, or nullptr.
    [[nodiscard]] static EasterEggDetector* current();

    /// Watches `node` (borrowed: the node's exit ends the watch) through a listener of its scene-graph
    /// priority that swallows nothing; a node watched before is let go.
    void startDetector(engine::Node* node);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// The touch lies in the node's content rectangle around its world centre, widened to at least 100 x 80.
    [[nodiscard]] bool detectTarget(engine::Touch* touch) const;

    [[nodiscard]] int getCount() const { return count; }
    [[nodiscard]] engine::Node* getTarget() const { return target; }

private:
    void stopListening();

    int count = 0;
    engine::Node* target = nullptr;                          // borrowed, see startDetector
    engine::EventListenerTouchOneByOne* listener = nullptr;  // retained
};

/// Arms the easter egg on a node of the home scene.
class EasterEggTrigger {
public:
    EasterEggTrigger() = delete;

    /// Without a detector: sets the threshold and starts one on `node`. With a detector on another node (a
    /// rebuilt home scene while the old one still runs), moves it to `node` and keeps the threshold; on the
    /// same node, changes nothing. The node's exit (its on-exit callback, replaced) ends the detector only while
    /// it still watches that node.
    static void startTrigger(engine::Node* node, int threshold);
};

}  // namespace zorvan
