#pragma once

#include "look/ColorizeType.h"
#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/util/Color.h"

namespace Entities {
// A level's colour mood: from one main colour it derives fog, sky and platform colours by HSV shifts
// and applies fog and sky to the global rendering settings when the level is created.
class LevelMood : public Component {
public:
    static void Describe(FieldTable<LevelMood>& t);

    void OnCreate() override;
    // Paints `item`'s first material with the line colour and two darker shades of it.
    void SetXObject(SceneObject& item);

    // Exposed for tests and for scene set-up.
    Color AutoColorize(ColorizeType cType, float cPower = 1.0f) const;
    static Color ShadeIt(Color colorH, float sPower = 2.0f);

    Color moodMain{0, 0, 0, 0};
    bool autoColorize = true;
    bool fogActive = true;
    float fogDistanceEnd = 400.0f;
    float fogDistanceStart = 75.0f;
    Color fogColor = Color::Black();
    Color skyTopColor = Color::Black();
    Color skyBottomColor = Color::Black();
    Color platformBottom = Color::Black();
    Color platformLine = Color::Black();
    Color platformMiddle = Color::Black();  // scene-set only
    Color platformMiddleSet{0, 0, 0, 0};    // copy of moodMain made at creation
    Color platformTop = Color::Black();
    Color ground{0.5f, 0.5f, 0.5f, 1.0f};  // scene-set only
};
}  // namespace Entities
