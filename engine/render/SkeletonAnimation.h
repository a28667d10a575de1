#pragma once

#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// What the JSON skeleton says, as far as playing and drawing it needs: bones with their setup pose,
/// slots, skins with their attachments, events, animations with their durations (the last keyframe
/// time; under a millisecond counts as 0), event keys and bone and slot timelines, and the atlas's pages
/// and regions.
struct SkeletonData {
    struct Bone {
        std::string name;
        int parent = -1;  // index into boneData, -1 for a root
        float x = 0.0f;
        float y = 0.0f;
        float rotation = 0.0f;  // degrees, counterclockwise
        float scaleX = 1.0f;
        float scaleY = 1.0f;
    };
    struct Slot {
        std::string name;
        std::string bone;
        std::string setupAttachment;
        int boneIndex = 0;
        Color4F color;
    };
    /// A skin's attachment. Regions draw their rectangle; other kinds (meshes...) are drawn as the
    /// rectangle of their region too.
    struct Attachment {
        std::string type = "region";
        std::string path;  // the atlas region's name
        float x = 0.0f;
        float y = 0.0f;
        float rotation = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float width = 0.0f;  // 0: the region's size
        float height = 0.0f;
        Color4F color;
    };
    /// One key: rotate keeps the angle in `a`, translate and scale x and y in `a` and `b`.
    struct Key {
        float time = 0.0f;
        float a = 0.0f;
        float b = 0.0f;
    };
    struct BoneTimeline {
        int bone = 0;
        std::vector<Key> rotate;
        std::vector<Key> translate;
        std::vector<Key> scale;
    };
    struct AttachmentKey {
        float time = 0.0f;
        std::string name;  // empty: the slot shows nothing
    };
    struct ColorKey {
        float time = 0.0f;
        Color4F color;
    };
    struct SlotTimeline {
        int slot = 0;
        std::vector<AttachmentKey> attachment;
        std::vector<ColorKey> color;
    };
    struct Region {
        std::size_t page = 0;
        Rect rect;  // in the page, points, y down; the unturned size even when turned
        bool rotated = false;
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
        std::vector<BoneTimeline> boneTimelines;
        std::vector<SlotTimeline> slotTimelines;
    };
    std::vector<std::string> bones;
    std::vector<Bone> boneData;  // in the file's order, parents first
    std::vector<Slot> slots;
    std::map<std::string, std::map<std::string, std::vector<std::string>>> skins;  // skin -> slot -> attachments
    std::map<std::string, Animation> animations;
    std::vector<std::string> eventNames;
    std::map<std::string, std::map<std::string, std::map<std::string, Attachment>>> attachments;  // skin, slot, name
    std::vector<std::string> atlasPages;  // full paths of the page pictures
    std::map<std::string, Region> regions;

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

/// A skeletal animation read from the JSON skeleton format and its atlas. It draws each slot's
/// attachment as a quad of its atlas region, posed at the tracks' current times (linear between keys);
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
    /// missing or unreadable. `scale` scales the skeleton's positions and sizes when drawn.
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

    /// The world transform of every bone (node space, skeleton scale applied) at the tracks' times.
    [[nodiscard]] std::vector<AffineTransform> computeBonePose() const;

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    SkeletonAnimation() = default;
    virtual bool initWithJsonFile(const std::string& skeletonFile, const std::string& atlasFile, float scale);
    /// Always false, with a log line: the binary format is not supported.
    virtual bool initWithBinaryFile(const std::string& skeletonFile, const std::string& atlasFile, float scale);

private:
    void advanceTrack(int trackIndex, float dt);
    /// Where each track's animation stands: looping tracks wrap, others hold their last pose.
    [[nodiscard]] std::vector<std::pair<const SkeletonData::Animation*, float>> trackPoses() const;

    std::shared_ptr<const SkeletonData> m_data;  // shared by every node of the same files
    std::map<int, RefPtr<TrackEntry>> m_tracks;
    std::map<std::string, std::string> m_slotAttachments;
    std::vector<RefPtr<Texture2D>> m_pageTextures;  // by page; null where the picture did not load
    std::string m_skin;
    float m_scale = 1.0f;
    float m_timeScale = 1.0f;
    CompleteListener m_completeListener;
    EventListener m_eventListener;
};

}  // namespace engine
