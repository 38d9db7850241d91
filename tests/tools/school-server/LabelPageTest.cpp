/*
 * Checks that a result page carries its text where labelOf reads it, and that an error page offers
 * no such place.
 */
#include "tools/school-server/LabelPage.h"

#include "tests/tools/school-server/LabelReading.h"

#include <gtest/gtest.h>

namespace lumora::school {
namespace {

TEST(LabelPage, HoldsTheTextAfterOneMarker) {
    const auto page = LabelPage::render("1234*ana");
    // Equal first and last positions rule out a second marker; the next check rules out none at
    // all.
    EXPECT_EQ(page.find(labelMarker), page.rfind(labelMarker));
    EXPECT_EQ(labelOf(page), "1234*ana");
    EXPECT_EQ(labelOf(LabelPage::render("")), "");
}

TEST(LabelPage, EscapesTextThatCouldEndTheLabelOrAddAMarker) {
    // Unescaped, the "<" would cut the label to "7*a".
    const auto page = LabelPage::render("7*a<b>\"Label1\">x&y'");
    EXPECT_EQ(page.find(labelMarker), page.rfind(labelMarker));
    EXPECT_EQ(labelOf(page), "7*a&lt;b&gt;&quot;Label1&quot;&gt;x&amp;y&#39;");
}

TEST(LabelPage, ErrorPagesHoldTheirTextAndNoMarker) {
    const auto page = LabelPage::renderError("ERRO: \"Label1\">1234");
    EXPECT_EQ(page.find(labelMarker), std::string::npos);
    EXPECT_NE(page.find("ERRO: &quot;Label1&quot;&gt;1234"), std::string::npos) << page;
}

} // namespace
} // namespace lumora::school
