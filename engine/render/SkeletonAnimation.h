#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// What the JSON skeleton says, as far as playing it needs: names of bones, slots, skins with their
/// attachments, events, and animations with their durations (the last keyframe time; under a millisecond
/// counts as 0) and event keys.
struct SkeletonData {
    struct Slot {
        std::string name;
        std::string bone;
        std::string setupAttachment;
    };
    struct EventKey {
        float time = 0.0f;
        std::string name;
        int intValue = 0;
        float floatValue = 0.0f;
        std::string stringValue;
    };
    struct Animation {
        std::string name;
        float duration = 0.0f;
        std::vector<EventKey> events;  // by time
    };
    std::vector<std::string> bones;
    std::vector<Slot> slots;
    std::map<std::string, std::map<std::string, std::vector<std::string>>> skins;  // skin -> slot -> attachments
    std::map<std::string, Animation> animations;
    std::vector<std::string> eventNames;
    std::vector<std::string> atlasPages;  // full paths of the page pictures

    [[nodiscard]] const Animation* findAnimation(const std::string& name) const;
};

/// An animation playing on one track.
class TrackEntry : public Ref {
public:
    [[nodiscard]] int getTrackIndex() const { return m_trackIndex; }
    [[nodiscard]] const std::string& getAnimationName() const { return m_animation->name; }
    [[nodiscard]] float getAnimationDuration() const { return m_animation->duration; }
    [[nodiscard]] bool getLoop() const { return m_loop; }
    /// Seconds played since it started (not wrapped by loops).
    [[nodiscard]] float getTrackTime() const { return static_cast<float>(m_trackTime); }
    [[nodiscard]] int getCompletedLoops() const { return m_completedLoops; }

private:
    friend class SkeletonAnimation;
    TrackEntry() = default;

    int m_trackIndex = 0;
    const SkeletonData::Animation* m_animation = nullptr;  // owned by the skeleton's data
    bool m_loop = false;
    double m_trackTime = 0.0;  // double: many small steps add up to the duration exactly enough
    int m_completedLoops = 0;
};

/// A skeletal animation read from the JSON skeleton format and its atlas. Headless it draws nothing;
/// it advances its tracks each step while running (pausing with the node) and reports completions:
/// a non-looping animation completes once when its duration has played, a looping one at the end of
/// every loop. The completion listener is one slot; a later set replaces the earlier. Listeners may
/// set animations or remove the node.
class SkeletonAnimation : public Node {
public:
    struct Event {
        std::string name;
        float time = 0.0f;
        int intValue = 0;
        float floatValue = 0.0f;
        std::string stringValue;
    };
    using CompleteListener = std::function<void(TrackEntry* entry)>;
    using EventListener = std::function<void(TrackEntry* entry, const Event& event)>;

    /// Returns an autoreleased node, or nullptr with a log line when the skeleton or atlas file is
    /// missing or unreadable. `scale` is recorded; headless nothing is drawn.
    static SkeletonAnimation* createWithJsonFile(const std::string& skeletonFile, const std::string& atlasFile,
                                                 float scale = 1.0f);
    /// The binary format is not supported: always nullptr, with a log line.
    static SkeletonAnimation* createWithBinaryFile(const std::string& skeletonFile, const std::string& atlasFile,
                                                   float scale = 1.0f);

    /// Plays an animation on a track, replacing what plays there. nullptr (logged, track unchanged) when
    /// the skeleton has no animation of that name. The entry lives while it plays or is held.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    /// What plays on a track, or nullptr.
    [[nodiscard]] TrackEntry* getCurrent(int trackIndex) const;
    void clearTrack(int trackIndex);
    void clearTracks();
    void setTimeScale(float scale) { m_timeScale = scale > 0.0f ? scale : 0.0f; }
    [[nodiscard]] float getTimeScale() const { return m_timeScale; }

    void setCompleteListener(CompleteListener listener) { m_completeListener = std::move(listener); }
    void setEventListener(EventListener listener) { m_eventListener = std::move(listener); }

    /// Selects a skin by name; false (unchanged) when there is none of that name.
    bool setSkin(const std::string& skinName);
    [[nodiscard]] const std::string& getSkin() const { return m_skin; }
    /// Shows an attachment of the current (or default) skin in a slot; an empty name clears the slot.
    /// False when the slot or attachment does not exist.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    /// The attachment a slot shows ("" for none).
    [[nodiscard]] std::string getAttachment(const std::string& slotName) const;

    [[nodiscard]] const SkeletonData& getSkeletonData() const { return *m_data; }
    [[nodiscard]] bool hasAnimation(const std::string& name) const { return m_data->findAnimation(name) != nullptr; }
    /// Full paths of the atlas page pictures (for releasing their textures).
    [[nodiscard]] const std::vector<std::string>& getAtlasPages() const { return m_data->atlasPages; }
    [[nodiscard]] float getScale() const { return m_scale; }

    void onEnter() override;
    void update(float dt) override;

protected:
    SkeletonAnimation() = default;
    virtual bool initWithJsonFile(const std::string& skeletonFile, const std::string& atlasFile, float scale);
    /// Always false, with a log line: the binary format is not supported.
    virtual bool initWithBinaryFile(const std::string& skeletonFile, const std::string& atlasFile, float scale);

private:
    void advanceTrack(int trackIndex, float dt);

    std::shared_ptr<const SkeletonData> m_data;  // shared by every node of the same files
    std::map<int, RefPtr<TrackEntry>> m_tracks;
    std::map<std::string, std::string> m_slotAttachments;
    std::string m_skin;
    float m_scale = 1.0f;
    float m_timeScale = 1.0f;
    CompleteListener m_completeListener;
    EventListener m_eventListener;
};

}  // namespace engine
