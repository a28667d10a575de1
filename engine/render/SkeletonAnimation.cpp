/*
 * Reads a skeleton from JSON and a text atlas, plays its animations on a node and draws the posed
 * attachments as textured quads. Parsed data is cached by the two file paths and shared unchanged
 * between nodes, while each node keeps its own tracks, skin and slot attachments. Updating only
 * advances the track times and calls the event and completion listeners. Drawing works out the
 * bones and slots anew from those times and queues the quads in slot order. Playing and drawing
 * both depend on the data that a successful init sets.
 */
#include "engine/render/SkeletonAnimation.h"

#include "engine/base/JsonInput.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/render/ResourceFiles.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Renderer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

using Json = nlohmann::json;

/// Keyframes closer together than this cannot come from a real animation; such a length would make a
/// looping track end its loop millions of times a frame. Tinier durations (denormals too) count as 0.
constexpr double kMinDuration = 1e-3;

/// A number as a float: `fallback` when it is not a number, clamped to the float range (a double beyond it
/// has no float value).
float floatOf(const Json& value, float fallback) {
    if (!value.is_number())
        return fallback;
    const double number = value.get<double>();
    if (std::isnan(number))
        return fallback;
    const double limit = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(number, -limit, limit));
}

/// The latest keyframe time anywhere under a timeline tree: the animation's duration. The document's
/// nesting is bounded when it is parsed, so the recursion is too.
float latestTime(const Json& node) {
    float latest = 0.0f;
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            // Only a numeric "time" is a key's time; a bone or slot that happens to bear that name
            // holds an object and is searched like any other branch.
            if (it.key() == "time" && it.value().is_number())
                latest = std::max(latest, floatOf(it.value(), 0.0f));
            else
                latest = std::max(latest, latestTime(it.value()));
        }
    } else if (node.is_array()) {
        for (const Json& item : node) latest = std::max(latest, latestTime(item));
    }
    return latest;
}

// A member of the wrong type counts as absent. Without the type check get() would throw on, say, a
// number or a null.
std::string stringOf(const Json& object, const char* key, const std::string& fallback = std::string()) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

float numberOf(const Json& object, const char* key, float fallback) {
    auto it = object.find(key);
    return it == object.end() ? fallback : floatOf(*it, fallback);
}

// Falls back both when the member is no number and when jsonToInt32 gives no value for it.
int intOf(const Json& object, const char* key, int fallback) {
    auto it = object.find(key);
    return it == object.end() || !it->is_number() ? fallback : jsonToInt32(*it).value_or(fallback);
}

