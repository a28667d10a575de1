/*
 * Runs a rating flow of up to three pages, with m_page telling which one is live: 0 greeting, 1
 * comment, 2 thanks. Five stars on either star page lead to the in-app rating and close the
 * dialog; fewer on the greeting open the comment page, whose submission leads to the thanks. The
 * opener hears 0 after a rating or the thanks button, and 1 when a close button puts it off. Pages
 * are built when reached, and m_stars holds the stars of the page bound last.
 */
#include "online/RateUsDialog.h"

#include "engine/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/ui/EditBox.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/net/NetworkUtils.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

namespace zorvan {

bool RateUsDialog::init(FeedbackHelperBase* provider) {
    return init(provider, RateUsDialogOption(), 0.0f);
}

bool RateUsDialog::init(FeedbackHelperBase* provider, const RateUsDialogOption& options, float delay) {
    m_provider = provider;
    m_options = options;
    setBgOpacity(options.bgOpacity);
    return DialogBase::init(delay);
}

void RateUsDialog::makeContent() {
    setBgOpacity(m_options.bgOpacity);
    // Stays empty, because the pages are made with the dialog itself as their parent.
    m_content = engine::Node::create();
    showGreet();
    Stats::onEvent("Rate_show");
}

void RateUsDialog::bindStars(engine::Node* page, int pageNumber) {
    m_stars.clear();
    for (int i = 0; i < 5; ++i) {
        auto* star = findChildById<FlatButton>(page, to_string("star_%d", i + 1));
        if (!star)
            continue;
        m_stars.push_back(star);
        star->setCallBack([this, i, pageNumber] {
            // A page that is shrinking away can still receive a press; its number no longer
            // matches m_page, so the press is ignored.
            if (m_page != pageNumber)
                return;
            m_starCount = i + 1;
            // The third star has i = 2: the count becomes 3, the greeting moves on to the comment
            // page and three stars light up. On the comment page the same press only changes the
            // count and the texts.
            if (i == 4) {
                rate();
            } else if (pageNumber == 0) {
                showComment();
            }
            redoLayout();
        });
    }
}

void RateUsDialog::showGreet() {
    m_greetPage = makeNodeWithXml(this, m_options.greetLayout, nullptr);
    if (!m_greetPage)
        return;
    bindStars(m_greetPage, 0);
    if (auto* close = findChildById<FlatButton>(m_greetPage, "btn_close")) {
        close->setCallBack([this] {
            if (m_page == 0)
                later();
        });
    }
}

void RateUsDialog::showComment() {
    // Switched before the new page is built, which disables the greeting's buttons at once.
    m_page = 1;
    m_commentPage = makeNodeWithXml(this, m_options.commentLayout, nullptr);
    hidePage(m_greetPage);
    if (!m_commentPage)
        return;
    // The delay equals the 0.2 s that hidePage takes, so the new page appears as the old one
    // vanishes.
    showPage(m_commentPage, 0.2f);
    bindStars(m_commentPage, 1);
    if (auto* close = findChildById<FlatButton>(m_commentPage, "btn_close")) {
        close->setCallBack([this] {
            if (m_page == 1)
                later();
        });
    }
    if (auto* submit = findChildById<FlatButton>(m_commentPage, "btn_submit")) {
        submit->setCallBack([this] {
            if (m_page == 1)
                sendComment();
        });
    }
    redoLayout();
}

void RateUsDialog::showThank() {
    m_page = 2;
    m_thankPage = makeNodeWithXml(this, m_options.thankLayout, nullptr);
    hidePage(m_commentPage);
    m_stars.clear();
    if (!m_thankPage)
        return;
    showPage(m_thankPage, 0.2f);
    if (auto* ok = findChildById<FlatButton>(m_thankPage, "btn_ok")) {
        ok->setCallBack([this] {
            if (m_page != 2)
                return;
            notifyCallback(0);
            dismiss();
        });
    }
}

void RateUsDialog::redoLayout() {
    // Stars with an index below the count are lit: a count of 3 lights indexes 0 to 2.
    for (std::size_t i = 0; i < m_stars.size(); ++i)
        m_stars[i]->setIcon(static_cast<int>(i) < m_starCount ? m_options.starSelected : m_options.starUnselected);
    // The texts below exist for one to four stars on the comment page; five stars end the dialog
    // instead.
    if (m_page != 1 || m_starCount > 4 || !m_commentPage)
        return;
    // Four stars select the HIGH texts, one to three the LOW ones.
    const char* tone = m_starCount == 4 ? "HIGH" : "LOW";
    if (auto* title = findChildById<engine::Label>(m_commentPage, "title"))
        title->setString(L_STR(to_string("FENWA_RATE_US_V2_%s_STAR_TITLE", tone)));
    if (auto* desc = findChildById<engine::Label>(m_commentPage, "desc"))
        desc->setString(L_STR(to_string("FENWA_RATE_US_V2_%s_STAR_DESC", tone)));
    if (auto* box = findChildById<engine::EditBox>(m_commentPage, "editbox"))
        box->setPlaceHolder(L_STR(to_string("FENWA_RATE_US_V2_%s_STAR_HOLDER", tone)));
}

void RateUsDialog::sendComment() {
    std::string text;
    if (auto* box = findChildById<engine::EditBox>(m_commentPage, "editbox"))
        text = box->getText();
    if (text.size() > kMaxCommentBytes)
        text.resize(kMaxCommentBytes);
    const int stars = m_starCount;
    // The answer shows the thank-you page either way; the dialog is held until it comes (or is dropped).
    NetworkUtils::POST("feedback", nlohmann::json{{"star", stars}, {"content", text}},
                       [self = engine::RefPtr<RateUsDialog>(this), stars](bool ok, const std::string&) {
                           if (ok)
                               Stats::onEvent("Rate_submit", nlohmann::json{{"stars", stars}});
                           if (self->getParent())
                               self->showThank();
                       });
}

void RateUsDialog::rate() {
    Stats::onEvent("Rate_submit", nlohmann::json{{"stars", m_starCount}});
    // Scheduled on the scene and capturing nothing from the dialog, so the request still fires
    // after the dismissal below.
    if (engine::Scene* scene = getDialogTargetScene())
        scene->scheduleOnce([](float) { fenwa::rateInApp(); }, 0.2f, "rate_app");
    notifyCallback(0);
    dismiss();
}

void RateUsDialog::later() {
    Stats::onEvent("Rate_later");
    notifyCallback(1);
    dismiss();
}

void RateUsDialog::hidePage(engine::Node* node) {
    if (!node)
        return;
    // Stops a pop-in that is still running, which would otherwise scale the page against the
    // shrinking.
    node->stopAllActions();
    node->runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, 0.0f), engine::Hide::create()}));
}

