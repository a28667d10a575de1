#pragma once

#include "framework/ui/scenes/SceneTemplates.h"

#include <string>
#include <vector>

namespace scene_test {

/// A stateful scene that writes its life cycle into the journal (when one is set) under its name; its state
/// rebuilds a JournalScene, and it remembers the state it was built from.
class JournalScene : public zorvan::StatefulScene {
public:
    inline static std::vector<std::string>* journal = nullptr;

    bool init(zorvan::SceneState* state = nullptr) override {
        built = state;
        return StatefulScene::init(state);
    }
    zorvan::SceneState* getState() override { return zorvan::makeState<JournalScene>(); }
    void onEnter() override {
        note("enter");
        StatefulScene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("enter done");
        StatefulScene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exit start");
        StatefulScene::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        StatefulScene::onExit();
    }
    void cleanup() override {
        note("cleanup");
        StatefulScene::cleanup();
    }

    std::string name = "journal";
    zorvan::SceneState* built = nullptr;

private:
    void note(const char* what) {
        if (journal)
            journal->push_back(name + " " + what);
    }
};

/// A scene whose initialisation fails.
class FailingScene : public JournalScene {
public:
    bool init(zorvan::SceneState* /*state*/ = nullptr) override { return false; }
};

}  // namespace scene_test
