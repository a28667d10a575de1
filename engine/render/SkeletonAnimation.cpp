#include "engine/render/SkeletonAnimation.h"

#include "engine/base/JsonInput.h"
#include "engine/base/Log.h"
#include "engine/base/ResetHooks.h"
#include "engine/render/ResourceFiles.h"
#include "engine/render/TextureCache.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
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

float floatOf(const Json& object, const char* key, float fallback) {
    auto it = object.find(key);
    return it == object.end() ? fallback : floatOf(*it, fallback);
}

int intOf(const Json& object, const char* key, int fallback) {
    auto it = object.find(key);
    return it == object.end() || !it->is_number() ? fallback : jsonToInt32(*it).value_or(fallback);
}

std::string stringOf(const Json& object, const char* key, const std::string& fallback = std::string()) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

/// The latest keyframe time anywhere under a timeline tree: the animation's duration. The document's
/// nesting is bounded when it is parsed, so the recursion is too.
float latestTime(const Json& node) {
    float latest = 0.0f;
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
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

/// Reads the skin attachments of either layout: an array of {name, attachments} or an object by name.
void readSkins(const Json& skins, SkeletonData& data) {
    auto readSlots = [&](const std::string& skinName, const Json& slots) {
        auto& skin = data.skins[skinName];
        if (!slots.is_object())
            return;
        for (auto slot = slots.begin(); slot != slots.end(); ++slot) {
            auto& names = skin[slot.key()];
            if (!slot.value().is_object())
                continue;
            for (auto att = slot.value().begin(); att != slot.value().end(); ++att) names.push_back(att.key());
        }
    };
    if (skins.is_array()) {
        for (const Json& skin : skins) {
            if (!skin.is_object())
                continue;
            auto attachments = skin.find("attachments");
            readSlots(stringOf(skin, "name"), attachments != skin.end() ? *attachments : Json::object());
        }
    } else if (skins.is_object()) {
        for (auto skin = skins.begin(); skin != skins.end(); ++skin) readSlots(skin.key(), skin.value());
    }
}

bool readSkeletonJson(const std::string& text, SkeletonData& data) {
    const Json root = parseJsonInput(text);
    if (root.is_discarded() || !root.is_object())
        return false;
    if (auto bones = root.find("bones"); bones != root.end() && bones->is_array())
        for (const Json& bone : *bones)
            if (bone.is_object())
                data.bones.push_back(stringOf(bone, "name"));
    if (auto slots = root.find("slots"); slots != root.end() && slots->is_array())
        for (const Json& slot : *slots)
            if (slot.is_object())
                data.slots.push_back({stringOf(slot, "name"), stringOf(slot, "bone"), stringOf(slot, "attachment")});
    if (auto skins = root.find("skins"); skins != root.end())
        readSkins(*skins, data);

    std::map<std::string, SkeletonData::EventKey> eventDefaults;
    if (auto events = root.find("events"); events != root.end() && events->is_object()) {
        for (auto e = events->begin(); e != events->end(); ++e) {
            data.eventNames.push_back(e.key());
            SkeletonData::EventKey key;
            key.name = e.key();
            if (e.value().is_object()) {
                key.intValue = intOf(e.value(), "int", 0);
                key.floatValue = floatOf(e.value(), "float", 0.0f);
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
            if (!(animation.duration >= kMinDuration))
                animation.duration = 0.0f;
            if (a.value().is_object()) {
                if (auto events = a.value().find("events"); events != a.value().end() && events->is_array()) {
                    for (const Json& e : *events) {
                        if (!e.is_object())
                            continue;
                        SkeletonData::EventKey key = eventDefaults[stringOf(e, "name")];
                        key.name = stringOf(e, "name");
                        key.time = floatOf(e, "time", 0.0f);
                        key.intValue = intOf(e, "int", key.intValue);
                        key.floatValue = floatOf(e, "float", key.floatValue);
                        key.stringValue = stringOf(e, "string", key.stringValue);
                        animation.events.push_back(key);
                    }
                    std::stable_sort(animation.events.begin(), animation.events.end(),
                                     [](const auto& x, const auto& y) { return x.time < y.time; });
                }
            }
            data.animations.emplace(animation.name, std::move(animation));
        }
    }
    return true;
}

/// The page picture names of a text atlas: the first line of each block separated by blank lines.
std::vector<std::string> readAtlasPages(const std::string& text) {
    std::vector<std::string> pages;
    bool expectPage = true;
    std::size_t start = 0;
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
        } else if (expectPage) {
            pages.push_back(line.substr(first));
            expectPage = false;
        }
        if (end == text.size())
            break;
    }
    return pages;
}