/// "rrggbbaa" (or "rrggbb"); `fallback` when it is not a colour.
Color4F colorOf(const Json& object, const char* key, const Color4F& fallback) {
    const std::string text = stringOf(object, key);
    if ((text.size() != 8 && text.size() != 6) || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return fallback;
    // stoul throws on text it can't read, but the check above leaves only six or eight hex digits.
    const unsigned long v = std::stoul(text, nullptr, 16);
    // Six digits get an opaque alpha: "ff8000" becomes ff8000ff, that is 1, about 0.5, 0 and 1.
    const unsigned long rgba = text.size() == 6 ? (v << 8) | 0xff : v;
    return Color4F(float((rgba >> 24) & 0xff) / 255.0f, float((rgba >> 16) & 0xff) / 255.0f,
                   float((rgba >> 8) & 0xff) / 255.0f, float(rgba & 0xff) / 255.0f);
}

// The path names the atlas region that draw() looks up; it comes from "path", else "name", else
// the attachment's own key. A missing width or height stays 0, which draw() replaces with the
// region's size.
SkeletonData::Attachment attachmentOf(const std::string& name, const Json& json) {
    SkeletonData::Attachment a;
    a.path = stringOf(json, "path");
    if (a.path.empty())
        a.path = stringOf(json, "name");
    if (a.path.empty())
        a.path = name;
    if (const std::string type = stringOf(json, "type"); !type.empty())
        a.type = type;
    a.x = numberOf(json, "x", 0.0f);
    a.y = numberOf(json, "y", 0.0f);
    a.rotation = numberOf(json, "rotation", 0.0f);
    a.scaleX = numberOf(json, "scaleX", 1.0f);
    a.scaleY = numberOf(json, "scaleY", 1.0f);
    a.width = numberOf(json, "width", 0.0f);
    a.height = numberOf(json, "height", 0.0f);
    a.color = colorOf(json, "color", Color4F());
    return a;
}

/// Reads the skin attachments of either layout: an array of {name, attachments} or an object by name.
void readSkins(const Json& skins, SkeletonData& data) {
    auto readSlots = [&](const std::string& skinName, const Json& slots) {
        // Both entries are made even for a skin without attachments, so setSkin accepts it. The
        // first map lists names for setAttachment, the second holds the placement and colour that
        // draw() uses.
        auto& skin = data.skins[skinName];
        auto& attachments = data.attachments[skinName];
        if (!slots.is_object())
            return;
        for (auto slot = slots.begin(); slot != slots.end(); ++slot) {
            auto& names = skin[slot.key()];
            if (!slot.value().is_object())
                continue;
            for (auto att = slot.value().begin(); att != slot.value().end(); ++att) {
                names.push_back(att.key());
                if (att.value().is_object())
                    attachments[slot.key()][att.key()] = attachmentOf(att.key(), att.value());
            }
        }
    };
    if (skins.is_array()) {
        for (const Json& skin : skins) {
            if (!skin.is_object())
                continue;
            // In the array layout the slots sit under "attachments"; in the object layout the
            // value of each skin is the slot map itself.
            auto attachments = skin.find("attachments");
            readSlots(stringOf(skin, "name"), attachments != skin.end() ? *attachments : Json::object());
        }
    } else if (skins.is_object()) {
        for (auto skin = skins.begin(); skin != skins.end(); ++skin) readSlots(skin.key(), skin.value());
    }
}

/// The bone and slot timelines of one animation. Keys without a time are at 0; the newer format's
/// "value" stands for the older "angle".
void readTimelines(const Json& animation, const std::map<std::string, int>& boneIndex,
                   const std::map<std::string, int>& slotIndex, SkeletonData::Animation& out) {
    // Reads member `a`, then "value", then the fallback; `b` is null for timelines with one value.
    // A rotate key with time 0.5 and angle 30 becomes {0.5, 30, 0}.
    auto keysOf = [](const Json& keys, const char* a, const char* b, float fallback) {
        std::vector<SkeletonData::Key> list;
        if (!keys.is_array())
            return list;
        for (const Json& k : keys)
            if (k.is_object())
                list.push_back({numberOf(k, "time", 0.0f), numberOf(k, a, numberOf(k, "value", fallback)),
                                b ? numberOf(k, b, fallback) : 0.0f});
        // sampleKeys expects ascending times. A stable sort keeps keys of equal time in file
        // order.
        std::stable_sort(list.begin(), list.end(), [](const auto& x, const auto& y) { return x.time < y.time; });
        return list;
    };
    if (auto bones = animation.find("bones"); bones != animation.end() && bones->is_object()) {
        for (auto bone = bones->begin(); bone != bones->end(); ++bone) {
            // Names are resolved to indices here, so playback needs no lookup by name; timelines
            // of unknown bones are dropped.
            auto index = boneIndex.find(bone.key());
            if (index == boneIndex.end() || !bone.value().is_object())
                continue;
            SkeletonData::BoneTimeline timeline;
            timeline.bone = index->second;
            const Json& t = bone.value();
            if (auto k = t.find("rotate"); k != t.end())
                timeline.rotate = keysOf(*k, "angle", nullptr, 0.0f);
            if (auto k = t.find("translate"); k != t.end())
                timeline.translate = keysOf(*k, "x", "y", 0.0f);
            // The fallback is 1 because scale keys multiply the setup scale; the other timelines
            // add to the setup pose and so fall back to 0.
            if (auto k = t.find("scale"); k != t.end())
                timeline.scale = keysOf(*k, "x", "y", 1.0f);
            out.boneTimelines.push_back(std::move(timeline));
        }
    }
    if (auto slots = animation.find("slots"); slots != animation.end() && slots->is_object()) {
        for (auto slot = slots->begin(); slot != slots->end(); ++slot) {
            auto index = slotIndex.find(slot.key());
            if (index == slotIndex.end() || !slot.value().is_object())
                continue;
            SkeletonData::SlotTimeline timeline;
            timeline.slot = index->second;
            const Json& t = slot.value();
            if (auto k = t.find("attachment"); k != t.end() && k->is_array())
                for (const Json& key : *k)
                    if (key.is_object())
                        timeline.attachment.push_back({numberOf(key, "time", 0.0f), stringOf(key, "name")});
            // Keys found under either name go into one list, which is sorted by time below.
            for (const char* name : {"color", "rgba"})
                if (auto k = t.find(name); k != t.end() && k->is_array())
                    for (const Json& key : *k)
                        if (key.is_object())
                            timeline.color.push_back({numberOf(key, "time", 0.0f), colorOf(key, "color", Color4F())});
            std::stable_sort(timeline.attachment.begin(), timeline.attachment.end(),
                             [](const auto& x, const auto& y) { return x.time < y.time; });
            std::stable_sort(timeline.color.begin(), timeline.color.end(),
                             [](const auto& x, const auto& y) { return x.time < y.time; });
            out.slotTimelines.push_back(std::move(timeline));
        }
    }
}

// Bones are read first, then slots, then animations, because each later part finds the earlier
// ones through the index maps. Only text that is not a JSON object fails; missing sections just
// leave their lists empty.
bool readSkeletonJson(const std::string& text, SkeletonData& data) {
    const Json root = parseJsonInput(text);
    if (root.is_discarded() || !root.is_object())
        return false;
    std::map<std::string, int> boneIndex;
    if (auto bones = root.find("bones"); bones != root.end() && bones->is_array())
        for (const Json& bone : *bones)
            if (bone.is_object()) {
                SkeletonData::Bone b;
                b.name = stringOf(bone, "name");
                // Parents come before their children in the file; an unknown parent makes a root.
                auto parent = boneIndex.find(stringOf(bone, "parent"));
                // Only bones already read can be found, so a parent's index is below its child's.
                // computeBonePose relies on that to finish in a single pass.
                b.parent = parent == boneIndex.end() ? -1 : parent->second;
                b.x = numberOf(bone, "x", 0.0f);
                b.y = numberOf(bone, "y", 0.0f);
                b.rotation = numberOf(bone, "rotation", 0.0f);
                b.scaleX = numberOf(bone, "scaleX", 1.0f);
                b.scaleY = numberOf(bone, "scaleY", 1.0f);
                // The index is taken before the bone is pushed, and emplace keeps the first bone
                // when a name occurs twice. `bones` and `boneData` grow together and share their
                // indices.
                boneIndex.emplace(b.name, static_cast<int>(data.boneData.size()));
                data.bones.push_back(b.name);
                data.boneData.push_back(std::move(b));
            }
    std::map<std::string, int> slotIndex;
    if (auto slots = root.find("slots"); slots != root.end() && slots->is_array())
        for (const Json& slot : *slots)
            if (slot.is_object()) {
                SkeletonData::Slot s;
                s.name = stringOf(slot, "name");
                s.bone = stringOf(slot, "bone");
                s.setupAttachment = stringOf(slot, "attachment");
                auto bone = boneIndex.find(s.bone);
                // A slot on an unknown bone hangs on the first one; draw() deals with a skeleton
                // that has no bones.
                s.boneIndex = bone == boneIndex.end() ? 0 : bone->second;
                s.color = colorOf(slot, "color", Color4F());
                // The position in the list is also the drawing order and the number that slot
                // timelines refer to.
                slotIndex.emplace(s.name, static_cast<int>(data.slots.size()));
                data.slots.push_back(std::move(s));
            }
    if (auto skins = root.find("skins"); skins != root.end())
        readSkins(*skins, data);

    // Collected before the animations, whose event keys start from these values.
    std::map<std::string, SkeletonData::EventKey> eventDefaults;
    if (auto events = root.find("events"); events != root.end() && events->is_object()) {
        for (auto e = events->begin(); e != events->end(); ++e) {
            data.eventNames.push_back(e.key());
            SkeletonData::EventKey key;
            key.name = e.key();
            if (e.value().is_object()) {
                key.intValue = intOf(e.value(), "int", 0);
                key.floatValue = numberOf(e.value(), "float", 0.0f);
                key.stringValue = stringOf(e.value(), "string");
            }
            eventDefaults[e.key()] = key;
        }
    }
    if (auto animations = root.find("animations"); animations != root.end() && animations->is_object()) {
        for (auto a = animations->begin(); a != animations->end(); ++a) {
            SkeletonData::Animation animation;
            animation.name = a.key();
            animation.duration = latestTime(a.value());
            // A longest key time of 0.0005 becomes a duration of 0, for which advanceTrack has its
            // own branch.
            if (!(animation.duration >= kMinDuration))
                animation.duration = 0.0f;
            if (a.value().is_object()) {
                if (auto events = a.value().find("events"); events != a.value().end() && events->is_array()) {
                    for (const Json& e : *events) {
                        if (!e.is_object())
                            continue;
                        // Starts from the event's definition, or from an empty key when there is
                        // none. The name is therefore set again, and the values given in the key
                        // itself replace the defaults.
                        SkeletonData::EventKey key = eventDefaults[stringOf(e, "name")];
                        key.name = stringOf(e, "name");
                        key.time = numberOf(e, "time", 0.0f);
                        key.intValue = intOf(e, "int", key.intValue);
                        key.floatValue = numberOf(e, "float", key.floatValue);
                        key.stringValue = stringOf(e, "string", key.stringValue);
                        animation.events.push_back(key);
                    }
                    // advanceTrack walks the events in this order when it calls the listener, so
                    // they must ascend in time.
                    std::stable_sort(animation.events.begin(), animation.events.end(),
                                     [](const auto& x, const auto& y) { return x.time < y.time; });
                }
            }
            if (a.value().is_object())
                readTimelines(a.value(), boneIndex, slotIndex, animation);
            data.animations.emplace(animation.name, std::move(animation));
        }
    }
    return true;
}

/// The numbers of "a, b[, c, d]".
std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> numbers;
    std::size_t i = 0;
    while (i < text.size()) {
        char* end = nullptr;
        const float value = std::strtof(text.c_str() + i, &end);
        // No number starts here, so one character is skipped and the next is tried: " 12, 34"
        // gives 12 and 34.
        if (end == text.c_str() + i) {
            ++i;
            continue;
        }
        numbers.push_back(value);
        i = static_cast<std::size_t>(end - text.c_str());
    }
    return numbers;
}

