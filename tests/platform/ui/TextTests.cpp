/*
 * Checks label text from markup to laid-out glyphs. The RichText tests parse strings and compare
 * the runs they split into. TextLayoutTest measures and builds lines with the library's regular
 * and bold fonts, and takes most expected sizes from the same font's advances, kerning and line
 * heights instead of fixed numbers. The last test goes through the Text component, where the
 * rectangle sets the wrapping width and a bad font surfaces as an AssetError.
 */
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "../../support/TempAssets.h"
#include "UiFixture.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/Template.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

using ::testing::HasSubstr;

namespace {
struct Expected {
    std::u32string text;
    float size;  // 0: the label's own size
};

void ExpectRuns(const std::string& markup, const std::vector<Expected>& expected) {
    RichText rich = RichText::Parse(markup, true);
    // A failed assert returns from this helper and not from the test, so the caller goes on to its
    // next markup; it also guards the indexing below.
    ASSERT_EQ(rich.runs.size(), expected.size()) << markup;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rich.runs[i].text, expected[i].text) << markup << " run " << i;
        EXPECT_EQ(rich.runs[i].size.value_or(0.0f), expected[i].size) << markup << " run " << i;
    }
}
}  // namespace

TEST(RichText, SizeTagsSplitTheTextIntoRunsAndAnythingElseStaysText) {
    ExpectRuns("<size=55>2</size><size=9> </size>nd", {{U"2", 55}, {U" ", 9}, {U"nd", 0}});
    ExpectRuns("plain", {{U"plain", 0}});
    // Sizes nest: closing the 40 returns to the 20, and closing that returns to the label's own
    // size.
    ExpectRuns("<size=20>a<size=40>b</size>c</size>d", {{U"a", 20}, {U"b", 40}, {U"c", 20}, {U"d", 0}});
    ExpectRuns("<size=30>runs to the end", {{U"runs to the end", 30}});
    ExpectRuns("<size=big>x", {{U"<size=big>x", 0}});
    ExpectRuns("a </size> b", {{U"a </size> b", 0}});
    ExpectRuns("1 < 2 > 0", {{U"1 < 2 > 0", 0}});
    // A size that is refused opens nothing, so its closing tag stays as text too.
    ExpectRuns("<size=-4>x</size>", {{U"<size=-4>x</size>", 0}});
    // The markup is UTF-8 and the runs hold code points: two bytes make the accented e and three
    // the euro sign. In the next case a byte that is not valid UTF-8 becomes the replacement
    // character.
    ExpectRuns("caf\xC3\xA9 \xE2\x82\xAC", {{U"caf\u00E9 \u20AC", 0}});
    ExpectRuns("bad \xFF byte", {{U"bad \uFFFD byte", 0}});
}

