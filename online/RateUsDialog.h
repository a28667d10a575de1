#pragma once

#include "framework/ui/scenes/DialogBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zorvan {

class FeedbackHelperBase;
class FlatButton;

/// The pictures and layouts of the rate-us dialog; copied into it.
struct RateUsDialogOption {
    std::uint8_t bgOpacity = 128;
    std::string starSelected = "rate/star_sel.png";
    std::string starUnselected = "rate/star_unsel.png";
    std::string greetLayout = "layout/rate/rate_greet.xml";
    std::string commentLayout = "layout/rate/rate_comment.xml";
    std::string thankLayout = "layout/rate/rate_thank.xml";
};

/// The rating prompt: five stars on a greeting page; five stars open the store's review, fewer lead to a
/// comment page whose text goes to the game server, then a thank-you page. Reports 0 after a rating or
/// the comment flow, 1 when the player closes it to decide later. Made with
/// zorvan::create<zorvan::RateUsDialog>(provider) and added by its opener.
class RateUsDialog : public DialogBase {
public:
    static constexpr std::size_t kMaxCommentBytes = 2000;

    /// The default options, no entry delay.
    virtual bool init(FeedbackHelperBase* provider);
    virtual bool init(FeedbackHelperBase* provider, const RateUsDialogOption& options, float delay);

    [[nodiscard]] int getStarCount() const { return m_starCount; }
    [[nodiscard]] int getPage() const { return m_page; }

protected:
    void makeContent() override;
    void showEnterAnimation(float delay) override;
    void showExitAnimation() override;
    virtual void showComment();

private:
    void showGreet();
    void showThank();
    /// Takes the page's five "star_%d" buttons; a tap counts only while `page` is the current page.
    void bindStars(engine::Node* page, int pageNumber);
    void redoLayout();
    void sendComment();
    void rate();
    void later();
    static void hidePage(engine::Node* node);
    static void showPage(engine::Node* node, float delay);

    RateUsDialogOption m_options;
    FeedbackHelperBase* m_provider = nullptr;  // the process-wide configuration; may be null
    int m_starCount = 0;
    int m_page = 0;                       // 0 greeting, 1 comment, 2 thank-you
    engine::Node* m_greetPage = nullptr;  // our children once built
    engine::Node* m_commentPage = nullptr;
    engine::Node* m_thankPage = nullptr;
    std::vector<FlatButton*> m_stars;  // the current page's star buttons
};

}  // namespace zorvan