/// The pages and regions of a text atlas: a page name starts each block separated by blank lines; a
/// line without a colon after it names a region, and "key: value" lines describe the last page or region.
void readAtlas(const std::string& text, std::vector<std::string>& pages,
               std::map<std::string, SkeletonData::Region>& regions) {
    // Set at the start and after each blank line: the next line with text names a page. So a page
    // exists before any region is added.
    bool expectPage = true;
    SkeletonData::Region* region = nullptr;
    std::size_t start = 0;
    // The last line is handled even without a newline at its end; the break at the bottom ends the
    // loop there.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) {
            expectPage = true;
            region = nullptr;
        } else if (expectPage) {
            pages.push_back(line.substr(first));
            expectPage = false;
        } else if (const auto colon = line.find(':'); colon == std::string::npos) {
            // The pointer stays valid while more regions are added, since a std::map doesn't move
            // its elements. A name that occurs again starts over with fresh values on the current
            // page.
            region = &regions[line.substr(first)];
            *region = SkeletonData::Region{pages.size() - 1, Rect::ZERO, false};
        } else if (region) {
            // Reached only after a region line; "key: value" lines that directly follow a page
            // name describe the page and are passed over.
            const std::string key = line.substr(first, colon - first);
            const std::string value = line.substr(colon + 1);
            // "xy" and "size" each fill half of the rectangle, while "bounds" holds all of it: 2,
            // 4, 30, 40 is a 30 by 40 area at (2, 4). Lines with too few numbers change nothing.
            const std::vector<float> n = numbersIn(value);
            if (key == "xy" && n.size() >= 2)
                region->rect.origin = Vec2(n[0], n[1]);
            else if (key == "size" && n.size() >= 2)
                region->rect.size = Size(n[0], n[1]);
            else if (key == "bounds" && n.size() >= 4)
                region->rect = Rect(n[0], n[1], n[2], n[3]);
            else if (key == "rotate")
                region->rotated = value.find("true") != std::string::npos || value.find("90") != std::string::npos;
        }
        if (end == text.size())
            break;
    }
}

