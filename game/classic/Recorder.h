#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

/// Records what the player does in a classic game as timed actions and sends them to the server as one
/// MessagePack document. Everything is gated on a process-wide switch that starts off and that nothing in the
/// game turns on, so every call returns at once unless a test or the server's answer switched it. Main thread.
class Recorder {
public:
    enum Action : int {
        NEW_GAME = 0,
        RESUME_GAME = 1,
        GO_HOME = 2,
        SHOW_CONTINUE = 3,
        GAME_DONE = 4,
        REPLAY = 5,
        NEW_SHAPES = 6,
        SELECT_SHAPE = 7,
        PLACE_SHAPE = 8,
        CANCEL_SHAPE = 9,
        MOVE_TO_HOLDER = 10,
        ROTATE_SHAPE = 11,
        TOGGLE_ROTATE_MODE = 12,
        // 13 is never reported.
        COINS = 14,
        REVIVE = 15,
    };

    static constexpr const char* kRecordFile = "record";
    static constexpr const char* kEventName = "brinmoor_record";

    Recorder() = delete;

    /// Records an action, when the switch is on.
    static void onAction(Action action);
    static void onAction(Action action, const nlohmann::json& params);
    /// Sends the recorded actions (an empty list when none were recorded) and forgets them, when the switch
    /// is on; a failed send is dropped.
    static void report();

    static void turnOn();
    static void turnOff();
    [[nodiscard]] static bool isOn();
    /// Asks the server: only a JSON map whose "enable" is the boolean true switches recording on; a failed
    /// request or a body that is not JSON leaves the switch as it was.
    static void checkSwitch();
    /// The file "record" decoded strictly; an empty JSON string when it is missing or does not decode.
    [[nodiscard]] static nlohmann::json load();
};

/// 16 characters of [0-9A-Za-z] from the recorder's own generator, seeded once from the device's random source.
[[nodiscard]] std::string genUuid();
