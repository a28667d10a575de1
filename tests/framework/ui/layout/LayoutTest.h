#pragma once

#include "engine/render/SpriteFrameCache.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <string>

namespace layout_test {

/// Builds layouts from XML text on a 750 × 1334 screen; languages 0 (English, TTF), 9 (Japanese, system
/// font) and 12 (Arabic, right to left) are offered.
class LayoutTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director()->setHeadlessVisibleSize({750, 1334});
        zorvan::setSupportedLangs({0, 9, 12});
    }

    /// The root of the layout, not added anywhere (autoreleased).
    static engine::Node* build(const std::string& xml, const nlohmann::json& params = nlohmann::json()) {
        return zorvan::makeNodeWithXmlData(nullptr, xml, params);
    }
    /// The layout built under the scene, and its descendant of that id.
    template <class T = engine::Node>
    T* buildAndFind(const std::string& xml, const std::string& id) {
        engine::Node* root = zorvan::makeNodeWithXmlData(scene(), xml, nlohmann::json());
        return zorvan::findChildById<T>(root, id);
    }
    static void frame(const std::string& name, const engine::Size& size) {
        engine::SpriteFrameCache::shared()->addSpriteFrameOfSize(name, size);
    }
    static void useLanguage(int lang) { zorvan::setLang(lang); }
};

}  // namespace layout_test