/// Parsed skeletons by their files, shared by every node made from them. A reset forgets them: tests and
/// fuzz inputs write new files under old names.
struct ParsedSkeletons {
    // Nodes share ownership of the data, so forgetting an entry here doesn't take it away from a
    // node that still uses it.
    std::map<std::string, std::shared_ptr<const SkeletonData>> byFiles;
};

std::map<std::string, std::shared_ptr<const SkeletonData>>& parsedSkeletons() {
    return Singleton<ParsedSkeletons>::get()->byFiles;
}

}  // namespace

// The result points into the skeleton data, so it is valid only as long as that data lives.
const SkeletonData::Animation* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& skeletonFile, const std::string& atlasFile,
                                                         float scale) {
    auto* node = new SkeletonAnimation();
    return finishCreate(node, node->initWithJsonFile(skeletonFile, atlasFile, scale));
}

SkeletonAnimation* SkeletonAnimation::createWithBinaryFile(const std::string& skeletonFile,
                                                           const std::string& atlasFile, float scale) {
    auto* node = new SkeletonAnimation();
    return finishCreate(node, node->initWithBinaryFile(skeletonFile, atlasFile, scale));
}

// Always fails, so createWithBinaryFile never yields a playable node; the log line names the file.
bool SkeletonAnimation::initWithBinaryFile(const std::string& skeletonFile, const std::string& /*atlasFile*/,
                                           float /*scale*/) {
    log("[Skeleton] binary skeletons are not supported: %s", skeletonFile.c_str());
    return false;
}

