// bombtag_sfxsynth: writes the game's sound effects as WAV files. Run by the build:
//     bombtag_sfxsynth OUTPUT_FOLDER NAME...
// Each name must have a recipe below; the file is OUTPUT_FOLDER/NAME.wav. Every recipe is a few layers on
// a timeline, so a sound can be tuned here and heard after the next build.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tools/sfxsynth/Synth.h"
#include "tools/sfxsynth/WavWriter.h"

namespace {
using Tone = Synth::Tone;
using Noise = Synth::Noise;
using Envelope = Synth::Envelope;

// Equal-tempered notes, in hertz.
constexpr float B3 = 246.94f, C4 = 261.63f, E4 = 329.63f, F4 = 349.23f, Fs4 = 369.99f, G4 = 392.0f,
                C5 = 523.25f, E5 = 659.25f, G5 = 783.99f, B5 = 987.77f, C6 = 1046.5f, E6 = 1318.5f;

// Timbres: a flute-like pure tone, a mellow hollow one, a warm brassy one.
const std::vector<float> pure{1.0f, 0.18f, 0.06f};
const std::vector<float> hollow{1.0f, 0.0f, 0.25f, 0.0f, 0.1f, 0.0f, 0.04f};
const std::vector<float> brassy{1.0f, 0.55f, 0.35f, 0.2f, 0.12f, 0.06f};

Tone Steady(float hz, const std::vector<float>& partials) {
    Tone tone;
    tone.startHz = hz;
    tone.endHz = hz;
    tone.partials = partials;
    return tone;
}

Tone Glide(float fromHz, float toHz, const std::vector<float>& partials) {
    Tone tone = Steady(fromHz, partials);
    tone.endHz = toHz;
    return tone;
}

Noise Filtered(Noise::Pass pass, float fromHz, float toHz, std::uint32_t seed, float resonance = 0.7f) {
    Noise noise;
    noise.pass = pass;
    noise.startHz = fromHz;
    noise.endHz = toHz;
    noise.seed = seed;
    noise.resonance = resonance;
    return noise;
}

// A plain one-shot: normalised, and faded at both ends so it never clicks.
Synth Finish(Synth sound, float peak) {
    sound.Normalize(peak);
    sound.FadeEdges(0.002f, 0.01f);
    return sound;
}

// The hand-out tick: a short round beep.
Synth Beep() {
    Synth s(0.14f);
    s.Add(Steady(880.0f, pure), 0.0f, 0.13f, 1.0f, {0.004f, 0.07f, 0.03f});
    return Finish(s, 0.8f);
}

// The bomb goes live: a bright bell strike (played higher still by the game).
Synth BeepT() {
    Synth s(0.65f);
    Tone bell = Steady(660.0f, {1.0f, 0.6f, 0.4f, 0.25f});
    bell.ratios = {1.0f, 2.0f, 2.76f, 5.4f};
    bell.partialDecay = 0.5f;
    s.Add(bell, 0.0f, 0.64f, 1.0f, {0.002f, 0.25f, 0.08f});
    return Finish(s, 0.8f);
}

// Got rid of the bomb: a quick rising major arpeggio.
Synth Good() {
    Synth s(0.45f);
    Envelope note{0.008f, 0.12f, 0.04f};
    s.Add(Steady(C5, hollow), 0.0f, 0.16f, 0.8f, note);
    s.Add(Steady(E5, hollow), 0.08f, 0.16f, 0.8f, note);
    s.Add(Steady(G5, hollow), 0.16f, 0.28f, 0.9f, {0.005f, 0.16f, 0.08f});
    return Finish(s, 0.8f);
}

// Caught the bomb: a falling "uh-oh".
Synth Bad() {
    Synth s(0.55f);
    s.Add(Steady(E4, hollow), 0.0f, 0.2f, 0.9f, {0.01f, 0.0f, 0.05f});
    s.Add(Glide(C4, B3, hollow), 0.2f, 0.34f, 1.0f, {0.01f, 0.3f, 0.12f});
    return Finish(s, 0.7f);
}

// The blast: a deep thump under a roar of noise closing down, with a crack at the start.
Synth Explode() {
    Synth s(1.4f);
    s.Add(Glide(110.0f, 32.0f, {1.0f, 0.3f}), 0.0f, 0.8f, 1.0f, {0.003f, 0.22f, 0.2f});
    s.Add(Filtered(Noise::Pass::Low, 5000.0f, 180.0f, 11), 0.0f, 1.38f, 1.5f, {0.002f, 0.38f, 0.3f});
    s.Add(Filtered(Noise::Pass::Band, 1800.0f, 900.0f, 12, 1.2f), 0.0f, 0.12f, 0.8f, {0.001f, 0.03f, 0.04f});
    s.Saturate(2.5f);
    return Finish(s, 0.9f);
}

// The player is blown up: a cartoon slide down with a wobble.
Synth Oops() {
    Synth s(0.5f);
    Tone slide = Glide(900.0f, 280.0f, pure);
    slide.vibratoHz = 8.0f;
    slide.vibratoDepth = 0.03f;
    s.Add(slide, 0.0f, 0.48f, 1.0f, {0.01f, 0.0f, 0.08f});
    return Finish(s, 0.65f);
}

// Bumping into a bot: a short punch.
Synth Hit() {
    Synth s(0.2f);
    s.Add(Glide(170.0f, 55.0f, {1.0f, 0.25f}), 0.0f, 0.19f, 1.0f, {0.002f, 0.06f, 0.05f});
    s.Add(Filtered(Noise::Pass::Low, 2500.0f, 500.0f, 21), 0.0f, 0.08f, 0.6f, {0.001f, 0.025f, 0.03f});
    return Finish(s, 0.8f);
}

// A trigger plate: a crisp two-part mechanical click.
Synth TriggerClick() {
    Synth s(0.1f);
    s.Add(Filtered(Noise::Pass::Band, 3200.0f, 3200.0f, 31, 4.0f), 0.004f, 0.018f, 1.0f,
          {0.0005f, 0.005f, 0.006f});
    s.Add(Filtered(Noise::Pass::Band, 2400.0f, 2400.0f, 32, 4.0f), 0.039f, 0.02f, 0.8f,
          {0.0005f, 0.006f, 0.008f});
    s.Add(Steady(2200.0f, {1.0f}), 0.039f, 0.03f, 0.25f, {0.001f, 0.008f, 0.01f});
    return Finish(s, 0.7f);
}

// A soft footstep: a muffled scuff over a low tap; each foot a little different.
Synth Step(float scuffHz, float tapHz, std::uint32_t seed) {
    Synth s(0.12f);
    s.Add(Filtered(Noise::Pass::Low, scuffHz, scuffHz * 0.6f, seed), 0.0f, 0.11f, 1.0f,
          {0.004f, 0.03f, 0.04f});
    s.Add(Glide(tapHz, tapHz * 0.7f, {1.0f}), 0.0f, 0.06f, 0.5f, {0.002f, 0.02f, 0.02f});
    return Finish(s, 0.5f);
}

// A coin: two high chime notes, the second ringing on.
Synth CoinCollect() {
    Synth s(0.45f);
    s.Add(Steady(B5, pure), 0.0f, 0.08f, 0.7f, {0.002f, 0.0f, 0.02f});
    s.Add(Steady(E6, pure), 0.07f, 0.37f, 0.9f, {0.002f, 0.12f, 0.1f});
    return Finish(s, 0.7f);
}

// A button press: a small soft pop.
Synth Button() {
    Synth s(0.08f);
    s.Add(Glide(1300.0f, 600.0f, {1.0f, 0.1f}), 0.0f, 0.06f, 1.0f, {0.001f, 0.018f, 0.02f});
    s.Add(Filtered(Noise::Pass::Band, 4000.0f, 4000.0f, 41, 2.0f), 0.0f, 0.01f, 0.3f,
          {0.0005f, 0.003f, 0.004f});
    return Finish(s, 0.7f);
}

// Winning: a rising fanfare into a held major chord.
Synth LevelSuccess() {
    Synth s(1.45f);
    Envelope note{0.006f, 0.15f, 0.04f};
    const float steps[] = {G4, C5, E5};
    for (int i = 0; i < 3; ++i)
        s.Add(Steady(steps[i], brassy), 0.11f * static_cast<float>(i), 0.14f, 0.7f, note);
    for (float hz : {C5, E5, G5, C6}) {
        Tone chord = Steady(hz, brassy);
        chord.vibratoHz = 5.0f;
        chord.vibratoDepth = 0.004f;
        s.Add(chord, 0.33f, 1.1f, 0.45f, {0.01f, 0.55f, 0.3f});
    }
    return Finish(s, 0.85f);
}

// The player is out: a droopy, fluttering raspberry.
Synth Fart() {
    Synth s(0.7f);
    Tone buzz = Glide(95.0f, 68.0f, {1.0f, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f, 0.12f, 0.1f});
    buzz.vibratoHz = 11.0f;
    buzz.vibratoDepth = 0.08f;
    s.Add(buzz, 0.0f, 0.68f, 1.0f, {0.02f, 0.0f, 0.15f});
    s.Add(Filtered(Noise::Pass::Low, 400.0f, 250.0f, 51), 0.0f, 0.68f, 0.5f, {0.02f, 0.0f, 0.15f});
    s.Tremolo(17.0f, 0.35f);
    return Finish(s, 0.7f);
}

// Losing: a slow sad slide down four notes, the last one wavering.
Synth LevelFail() {
    Synth s(1.55f);
    Envelope note{0.015f, 0.0f, 0.06f};
    const float steps[] = {G4, Fs4, F4};
    for (int i = 0; i < 3; ++i)
        s.Add(Steady(steps[i], hollow), 0.27f * static_cast<float>(i), 0.28f, 0.8f, note);
    Tone last = Steady(E4, hollow);
    last.vibratoHz = 5.0f;
    last.vibratoDepth = 0.015f;
    s.Add(last, 0.81f, 0.72f, 0.9f, {0.015f, 0.5f, 0.25f});
    return Finish(s, 0.65f);
}

// The burning fuse: a fizz with a crackle, made to loop without a seam.
Synth Fuse() {
    Synth s(1.1f);
    s.Add(Filtered(Noise::Pass::Band, 3200.0f, 3200.0f, 61, 0.9f), 0.0f, 1.1f, 0.6f, {0.0f, 0.0f, 0.0f});
    s.Add(Filtered(Noise::Pass::Low, 900.0f, 900.0f, 62), 0.0f, 1.1f, 0.3f, {0.0f, 0.0f, 0.0f});
    // crackles at fixed, irregular moments
    const float pops[] = {0.07f, 0.19f, 0.23f, 0.41f, 0.55f, 0.62f, 0.79f, 0.88f, 0.97f};
    std::uint32_t seed = 70;
    for (float at : pops)
        s.Add(Filtered(Noise::Pass::Band, 3000.0f, 3000.0f, seed++, 2.0f), at, 0.012f, 0.9f,
              {0.0005f, 0.003f, 0.004f});
    s.Tremolo(6.0f, 0.15f);
    s.MakeLoop(0.1f);
    s.Normalize(0.6f);
    return s;
}

const std::map<std::string, std::function<Synth()>>& Recipes() {
    static const std::map<std::string, std::function<Synth()>> recipes{
        {"Beep", Beep},
        {"BeepT", BeepT},
        {"Good", Good},
        {"Bad", Bad},
        {"Explode", Explode},
        {"Oops", Oops},
        {"Hit", Hit},
        {"TriggerClick", TriggerClick},
        {"LeftF", [] { return Step(650.0f, 95.0f, 81); }},
        {"RightF", [] { return Step(820.0f, 110.0f, 82); }},
        {"CoinCollect", CoinCollect},
        {"Button", Button},
        {"LevelSuccess", LevelSuccess},
        {"Fart", Fart},
        {"LevelFail", LevelFail},
        {"Fuse", Fuse},
    };
    return recipes;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER NAME...\n", argv[0]);
        return 2;
    }
    try {
        std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        for (int i = 2; i < argc; ++i) {
            auto recipe = Recipes().find(argv[i]);
            if (recipe == Recipes().end()) {
                std::fprintf(stderr, "bombtag_sfxsynth: no recipe for the sound \"%s\"\n", argv[i]);
                return 1;
            }
            Synth sound = recipe->second();
            WriteWav(folder / (recipe->first + ".wav"), sound.samples(), sound.sampleRate());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bombtag_sfxsynth: %s\n", e.what());
        return 1;
    }
    return 0;
}
