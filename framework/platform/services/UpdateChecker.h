#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>

namespace zorvan {

class BaseUpdateDialog;

/// Makes the game's update dialog (autoreleased, not added), or nullptr when it cannot.
using UpdateDialogFactory = std::function<BaseUpdateDialog*()>;

/// The state of the one check of a process: the kept answer, whether a prompt was asked for, and the
/// factory of the dialog that shows it.
class UpdateCheckerImpl {
public:
    UpdateCheckerImpl();
    ~UpdateCheckerImpl();

    /// The validity test of an answer: a "result" object whose "id", when it is an integer, differs from
    /// "skip_update"; text "title" and "msg" when present; "buttons" of 1 to 3 objects each with a text
    /// "title" and "action". Keeps nothing.
    [[nodiscard]] bool verifyResponse(nlohmann::json& reply);
    /// Keeps the factory and asks for the prompt; true when it was shown now.
    bool showIfAny(const UpdateDialogFactory& factory);
    /// Shows the prompt when it is asked for and an answer is kept, on the target scene at z 500; the check
    /// then ends. With no scene to show it on, the prompt waits for the next request.
    void doShowDialog();
    /// The server's answer.
    void onReply(bool ok, const std::string& body);

    [[nodiscard]] bool hasResult() const;
    [[nodiscard]] bool isShowRequested() const { return m_showRequested; }

private:
    std::unique_ptr<nlohmann::json> m_result;  // null until a valid answer came
    bool m_showRequested = false;
    UpdateDialogFactory m_factory;
};

/// The update check: once per process, after the anonymous sign-in, the game asks its server whether a
/// prompt should be shown, keeps the answer until the game scene asks for it, and shows it at most once.
/// Main thread only.
class UpdateChecker {
public:
    UpdateChecker() = delete;

    /// Sends GET "checkUpdate?language=" + the language code, once per process.
    static void startCheck();
    /// Keeps the factory and asks for the prompt: true when it was shown now; false before the answer (it
    /// shows when the answer comes), without a check, or once the prompt has been shown.
    static bool showUpdateIfAny(const UpdateDialogFactory& factory);
    /// The running check, or nullptr (tests).
    [[nodiscard]] static UpdateCheckerImpl* current();
};

}  // namespace zorvan