bool SkeletonAnimation::initWithJsonFile(const std::string& skeletonFile, const std::string& atlasFile, float scale) {
    if (!Node::init())
        return false;
    const std::string jsonPath = resource_files::fullPath(skeletonFile);
    const std::string atlasPath = resource_files::fullPath(atlasFile);
    if (jsonPath.empty() || atlasPath.empty()) {
        log("[Skeleton] missing %s: %s", jsonPath.empty() ? "skeleton" : "atlas",
            (jsonPath.empty() ? skeletonFile : atlasFile).c_str());
        return false;
    }
    auto& parsed = parsedSkeletons();
    // The newline keeps the two paths apart, so different pairs don't run together into one key.
    // The scale is left out because each node applies its own in computeBonePose.
    const std::string key = jsonPath + "\n" + atlasPath;
    auto it = parsed.find(key);
    if (it == parsed.end()) {
        std::string jsonText;
        std::string atlasText;
        // Enters the cache only after both files were read, so a failed load leaves no entry and a
        // later attempt reads the files again.
        auto data = std::make_shared<SkeletonData>();
        if (!resource_files::readText(jsonPath, jsonText) || !readSkeletonJson(jsonText, *data)) {
            log("[Skeleton] unreadable skeleton: %s", skeletonFile.c_str());
            return false;
        }
        if (!resource_files::readText(atlasPath, atlasText)) {
            log("[Skeleton] unreadable atlas: %s", atlasFile.c_str());
            return false;
        }
        // A page is looked up like the atlas's own name, so one generated apart from the atlas (the
        // stand-in art) is found on the search paths too; else it is the file beside the atlas.
        std::vector<std::string> pages;
        readAtlas(atlasText, pages, data->regions);
        for (const std::string& page : pages) {
            const std::string found = resource_files::fullPath(resource_files::directoryOf(atlasFile) + page);
            // A page that isn't found still gets an entry, because regions refer to pages by
            // position.
            data->atlasPages.push_back(found.empty() ? resource_files::directoryOf(atlasPath) + page : found);
        }
        it = parsed.emplace(key, std::move(data)).first;
    }
    m_data = it->second;
    m_scale = scale;
    // Slots start with their setup attachment. This map also decides which slot names
    // setAttachment accepts.
    for (const auto& slot : m_data->slots) m_slotAttachments[slot.name] = slot.setupAttachment;
    if (m_data->skins.count("default"))
        m_skin = "default";
    // The atlas pages are textures like any other; the node holds them while it shows them.
    for (const std::string& page : m_data->atlasPages) {
        Texture2D* texture = resource_files::fullPath(page).empty() ? nullptr : TextureCache::shared()->addImage(page);
        if (!texture)
            log("[Skeleton] atlas page not loaded: %s", page.c_str());
        // A missing texture is stored as null to keep the positions in line with the page numbers;
        // draw() skips the regions on it.
        m_pageTextures.emplace_back(texture);
    }
    return true;
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Replaces what the track was playing at once, without blending and without a completion call. The
// returned entry belongs to the track, so a caller who wants to keep it beyond the next change
// must retain it.
TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    const SkeletonData::Animation* animation = m_data ? m_data->findAnimation(name) : nullptr;
    if (!animation) {
        log("[Skeleton] no animation named %s", name.c_str());
        return nullptr;
    }
    auto* entry = new TrackEntry();
    entry->m_trackIndex = trackIndex;
    entry->m_animation = animation;
    entry->m_loop = loop;
    m_tracks[trackIndex] = entry;
    entry->release();  // the track holds it
    return entry;
}

TrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const {
    auto it = m_tracks.find(trackIndex);
    return it == m_tracks.end() ? nullptr : it->second.get();
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    m_tracks.erase(trackIndex);
}

void SkeletonAnimation::clearTracks() {
    m_tracks.clear();
}

// The slots keep their attachment names; draw() looks these up in the new skin and then in
// "default".
bool SkeletonAnimation::setSkin(const std::string& skinName) {
    if (!m_data || !m_data->skins.count(skinName)) {
        log("[Skeleton] no skin named %s", skinName.c_str());
        return false;
    }
    m_skin = skinName;
    return true;
}

