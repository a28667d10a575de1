#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class ClippingNode;
class DrawNode;
class Label;
class LayerColor;
class NineSliceSprite;
class Renderer;
class Sprite;
}  // namespace engine

namespace zorvan {

/// True when `part` occurs in `text` with the ASCII letters A to Z of both folded to lower case; other
/// bytes compare as they are. An empty part is always found.
[[nodiscard]] bool containIgnoreCase(const std::string& text, const std::string& part);

/// The button of every screen: an icon, a label, three nine-slice backgrounds (normal, pressed, disabled),
/// a colour background, an optional underline and click mask, and the attention effects.
///
/// Layout is lazy: setters only mark it dirty, and one pass runs before the button is drawn or when its
/// size is asked for, so a series of setters costs one pass. Until a non-zero size is assigned from
/// outside the button takes the natural size of its content; afterwards the content is centred in it.
/// The look follows the widget's press state (normal, pressed, disabled); the selected flag pins the
/// pressed look. An accepted click plays effect 0, runs the callback, then ignores clicks for 0.5 s.
class FlatButton : public engine::Widget {
public:
    /// Insets of the backgrounds, in the order top, right, bottom, left.
    struct Padding {
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        float left = 0.0f;
    };
    /// Vertical: icon above text. Horizontal: icon beside text.
    enum class kTextAlign : std::int32_t { Vertical = 0, Horizontal = 1 };

    /// Not read by the button itself; kept for callers that want the common insets.
    static const engine::Rect DEFAULT_BG_INSET;
    /// The timer key of the click guard.
    static constexpr const char* kUnmuteClickKey = "unmute_click";
    static constexpr float kClickGuardSeconds = 0.5f;
    /// The action tag of the beat animation.
    static constexpr int kBeatActionTag = 20;
    static constexpr const char* kFlashLightName = "flashlight";
    static constexpr const char* kClickMaskLayerName = "clipping_mask";

    /// Made through zorvan::make / zorvan::create, which call init and hand out an autoreleased button.
    FlatButton() = default;
    ~FlatButton() override;

    /// The widget's initialisation, cascading opacity and touch on; with a non-empty name, that icon.
    /// Used through zorvan::make / zorvan::create, which hand out an autoreleased button.
    bool init() override;
    virtual bool init(const std::string& iconName);

    // --- Icon.
    /// A base name B shows B + "_nor.png" and B + "_click.png" while pressed; a name ending "png" is shown
    /// as it is; a non-empty pressed name is used as given. Frames come from the sprite-frame cache, else
    /// from the file; a picture that cannot be made leaves no icon.
    void setIcon(const std::string& name, const std::string& pressedName = std::string());
    void setClickIcon(const std::string& pressedName);
    /// Applied to the current icon at once; does not switch custom icon colours on.
    void setIconColor(const engine::Color4B& color);
    /// Switches custom icon colours on: each look then tints the icon.
    void setClickIconColor(const engine::Color4B& color);
    /// Tints the current icon without remembering the colour.
    void tintIcon(const engine::Color4B& color);
    /// 0 or less leaves the icon's own scale.
    void setIconScale(float scale);
    void setIconOffset(const engine::Vec2& offset);
    void setLabelOffset(const engine::Vec2& offset);
    /// Added to the icon and label positions while pressed.
    void setClickInnerOffset(const engine::Vec2& offset);

    // --- Text.
    void setText(const std::string& text, float fontSize = 0.0f);
    void setClickText(const std::string& text);
    void setFontSize(float size);
    /// Replaces the label; a "nunito" font that cannot show the text falls back to the default label.
    void setFont(const std::string& fontFile, float size);
    void setSystemFont(float size);
    /// Both the normal and the pressed text colour.
    void setTextColor(const engine::Color4B& color);
    void setClickTextColor(const engine::Color4B& color);
    void enableOutline(const engine::Color4B& color, int width);
    void setClickTextOutlineColor(const engine::Color4B& color);
    void enableShadow(const engine::Color4B& color, const engine::Size& offset);
    void enableBold();
    void enableLight();
    void setTextAlign(kTextAlign align);
    /// The gap between icon and text.
    void setTextMargin(float margin);
    /// Shrinks the label to fit `width` (0: the button's width).
    void enableAutoScale(float width);

