#pragma once

#include "framework/ui/scenes/StatefulScene.h"

#include <functional>

/// The first scene of every start and of every restart of the app's flow. For 1.2 s it shows the title and
/// the privacy and terms links while the player is signed in, the update check and the cloud sync start and
/// the shared sheets load; then it runs the permission steps and leaves for the tutorial (first use, when
/// enabled) or the classic game. It never leads home. Main thread only.
class SplashScene : public zorvan::StatefulScene {
public:
    static constexpr const char* kLayout = "layout/home/splash_scene.xml";
    static constexpr const char* kTitleTexture = "spine/brinmoor_center.png";
    static constexpr const char* kTransition = "trans/splash_to_game";
    static constexpr float kNotificationDelay = 0.5f;
    static constexpr float kLoadInterval = 1.2f;

    SplashScene() = default;

    /// Builds the layout, starts the sign-in chain, the title, the shared resources and the two timers.
    bool init(zorvan::SceneState* state) override;
    bool init() override { return init(nullptr); }
    zorvan::SceneState* getState() override;

    /// The two underlined links under "content".
    void creatBtn();
    /// The pooled gold light, the three shared sheets and the art words; sets resLoaded.
    void loadRes();
    /// The tracking step, the notification step, the consent dialog allowed, then startGame.
    void showAuthorizationDialogs();
    void showAttAuthorization(const std::function<void()>& next);
    void showNotificationAuthorization(const std::function<void()>& next);
    /// Leaves for the tutorial or the classic game; "first" becomes false.
    void startGame();
    /// The same chain as showAuthorizationDialogs; nothing calls it.
    void checkTermsAndStart();
    /// Always false; nothing calls it.
    [[nodiscard]] bool checkAttTrack() const { return false; }

    [[nodiscard]] bool isResLoaded() const { return resLoaded; }

private:
    bool resLoaded = false;
};
