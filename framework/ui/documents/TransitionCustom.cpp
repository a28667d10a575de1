/*
 * Changes scenes by running one action document on the incoming scene and another on the outgoing
 * one. The parts come either from a single transition document, read before initialisation, or
 * from two named files run in onEnter. The incoming part's "finish" callback leads to
 * finishTransition, which ends the change. The drawing-order flag also decides whether kept
 * dialogs move over in onEnter or in finishTransition.
 */
#include "framework/ui/documents/TransitionCustom.h"

#include "engine/scene/Director.h"
#include "framework/ui/documents/ActionDocuments.h"
#include "framework/ui/documents/AttributeReaders.h"
#include "framework/ui/documents/XmlDocument.h"
#include "framework/ui/scenes/DialogBase.h"

#include <nlohmann/json.hpp>

namespace zorvan {
namespace {

/// The part as an action set, or null.
nlohmann::json asActionSet(const nlohmann::json& part) {
    // Works on a copy whose "type" is replaced, because the part arrives as "SceneIn" or
    // "SceneOut" and is run as an action set root.
    nlohmann::json set = part;
    set["type"] = "ActionSet";
    return set;
}

// Parts start as null JSON, so one the document did not supply fails this test.
bool isDocument(const nlohmann::json& document) {
    return document.is_object() && !document.empty();
}

}  // namespace

TransitionCustom::TransitionCustom()
    : m_sceneIn(std::make_unique<nlohmann::json>()), m_sceneOut(std::make_unique<nlohmann::json>()) {}

TransitionCustom::~TransitionCustom() = default;

TransitionCustom* TransitionCustom::create(engine::Scene* incoming, const std::string& name) {
    auto* transition = new TransitionCustom();
    // Read before initWithDuration, so the order flag and the parts are already set for whatever
    // the base class does there.
    transition->readDocument(name);
    return engine::finishCreate(transition, transition->initWithDuration(0.0f, incoming));
}

TransitionCustom* TransitionCustom::create(engine::Scene* incoming, const std::string& inSceneFile,
                                           const std::string& outSceneFile, bool inSceneOnTop) {
    auto* transition = new TransitionCustom();
    transition->m_sceneInFile = inSceneFile;
    transition->m_sceneOutFile = outSceneFile;
    transition->m_inSceneOnTopFlag = inSceneOnTop;
    return engine::finishCreate(transition, transition->initWithDuration(0.0f, incoming));
}

void TransitionCustom::readDocument(const std::string& name) {
    const nlohmann::json document = xmlToJson(name + ".xml", nlohmann::json::object());
    // A missing, malformed or foreign document gives no parts: the director's time limit ends the change.
    if (!document.is_object() || getString(document, "type") != "Transition")
        return;
    // Without the attribute the flag keeps its initial true; when it is present but unreadable,
    // the flag becomes false.
    if (document.contains("isInSceneOnTop"))
        m_inSceneOnTopFlag = getBool(document, "isInSceneOnTop", false);
    // Looked up directly because getChildren throws on a "children" that is not a list; here such
    // a document simply has no parts.
    const auto children = document.find("children");
    if (children == document.end() || !children->is_array())
        return;
    for (const nlohmann::json& child : *children) {
        const std::string type = getString(child, "type");
        // When a type occurs twice, the last one wins; children of other types are ignored.
        if (type == "SceneIn")
            *m_sceneIn = asActionSet(child);
        else if (type == "SceneOut")
            *m_sceneOut = asActionSet(child);
    }
}

void TransitionCustom::sceneOrder() {
    m_isInSceneOnTop = m_inSceneOnTopFlag;
}

void TransitionCustom::initScenes() {
    m_inScene->setPosition(-engine::Director::shared()->getVisibleSize().width, 0.0f);
}

void TransitionCustom::onEnter() {
    engine::TransitionScene::onEnter();
    // Must come before the documents run, so that their moves start from the off-screen place: x =
    // -640 for a visible width of 640.
    initScenes();
    // The incoming part's move may outlive this transition when another replaces it; the call keeps it.
    const ActionCallbacks inCallbacks = {
        {"finish", [self = engine::RefPtr<TransitionCustom>(this)] { self->finishTransition(); }}};
    // A part read from a transition document takes precedence over a file name. With neither,
    // nothing runs on the incoming scene and no action calls "finish".
    if (isDocument(*m_sceneIn))
        runActionWithJson(m_inScene, *m_sceneIn, inCallbacks);
    else if (!m_sceneInFile.empty())
        runActionWithXml(m_inScene, m_sceneInFile, inCallbacks);
    if (m_outScene) {
        // The outgoing scene gets no callbacks, so a "finish" call in its part does not end the
        // change.
        if (isDocument(*m_sceneOut))
            runActionWithJson(m_outScene, *m_sceneOut, {});
        else if (!m_sceneOutFile.empty())
            runActionWithXml(m_outScene, m_sceneOutFile, ActionCallbacks{});
    }
    if (m_isInSceneOnTop)
        DialogBase::transit2NewSceneIfAny(m_inScene);
}

void TransitionCustom::finishTransition() {
    // A repeated or late "finish" call stops here, so dialogs are not carried over again.
    if (isFinished())
        return;
    if (!m_isInSceneOnTop)
        DialogBase::transit2NewSceneIfAny(m_inScene);
    finish();
}

}  // namespace zorvan
