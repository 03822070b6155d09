/*
 * Builds a sound by summing oscillator and filtered-noise layers into one float buffer, then
 * reshapes that whole buffer in place. Both Add overloads turn seconds into sample indexes, take
 * the frequency from Glide and the loudness from EnvelopeAt, and drop what would run past the
 * buffer's end. Saturate and Normalize measure the loudest sample, so they belong after the
 * layers, and Normalize after Saturate, which sets a peak of its own. MakeLoop shortens the
 * buffer, so later steps see only the loop.
 */
#include "tools/sfxsynth/Synth.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float pi = 3.14159265358979f;

// A small fixed generator: the same recipe gives the same file on every build and machine.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : _state(seed * 2654435761u + 1u) {}
    // The top 24 bits of the state fit a float exactly and map to -1 up to just under 1; the low
    // bits of such a generator repeat soonest, so they are shifted out.
    float Next() {
        _state = _state * 1664525u + 1013904223u;
        return static_cast<float>(_state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    std::uint32_t _state;
};

// Equal times give equal frequency ratios: from 110 to 440, fraction 0.5 gives 220. Both ends must
// be above zero.
float Glide(float from, float to, float fraction) {
    return from * std::pow(to / from, fraction);
}
}  // namespace

Synth::Synth(float seconds, int sampleRate)
    : _rate(sampleRate), _samples(static_cast<std::size_t>(seconds * static_cast<float>(sampleRate)), 0.0f) {}

float Synth::EnvelopeAt(const Envelope& envelope, float t, float length) const {
    float level = envelope.attack > 0.0f && t < envelope.attack ? t / envelope.attack : 1.0f;
    // Decay counts from the end of the attack: with attack 0.01 and decay 0.1, the level at t =
    // 0.11 is exp(-1), about 0.37.
    if (envelope.decay > 0.0f && t > envelope.attack)
        level *= std::exp(-(t - envelope.attack) / envelope.decay);
    float left = length - t;
    if (envelope.release > 0.0f && left < envelope.release)
        level *= 0.5f - 0.5f * std::cos(pi * std::max(left, 0.0f) / envelope.release);
    return level;
}

void Synth::Add(const Tone& tone, float start, float length, float amplitude, const Envelope& envelope) {
    auto first = static_cast<std::size_t>(start * static_cast<float>(_rate));
    auto count = static_cast<std::size_t>(length * static_cast<float>(_rate));
    float nyquist = 0.45f * static_cast<float>(_rate);
    double phase = 0.0;  // of the fundamental, in cycles
    for (std::size_t i = 0; i < count && first + i < _samples.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(_rate);
        float hz = Glide(tone.startHz, tone.endHz, t / length);
        if (tone.vibratoDepth > 0.0f)
            hz *= 1.0f + tone.vibratoDepth * std::sin(2.0f * pi * tone.vibratoHz * t);
        // Summing small steps keeps the pitch right while hz moves; hz * t would not, as it
        // applies the current hz to all the time before.
        phase += hz / static_cast<float>(_rate);
        float value = 0.0f;
        for (std::size_t p = 0; p < tone.partials.size(); ++p) {
            float ratio = tone.ratios.empty() ? static_cast<float>(p + 1) : tone.ratios[p];
            // Stops at the first partial that is too high, so `ratios` must ascend; at 44100
            // samples a second the cut is 19845 Hz.
            if (hz * ratio >= nyquist)
                break;
            float weight = tone.partials[p];
            if (tone.partialDecay > 0.0f)
                weight *= std::exp(-t * ratio / tone.partialDecay);
            // Only the product is wrapped: wrapping the phase itself would make a partial with a
            // ratio such as 2.76 jump at each wrap.
            value += weight * static_cast<float>(std::sin(2.0 * pi * std::fmod(phase * ratio, 1.0)));
        }
        _samples[first + i] += amplitude * EnvelopeAt(envelope, t, length) * value;
    }
}

