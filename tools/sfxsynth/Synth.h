#pragma once

#include <cstdint>
#include <vector>

// A mono sound being built by adding layers onto a timeline: tones (additive, so every partial stays below
// the Nyquist limit and nothing aliases) and filtered noise, each with its own envelope. Every layer fades
// to silence at its own end, so layers never click where they stop; the finished sound is normalised and
// faded in and out, or turned into a seamless loop.
class Synth {
public:
    // How a layer's loudness moves: a linear rise over `attack`, an exponential fall with time constant
    // `decay` (0 for none), and a fade to silence over the last `release` seconds of the layer.
    struct Envelope {
        float attack = 0.005f;
        float decay = 0.0f;
        float release = 0.02f;
    };

    // A pitched layer. The frequency glides exponentially from `startHz` to `endHz`; `partials` are the
    // amplitudes of the harmonics 1, 2, 3, ...; `ratios`, when given, replaces the harmonic numbers with
    // free frequency ratios (bells).
    struct Tone {
        float startHz = 440.0f;
        float endHz = 440.0f;
        std::vector<float> partials{1.0f};
        std::vector<float> ratios;
        float vibratoHz = 0.0f;
        float vibratoDepth = 0.0f;  // a fraction of the frequency
        float partialDecay = 0.0f;  // partial n decays n times faster than this time constant (0: not at all)
    };

    // A noise layer through a state-variable filter whose cutoff glides from `startHz` to `endHz`.
    struct Noise {
        enum class Pass { Low, Band, High };
        Pass pass = Pass::Low;
        float startHz = 1000.0f;
        float endHz = 1000.0f;
        float resonance = 0.7f;  // the filter's Q
        std::uint32_t seed = 1;
    };

    // 32 kHz keeps all that these effects hold (no tone or filter corner above 5 kHz) and
    // takes a quarter less of the page's download than CD rate.
    explicit Synth(float seconds, int sampleRate = 32000);

    int sampleRate() const { return _rate; }
    const std::vector<float>& samples() const { return _samples; }

    // Adds a tone from `start` for `length` seconds at peak amplitude `amplitude`.
    void Add(const Tone& tone, float start, float length, float amplitude, const Envelope& envelope);
    // Adds filtered noise from `start` for `length` seconds.
    void Add(const Noise& noise, float start, float length, float amplitude, const Envelope& envelope);
    // Multiplies by 1 + depth * sin(2 pi hz t): a tremolo or a flutter.
    void Tremolo(float hz, float depth);
    // Rounds off the loudest parts (a tanh curve, `drive` times into it): a denser, louder blast.
    void Saturate(float drive);
    // Scales the sound so that its loudest sample is `peak`.
    void Normalize(float peak);
    // Fades the first `in` and the last `out` seconds with a raised cosine, so the sound starts and ends at
    // silence.
    void FadeEdges(float in, float out);
    // Folds the last `crossfade` seconds over the start, so that the sound repeats without a seam; the sound
    // gets that much shorter.
    void MakeLoop(float crossfade);

private:
    float EnvelopeAt(const Envelope& envelope, float t, float length) const;

    int _rate;
    std::vector<float> _samples;
};
