/*
 * Asks the server once per process for an update prompt and shows it when both a valid answer and
 * a request from the game are present, in either order. startCheck creates the shared check and
 * sends the request; onReply stores a verified answer, and showIfAny stores the dialog factory.
 * Both lead to doShowDialog, which drops the shared check once the dialog is up. From then on
 * showUpdateIfAny finds no check and returns false.
 */
#include "framework/platform/services/UpdateChecker.h"

#include "engine/base/Singleton.h"
#include "engine/scene/Scene.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/net/NetworkUtils.h"
#include "framework/platform/services/BaseUpdateDialog.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/text/Localization.h"

#include <nlohmann/json.hpp>

namespace zorvan {
namespace {

struct CheckState {
    std::shared_ptr<UpdateCheckerImpl> current;  // the running check; replies hold it weakly
    bool started = false;                        // one check per process
};

CheckState& checkState() {
    return *engine::Singleton<CheckState>::get();
}

bool isText(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string();
}

}  // namespace

// Starts as a JSON null behind a valid pointer, so hasResult can dereference it before any answer.
UpdateCheckerImpl::UpdateCheckerImpl() : m_result(std::make_unique<nlohmann::json>()) {}

// Defined here because the header only forward-declares the JSON type, and unique_ptr needs the
// complete type to delete it.
UpdateCheckerImpl::~UpdateCheckerImpl() = default;

bool UpdateCheckerImpl::hasResult() const {
    return !m_result->is_null();
}

bool UpdateCheckerImpl::verifyResponse(nlohmann::json& reply) {
    if (!reply.is_object())
        return false;
    const auto result = reply.find("result");
    if (result == reply.end() || !result->is_object())
        return false;
    // An answer without an id cannot have been skipped and passes on to the next tests.
    if (const std::optional<int> id = updatePromptId(*result); id && *id == Settings::getInt(Settings::kSkipUpdate, -1))
        return false;
    // A missing title or message is accepted; one that is present but not a string rejects the
    // whole answer.
    for (const char* key : {"title", "msg"}) {
        if (result->contains(key) && !isText(*result, key))
            return false;
    }
    const auto buttons = result->find("buttons");
    if (buttons == result->end() || !buttons->is_array() || buttons->empty() || buttons->size() > 3)
        return false;
    for (const nlohmann::json& button : *buttons) {
        if (!button.is_object() || !isText(button, "title") || !isText(button, "action"))
            return false;
    }
    return true;
}

// A failed or invalid answer leaves the result null. Since started stays set, no second request
// follows in this process.
void UpdateCheckerImpl::onReply(bool ok, const std::string& body) {
    if (!ok)
        return;
    nlohmann::json reply = parseJson(body);
    if (!verifyResponse(reply))
        return;
    *m_result = reply["result"];
    if (m_showRequested)
        doShowDialog();
}

bool UpdateCheckerImpl::showIfAny(const UpdateDialogFactory& factory) {
    m_factory = factory;
    m_showRequested = true;
    if (!hasResult())
        return false;
    doShowDialog();
    // doShowDialog clears the shared check only after showing, so a changed pointer means the
    // prompt is up. The caller must hold its own reference, or this object would be gone by now.
    return checkState().current.get() != this;
}

// Each early return leaves the check in place, so a later request can try again.
void UpdateCheckerImpl::doShowDialog() {
    if (!m_showRequested || !hasResult() || !m_factory)
        return;
    engine::Scene* scene = getDialogTargetScene();
    if (!scene)
        return;
    BaseUpdateDialog* dialog = m_factory();
    if (!dialog)
        return;
    dialog->bindMessage(*m_result);
    // The dialog may already have a parent at this point, and then it is not added a second time.
    if (!dialog->getParent())
        scene->addChild(dialog, DialogBase::kDialogZOrder);
    // The check is over: this object goes with the last reference, which may be the caller's.
    checkState().current.reset();
}

void UpdateChecker::startCheck() {
    CheckState& state = checkState();
    if (state.started || state.current)
        return;
    state.started = true;
    // Stored before the request goes out, so a reply finds the check however soon it arrives.
    state.current = std::make_shared<UpdateCheckerImpl>();
    std::weak_ptr<UpdateCheckerImpl> check = state.current;
    NetworkUtils::GET("checkUpdate?language=" + getLanguageCode(), [check](bool ok, const std::string& body) {
        // The locked pointer keeps the check alive while onReply runs, even when showing the
        // dialog drops the shared reference.
        if (std::shared_ptr<UpdateCheckerImpl> running = check.lock())
            running->onReply(ok, body);
    });
}

bool UpdateChecker::showUpdateIfAny(const UpdateDialogFactory& factory) {
    std::shared_ptr<UpdateCheckerImpl> running = checkState().current;  // kept while it may end itself
    return running && running->showIfAny(factory);
}

UpdateCheckerImpl* UpdateChecker::current() {
    return checkState().current.get();
}

}  // namespace zorvan
