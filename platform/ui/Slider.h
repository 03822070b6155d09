#pragma once

#include "platform/ui/NamedEnum.h"

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class UiRect;

// Which edge a slider's fill grows from.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct FieldCodec<SliderDirection> {
    static Assigner<SliderDirection> Parse(const TemplateValue& v) {
        static constexpr std::array<std::string_view, 4> names = {"LeftToRight", "RightToLeft", "BottomToTop",
                                                                  "TopToBottom"};
        return ParseNamedEnum<SliderDirection>(v, names);
    }
};

// A bar that shows a value between a minimum and a maximum by how far its fill rectangle reaches: the
// fill's anchors are set to cover that fraction of its parent, from the slider's starting edge.
class Slider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;  // values are rounded to whole numbers
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<UiRect> fillRect;  // the fill; none: the slider keeps its value and shows nothing

    static void Describe(FieldTable<Slider>& t);
    // Clamps the value read from a template and sets the fill.
    void OnCreate() override;

    float value() const { return _value; }
    // Sets the value, clamped to the range (and rounded with whole numbers), and moves the fill.
    void SetValue(float value);
    // The value as a fraction of the range: 0 at the minimum, 1 at the maximum (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

private:
    void UpdateFill();

    float _value = 0.0f;
};