    // --- Backgrounds.
    void setPadding(const Padding& padding);
    /// A base name B gives B + "_nor.png", B + "_click.png" and B + "_disable.png"; a name ending "png" gives
    /// only the normal background. Removes the colour background.
    void setBackground(const std::string& name, const engine::Rect& capInsets = engine::Rect::ZERO);
    void setClickBackground(const std::string& name, const engine::Rect& capInsets = engine::Rect::ZERO);
    /// Replaces the normal and pressed nine-slice backgrounds by a colour layer.
    void setBackgroundColor(const engine::Color4B& normal, const engine::Color4B& pressed);
    void setBackgroundImgColor(const engine::Color3B& normal, const engine::Color3B& pressed);
    void removeBackground();

    // --- State.
    /// A selected button keeps the pressed look.
    virtual void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    /// The click callback; an empty function removes the click listener.
    virtual void setCallBack(const std::function<void()>& callback);
    /// Marks the layout dirty and lays out now.
    void forceLayout();
    [[nodiscard]] bool isLayoutDirty() const { return m_layoutDirty; }
    [[nodiscard]] bool isClicksMuted() const { return m_clicksMuted; }

    // --- Decorations and attention effects.
    void enableUnderline();
    void setUnderlineOffset(float y) { setUnderlineOffsetY(y); }
    void setUnderlineOffsetY(float y);
    void setUnderlineOffsetX(float x);
    void setUnderlineIncludeIcon(bool include) { m_underlineIncludesIcon = include; }
    /// Line width, default y offset, extension on each side, whether the icon is included (1). Process-wide.
    static void setDefaultUnderlineConfig(const std::vector<int>& config);
    [[nodiscard]] static const std::vector<int>& getDefaultUnderlineConfig();
    /// Shades the opaque parts of the backgrounds and icon while pressed. Only the first colour counts.
    void enableBtnClickMask(const engine::Color4B& color);
    /// A beat from the current scale, then `pause` seconds, `times` times (negative: for ever). Tag 20.
    void runBeatAnim(float pause, int times);
    /// An idle pulse for ever (until the button's actions are stopped).
    void enableAnimate();
    /// A light sweeping across the button's shape, then `pause` seconds, `times` times (negative: for
    /// ever). A second call only replaces the shape of the running sweep.
    void runFlashAnim(const std::string& lightImage, float pause, int times);

    // --- Parts, for subclasses, screens and tests; any may be null.
    [[nodiscard]] engine::Sprite* getIcon() const { return m_icon; }
    [[nodiscard]] engine::Label* getLabel() const { return m_label; }
    [[nodiscard]] engine::NineSliceSprite* getBackground() const { return m_normalBackground; }
    [[nodiscard]] engine::NineSliceSprite* getClickBackground() const { return m_pressedBackground; }
    [[nodiscard]] engine::NineSliceSprite* getDisabledBackground() const { return m_disabledBackground; }
    [[nodiscard]] engine::LayerColor* getColorBackground() const { return m_colorBackground; }
    [[nodiscard]] engine::DrawNode* getUnderline() const { return m_underline; }
    [[nodiscard]] engine::ClippingNode* getClickMask() const { return m_clickMask; }
    [[nodiscard]] const std::string& getText() const { return m_text; }
    [[nodiscard]] const std::string& getIconName() const { return m_iconName; }
    [[nodiscard]] const std::string& getClickIconName() const { return m_pressedIconName; }
    [[nodiscard]] const std::string& getBackgroundName() const { return m_backgroundName; }
    [[nodiscard]] const Padding& getPadding() const { return m_padding; }
    [[nodiscard]] kTextAlign getTextAlign() const { return m_textAlign; }
    [[nodiscard]] float getTextMargin() const { return m_textMargin; }
    [[nodiscard]] bool isFollowRTL() const { return m_followRtl; }
    void setFollowRTL(bool follow) { m_followRtl = follow; }

    /// The content's natural size: icon and label stacked (vertical) or side by side (horizontal).
    [[nodiscard]] virtual engine::Size getInstinctSize() const;
    /// True when the pressed look only dims the button: no pressed background, no pressed icon, no
    /// colour background and no click mask.
    [[nodiscard]] virtual bool fadeOnClick() const;

