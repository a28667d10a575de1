#pragma once

#include <cstdint>

namespace zorvan {

/// What the framework's feedback and rate-us dialogs need to know of the game. The game supplies one
/// implementation, FeedbackHelper; the one instance lives for the process.
class FeedbackHelperBase {
public:
    explicit FeedbackHelperBase(std::int32_t maxPictures) : m_maxAttachedPictureCount(maxPictures) {}

    /// The most pictures one feedback message may carry.
    virtual std::int32_t getMaxAttachedPictureCount() { return m_maxAttachedPictureCount; }

protected:
    virtual ~FeedbackHelperBase() = default;

private:
    std::int32_t m_maxAttachedPictureCount = 0;
};

}  // namespace zorvan
