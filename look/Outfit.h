#pragma once

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/util/Color.h"

// The colours of a look, on the root of its template: what the torso, the arms and the legs of a
// character wearing it are painted in. It only carries them; Dresser reads them when it dresses someone.
class Outfit : public Component {
public:
    Color torso = Color::White();
    Color arms = Color::White();
    Color legs = Color::White();

    static void Describe(FieldTable<Outfit>& t) {
        t.Field("torso", &Outfit::torso).Field("arms", &Outfit::arms).Field("legs", &Outfit::legs);
    }
};
