#pragma once

#include "engine/ui/Layout.h"

#include <string>

namespace engine {
class NineSliceSprite;
}

namespace zorvan {

/// A list layout whose length follows its widget children: with a fixed width it stacks them vertically
/// and takes the height they need (the last one's bottom margin ending at y = 0); with a fixed height it
/// lines them up horizontally and takes the width they need. Children that are not widgets keep their
/// place and are not measured. Laid out lazily.
class WrapContent : public engine::Layout {
public:
    WrapContent() = default;

    /// A vertical list as wide as the visible screen. Made through zorvan::make / zorvan::create.
    bool init() override;
    /// A vertical list of that width; the height follows the children.
    void setWidth(float width);
    /// A horizontal list of that height; the width follows the children.
    void setHeight(float height);
    /// A nine-slice picture behind the children (frame, else file), sized to the container.
    void setBackground(const std::string& name, const engine::Rect& capInsets);
    [[nodiscard]] engine::NineSliceSprite* getBackground() const { return m_background; }

    /// The first and the last child, in child order, that is a widget; nullptr when there is none.
    [[nodiscard]] engine::Widget* getFirstWidget() const;
    [[nodiscard]] engine::Widget* getLastWidget() const;

protected:
    void doLayout() override;

private:
    engine::NineSliceSprite* m_background = nullptr;  // a child
};

}  // namespace zorvan