// An empty name hides the slot. Any other must be listed for this slot in the current skin or in
// "default"; otherwise the slot stays as it was and the result is false.
bool SkeletonAnimation::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    auto slot = m_slotAttachments.find(slotName);
    if (slot == m_slotAttachments.end())
        return false;
    if (attachmentName.empty()) {
        slot->second.clear();
        return true;
    }
    for (const std::string& skinName : {m_skin, std::string("default")}) {
        auto skin = m_data->skins.find(skinName);
        if (skin == m_data->skins.end())
            continue;
        auto names = skin->second.find(slotName);
        if (names == skin->second.end())
            continue;
        if (std::find(names->second.begin(), names->second.end(), attachmentName) != names->second.end()) {
            slot->second = attachmentName;
            return true;
        }
    }
    return false;
}

std::string SkeletonAnimation::getAttachment(const std::string& slotName) const {
    auto slot = m_slotAttachments.find(slotName);
    return slot == m_slotAttachments.end() ? std::string() : slot->second;
}

void SkeletonAnimation::update(float dt) {
    // A zero or negative step or time scale pauses playback rather than running it backwards.
    if (dt <= 0.0f || m_timeScale <= 0.0f)
        return;
    RefPtr<SkeletonAnimation> keep(this);  // a listener may remove us
    std::vector<int> indices;
    // The indices are copied because a listener may set or clear tracks during the loop, which
    // would upset an iteration over the map itself. A cleared track is skipped in advanceTrack,
    // and one added under a new index waits for the next update.
    for (const auto& [index, entry] : m_tracks) indices.push_back(index);
    for (int index : indices) advanceTrack(index, dt * m_timeScale);
}

void SkeletonAnimation::advanceTrack(int trackIndex, float dt) {
    // Held for the whole call, since a listener may replace or clear the track while its entry is
    // still in use here.
    RefPtr<TrackEntry> entry = getCurrent(trackIndex);
    if (!entry)
        return;
    const SkeletonData::Animation& animation = *entry->m_animation;
    const double duration = animation.duration;
    const double before = entry->m_trackTime;
    const double after = before + dt;
    // Stored before any listener runs, so a listener that looks at the entry sees the time at the
    // end of the step.
    entry->m_trackTime = after;
    // Asked again after each listener call; once the track has another entry or none, this one
    // must fire nothing more. As the old entry is still held, a new one can't have the same
    // address.
    auto stillCurrent = [&] { return getCurrent(trackIndex) == entry.get(); };

    // Events keyed in one pass between `from` and `to` (the start included for a fresh pass).
    auto fireEvents = [&](double from, double to, double loopStart, bool includeFrom) {
        if (!m_eventListener)
            return;
        for (const auto& key : animation.events) {
            // Key times count from the start of a pass, so adding the pass's start turns them into
            // track time. A step from 0.4 to 0.6 fires a key at 0.6, while one at 0.4 belonged to
            // the step before.
            const double at = loopStart + key.time;
            if ((at > from || (includeFrom && at >= from)) && at <= to) {
                if (!stillCurrent())
                    return;
                m_eventListener(entry.get(), Event{key.name, key.time, key.intValue, key.floatValue, key.stringValue});
            }
        }
    };

    if (!entry->m_loop) {
        if (entry->m_completedLoops > 0)
            return;  // it holds its last pose until replaced
        // The end is cut to the duration, and on the very first step the start is included so that
        // a key at time 0 fires.
        fireEvents(before, std::min(after, duration), 0.0, before == 0.0);
        // Completion comes after the events of the step. The loop count is set before the listener
        // runs and blocks a second completion on later updates.
        if (after >= duration && stillCurrent()) {
            entry->m_completedLoops = 1;
            if (m_completeListener)
                m_completeListener(entry.get());
        }
        return;
    }
    // The loop below moves on by the duration and would never end with 0, so such an animation
    // completes once for each update.
    if (duration <= 0.0) {
        entry->m_completedLoops += 1;
        if (m_completeListener)
            m_completeListener(entry.get());
        return;
    }
    // Every loop end passed in this step completes once, in order, with the events between.
    double loopStart = entry->m_completedLoops * duration;
    double from = before;
    bool includeFrom = before == loopStart;
    while (stillCurrent()) {
        const double loopEnd = loopStart + duration;
        fireEvents(from, std::min(after, loopEnd), loopStart, includeFrom);
        // Reaching the end exactly counts as completing the pass. A track replaced by an event
        // listener stops here, before its completion is reported.
        if (after < loopEnd || !stillCurrent())
            break;
        entry->m_completedLoops += 1;
        if (m_completeListener)
            m_completeListener(entry.get());
        from = loopEnd;
        loopStart = loopEnd;
        includeFrom = true;
    }
}

}  // namespace engine

// ---------------------------------------------------------------- pose and drawing