    /// A size set from outside fixes the size (unless zero); the content is centred in it.
    void setContentSize(const engine::Size& size) override;
    using engine::Widget::setContentSize;
    /// Runs a due layout pass first.
    [[nodiscard]] const engine::Size& getContentSize() const override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
               std::uint32_t parentFlags) override;
    /// Also lifts the click guard: the clean-up that cancels its timer must not leave the button muted.
    void cleanup() override;

protected:
    /// The layout pass; runs with the dirty flag already cleared.
    virtual void doLayout();
    /// Rebuilds the click mask's stencil from copies of the backgrounds and the icon.
    virtual void ensureClickMask();
    virtual void layoutVertically();
    virtual void layoutHorizontally();

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    /// Plays effect 0, runs the callback, then mutes clicks for 0.5 s. The engine keeps the button alive
    /// through this call, so the guard after a callback that removed the button is safe.
    void fireClick() override;

    void requestLayout() { m_layoutDirty = true; }
    /// Creates or updates the label with the text (and the size when above 0).
    engine::Label* ensureLabel(const std::string& text, float fontSize);

private:
    void layoutIfDirty() const;
    void applyPressedLook();
    void applyNormalLook();
    void muteExtraClicks();
    /// Removes the current label and installs `label` (which may be null) at local z order 1.
    void replaceLabel(engine::Label* label);
    void showIconPicture(const std::string& name);
    void applyIconColor(const engine::Color4B& color);
    void applyBackgroundColor(const engine::Color4B& color);
    void drawUnderline(const engine::Color4B& color);
    /// The auto-scale step shared by both layouts; `reserved` is the width the icon takes beside the text.
    void autoScaleLabel(float width, float reserved);

    std::string m_backgroundName;
    std::string m_pressedBackgroundName;
    std::string m_iconName;
    std::string m_pressedIconName;
    std::string m_text;
    std::string m_pressedText;
    engine::Vec2 m_pressedInnerOffset;
    engine::Color4B m_iconColor{0, 0, 0, 0};
    engine::Color4B m_pressedIconColor{0, 0, 0, 0};
    engine::Color4B m_textColor{255, 255, 255, 255};
    engine::Color4B m_pressedTextColor{255, 255, 255, 255};
    engine::Color4B m_outlineColor{0, 0, 0, 0};
    engine::Color4B m_pressedOutlineColor{0, 0, 0, 0};
    int m_outlineWidth = -1;
    engine::Color4B m_backgroundColor{0, 0, 0, 0};
    engine::Color4B m_pressedBackgroundColor{0, 0, 0, 0};

    // Children of the button (the node tree retains them); null when absent.
    engine::NineSliceSprite* m_normalBackground = nullptr;
    engine::NineSliceSprite* m_pressedBackground = nullptr;
    engine::NineSliceSprite* m_disabledBackground = nullptr;
    engine::LayerColor* m_colorBackground = nullptr;
    engine::Sprite* m_icon = nullptr;
    engine::Label* m_label = nullptr;
    engine::DrawNode* m_underline = nullptr;
    engine::ClippingNode* m_clickMask = nullptr;

    bool m_selected = false;
    bool m_layoutDirty = false;
    float m_textMargin = 0.0f;
    bool m_fixedSize = false;
    bool m_clicksMuted = false;
    bool m_pressedLookOn = false;
    bool m_followRtl = true;
    bool m_autoScale = false;
    bool m_customIconColors = false;
    float m_autoScaleWidth = 0.0f;
    float m_iconScale = 1.0f;
    float m_underlineOffsetY = 0.0f;
    float m_underlineOffsetX = 0.0f;
    bool m_underlineIncludesIcon = false;
    engine::Vec2 m_iconHome;
    engine::Vec2 m_labelHome;
    engine::Vec2 m_iconOffset;
    engine::Vec2 m_labelOffset;
    Padding m_padding;
    kTextAlign m_textAlign = kTextAlign::Vertical;

    std::function<void()> m_callBack;
};

}  // namespace zorvan
