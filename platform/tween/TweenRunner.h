#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Clock.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/ValueTweenHandle.h"
#include "platform/util/Color.h"

// The engine's tweens: makes them, advances every running one by the frame's scaled time once the
// frame's routines have run, and finds them again by string id or by target. A tween starts in the step
// of the frame in which it is made, at its start (so one of no duration shows its end in that frame), and
// ends in the first frame in which its full duration has passed since then, as a routine's wait does; one
// made by a tween callback starts in the next frame. Transform tweens are bound to the transform's object;
// bind others to what their getter and setter reach with SetTarget, so that they end quietly when it is
// destroyed. Nothing here is thread-safe: tweens live on the engine's main thread.
class TweenRunner {
public:
    explicit TweenRunner(const Clock& clock) : _clock(clock) {}
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // A tween of any value (float, glm::vec2/3/4, glm::quat, Color) from what `getter` reads when the
    // tween begins to `end`, written through `setter`.
    template <class T>
    ValueTweenHandle<T> To(std::type_identity_t<std::function<T()>> getter,
                           std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
        auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
        Add(tween);
        return ValueTweenHandle<T>(tween);
    }
    // The alpha of a colour read and written whole: the other channels are re-read on every step, so a
    // colour tween may run beside a fade.
    ValueTweenHandle<float> Fade(std::function<Color()> getter, std::function<void(Color)> setter,
                                 float alpha, float duration);
    // Counts whole numbers from `from` to `to`, handing each step's number (rounded) to `onValue`.
    TweenHandle Count(int from, int to, float duration, std::function<void(int)> onValue);

    // Local scale.
    ValueTweenHandle<glm::vec3> Scale(Transform& transform, glm::vec3 scale, float duration);
    ValueTweenHandle<glm::vec3> Scale(Transform& transform, float uniformScale, float duration);
    // World and local position, whole or one axis.
    ValueTweenHandle<glm::vec3> Move(Transform& transform, glm::vec3 position, float duration);
    ValueTweenHandle<float> MoveX(Transform& transform, float x, float duration);
    ValueTweenHandle<float> MoveY(Transform& transform, float y, float duration);
    ValueTweenHandle<float> MoveZ(Transform& transform, float z, float duration);
    ValueTweenHandle<glm::vec3> LocalMove(Transform& transform, glm::vec3 position, float duration);
    ValueTweenHandle<float> LocalMoveX(Transform& transform, float x, float duration);
    ValueTweenHandle<float> LocalMoveY(Transform& transform, float y, float duration);
    ValueTweenHandle<float> LocalMoveZ(Transform& transform, float z, float duration);
    // World and local rotation to a quaternion or to Euler degrees (applied z, x, y), the shortest way.
    ValueTweenHandle<glm::quat> Rotate(Transform& transform, glm::quat rotation, float duration);
    ValueTweenHandle<glm::quat> Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration);
    ValueTweenHandle<glm::quat> LocalRotate(Transform& transform, glm::quat rotation, float duration);
    ValueTweenHandle<glm::quat> LocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration);
    // Turns the local rotation further by Euler degrees, the long way if asked: -360 about z is one full
    // clockwise turn.
    TweenHandle LocalRotateBy(Transform& transform, glm::vec3 eulerDegrees, float duration);
    // Moves along a Catmull-Rom path that starts where the object is when the tween begins and runs
    // through `points` (and back to that start when `closed`), at an even speed; `resolution` pieces per
    // segment measure it. World or local positions.
    TweenHandle Path(Transform& transform, std::vector<glm::vec3> points, float duration, bool closed = false,
                     int resolution = 10);
    TweenHandle LocalPath(Transform& transform, std::vector<glm::vec3> points, float duration,
                          bool closed = false, int resolution = 10);

    // An empty sequence to build with Append, Join, Insert and AppendInterval, in the code that makes it:
    // one still empty when the frame's tweens advance has nothing to play and ends.
    SequenceHandle Sequence();

    // Every running tween with that id: ended where it is, or completed with its callbacks.
    void Kill(std::string_view id, bool complete = false);
    void Complete(std::string_view id) { Kill(id, true); }
    // Every running tween with that id goes back to its start and plays on from there.
    void Rewind(std::string_view id);
    // The same for every running tween bound to `target` (a transform's tweens are bound to its object).
    void KillTweensOf(const Referent& target, bool complete = false);
    void KillTweensOf(const Transform& transform, bool complete = false) {
        KillTweensOf(transform.object(), complete);
    }
    void CompleteTweensOf(const Referent& target) { KillTweensOf(target, true); }
    void CompleteTweensOf(const Transform& transform) { KillTweensOf(transform, true); }
    void RewindTweensOf(const Referent& target);
    void RewindTweensOf(const Transform& transform) { RewindTweensOf(transform.object()); }
    // Ends every tween without a callback.
    void KillAll();

    // Moves every running tween on by `seconds` of scaled time; the engine calls it once per frame.
    void Advance(float seconds);
    // Running tweens and sequences, not counting the members of sequences.
    std::size_t activeCount() const;

private:
    void Add(std::shared_ptr<Tween> tween);
    // Runs `action` on every running top-level tween that `match` accepts, made during the call or not.
    template <class Match, class Action>
    void ForEach(Match&& match, Action&& action);
    ValueTweenHandle<float> AxisMove(Transform& transform, int axis, float value, float duration, bool local);
    TweenHandle PathMove(Transform& transform, std::vector<glm::vec3> points, float duration, bool closed,
                         int resolution, bool local);

    const Clock& _clock;
    std::vector<std::shared_ptr<Tween>> _tweens;   // in the order they were made
    std::vector<std::shared_ptr<Tween>> _pending;  // made while Advance runs; they join after it
    bool _advancing = false;
};