void Synth::Add(const Noise& noise, float start, float length, float amplitude, const Envelope& envelope) {
    auto first = static_cast<std::size_t>(start * static_cast<float>(_rate));
    auto count = static_cast<std::size_t>(length * static_cast<float>(_rate));
    NoiseSource source(noise.seed);
    // state-variable filter in its trapezoidal form: stable however fast the cutoff moves
    float ic1 = 0.0f;
    float ic2 = 0.0f;
    float k = 1.0f / noise.resonance;
    for (std::size_t i = 0; i < count && first + i < _samples.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(_rate);
        // The cap keeps the argument of tan below pi / 2, where it would blow up.
        float hz = std::min(Glide(noise.startHz, noise.endHz, t / length), 0.45f * static_cast<float>(_rate));
        float g = std::tan(pi * hz / static_cast<float>(_rate));
        float a1 = 1.0f / (1.0f + g * (g + k));
        float a2 = g * a1;
        float a3 = g * a2;
        float v0 = source.Next();
        float v3 = v0 - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        // Both outputs above need the old state, so the integrators are updated only after them.
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        float out = noise.pass == Noise::Pass::Low    ? v2
                    : noise.pass == Noise::Pass::Band ? v1
                                                      : v0 - k * v1 - v2;
        _samples[first + i] += amplitude * EnvelopeAt(envelope, t, length) * out;
    }
}

void Synth::Tremolo(float hz, float depth) {
    for (std::size_t i = 0; i < _samples.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(_rate);
        _samples[i] *= 1.0f + depth * std::sin(2.0f * pi * hz * t);
    }
}

void Synth::Saturate(float drive) {
    float loudest = 0.0f;
    for (float s : _samples)
        loudest = std::max(loudest, std::abs(s));
    // Silence would divide by zero below. Otherwise the loudest sample ends at tanh(drive), about
    // 0.987 for a drive of 2.5, however loud the layers were.
    if (loudest <= 0.0f)
        return;
    for (float& s : _samples)
        s = std::tanh(drive * s / loudest);
}

void Synth::Normalize(float peak) {
    float loudest = 0.0f;
    for (float s : _samples)
        loudest = std::max(loudest, std::abs(s));
    if (loudest > 0.0f) {
        for (float& s : _samples)
            s *= peak / loudest;
    }
}

void Synth::FadeEdges(float in, float out) {
    auto fadeIn = static_cast<std::size_t>(in * static_cast<float>(_rate));
    auto fadeOut = static_cast<std::size_t>(out * static_cast<float>(_rate));
    std::size_t n = _samples.size();
    for (std::size_t i = 0; i < fadeIn && i < n; ++i)
        _samples[i] *= 0.5f - 0.5f * std::cos(pi * static_cast<float>(i) / static_cast<float>(fadeIn));
    for (std::size_t i = 0; i < fadeOut && i < n; ++i)
        _samples[n - 1 - i] *=
            0.5f - 0.5f * std::cos(pi * static_cast<float>(i) / static_cast<float>(fadeOut));
}

void Synth::MakeLoop(float crossfade) {
    auto overlap = static_cast<std::size_t>(crossfade * static_cast<float>(_rate));
    // With the overlap at most half the buffer, the tail read below never reaches samples already
    // blended. For example, 48510 samples with an overlap of 4410 leave 44100.
    if (overlap == 0 || overlap * 2 > _samples.size())
        return;
    std::size_t length = _samples.size() - overlap;
    // The tail continues the body's last sample, so it is laid over the start: where the loop wraps, the
    // start begins as pure tail and turns into itself. Equal-power weights keep uncorrelated noise level.
    for (std::size_t i = 0; i < overlap; ++i) {
        float w = static_cast<float>(i) / static_cast<float>(overlap);
        _samples[i] = _samples[i] * std::sin(0.5f * pi * w) + _samples[length + i] * std::cos(0.5f * pi * w);
    }
    _samples.resize(length);
}