/// Parsed skeletons by their files, shared by every node made from them. A reset forgets them: tests and
/// fuzz inputs write new files under old names.
std::map<std::string, std::shared_ptr<const SkeletonData>>& parsedSkeletons() {
    static auto* parsed = [] {
        auto* created = new std::map<std::string, std::shared_ptr<const SkeletonData>>();  // process-lived
        registerResetHook([created] { created->clear(); });
        return created;
    }();
    return *parsed;
}

}  // namespace

const SkeletonData::Animation* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& skeletonFile, const std::string& atlasFile,
                                                         float scale) {
    auto* node = new SkeletonAnimation();
    if (!node->initWithJsonFile(skeletonFile, atlasFile, scale)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

SkeletonAnimation* SkeletonAnimation::createWithBinaryFile(const std::string& skeletonFile,
                                                           const std::string& atlasFile, float scale) {
    auto* node = new SkeletonAnimation();
    if (!node->initWithBinaryFile(skeletonFile, atlasFile, scale)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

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
    const std::string key = jsonPath + "\n" + atlasPath;
    auto it = parsed.find(key);
    if (it == parsed.end()) {
        std::string jsonText;
        std::string atlasText;
        auto data = std::make_shared<SkeletonData>();
        if (!resource_files::readText(jsonPath, jsonText) || !readSkeletonJson(jsonText, *data)) {
            log("[Skeleton] unreadable skeleton: %s", skeletonFile.c_str());
            return false;
        }
        if (!resource_files::readText(atlasPath, atlasText)) {
            log("[Skeleton] unreadable atlas: %s", atlasFile.c_str());
            return false;
        }
        const std::string directory = resource_files::directoryOf(atlasPath);
        for (const std::string& page : readAtlasPages(atlasText)) data->atlasPages.push_back(directory + page);
        it = parsed.emplace(key, std::move(data)).first;
    }
    m_data = it->second;
    m_scale = scale;
    for (const auto& slot : m_data->slots) m_slotAttachments[slot.name] = slot.setupAttachment;
    if (m_data->skins.count("default"))
        m_skin = "default";
    // The atlas pages are textures like any other; headless nothing draws them, but callers release them.
    for (const std::string& page : m_data->atlasPages)
        if (resource_files::fullPath(page).empty() || !TextureCache::shared()->addImage(page))
            log("[Skeleton] atlas page not loaded: %s", page.c_str());
    return true;
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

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

bool SkeletonAnimation::setSkin(const std::string& skinName) {
    if (!m_data || !m_data->skins.count(skinName)) {
        log("[Skeleton] no skin named %s", skinName.c_str());
        return false;
    }
    m_skin = skinName;
    return true;
}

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
    if (dt <= 0.0f || m_timeScale <= 0.0f)
        return;
    RefPtr<SkeletonAnimation> keep(this);  // a listener may remove us
    std::vector<int> indices;
    for (const auto& [index, entry] : m_tracks) indices.push_back(index);
    for (int index : indices) advanceTrack(index, dt * m_timeScale);
}

void SkeletonAnimation::advanceTrack(int trackIndex, float dt) {
    RefPtr<TrackEntry> entry = getCurrent(trackIndex);
    if (!entry)
        return;
    const SkeletonData::Animation& animation = *entry->m_animation;
    const double duration = animation.duration;
    const double before = entry->m_trackTime;
    const double after = before + dt;
    entry->m_trackTime = after;
    auto stillCurrent = [&] { return getCurrent(trackIndex) == entry.get(); };

    // Events keyed in one pass between `from` and `to` (the start included for a fresh pass).
    auto fireEvents = [&](double from, double to, double loopStart, bool includeFrom) {
        if (!m_eventListener)
            return;
        for (const auto& key : animation.events) {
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
        fireEvents(before, std::min(after, duration), 0.0, before == 0.0);
        if (after >= duration && stillCurrent()) {
            entry->m_completedLoops = 1;
            if (m_completeListener)
                m_completeListener(entry.get());
        }
        return;
    }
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
