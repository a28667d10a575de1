/*
 * Turns a move's points, cleared lines and combo counter into one stacked banner node. init picks
 * the parts the numbers call for, and the helpers above it build each part complete with
 * particles, glow and count. A part has to carry its content size when it comes back, because init
 * first sums the heights and then places the parts from the top down. A picture that can't be made
 * is left out, so the stack closes up around it. The finished node is then handed to the action
 * template.
 */
#include "game/board/ComboStreakAnim.h"

#include "engine/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "framework/core/DocumentUtils.h"
#include "framework/ui/documents/ActionTemplates.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/util/ActionUtils.h"
#include "framework/ui/util/NodeUtils.h"
#include "game/board/BoardPictures.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace {

constexpr int kPartZ = 10;

void addParticle(engine::Node* parent, const char* plist, const engine::Vec2& position) {
    if (engine::ParticleSystem* particle = engine::ParticleSystem::create(plist)) {
        particle->setPosition(position);
        parent->addChild(particle, -1);
    }
}

/// The glow behind a word of three lines or more: it turns, swells, settles and fades away in 2.99 s.
void addScoreLight(engine::Sprite* word) {
    engine::Sprite* glow = makeBoardPicture("game/score_light.png");
    if (!glow)
        return;
    const engine::Size size = word->getContentSize();
    glow->setPosition(size.width / 2.0f, size.height / 2.0f);
    word->addChild(glow, -2);
    glow->runAction(engine::RotateBy::create(2.5f, 360.0f));
    // The steps last 0.16 + 0.5 + 0.5 + 0.5 + 0.33 = 1.99 s, and then the glow removes itself, so
    // the 2.5 s turn running beside them ends at about 287 of its 360 degrees.
    glow->runAction(engine::Sequence::create({engine::ScaleTo::create(0.16f, 2.2f), engine::ScaleTo::create(0.5f, 1.8f),
                                              engine::ScaleTo::create(0.5f, 1.5f), engine::DelayTime::create(0.5f),
                                              engine::FadeOut::create(0.33f), engine::RemoveSelf::create()}));
}

engine::Node* makeWordPicture(int lines) {
    // Higher counts share the last picture: 7 lines give text_combo_6.png.
    engine::Sprite* word = makeBoardPicture(zorvan::to_string("text_combo_%d.png", std::min(lines, 6)));
    if (!word)
        return nullptr;
    const engine::Size size = word->getContentSize();
    const engine::Vec2 center(size.width / 2.0f, size.height / 2.0f);
    addParticle(word, "particle/light_combo_1.plist", center);
    addParticle(word, "particle/light_combo_2.plist", center);
    if (lines >= 3)
        addScoreLight(word);
    // Comes after the particles and the glow are attached, so that a fade of the word reaches them
    // too.
    zorvan::enableCascadeOpacityRecursively(word);
    return word;
}

engine::Node* makeStreak(int combo) {
    engine::Node* streak = engine::Node::create();
    engine::Sprite* ribbon = makeBoardPicture("streak.png");
    if (ribbon)
        streak->addChild(ribbon);
    addParticle(streak, "particle/light_chain_1.plist", engine::Vec2(0.0f, -115.0f));
    addParticle(streak, "particle/light_chain_2.plist", engine::Vec2(0.0f, -115.0f));
    // The count is one below the counter: combo 3 reads "x2", while combo 2 shows the bare ribbon.
    if (combo >= 3 && ribbon) {
        // The count stands right of the ribbon, the ribbon moves left by half the count.
        engine::Label* count = makeChainLabel(streak, zorvan::to_string("x%d", combo - 1));
        if (count) {
            const float ribbonHalf = ribbon->getContentSize().width * ribbon->getScaleX() / 2.0f;
            const float countHalf = count->getContentSize().width * count->getScaleX() / 2.0f;
            count->setPosition(count->getPosition() + engine::Vec2(ribbonHalf + 5.0f, -18.0f));
            ribbon->setPosition(ribbon->getPosition() + engine::Vec2(-countHalf - 5.0f, 0.0f));
        }
    }
    zorvan::enableCascadeOpacityRecursively(streak);
    // A plain node doesn't take its size from its children; without this the streak would add no
    // height in init and the next part would overlap it.
    if (ribbon)
        streak->setContentSize(ribbon->getContentSize());
    return streak;
}

}  // namespace

engine::Label* makeComboLabel(engine::Node* parent, const std::string& text) {
    return zorvan::makeBMFontLabel(parent, text, "fonts/number_combo.fnt");
}

engine::Label* makeChainLabel(engine::Node* parent, const std::string& text) {
    return zorvan::makeBMFontLabel(parent, text, "fonts/number_chain.fnt");
}

bool ComboStreakAnim::init(int points, int lines, int combo) {
    if (!Node::init())
        return false;
    const float width = engine::Director::shared()->getVisibleSize().width;
    std::vector<engine::Node*> parts;
    if (lines >= 2) {
        if (engine::Node* word = makeWordPicture(lines)) {
            addChild(word, kPartZ);
            parts.push_back(word);
        }
    }
    if (combo >= 2) {
        engine::Node* streak = makeStreak(combo);
        addChild(streak, kPartZ);
        parts.push_back(streak);
    }
    // Decided by the numbers alone, so the shake comes even when a picture is missing. One line at
    // combo 2 gets the ribbon without a shake.
    if (lines >= 2 || combo >= 3)
        zorvan::shakeScreen(0.1f, 3, engine::Vec2(8.0f, 0.0f));
    if (engine::Label* score = makeComboLabel(nullptr, zorvan::to_string("+%d", points))) {
        score->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        addChild(score, kPartZ);
        parts.push_back(score);
    }

    float height = 0.0f;
    for (const engine::Node* part : parts) height += part->getContentSize().height;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Makes the point the caller sets the centre of the banner.
    setIgnoreAnchorPointForPosition(false);
    setContentSize(engine::Size(width, height));
    // From the top down, each part starting where the one above it ends.
    float above = 0.0f;
    // Positions are part centres. Heights of 100, 60 and 40 make 200 in total and put the centres
    // at 150, 70 and 20.
    for (engine::Node* part : parts) {
        const float own = part->getContentSize().height;
        part->setPosition(width / 2.0f, height - above - own / 2.0f);
        above += own;
    }
    zorvan::runActionTemplate(this, "anim/combo_score", nlohmann::json{{"delay", "0"}, {"scale", "1"}}, {});
    return true;
}
