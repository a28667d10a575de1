/*
 * Collects timed game actions in memory and uploads them in batches as MessagePack. The static
 * Recorder calls share one RecorderState: onAction appends to its recording while the switch is
 * on, and report takes the collected actions out and posts them with a fresh id. The switch starts
 * off and is set by turnOn, turnOff or the server's answer to checkSwitch. load is separate from
 * this flow and reads a document back from the writable folder.
 */
#include "game/classic/Recorder.h"

#include "engine/base/Clock.h"
#include "engine/base/JsonInput.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Singleton.h"
#include "engine/platform/FileUtils.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/net/NetworkUtils.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>

/// The recording of one stretch of play: the actions since the last report and the time of the latest.
struct RecorderImpl {
    nlohmann::json actions;           // null until the first action, then an array, oldest first
    std::int64_t lastActionTime = 0;  // engine wall clock in milliseconds; 0 before the first action

    /// Appends {"action", "delta"}; `params` adds "params" when it is given.
    void addAction(int action);
    void addAction(int action, const nlohmann::json& params);
    /// Milliseconds since the previous call, 0 the first time.
    std::int64_t getDeltaTime();
};

namespace {

using nlohmann::json;

constexpr const char kUuidAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kUuidLength = 16;

struct RecorderState {
    bool on = false;
    std::unique_ptr<RecorderImpl> recording;  // created at the first recorded action
    std::optional<std::mt19937> uuidEngine;   // seeded at the first uuid
};

RecorderState& state() {
    return *engine::Singleton<RecorderState>::get();
}

std::int64_t nowMs() {
    return static_cast<std::int64_t>(std::llround(engine::Clock::shared()->wallTime() * 1000.0));
}

void record(int action, const json* params) {
    RecorderState& s = state();
    // While the switch is off nothing is stored and the clock of the last action stands still, so
    // the first action after a pause carries the whole pause in its delta.
    if (!s.on)
        return;
    if (!s.recording)
        s.recording = std::make_unique<RecorderImpl>();
    if (params) {
        s.recording->addAction(action, *params);
    } else {
        s.recording->addAction(action);
    }
}

}  // namespace

// Actions at 5000 and 5350 ms get deltas 0 and 350. report leaves lastActionTime alone, so the
// first action of a new batch counts from the last one of the batch before. The wall clock can be
// set back, which makes a delta negative.
std::int64_t RecorderImpl::getDeltaTime() {
    const std::int64_t now = nowMs();
    const std::int64_t delta = lastActionTime != 0 ? now - lastActionTime : 0;
    lastActionTime = now;
    return delta;
}

void RecorderImpl::addAction(int action) {
    const std::int64_t delta = getDeltaTime();
    // push_back turns the initial null into an array, so the first action needs no special case.
    actions.push_back(json{{"action", action}, {"delta", delta}});
}

void RecorderImpl::addAction(int action, const json& params) {
    const std::int64_t delta = getDeltaTime();
    actions.push_back(json{{"action", action}, {"params", params}, {"delta", delta}});
}

void Recorder::onAction(Action action) {
    record(action, nullptr);
}

void Recorder::onAction(Action action, const json& params) {
    record(action, &params);
}

void Recorder::report() {
    RecorderState& s = state();
    if (!s.on)
        return;
    json data = json::array();
    if (s.recording && s.recording->actions.is_array())
        data = std::move(s.recording->actions);
    // The move leaves the old value unspecified, so a fresh array is set. This happens before the
    // POST and whatever its outcome: each batch is sent once, and one with no actions still goes
    // out with an empty "data".
    if (s.recording)
        s.recording->actions = json::array();
    const json document = {
        {"data", std::move(data)},
        {"eventName", kEventName},
        {"ts", static_cast<std::int64_t>(engine::Clock::shared()->wallSeconds())},
        {"uuid", genUuid()},
        {"version", fenwa::getBuild()},
    };
    const std::vector<std::uint8_t> bytes = json::to_msgpack(document);
    zorvan::NetworkUtils::POST("recorder", std::vector<unsigned char>(bytes.begin(), bytes.end()),
                               [](bool ok, const std::string&) {
                                   if (ok)
                                       engine::log("recorder POST successed");
                               });
}

void Recorder::turnOn() {
    state().on = true;
}

// Keeps the actions collected so far; they go out with the first report made after the switch is
// on again.
void Recorder::turnOff() {
    state().on = false;
}

bool Recorder::isOn() {
    return state().on;
}

void Recorder::checkSwitch() {
    zorvan::NetworkUtils::GET("recorder/switch", [](bool ok, const std::string& body) {
        if (!ok)
            return;
        // With exceptions turned off, a malformed body gives a discarded value instead of a throw
        // inside the callback.
        const json reply = json::parse(body, nullptr, false);
        if (reply.is_discarded()) {
            engine::log("[Recorder] switch reply is not JSON, keeping the switch");
            return;
        }
        const auto enable = reply.find("enable");  // end() for anything but a map
        // Only a boolean true switches recording on. {"enable": 1}, {} and [] are valid replies
        // and switch it off, unlike a failed request or a body that is not JSON, which change
        // nothing.
        state().on = enable != reply.end() && enable->is_boolean() && enable->get<bool>();
    });
}

// A missing or undecodable file gives a JSON empty string, not null, so callers must check the
// type before they read fields.
json Recorder::load() {
    auto* files = engine::FileUtils::shared();
    const std::string path = files->getWritablePath() + kRecordFile;
    if (!files->isFileExist(path))
        return "";
    const engine::Data bytes = files->getDataFromFile(path);
    // Through the bounded decoder: the file is outside input, and a deep nesting would overflow the stack.
    json document = engine::parseMsgpackInput(bytes.bytes().data(), bytes.bytes().size());
    if (document.is_discarded()) {
        engine::log("Invalid state file");
        return "";
    }
    return document;
}

std::string genUuid() {
    RecorderState& s = state();
    // Seeded once and then kept, so later ids continue one sequence instead of starting it again.
    if (!s.uuidEngine)
        s.uuidEngine.emplace(engine::deviceSeed());
    std::string uuid;
    uuid.reserve(kUuidLength);
    // The alphabet has 62 characters and sizeof also counts the terminator, so sizeof - 2 is 61,
    // the index of 'z'. The result is 16 letters and digits, not the dashed hexadecimal form of a
    // standard UUID.
    for (int i = 0; i < kUuidLength; ++i)
        uuid.push_back(kUuidAlphabet[engine::Random::uniformInt(*s.uuidEngine, 0, sizeof(kUuidAlphabet) - 2)]);
    return uuid;
}
