/*
 * Turns elapsed time into camera shake: Advance accumulates one phase, and both offset methods
 * only read it through Wobble, so their results stay the same until the next Advance.
 */
#include "platform/render/CameraNoise.h"

#include <cmath>

#include "math/SimMath.h"
#include "platform/scene/Transform.h"

namespace {
// A smooth wobble in -1..1 from three sines of unrelated frequencies, so it does not visibly repeat.
float Wobble(double phase, int channel) {
    constexpr double twoPi = 6.283185307179586;
    double seed = 0.37 * channel;
    // The weights add up to 1, which keeps the sum within -1..1.
    double value = 0.5 * SimMath::Sin(twoPi * (phase + seed)) +
                   0.3 * SimMath::Sin(twoPi * (phase * 2.17 + seed * 3.1)) +
                   0.2 * SimMath::Sin(twoPi * (phase * 3.73 + seed * 5.3));
    return static_cast<float>(value);
}
}  // namespace

void CameraNoise::Describe(FieldTable<CameraNoise>& t) {
    t.Field("amplitudeGain", &CameraNoise::amplitudeGain)
        .Field("frequencyGain", &CameraNoise::frequencyGain)
        .Field("positionAmplitude", &CameraNoise::positionAmplitude)
        .Field("rotationAmplitude", &CameraNoise::rotationAmplitude)
        .Field("frequency", &CameraNoise::frequency);
}

void CameraNoise::Advance(float dt) {
    // Adding up steps, rather than multiplying total time by the frequency, keeps the phase
    // continuous when either factor changes: 0.5 s at frequency 2 and gain 1 adds 1.
    _phase += static_cast<double>(dt) * frequency * frequencyGain;
}

glm::vec3 CameraNoise::positionOffset() const {
    return positionAmplitude * amplitudeGain *
           glm::vec3(Wobble(_phase, 0), Wobble(_phase, 1), Wobble(_phase, 2));
}

glm::quat CameraNoise::rotationOffset() const {
    // Channels 3 to 5 keep the turn out of step with the position's 0 to 2.
    glm::vec3 degrees = rotationAmplitude * amplitudeGain *
                        glm::vec3(Wobble(_phase, 3), Wobble(_phase, 4), Wobble(_phase, 5));
    return EulerDegrees(degrees);
}
