/*
 * Runs a particle effect from its start to the death of its last particle, and works out where and
 * how each particle is drawn. Play opens a cycle with a burst, and each Simulate step then emits
 * what the rate owes, moves and ages the particles and removes the dead ones. Emission and playing
 * are separate states, since particles outlive the emission that made them. Play and Stop reach
 * the effects below through one tree walk, while the timed removal is handed to the scene.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshField.h"
#include "platform/render/Sprite.h"

namespace {
// Every effect below `parent`, depth-first.
template <class F>
void ForEachDescendant(const Transform& parent, F&& visit) {
    // The parent's own effects are not visited, so callers handle themselves separately.
    for (Transform* child : parent.children()) {
        for (ParticleEffect* effect : child->object().GetAll<ParticleEffect>())
            visit(*effect);
        ForEachDescendant(*child, visit);
    }
}
}  // namespace

ParticleEffect::ParticleEffect() = default;

void ParticleEffect::Describe(FieldTable<ParticleEffect>& t) {
    t.Field("playOnCreate", &ParticleEffect::playOnCreate)
        .Field("looping", &ParticleEffect::looping)
        .Field("duration", &ParticleEffect::duration)
        .Field("rate", &ParticleEffect::rate)
        .Field("burst", &ParticleEffect::burst)
        .Field("maxParticles", &ParticleEffect::maxParticles)
        .Field("lifetime", &ParticleEffect::lifetime)
        .Field("speed", &ParticleEffect::speed)
        .Field("speedSpread", &ParticleEffect::speedSpread)
        .Field("spreadAngle", &ParticleEffect::spreadAngle)
        .Field("emitRadius", &ParticleEffect::emitRadius)
        .Field("startSize", &ParticleEffect::startSize)
        .Field("endSize", &ParticleEffect::endSize)
        .Field("startColor", &ParticleEffect::startColor)
        .Field("endColor", &ParticleEffect::endColor)
        .Field("gravity", &ParticleEffect::gravity)
        .Field("worldSpace", &ParticleEffect::worldSpace)
        .Field("sprite", &ParticleEffect::sprite)
        .Field("mesh", &ParticleEffect::mesh)
        .Field("material", &ParticleEffect::material)
        .Field("spin", &ParticleEffect::spin)
        .Field("destroyWhenDone", &ParticleEffect::destroyWhenDone);
}

void ParticleEffect::OnCreate() {
    // The seed must be set before Play, whose burst draws from _random at once. Effects below are
    // not started here, because each follows its own playOnCreate.
    _random.Seed(engine().NewEffectSeed());
    if (playOnCreate)
        Play(false);
}

void ParticleEffect::OnFrame() {
    // Without pictures no particle is moved or aged here; a removal scheduled by Play does not
    // depend on this step.
    if (engine().pictures)
        Simulate(engine().clock.deltaTime);
}

void ParticleEffect::Play(bool withChildren) {
    // The walk already covers the whole subtree, so each effect is told not to walk again. It
    // comes before the check below, so idle effects under a playing one still start.
    if (withChildren)
        ForEachDescendant(transform(), [](ParticleEffect& effect) { effect.Play(false); });
    if (_playing)
        return;
    _playing = true;
    StartCycle();
    if (destroyWhenDone)
        ScheduleDestroy();
}

// With a duration of 2 and a lifetime of 1.5 this gives 3.5, as a particle emitted at the very end
// still has its whole life ahead. Negative settings count as 0.
float ParticleEffect::PlayTime() const {
    return looping ? std::numeric_limits<float>::infinity()
                   : std::max(0.0f, duration) + std::max(0.0f, lifetime);
}

void ParticleEffect::ScheduleDestroy() {
    float longest = PlayTime();
    ForEachDescendant(transform(),
                      [&longest](ParticleEffect& effect) { longest = std::max(longest, effect.PlayTime()); });
    // a looping effect below never ends by itself: whoever stops it decides its end
    if (std::isfinite(longest))
        scene().Destroy(object(), longest);
}

// Simulate does not look at _playing before moving particles, which is how those left in the air
// can finish.
void ParticleEffect::Stop(bool withChildren, bool clear) {
    if (withChildren)
        ForEachDescendant(transform(), [clear](ParticleEffect& effect) { effect.Stop(false, clear); });
    _playing = false;
    _emitting = false;
    if (clear)
        Clear();
}

void ParticleEffect::StartCycle() {
    _emitting = true;
    _cycleTime = 0.0f;
    _emitDebt = 0.0f;
    Emit(burst);
}

// Adds up to `count` particles and drops those that would pass maxParticles instead of owing them:
// with 195 alive and a limit of 200, a burst of 10 adds 5.
void ParticleEffect::Emit(int count) {
    glm::quat rotation = transform().rotation();
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap
    // instead of crowding them at its axis. At 180 degrees the cosine is -1 and the cap is the
    // whole sphere.
    float cosSpread = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        // a direction in the cone around up
        float cosTheta = _random.Range(cosSpread, 1.0f);
        // Rounding could take the difference just below 0, and its root would be NaN.
        float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        float phi = _random.Range(0.0f, 6.2831853f);
        glm::vec3 direction(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        float s = speed * (1.0f + _random.Range(-speedSpread, speedSpread));
        glm::vec3 start(0.0f);
        if (emitRadius > 0.0f) {
            glm::vec3 offset(_random.Range(-1.0f, 1.0f), _random.Range(-1.0f, 1.0f),
                             _random.Range(-1.0f, 1.0f));
            // The offset is drawn in a cube, and its corners are pulled back onto the sphere, so
            // no particle starts beyond emitRadius.
            if (glm::dot(offset, offset) > 1.0f)
                offset = glm::normalize(offset);
            start = offset * emitRadius;
        }
        Particle p{start, direction * s, 0.0f, lifetime};
        if (mesh) {
            glm::vec3 axis(_random.Range(-1.0f, 1.0f), _random.Range(-1.0f, 1.0f),
                           _random.Range(-1.0f, 1.0f));
            // An axis close to zero has no usable direction to normalise, so up stands in.
            p.spinAxis = glm::dot(axis, axis) > 1e-4f ? glm::normalize(axis) : glm::vec3(0.0f, 1.0f, 0.0f);
        }
        if (worldSpace) {
            p.position = transform().TransformPoint(start);
            // Velocity is only rotated, so the object's scale does not change the speed.
            p.velocity = rotation * p.velocity;
        }
        _particles.push_back(p);
    }
}

void ParticleEffect::Simulate(float dt) {
    // emission
    if (_emitting) {
        float emitFor = dt;
        if (_cycleTime + dt >= duration) {
            // The last step emits only up to the cycle's end: at 0.75 of a 1 second cycle, a step
            // of 0.5 counts as 0.25.
            emitFor = std::max(0.0f, duration - _cycleTime);
        }
        // Whole particles are emitted and the fraction is kept, so low rates work at high frame
        // rates: a rate of 10 with steps of 0.016 owes 0.16 each time, and the seventh step
        // reaches 1.12, emits one and keeps 0.12.
        _emitDebt += rate * emitFor;
        int due = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(due);
        Emit(due);
        _cycleTime += dt;
        if (_cycleTime >= duration) {
            if (looping)
                StartCycle();
            else
                _emitting = false;
        }
    }
    // motion and ageing
    glm::vec3 fall(0.0f, -gravity, 0.0f);
    // Gravity pulls down in the world, so for local particles it is turned into the object's
    // space; otherwise a tilted object would make them fall sideways.
    if (!worldSpace)
        fall = glm::inverse(transform().rotation()) * fall;
    for (Particle& p : _particles) {
        p.velocity += fall * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (_playing && !_emitting && !looping && _particles.empty())
        _playing = false;
}

glm::vec3 ParticleEffect::WorldPosition(const Particle& particle) const {
    return worldSpace ? particle.position : transform().TransformPoint(particle.position);
}

// Read from right to left, a mesh vertex is scaled, spun, turned with the object if the particle
// is local, and then moved into place. The spin comes from the age alone: 90 degrees a second at
// age 2 is half a turn.
glm::mat4 ParticleEffect::MeshMatrix(const Particle& particle) const {
    glm::mat4 placement = glm::translate(glm::mat4(1.0f), WorldPosition(particle));
    if (!worldSpace)
        placement = placement * glm::mat4_cast(transform().rotation());
    float turned = glm::radians(spin * particle.age);
    if (turned != 0.0f)
        placement = glm::rotate(placement, turned, particle.spinAxis);
    return glm::scale(placement, glm::vec3(SizeOf(particle)));
}

// Goes straight from start to end size over the particle's life: 0.3 to 0.1 gives 0.2 at half its
// life. A lifetime of 0 gives the end size without dividing by it.
float ParticleEffect::SizeOf(const Particle& particle) const {
    float t = particle.lifetime > 0.0f ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
    return startSize + (endSize - startSize) * t;
}

Color ParticleEffect::ColorOf(const Particle& particle) const {
    float t = particle.lifetime > 0.0f ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
    return Color::Lerp(startColor, endColor, t);
}
