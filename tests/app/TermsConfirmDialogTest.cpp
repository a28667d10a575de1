/*
 * Checks how the consent dialog turns its short tags into rich text markup, and how the page is
 * sized around the wrapped text and stores the player's consent. The formatting is called directly
 * on strings; the second test shows the dialog and taps its button.
 */
#include "app/TermsConfirmDialog.h"

#include "engine/render/RichText.h"
#include "framework/platform/storage/Settings.h"
#include "tests/app/AppTestFixture.h"

namespace {

class TermsConfirmDialogTest : public app_test::AppDialogTest {};

TEST_F(TermsConfirmDialogTest, FormatRichTextTurnsTheSixTagsIntoColourAndLinkMarkup) {
    const std::string terms = "<u><a href='https://www.tarnesk.example/useragreement.html'>";
    const std::string privacy = "<u><a href='https://www.tarnesk.example/privacy.html'>";
    // Tags are matched by case, so the lower-case row comes back unchanged, and a repeated tag is
    // replaced each time.
    const std::pair<std::string, std::string> rows[] = {
        {"plain text", "plain text"},
        {"<B>one</B> and <B>two</B>", "<font color='#1A7BFF'>one</font> and <font color='#1A7BFF'>two</font>"},
        {"read <A1>the terms</A1>.", "read " + terms + "the terms</a></u>."},
        {"read <A2>the policy</A2>.", "read " + privacy + "the policy</a></u>."},
        {"lower <b>case</b> and <a1>x</a1>", "lower <b>case</b> and <a1>x</a1>"},
    };
    for (const auto& [input, output] : rows) EXPECT_EQ(formatRichText(input), output) << input;

    // The addresses are read from the settings at the time of the call, so the same tags now carry
    // the new values.
    useAppSettings(R"({"terms_url": "", "privacy_url": ""})");
    EXPECT_EQ(formatRichText("<A1>t</A1><A2>p</A2>"), "<u><a href=''>t</a></u><u><a href=''>p</a></u>");
}

TEST_F(TermsConfirmDialogTest, ThePageGrowsWithItsTextAndAcceptingRecordsTheConsent) {
    auto* dialog = zorvan::show<TermsConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getBgOpacity(), 102);
    EXPECT_EQ(events("Privacy_terms_dialog_show"), 1);
    engine::RichText* text = dialog->getRichText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getContentSize().width, TermsConfirmDialog::kTextWidth);
    EXPECT_GT(text->getLines().size(), 1u);  // wrapped at 514
    const float height = dialog->getContent()->getContentSize().height;
    // A text 100 high gives a page of 328 with the text's top at 271, which leaves 57 above it and
    // 171 below.
    EXPECT_FLOAT_EQ(height, text->getContentSize().height + 228.0f);
    EXPECT_FLOAT_EQ(text->getBoundingBox().getMaxY(), height - 57.0f);
    bool linked = false;
    // One run has to be both underlined and linked; two runs with one property each would not do.
    for (const auto& run : text->getRuns()) linked = linked || (run.underline && !run.link.empty());
    EXPECT_TRUE(linked);

    advance(0.6f);
    shot("terms_confirm_dialog.png");
    tap(button(dialog, "btn_confirm"));
    EXPECT_TRUE(Settings::getBool(Settings::kAcceptPrivacy, false));
    EXPECT_EQ(events("Privacy_terms_dialog_accept"), 1);
    EXPECT_TRUE(dialog->isDismissed());
}

}  // namespace
