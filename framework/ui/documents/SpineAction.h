#pragma once

#include "engine/actions/Action.h"

#include <string>

namespace zorvan {

/// The instant action of the "SpineAction" element: starts an animation on a skeletal-animation node.
/// On any other target it does nothing.
class SpineAction : public engine::ActionInstant {
public:
    /// Returns an autoreleased action.
    static SpineAction* create(int track, const std::string& name, bool loop);

    bool init(int track, const std::string& name, bool loop);

    [[nodiscard]] SpineAction* clone() const override;
    /// There is no way back: a clone.
    [[nodiscard]] SpineAction* reverse() const override;
    void update(float t) override;
    /// Plays the animation on the target when it is a skeletal-animation node.
    virtual void execute();

    [[nodiscard]] int getTrack() const { return m_track; }
    [[nodiscard]] const std::string& getName() const { return m_name; }
    [[nodiscard]] bool getLoop() const { return m_loop; }

protected:
    SpineAction() = default;

private:
    int m_track = 0;
    std::string m_name;
    bool m_loop = false;
};

}  // namespace zorvan
