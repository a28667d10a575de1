#pragma once

#include "engine/base/Ref.h"

#include <vector>

namespace engine {

/// The frame's autorelease pool: holds one reference per autorelease() call until clear().
/// The director clears it at the end of every step.
class AutoreleasePool {
public:
    static AutoreleasePool* shared();

    void addObject(Ref* object);
    /// Releases every held reference. Objects autoreleased while clearing wait for the next clear.
    void clear();
    [[nodiscard]] bool contains(const Ref* object) const;
    [[nodiscard]] std::size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

}  // namespace engine
