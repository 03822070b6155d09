#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"

// How a looping tween starts its next loop: over again from its start, or back the way it came.
enum class LoopType { Restart, Yoyo };

// One running animation on the tween timeline: a value tween or a sequence of them. Its timeline is
// its delay, then `loops` plays of `duration` seconds; a position on that timeline fully decides what
// it shows, so jumping anywhere (completing, rewinding, a sequence looping) renders the same state as
// playing there. Tweens are made and owned by the TweenRunner (or a Sequence) and reached through weak
// handles. A tween bound to a target object stops quietly, never touching it again, once that object is
// destroyed.
class Tween {
public:
    // Summed float frame times drift a few ulps from the exact total: 25 frames of 0.02 s must reach the
    // end of a 0.5 s play (or of a delay, or of a loop), as a routine's wait of 0.5 s is due after them.
    static constexpr double timeTolerance = 1e-5;

    Tween() = default;
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // The settings behind the handles' chained calls (see TweenControls for what each means).
    void SetEase(Ease ease) { _ease = ease; }
    void SetDelay(float seconds) { _delay = seconds > 0.0f ? seconds : 0.0f; }
    // `count` plays (-1: endlessly; 0 counts as 1). A tween of no duration plays once whatever its loops.
    void SetLoops(int count, LoopType type);
    void SetId(std::string id) { _id = std::move(id); }
    void SetTarget(Referent& target);
    void OnUpdate(std::function<void()> callback) { _onUpdate = std::move(callback); }
    void OnComplete(std::function<void()> callback) { _onComplete = std::move(callback); }

    // What the settings are now.
    const std::string& id() const { return _id; }
    const Referent* target() const { return _target.get(); }
    bool hasTarget() const { return _hasTarget; }
    // Bound to a target that no longer exists.
    bool targetLost() const { return _hasTarget && !_target; }
    float delay() const { return _delay; }
    double duration() const { return _duration; }
    int loops() const { return _loops; }
    bool endless() const { return _loops < 0 && _duration > 0.0; }
    // Delay plus every loop; infinite for an endless tween.
    double fullDuration() const;
    double position() const { return _position; }
    // The part of the loops played so far, 0 to 1 (for an endless tween, of the current loop), or of the
    // current loop alone.
    float ElapsedPercentage(bool includeLoops) const;

    // Still running: not finished, not killed, and not inside a sequence that is.
    bool active() const;
    bool nested() const { return _parent != nullptr; }

    // Ends the tween without a callback; inside a sequence only the sequence can be ended.
    void Kill();
    // Jumps to the end (an endless tween to the end of a forward play), renders it and calls back.
    void Complete();
    // Goes back to the start of the timeline, delay included, shows its start state and plays on from there.
    void Rewind();

    // Moves to `position` on the timeline, rendering that state and calling back. Used by the runner and
    // by sequences; a tween whose target is gone does nothing.
    void Goto(double position);

protected:
    // The first time the timeline reaches the end of the delay: read start values.
    virtual void Begin() {}
    // Shows the state at `fraction` (0 to 1) of one play; `loop` counts plays from 0.
    virtual void Render(std::int64_t loop, double fraction) = 0;

    Ease _ease = defaultEase;
    double _duration = 0.0;
    LoopType _loopType = LoopType::Restart;

private:
    friend class TweenRunner;
    friend class Sequence;

    Ref<Referent> _target;
    bool _hasTarget = false;
    float _delay = 0.0f;
    int _loops = 1;
    std::string _id;
    std::function<void()> _onUpdate;
    std::function<void()> _onComplete;

    double _position = 0.0;
    bool _begun = false;
    bool _completeCalled = false;
    bool _completing = false;
    bool _ended = false;
    const Tween* _parent = nullptr;
    std::int64_t _bornFrame = 0;
};