TEST(RichText, ColourAndBoldTagsCarryTheirLook) {
    RichText rich = RichText::Parse("<color=#FF000080>red</color> <b>bold</b><color=green>g</color>", true);
    ASSERT_EQ(rich.runs.size(), 4u);
    // The parentheses keep the macro from splitting its arguments at the commas inside the braces.
    // Hex 80 is 128 of 255.
    EXPECT_EQ(rich.runs[0].color, (Color{1, 0, 0, 128.0f / 255.0f}));
    EXPECT_FALSE(rich.runs[1].color.has_value());
    EXPECT_TRUE(rich.runs[2].bold);
    EXPECT_EQ(rich.runs[3].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(RichText::Parse("<b>x</b>", false).PlainText(), U"<b>x</b>") << "markup off: tags are text";
}

namespace {
class TextLayoutTest : public ::testing::Test {
protected:
    TextStyle Style(float size) {
        TextStyle style;
        // The style holds bare pointers, so the fonts member has to outlive it and keep both fonts
        // loaded.
        style.regular = fonts.Regular().get();
        style.boldFont = fonts.Bold().get();
        style.fontSize = size;
        return style;
    }
    const Font& font() { return *fonts.Regular(); }

    FontLibrary fonts;
};
}  // namespace

TEST_F(TextLayoutTest, MeasuresAdvancesKerningAndTallestLine) {
    glm::vec2 ab = TextLayout::Measure("AV", Style(20));
    EXPECT_NEAR(ab.x, font().Advance('A', 20) + font().Kerning('A', 'V', 20) + font().Advance('V', 20),
                1e-3f);
    EXPECT_NEAR(ab.y, font().LineHeight(20), 1e-3f);
    EXPECT_LT(font().Kerning('A', 'V', 20), 0.0f) << "the default font kerns AV";
    // a size tag scales its run and makes its line as tall as its largest glyphs
    glm::vec2 tagged = TextLayout::Measure("<size=40>AV</size>", Style(20));
    EXPECT_NEAR(tagged.x, 2.0f * ab.x, 1e-3f);
    EXPECT_NEAR(tagged.y, font().LineHeight(40), 1e-3f);
    glm::vec2 mixed = TextLayout::Measure("<size=55>2</size><size=9> </size>nd", Style(20));
    // The sum has a kerning term for n and d, which share a run, and none across the edges between
    // runs.
    EXPECT_NEAR(mixed.x,
                font().Advance('2', 55) + font().Advance(' ', 9) + font().Advance('n', 20) +
                    font().Kerning('n', 'd', 20) + font().Advance('d', 20),
                1e-3f);
    EXPECT_NEAR(mixed.y, font().LineHeight(55), 1e-3f);
    EXPECT_EQ(TextLayout::Measure("", Style(20)), glm::vec2(0.0f));
    EXPECT_NEAR(TextLayout::Measure("a\nb", Style(20)).y, 2.0f * font().LineHeight(20), 1e-3f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesInsideTheBoxAndAlignsEachLine) {
    TextStyle style = Style(20);
    float oneWord = TextLayout::Measure("Players", style).x;
    // One and a half words wide: Players fits, but Left does not fit after it.
    Rect box{0, 0, oneWord * 1.5f, 200};
    TextLayout layout = TextLayout::Build("Players Left", style, box);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_NEAR(layout.lines[0].width, oneWord, 1e-3f) << "the space at the break takes no room";

    style.alignment = TextAnchor::MiddleCenter;
    // The box is centred on the origin, so a centred line starts at minus half its width and the
    // block's top is half its height above zero.
    layout = TextLayout::Build("Hi", style, Rect{-100, -50, 200, 100});
    ASSERT_EQ(layout.lines.size(), 1u);
    float width = layout.lines[0].width;
    EXPECT_NEAR(layout.glyphs.front().pen.x, -width / 2, 1e-3f);
    float top = layout.lines[0].baseline + font().Ascent(20);
    EXPECT_NEAR(top - layout.size.y / 2, 0.0f, 1e-3f) << "the block is centred vertically";

    style.alignment = TextAnchor::LowerRight;
    layout = TextLayout::Build("Hi", style, Rect{0, 0, 200, 100});
    EXPECT_NEAR(layout.glyphs.front().pen.x, 200 - width, 1e-3f);

    TextLayout longWord = TextLayout::Build("Supercalifragilistic", Style(20), Rect{0, 0, 60, 100});
    EXPECT_GT(longWord.lines.size(), 1u) << "a word too long for the box breaks inside";
    for (const auto& line : longWord.lines)
        EXPECT_LE(line.width, 60.0f + 1e-3f);
}

TEST_F(UiFixture, LabelsLayOutInTheirRectangleAndMissingFontsAreNamed) {
    UiRect& rect = AddRect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 80}, {0, 0});
    auto& label = rect.object().Add<Text>();
    label.text = "4 Players Left";
    label.fontSize = 30;
    EXPECT_EQ(label.layout().lines.size(), 1u);
    EXPECT_GT(label.preferredWidth(), 100.0f);
    // The layout follows a plain field change: the next call to layout wraps again.
    label.fontSize = 60;
    EXPECT_GT(label.layout().lines.size(), 1u) << "a bigger font wraps in the same rectangle";
    EXPECT_FALSE(label.raycastTarget) << "labels let the pointer through";

    label.font = "/no/such/font.ttf";
    try {
        label.layout();
        FAIL() << "a missing font must be reported";
    } catch (const AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("/no/such/font.ttf"));
    }

    TempAssets files;
    files.Write("Fonts/notafont.ttf", "junk");
    RegisterPlatformComponents(engine.registry);
    // The first literal ends just after the quote that opens the font's path, and the last begins
    // with the one that closes it.
    std::string json = R"({"name": "t", "components": [{"type": "Text", "font": ")" +
                       (files.root / "Resources/Fonts/notafont.ttf").string() + R"("}]})";
    auto prefab = Template::Parse(json, "T.json", engine.assets);
    try {
        // The parse above stands outside the try, so it has to accept the font's name; the file is
        // refused when the label is spawned.
        engine.scene.Spawn(*prefab, glm::vec3(0), glm::quat(1, 0, 0, 0));
        FAIL() << "a file that is not a font must be reported";
    } catch (const AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("notafont.ttf: not a TrueType font"));
    }
}
