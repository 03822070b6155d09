#pragma once

#include "platform/ui/NamedEnum.h"

#include <glm/glm.hpp>
#include <memory>

#include "platform/ui/Graphic.h"

struct Sprite;

// How an image fills its rectangle: stretched whole, as nine slices whose corners keep their size,
// or cut to a fraction of the rectangle.
enum class ImageType { Simple, Sliced, Filled };

template <>
struct FieldCodec<ImageType> {
    static Assigner<ImageType> Parse(const TemplateValue& v) {
        static constexpr std::array<std::string_view, 3> names = {"Simple", "Sliced", "Filled"};
        return ParseNamedEnum<ImageType>(v, names);
    }
};
// Which way a filled image grows: across, upwards, or around its centre.
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct FieldCodec<FillMethod> {
    static Assigner<FillMethod> Parse(const TemplateValue& v) {
        static constexpr std::array<std::string_view, 3> names = {"Horizontal", "Vertical", "Radial360"};
        return ParseNamedEnum<FillMethod>(v, names);
    }
};

// A sprite (or a plain colour without one) drawn in its element's rectangle, tinted by its colour.
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;      // none: a plain rectangle of the colour
    ImageType type = ImageType::Simple;  // "imageType" in templates, where "type" names the component
    FillMethod fillMethod = FillMethod::Horizontal;
    // Where a fill starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom,
    // 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1.0f;  // 0..1 of the image shown when filled
    bool fillClockwise = true;
    bool preserveAspect = false;  // keep the sprite's shape, centred in the rectangle (simple and filled)
    glm::vec4 border{0.0f};       // sliced: left, bottom, right and top borders in sprite pixels
    float pixelsPerUnit = 1.0f;   // sliced: sprite pixels per canvas unit of border

    static void Describe(FieldTable<Image>& t);
};