void RateUsDialog::showPage(engine::Node* node, float delay) {
    if (!node)
        return;
    // Zero scale keeps the page unseen during the delay. It then jumps to 0.2, overshoots to 1.15
    // and settles at 1, taking 0.32 s after the delay.
    node->setScale(0.0f);
    node->stopAllActions();
    node->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::Show::create(), engine::ScaleTo::create(0.0f, 0.2f),
         engine::ScaleTo::create(0.16f, 1.15f), engine::ScaleTo::create(0.16f, 1.0f)}));
}

void RateUsDialog::showEnterAnimation(float delay) {
    showPage(m_greetPage, delay);
    // The dialog's own opacity is its dimmed background, which fades from nothing to the
    // configured value while the greeting pops in.
    setOpacity(0);
    runAction(
        engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeTo::create(0.15f, getBgOpacity())}));
}

void RateUsDialog::showExitAnimation() {
    // Pages never reached are null and those already left are hidden, so normally just the current
    // one shrinks. Its 0.2 s matches the fade, after which the dialog removes itself.
    for (engine::Node* page : {m_greetPage, m_commentPage, m_thankPage}) {
        if (page && page->isVisible())
            hidePage(page);
    }
    runAction(engine::Sequence::create({engine::FadeOut::create(0.2f), engine::RemoveSelf::create()}));
}

}  // namespace zorvan
