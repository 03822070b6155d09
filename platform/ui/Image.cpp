#include "platform/ui/Image.h"

#include "platform/render/Sprite.h"

void Image::Describe(FieldTable<Image>& t) {
    DescribeGraphic(t);
    t.Field("sprite", &Image::sprite)
        // "type" names the component in a template, so the image's own type goes by another name.
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("border", &Image::border)
        .Field("pixelsPerUnit", &Image::pixelsPerUnit);
}
