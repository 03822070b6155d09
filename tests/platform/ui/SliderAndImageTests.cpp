/*
 * Checks sliders and images first as rectangles, then as the vertices they are drawn with. The
 * slider test sets values and reads the fill's screen rectangle straight back. The drawing tests
 * share CanvasDrawingTest: they change components, call Draw to batch the scene into a fresh
 * DrawLayer, and inspect its vertices, indices and batches, so a change shows in the next Draw
 * without an engine step. The last test reads an image's fields from a template.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/assets/Template.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/render/CanvasBatcher.h"
#include "platform/render/DrawLayer.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

TEST_F(UiFixture, SliderClampsItsValueAndStretchesItsFill) {
    UiRect& bar =
        AddRect("LevelProgress", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 20}, {0, 0});
    UiRect& fill = AddFullRect("Fill", &bar.transform());
    auto& slider = bar.object().Add<Slider>();
    slider.maxValue = 100.0f;
    slider.fillRect = &fill;
    slider.SetValue(40.0f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.4f);
    // The 300 by 20 bar is centred on (240, 400), so it starts at (90, 390); 0.4 of 300 is 120.
    ExpectRect(fill.screenRect(), {90, 390, 120, 20}, "fill covers 40 of 100 from the left");
    slider.SetValue(250.0f);
    EXPECT_FLOAT_EQ(slider.value(), 100.0f);
    slider.SetValue(-3.0f);
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);
    slider.wholeNumbers = true;
    slider.SetNormalizedValue(0.337f);
    // 0.337 of the range 0 to 100 is 33.7, which whole numbers round to 34 rather than cut to 33.
    EXPECT_FLOAT_EQ(slider.value(), 34.0f);
    slider.direction = SliderDirection::BottomToTop;
    slider.SetValue(50.0f);
    ExpectRect(fill.screenRect(), {90, 390, 300, 10}, "fill covers the lower half");
}

namespace {
class CanvasDrawingTest : public UiFixture {
protected:
    DrawLayer Draw() {
        DrawLayer layer;
        CanvasBatcher(atlas).Build(engine.scene, layer);
        return layer;
    }
    // Adds up the triangles' areas in screen pixels, each half the cross product of two sides. The
    // absolute value makes winding irrelevant, and overlapping triangles would count twice. A 100
    // by 100 quad gives 5000 + 5000.
    static float Area(const DrawLayer& layer) {
        float area = 0.0f;
        for (std::size_t i = 0; i + 2 < layer.indices.size(); i += 3) {
            glm::vec3 a = layer.vertices[layer.indices[i]].position;
            glm::vec3 b = layer.vertices[layer.indices[i + 1]].position;
            glm::vec3 c = layer.vertices[layer.indices[i + 2]].position;
            area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        }
        return area;
    }
    GlyphAtlas atlas;
};
}  // namespace

TEST_F(CanvasDrawingTest, AlphaMultipliesDownTheHierarchyAndHidesWhatIsInvisible) {
    UiRect& panel = AddRect("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0});
    auto& group = panel.object().Add<CanvasGroup>();
    group.alpha = 0.5f;
    UiRect& icon = AddFullRect("Icon", &panel.transform());
    auto& image = icon.object().Add<Image>();
    image.color = Color{1, 0.5f, 0, 0.5f};
    EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.25f);
    DrawLayer layer = Draw();
    // The panel has a group but no Image, so the four vertices are the icon's.
    ASSERT_EQ(layer.vertices.size(), 4u);
    // 0.5 from the group times 0.5 from the image's own colour. The green below stays 0.5, so
    // colour is not multiplied by alpha.
    EXPECT_FLOAT_EQ(layer.vertices[0].color.w, 0.25f);
    EXPECT_FLOAT_EQ(layer.vertices[0].color.y, 0.5f);

    group.alpha = 0.0f;
    EXPECT_TRUE(Draw().vertices.empty());
    // Back to full alpha, so that the empty layer below comes from the inactive object and not
    // from the group.
    group.alpha = 1.0f;
    icon.object().SetActive(false);
    EXPECT_TRUE(Draw().vertices.empty());
}

TEST_F(CanvasDrawingTest, ParentsDrawBeforeChildrenAndLabelsDrawInsideTheirRectangle) {
    UiRect& panel = AddRect("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 100}, {0, 0});
    panel.object().Add<Image>().color = Color{0, 0, 0, 1};
    UiRect& title = AddFullRect("Title", &panel.transform());
    auto& text = title.object().Add<Text>();
    text.text = "Great!";
    text.fontSize = 40;
    text.alignment = TextAnchor::MiddleCenter;
    DrawLayer layer = Draw();
    ASSERT_EQ(layer.batches.size(), 2u);
    EXPECT_EQ(layer.batches[0].texture, DrawTexture::White);
    EXPECT_EQ(layer.batches[1].texture, DrawTexture::Glyphs);
    EXPECT_EQ(layer.batches[1].indexCount, 6u * 6u) << "one quad per visible glyph";
    // The first four vertices are the panel's image, so the label's start at the fifth.
    for (std::size_t i = 4; i < layer.vertices.size(); ++i) {
        glm::vec3 p = layer.vertices[i].position;
        EXPECT_TRUE(Rect({40, 350, 400, 100}).Contains({p.x, p.y})) << p.x << ", " << p.y;
    }
}

TEST_F(CanvasDrawingTest, FilledImagesCoverTheirFractionOfTheRectangle) {
    UiRect& rect = AddRect("Fill", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0});
    auto& image = rect.object().Add<Image>();
    image.type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
    };
    // The radial amounts are multiples of an eighth because a sweep by angle covers an equal share
    // of a square's area at those points but not between them. An eighth turn from a side's middle
    // is a triangle of 50 * 50 / 2 = 1250, which is 0.125 of 10000, whereas a sixteenth gives
    // about 518 instead of 625.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.3f}, {FillMethod::Horizontal, 1, 0.6f},
        {FillMethod::Vertical, 0, 0.5f},   {FillMethod::Radial360, 0, 0.125f},
        {FillMethod::Radial360, 2, 0.25f}, {FillMethod::Radial360, 1, 0.625f},
        {FillMethod::Radial360, 3, 0.0f},
    };
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = c.amount;
        // The origin moves the filled part without changing its area, so it has no place in the
        // expected value.
        EXPECT_NEAR(Area(Draw()), c.amount * 100.0f * 100.0f, 1.0f)
            << static_cast<int>(c.method) << " from " << c.origin << " by " << c.amount;
    }
    // fillAmount is still 0 from the last case, so a full square shows that a simple image ignores
    // it.
    image.type = ImageType::Simple;
    EXPECT_NEAR(Area(Draw()), 100.0f * 100.0f, 1.0f);
}

TEST_F(CanvasDrawingTest, RimmedLabelsDrawTheirRimUnderTheGlyphs) {
    UiRect& rect = AddRect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 60}, {0, 0});
    auto& text = rect.object().Add<Text>();
    text.text = "Hi";
    text.fontSize = 40;
    text.color = Color{1, 1, 1, 0.5f};
    DrawLayer plain = Draw();
    ASSERT_EQ(plain.vertices.size(), 2u * 4u);

    text.outlineColor = Color{0, 0, 0, 0.8f};
    text.outlineWidth = 2.0f;
    DrawLayer rimmed = Draw();
    ASSERT_EQ(rimmed.vertices.size(), 2u * 2u * 4u) << "one rim quad and the glyph itself per glyph";
    ASSERT_EQ(rimmed.batches.size(), 2u) << "every rim first, then every glyph, in drawing order";
    EXPECT_EQ(rimmed.batches[0].texture, DrawTexture::GlyphRims);
    EXPECT_EQ(rimmed.batches[1].texture, DrawTexture::Glyphs);
    const std::size_t rimVertices = 2u * 4u;
    for (std::size_t i = 0; i < rimmed.vertices.size(); ++i) {
        glm::vec4 c = rimmed.vertices[i].color;
        if (i < rimVertices) {
            EXPECT_FLOAT_EQ(c.x, 0.0f) << "rim first, at " << i;
            // The outline's alpha of 0.8 is not multiplied in here, else this would be 0.4.
            EXPECT_FLOAT_EQ(c.w, 0.5f) << "the label's alpha: the atlas holds the rim's own, at " << i;
        } else {
            EXPECT_FLOAT_EQ(c.x, 1.0f) << "then the glyphs, at " << i;
        }
    }
    // Each glyph's rim quad reaches beyond the glyph's by at least the rim's width on every side.
    for (std::size_t glyph = 0; glyph < 2; ++glyph) {
        glm::vec3 rimLow = rimmed.vertices[glyph * 4].position;  // bottom-left, then top-right two later
        glm::vec3 rimHigh = rimmed.vertices[glyph * 4 + 2].position;
        glm::vec3 low = rimmed.vertices[rimVertices + glyph * 4].position;
        glm::vec3 high = rimmed.vertices[rimVertices + glyph * 4 + 2].position;
        EXPECT_LE(rimLow.x, low.x - 2.0f) << glyph;
        EXPECT_LE(rimLow.y, low.y - 2.0f) << glyph;
        EXPECT_GE(rimHigh.x, high.x + 2.0f) << glyph;
        EXPECT_GE(rimHigh.y, high.y + 2.0f) << glyph;
    }
    // Turning the rim on must not shift the glyphs: the second half of the rimmed vertices equals
    // the plain ones.
    for (std::size_t i = 0; i < plain.vertices.size(); ++i)
        EXPECT_EQ(rimmed.vertices[rimVertices + i].position, plain.vertices[i].position);

    // The width stays at 2, so it is the alpha alone that removes the rims.
    text.outlineColor.a = 0.0f;
    EXPECT_EQ(Draw().vertices.size(), plain.vertices.size()) << "a transparent rim draws nothing";
}

TEST_F(UiFixture, AnImagesTypeAndBordersComeFromATemplate) {
    RegisterPlatformComponents(engine.registry);
    // The image's type is read from imageType, since type already names the component.
    auto panel = Template::Parse(R"({"name": "Panel", "components": [{"type": "UiRect"},
        {"type": "Image", "imageType": "Sliced", "border": [24, 24, 24, 24], "pixelsPerUnit": 1.2}]})",
                                 "Panel.json", engine.assets);
    SceneObject& made = engine.scene.Spawn(*panel, {0, 0, 0}, glm::quat(1, 0, 0, 0), &canvas->transform());
    Image* image = made.Get<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->type, ImageType::Sliced);
    EXPECT_EQ(image->border, glm::vec4(24.0f));
    EXPECT_FLOAT_EQ(image->pixelsPerUnit, 1.2f);
}