namespace engine {
namespace {

/// The value of keyed pairs at a time: linear between keys, held before the first and after the last.
template <class Key, class Lerp>
bool sampleKeys(const std::vector<Key>& keys, float time, Lerp&& lerp) {
    // False means that the callback was not called, so the caller's value stays as it was.
    if (keys.empty())
        return false;
    if (time <= keys.front().time) {
        // The same key is passed twice with a fraction of 0, so a callback needs no special case
        // for a held value.
        lerp(keys.front(), keys.front(), 0.0f);
        return true;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time < keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            // The first key later than the time and the one before it enclose it: for keys at 1
            // and 3 and a time of 1.5 the fraction is 0.25.
            lerp(keys[i - 1], keys[i], span > 0.0f ? (time - keys[i - 1].time) / span : 1.0f);
            return true;
        }
    }
    lerp(keys.back(), keys.back(), 0.0f);
    return true;
}

/// Translate, then rotate (degrees, counterclockwise), then scale.
AffineTransform localTransform(float x, float y, float rotation, float scaleX, float scaleY) {
    const float radians = rotation * 3.14159265f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // The first two numbers are the image of the x axis and the next two that of the y axis. A
    // rotation of 90 with scale 1 gives about 0, 1, -1, 0, so the x axis points up.
    return AffineTransform{c * scaleX, s * scaleX, -s * scaleY, c * scaleY, x, y};
}

Color4F times(const Color4F& a, const Color4F& b) {
    return Color4F(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

}  // namespace

std::vector<std::pair<const SkeletonData::Animation*, float>> SkeletonAnimation::trackPoses() const {
    std::vector<std::pair<const SkeletonData::Animation*, float>> poses;
    for (const auto& [index, entry] : m_tracks) {
        const SkeletonData::Animation* animation = entry->m_animation;
        const double duration = animation->duration;
        double time = entry->m_trackTime;
        // A looping track wraps, so 2.3 with a duration of 1 is posed at 0.3; a single run stays
        // at its end. With a duration of 0 the time is left alone, which also avoids an fmod by 0.
        if (duration > 0.0)
            time = entry->m_loop ? std::fmod(time, duration) : std::min(time, duration);
        poses.emplace_back(animation, static_cast<float>(time));
    }
    return poses;
}

// Copies the setup pose, lets each track's timelines replace parts of it, then chains the local
// transforms into node space. Nothing is stored between calls, so the result depends only on the
// data, the scale and the track times.
std::vector<AffineTransform> SkeletonAnimation::computeBonePose() const {
    const auto& bones = m_data->boneData;
    struct Local {
        float x, y, rotation, scaleX, scaleY;
    };
    std::vector<Local> local;
    local.reserve(bones.size());
    for (const auto& b : bones) local.push_back({b.x, b.y, b.rotation, b.scaleX, b.scaleY});
    // Tracks apply in index order, so a higher track wins where both key the same bone.
    for (const auto& [animation, time] : trackPoses()) {
        for (const auto& timeline : animation->boneTimelines) {
            if (timeline.bone < 0 || static_cast<std::size_t>(timeline.bone) >= bones.size())
                continue;
            // Keys are relative to the setup pose, not to what a lower track left behind, so
            // tracks replace each other and don't add up. With a setup rotation of 10, halfway
            // between keys of 0 and 40 gives 30. Channels that a track doesn't key keep their
            // earlier value.
            const auto& setup = bones[static_cast<std::size_t>(timeline.bone)];
            Local& pose = local[static_cast<std::size_t>(timeline.bone)];
            using Key = SkeletonData::Key;
            sampleKeys(timeline.rotate, time, [&](const Key& a, const Key& b, float t) {
                pose.rotation = setup.rotation + a.a + (b.a - a.a) * t;
            });
            sampleKeys(timeline.translate, time, [&](const Key& a, const Key& b, float t) {
                pose.x = setup.x + a.a + (b.a - a.a) * t;
                pose.y = setup.y + a.b + (b.b - a.b) * t;
            });
            sampleKeys(timeline.scale, time, [&](const Key& a, const Key& b, float t) {
                // Scale multiplies the setup value: a setup of 2 with a keyed 1.5 gives 3.
                pose.scaleX = setup.scaleX * (a.a + (b.a - a.a) * t);
                pose.scaleY = setup.scaleY * (a.b + (b.b - a.b) * t);
            });
        }
    }
    // The node's scale sits above all root bones, so it affects distances between bones as well as
    // the size of attachments.
    const AffineTransform root = localTransform(0.0f, 0.0f, 0.0f, m_scale, m_scale);
    std::vector<AffineTransform> world(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const Local& l = local[i];
        const AffineTransform own = localTransform(l.x, l.y, l.rotation, l.scaleX, l.scaleY);
        const int parent = bones[i].parent;
        // A parent counts only when its index is lower, because only then is its world transform
        // ready; other bones hang directly on the scaled root.
        world[i] =
            (parent >= 0 && static_cast<std::size_t>(parent) < i ? world[static_cast<std::size_t>(parent)] : root) *
            own;
    }
    return world;
}

void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t /*flags*/) {
    if (!m_data || m_data->slots.empty())
        return;
    const std::vector<AffineTransform> pose = computeBonePose();
    const auto tracks = trackPoses();
    const Color4F node(Color4B(getDisplayedColor(), getDisplayedOpacity()));
    for (std::size_t i = 0; i < m_data->slots.size(); ++i) {
        const SkeletonData::Slot& slot = m_data->slots[i];
        // Starts from the node's own choice, which setAttachment may have changed; attachment keys
        // of the running tracks override it for this drawing only.
        std::string attachmentName = getAttachment(slot.name);
        Color4F color = slot.color;
        for (const auto& [animation, time] : tracks) {
            for (const auto& timeline : animation->slotTimelines) {
                if (static_cast<std::size_t>(timeline.slot) != i)
                    continue;
                // An attachment key holds from its time on; before the first, the slot's own.
                for (const auto& key : timeline.attachment)
                    if (key.time <= time)
                        attachmentName = key.name;
                // A keyed colour replaces the slot's colour, and where several tracks key it the
                // last one applied wins.
                sampleKeys(timeline.color, time, [&](const auto& a, const auto& b, float t) {
                    color = Color4F(a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
                                    a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t);
                });
            }
        }
        // Hidden by setAttachment, by the setup, or by a key whose name is null or absent, which
        // stringOf reads as empty.
        if (attachmentName.empty())
            continue;
        const SkeletonData::Attachment* attachment = nullptr;
        // Looked up in the same order as in setAttachment: the current skin may override some
        // attachments, and "default" supplies the rest.
        for (const std::string& skin : {m_skin, std::string("default")}) {
            auto s = m_data->attachments.find(skin);
            if (s == m_data->attachments.end())
                continue;
            auto slotAttachments = s->second.find(slot.name);
            if (slotAttachments == s->second.end())
                continue;
            auto a = slotAttachments->second.find(attachmentName);
            if (a != slotAttachments->second.end()) {
                attachment = &a->second;
                break;
            }
        }
        if (!attachment)
            continue;
        auto region = m_data->regions.find(attachment->path);
        if (region == m_data->regions.end() || region->second.page >= m_pageTextures.size() ||
            !m_pageTextures[region->second.page])
            continue;
        const Rect& rect = region->second.rect;
        // The attachment's own size comes first, since the region's size is in atlas units and may
        // differ from the size meant on the bone.
        const float width = attachment->width > 0.0f ? attachment->width : rect.size.width;
        const float height = attachment->height > 0.0f ? attachment->height : rect.size.height;
        // Meshes and other kinds have no placement of their own: their region's rectangle on the bone.
        const bool placed = attachment->type == "region";
        const AffineTransform place = placed ? localTransform(attachment->x, attachment->y, attachment->rotation,
                                                              attachment->scaleX, attachment->scaleY)
                                             : AffineTransform::IDENTITY;
        // An index outside the pose falls back to the first bone; with no bones at all the check
        // below skips the slot.
        const std::size_t bone = static_cast<std::size_t>(slot.boneIndex) < pose.size() ? slot.boneIndex : 0;
        if (pose.empty())
            continue;
        // The three colours multiply: a node opacity of 0.5, a slot alpha of 0.8 and an attachment
        // alpha of 1 give 0.4, which becomes 102 of 255.
        const Color4F tint = times(times(node, color), attachment->color);
        DrawCommand command;
        command.kind = DrawCommand::Kind::Quad;
        command.node = this;
        command.texture = m_pageTextures[region->second.page].get();
        // Read from right to left: the attachment is placed on its bone, the bone in the node, and
        // the node by the transform passed in.
        command.transform = transform * pose[bone] * place;
        // Centred on the origin, so the attachment's position marks its middle and its rotation
        // turns it about that point.
        command.rect = Rect(-width * 0.5f, -height * 0.5f, width, height);
        command.textureRect = rect;
        command.rotatedTexture = region->second.rotated;
        // Clamped first, because file colours pass through interpolation and products as floats
        // and the cast needs 0 to 255. Rounding turns 0.5 into 128 rather than 127.
        auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        command.color = Color4B(byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a));
        command.globalZOrder = getGlobalZOrder();
        renderer.addCommand(command);
    }
}

}  // namespace engine
