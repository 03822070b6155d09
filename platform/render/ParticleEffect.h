#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/util/Color.h"
#include "platform/util/Random.h"

struct Material;
class Mesh;
struct Sprite;

// A small CPU particle emitter drawn as camera-facing sprites. While playing it emits `burst`
// particles at the start of each cycle and `rate` per second for `duration` seconds, then starts a new
// cycle if it loops or stops emitting if not. Particles leave from a sphere of `emitRadius` in a cone of
// `spreadAngle` around the object's up axis at `speed`, fall with `gravity`, and shrink or grow and fade
// from the start to the end size and colour over their lifetime. Particles move with the object unless
// `worldSpace`. Time is the game's scaled time. Its random draws are its own, so effects never shift the
// game's random sequence. Particles are soft dots or a sprite facing the camera, or, with a `mesh`, small
// copies of that mesh tumbling at `spin` degrees a second and tinted by the particle's colour. An effect
// that is `destroyWhenDone` removes its object (and so the effects below it) once it and every effect
// below it have played out, counted in time from Play, so the removal does not hang on the simulation.
class ParticleEffect : public Component {
public:
    struct Particle {
        glm::vec3 position;  // world, or the object's local space
        glm::vec3 velocity;
        float age;
        float lifetime;
        glm::vec3 spinAxis{0.0f, 1.0f, 0.0f};  // of a mesh particle
    };

    bool playOnCreate = false;
    bool looping = false;
    float duration = 1.0f;
    float rate = 10.0f;
    int burst = 0;
    int maxParticles = 200;
    float lifetime = 1.0f;
    float speed = 2.0f;
    float speedSpread = 0.3f;   // speeds vary by this fraction either way
    float spreadAngle = 25.0f;  // degrees from the up axis; 180 sends particles every way
    float emitRadius = 0.0f;
    float startSize = 0.3f;
    float endSize = 0.1f;
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravity = 0.0f;  // world units per second squared, downwards
    bool worldSpace = false;
    std::shared_ptr<Sprite> sprite;      // none: a soft round dot
    std::shared_ptr<Mesh> mesh;          // set: particles are copies of this mesh instead of sprites
    std::shared_ptr<Material> material;  // of mesh particles; none: plain "Lit"
    float spin = 0.0f;                   // degrees per second that mesh particles turn
    bool destroyWhenDone = false;

    ParticleEffect();
    static void Describe(FieldTable<ParticleEffect>& t);
    void OnCreate() override;
    void OnFrame() override;

    // Starts playing (the effects on descendants too, unless told otherwise); an effect already playing
    // carries on as it was.
    void Play(bool withChildren = true);
    // Stops emitting; the particles in the air live out their lives unless `clear` removes them.
    void Stop(bool withChildren = true, bool clear = false);
    // Removes every particle.
    void Clear() { _particles.clear(); }
    // From Play until Stop, or for an effect that does not loop, until its cycle is over and its last
    // particle gone.
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    int particleCount() const { return static_cast<int>(_particles.size()); }

    // Moves the effect on by `dt` seconds: emission, motion, ageing. The per-frame step calls it.
    void Simulate(float dt);

    const std::vector<Particle>& particles() const { return _particles; }
    glm::vec3 WorldPosition(const Particle& particle) const;
    // The placement of a mesh particle in the world: at its position, turned and scaled by its size.
    glm::mat4 MeshMatrix(const Particle& particle) const;
    // Seconds from Play until this effect, not looping, has emitted its last particle and that particle
    // has died; infinity for a looping effect.
    float PlayTime() const;
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const;

private:
    void Emit(int count);
    void StartCycle();
    void ScheduleDestroy();

    Random _random;
    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    float _cycleTime = 0.0f;
    float _emitDebt = 0.0f;  // particles owed to the rate but not yet emitted
};
