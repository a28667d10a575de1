#pragma once

#include "engine/render/LayerColor.h"

#include <string>

namespace zorvan::exp {

/// The shared waiting overlay: a dim full-screen layer with a blocker and a content layout (which may show
/// a description in its "label_desc" label), shown on the target scene while a request runs. The screen
/// dims at once; the content fades in after the delay. One overlay per scene, found by its name.
class LoadingLayer : public engine::LayerColor {
public:
    static constexpr const char* kNodeName = "_fenwa_loading";
    static constexpr int kZOrder = 1001;
    static constexpr int kFadeInTag = 9998;
    static constexpr const char* kDefaultContentLayout = "fenwa/layout/loading_layer.xml";

    LoadingLayer() = default;

    /// The overlay on the target scene (getDialogTargetScene), made when the scene has none; nullptr
    /// without a scene. Owned by the scene.
    static LoadingLayer* show(float delay = 0.0f);
    static LoadingLayer* show(const std::string& description, float delay);
    /// Fades the target scene's overlay out over 0.2 s and removes it; nothing when there is none.
    static void dismiss();
    /// The content layout of overlays made from now on.
    static void setContentLayout(const std::string& path);

    /// Made through show(); the content is missing when its layout cannot be read (the dim layer and the
    /// blocker still work).
    bool init(const std::string& description, float delay);
    /// The same fade-out and removal on this overlay.
    void dismissSelf();
    [[nodiscard]] engine::Node* getContent() const { return m_content; }

private:
    engine::Node* m_content = nullptr;  // a child, or nullptr
};

}  // namespace zorvan::exp
