#pragma once

#include "engine/base/Data.h"
#include "engine/base/Ref.h"

#include <cstddef>

namespace zorvan {

/// A reference-counted holder of one block of bytes.
class DataRef : public engine::Ref {
public:
    /// Returns an autoreleased holder of a copy of the bytes; the caller does not own it.
    static DataRef* copy(const unsigned char* bytes, std::size_t size) {
        auto* holder = new DataRef(engine::Data(bytes, size));
        return engine::finishCreate(holder);
    }

    [[nodiscard]] const engine::Data& getData() const { return m_data; }
    [[nodiscard]] const unsigned char* getBytes() const { return m_data.getBytes(); }
    [[nodiscard]] std::size_t getSize() const { return m_data.getSize(); }

private:
    explicit DataRef(engine::Data data) : m_data(std::move(data)) {}

    engine::Data m_data;
};

}  // namespace zorvan
