#pragma once

#include "engine/scene/TransitionScene.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace zorvan {

/// A scene change driven by a transition document: an XML file under "trans/" whose root "Transition"
/// holds a "SceneIn" and a "SceneOut" part, each run as an action set on its scene. The change completes
/// when the incoming part calls "finish"; its own duration is 0, so a document that never does is finished
/// by the director's time limit. The incoming scene starts one visible width to the left. Dialogs that
/// asked to be kept move into the incoming scene at the start when it is drawn on top, else at the finish.
class TransitionCustom : public engine::TransitionScene {
public:
    /// From the document `name` + ".xml" ("trans/home_game"). Returns an autoreleased transition, or nullptr
    /// (nothing to hand the director) for a null scene.
    static TransitionCustom* create(engine::Scene* incoming, const std::string& name);
    /// From two action documents (names without ".xml"), one per scene, with the drawing order given.
    static TransitionCustom* create(engine::Scene* incoming, const std::string& inSceneFile,
                                    const std::string& outSceneFile, bool inSceneOnTop);
    ~TransitionCustom() override;

    /// The "finish" callback of the incoming part: carries kept dialogs over when the outgoing scene was on
    /// top, then completes the change.
    void finishTransition();

    void onEnter() override;

protected:
    TransitionCustom();
    void sceneOrder() override;
    /// Places the incoming scene one visible width to the left before the documents move it.
    virtual void initScenes();

private:
    void readDocument(const std::string& name);

    bool m_inSceneOnTopFlag = true;
    std::string m_sceneInFile;
    std::string m_sceneOutFile;
    std::unique_ptr<nlohmann::json> m_sceneIn;   // the parts as action sets; null when absent
    std::unique_ptr<nlohmann::json> m_sceneOut;  // (kept out of this header: json.hpp is heavy)
};

}  // namespace zorvan
