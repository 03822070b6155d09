/*
 * Runs a state machine over procedural clips and writes the resulting pose to a character's rig.
 * Parameters and states have to be added before the transitions that name them, since transitions
 * keep indices rather than names. Each step enters a first state if needed, takes at most one
 * transition, advances the clip time, notes which pose to show, applies it and finally hands out
 * the clip events passed. The pose is sampled lazily from fields the step fills in, and entering a
 * state reads it to freeze the start of a cross-fade. Unknown names, duplicates and mismatched
 * kinds throw std::logic_error.
 */
#include "platform/anim/AnimationController.h"

#include <stdexcept>

#include "platform/anim/AnimationEventHandler.h"
#include "platform/anim/CharacterClips.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {
// Indexed by the numeric value of Kind, so the names must stay in the order of that enum.
const char* KindName(int kind) {
    static const char* names[] = {"trigger", "bool", "integer"};
    return names[kind];
}
}  // namespace

// Names are unique across all kinds: a bool cannot share its name with a trigger, so lookups can
// stop at the first match. New entries go at the end, which keeps the indices held by transitions
// valid.
void AnimationController::AddParameter(std::string name, Kind kind, int value) {
    for (const Parameter& p : _parameters) {
        if (p.name == name)
            throw std::logic_error("AnimationController: parameter \"" + name + "\" added twice");
    }
    _parameters.push_back({std::move(name), kind, value});
}

void AnimationController::AddTrigger(std::string name) {
    AddParameter(std::move(name), Kind::Trigger, 0);
}
void AnimationController::AddBool(std::string name, bool initial) {
    AddParameter(std::move(name), Kind::Bool, initial ? 1 : 0);
}
void AnimationController::AddInteger(std::string name, int initial) {
    AddParameter(std::move(name), Kind::Integer, initial);
}

const AnimationController::Parameter& AnimationController::Find(std::string_view name, Kind kind) const {
    for (const Parameter& p : _parameters) {
        if (p.name != name)
            continue;
        // A name that exists under another kind is an error of its own, so SetBool on an integer
        // throws rather than writing to it.
        if (p.kind != kind)
            throw std::logic_error("AnimationController: parameter \"" + std::string(name) + "\" is not a " +
                                   KindName(static_cast<int>(kind)));
        return p;
    }
    throw std::logic_error("AnimationController: no parameter \"" + std::string(name) + "\"");
}

// Reuses the const search; the cast only gives back the write access this non-const object already
// has.
AnimationController::Parameter& AnimationController::Find(std::string_view name, Kind kind) {
    return const_cast<Parameter&>(static_cast<const AnimationController&>(*this).Find(name, kind));
}

void AnimationController::SetTrigger(std::string_view name) {
    Find(name, Kind::Trigger).value = 1;
}
void AnimationController::ResetTrigger(std::string_view name) {
    Find(name, Kind::Trigger).value = 0;
}
void AnimationController::SetBool(std::string_view name, bool value) {
    Find(name, Kind::Bool).value = value ? 1 : 0;
}
void AnimationController::SetInteger(std::string_view name, int value) {
    Find(name, Kind::Integer).value = value;
}
bool AnimationController::IsTriggerSet(std::string_view name) const {
    return Find(name, Kind::Trigger).value != 0;
}
bool AnimationController::GetBool(std::string_view name) const {
    return Find(name, Kind::Bool).value != 0;
}
int AnimationController::GetInteger(std::string_view name) const {
    return Find(name, Kind::Integer).value;
}

void AnimationController::AddState(std::string name, const ProceduralClip& clip, float stateSpeed) {
    if (HasState(name))
        throw std::logic_error("AnimationController: state \"" + name + "\" added twice");
    _states.push_back({std::move(name), clip, stateSpeed});
}

void AnimationController::AddState(std::string name, std::string_view clipName, float stateSpeed) {
    const ProceduralClip* clip = CharacterClips::Find(clipName);
    if (!clip)
        throw std::logic_error("AnimationController: no clip \"" + std::string(clipName) + "\"");
    AddState(std::move(name), *clip, stateSpeed);
}

bool AnimationController::HasState(std::string_view name) const {
    for (const State& s : _states) {
        if (s.name == name)
            return true;
    }
    return false;
}

int AnimationController::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == name)
            return static_cast<int>(i);
    }
    throw std::logic_error("AnimationController: no state \"" + std::string(name) + "\"");
}

const AnimationController::Parameter& AnimationController::FindAny(std::string_view name) const {
    for (const Parameter& p : _parameters) {
        if (p.name == name)
            return p;
    }
    throw std::logic_error("AnimationController: no parameter \"" + std::string(name) + "\"");
}

// Returns the index in _parameters of each condition's parameter, in the order of the conditions,
// so that Passes needs no search by name. Indices are kept rather than pointers because adding a
// parameter later can reallocate the vector.
std::vector<std::size_t> AnimationController::CheckConditions(
    const std::vector<AnimationCondition>& conditions) const {
    using Test = AnimationCondition::Test;
    std::vector<std::size_t> indices;
    for (const AnimationCondition& c : conditions) {
        const Parameter& parameter = FindAny(c.parameter);
        indices.push_back(static_cast<std::size_t>(&parameter - _parameters.data()));
        Kind kind = parameter.kind;
        // Integers take the four comparisons, bools take If and IfNot, and triggers take If alone.
        // Equals on a bool is refused, for example, although bools are stored as 0 and 1.
        bool fits = kind == Kind::Integer
                        ? c.test != Test::If && c.test != Test::IfNot
                        : c.test == Test::If || (kind == Kind::Bool && c.test == Test::IfNot);
        if (!fits)
            throw std::logic_error("AnimationController: the condition on \"" + c.parameter +
                                   "\" does not suit a " + KindName(static_cast<int>(kind)));
    }
    return indices;
}

void AnimationController::AddTransition(std::string_view from, std::string_view to,
                                        std::vector<AnimationCondition> conditions, float blendSeconds,
                                        float exitTime) {
    // This has to run before the conditions are moved from. A throw here or from StateIndex leaves
    // no half-added transition behind.
    std::vector<std::size_t> parameters = CheckConditions(conditions);
    _transitions.push_back({StateIndex(from), StateIndex(to), std::move(conditions), std::move(parameters),
                            blendSeconds, exitTime, true});
}

void AnimationController::AddAnyStateTransition(std::string_view to,
                                                std::vector<AnimationCondition> conditions,
                                                float blendSeconds, bool toSelf) {
    std::vector<std::size_t> parameters = CheckConditions(conditions);
    // A source of -1 marks a transition open from any state, and the exit time of -1 switches off
    // the exit-time test in Passes.
    _transitions.push_back(
        {-1, StateIndex(to), std::move(conditions), std::move(parameters), blendSeconds, -1.0f, toSelf});
}

// There is a single layer: 0 names it, and -1 is accepted for it as well.
void AnimationController::CheckLayer(int layer) {
    if (layer != -1 && layer != 0)
        throw std::out_of_range("AnimationController: no layer " + std::to_string(layer));
}

void AnimationController::Play(std::string_view state, int layer, float normalizedTime) {
    CheckLayer(layer);
    int index = StateIndex(state);
    // A normalized time of 0.5 in a 2-second clip starts at 1 second. The blend of 0 switches
    // without a cross-fade; the rig itself changes with the next step.
    Enter(index, normalizedTime * _states[static_cast<std::size_t>(index)].clip.length(), 0.0f);
}

AnimationStateInfo AnimationController::GetCurrentStateInfo(int layer) const {
    CheckLayer(layer);
    if (_current < 0)
        return {};
    const State& s = _states[static_cast<std::size_t>(_current)];
    // _time is not wrapped at the clip's end, so a 2-second loop that has run for 5 seconds
    // reports 2.5.
    return {s.name, _time / s.clip.length(), s.clip.length(), s.clip.loop()};
}

bool AnimationController::IsInTransition(int layer) const {
    CheckLayer(layer);
    // Step sets the duration to 0 once a fade has run out, so a positive value means one is under
    // way.
    return _blendDuration > 0.0f;
}

void AnimationController::OnCreate() {
    if (!defaultClip.empty() && _states.empty())
        AddState(defaultClip.name, defaultClip.name);
}

void AnimationController::OnFrame() {
    Step(engine().clock.deltaTime);
}

bool AnimationController::Passes(const Transition& transition) const {
    using Test = AnimationCondition::Test;
    // Without this test, an any-state transition on a bool that stays true would restart its own
    // target state on every step.
    if (transition.from < 0 && transition.to == _current && !transition.toSelf)
        return false;
    // The time compared is unwrapped: an exit time of 0.75 holds from three quarters of the first
    // pass onward, later loops included. A negative exit time means no wait. Step has entered a
    // state by now, so _current is a valid index.
    if (transition.exitTime >= 0.0f) {
        const State& s = _states[static_cast<std::size_t>(_current)];
        if (_time / s.clip.length() < transition.exitTime)
            return false;
    }
    // All conditions must pass, and an empty list passes.
    for (std::size_t i = 0; i < transition.conditions.size(); ++i) {
        const AnimationCondition& c = transition.conditions[i];
        int value = _parameters[transition.parameters[i]].value;
        bool passes = false;
        switch (c.test) {
            case Test::If:
                passes = value != 0;
                break;
            case Test::IfNot:
                passes = value == 0;
                break;
            case Test::Equals:
                passes = value == c.threshold;
                break;
            case Test::NotEqual:
                passes = value != c.threshold;
                break;
            case Test::Greater:
                passes = value > c.threshold;
                break;
            case Test::Less:
                passes = value < c.threshold;
                break;
        }
        if (!passes)
            return false;
    }
    return true;
}

void AnimationController::TakeTransitionIfAny() {
    // those from any state first, then the current state's own, each in the order added
    const Transition* taken = nullptr;
    for (int pass = 0; pass < 2 && !taken; ++pass) {
        for (const Transition& t : _transitions) {
            bool fromHere = pass == 0 ? t.from < 0 : t.from == _current;
            if (fromHere && Passes(t)) {
                taken = &t;
                break;
            }
        }
    }
    if (!taken)
        return;
    // Every trigger the taken transition names is used up. Triggers named only by other
    // transitions stay set and can still fire in a later step.
    for (std::size_t index : taken->parameters) {
        Parameter& p = _parameters[index];
        if (p.kind == Kind::Trigger)
            p.value = 0;
    }
    Enter(taken->to, 0.0f, taken->blend);
}

void AnimationController::Enter(int state, float time, float blend) {
    _current = state;
    _time = time;
    // Shown must finish before _blendFrom is overwritten, since in the middle of a fade it still
    // mixes from the old value. It works from the fields Step noted, not from _current and _time,
    // so it gives the last step's pose although those two have just changed. A fade that is
    // interrupted therefore continues from the mixed pose without a jump.
    _blendFrom = Shown();
    _blendTime = 0.0f;
    _blendDuration = blend > 0.0f ? blend : 0.0f;
}

// Takes the transforms as they stand now for the rest pose, so the rig must not be posed yet;
// binding again later would take an animated pose for rest. Parts that are not found keep an empty
// bone, which Pose skips.
void AnimationController::Bind() {
    _bound = true;
    SceneObject* root = rig ? rig.get() : &object();
    for (int i = 0; i < rigPartCount; ++i) {
        SceneObject* found = FindRigPart(*root, static_cast<RigPart>(i));
        if (!found)
            continue;
        Bone& bone = _bones[static_cast<std::size_t>(i)];
        bone.object = found;
        bone.restPosition = found->transform.localPosition();
        bone.restRotation = found->transform.localRotation();
    }
}

// Without pictures, Step writes the root at most; this applies the last step's pose to the other
// parts too. Before binding it does nothing.
void AnimationController::ShowPose() {
    if (_bound)
        Pose(Shown(), ~0u);
}

// May bind ahead of the first step, which fixes the rest pose at that moment. A part the rig lacks
// gives the identity rotation.
glm::quat AnimationController::RestRotation(RigPart part) {
    if (!_bound)
        Bind();
    const Bone& bone = _bones[static_cast<std::size_t>(part)];
    return bone.object ? bone.restRotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Samples the clip at most once per step: Step clears _shownKept, and the first caller does the
// work. A negative _shownBlend means no fade is running.
const RigPose& AnimationController::Shown() {
    if (!_shownKept) {
        _shown = _states[static_cast<std::size_t>(_shownState)].clip.Sample(_shownAt);
        if (_shownBlend >= 0.0f)
            _shown = RigPose::Blend(_blendFrom, _shown, _shownBlend);
        _shownKept = true;
    }
    return _shown;
}

void AnimationController::Pose(const RigPose& pose, std::uint32_t parts) {
    // a part the last pose set moved and this one does not goes back to rest once, then is left alone
    std::uint32_t touched = (pose.moved | _setMoved) & parts;
    // Bits outside `parts` are kept, so a root-only pose does not forget limbs that still have to
    // return to rest. With all parts asked for, _setMoved 0110 and moved 0011, bits 0 to 2 are
    // written and 0011 is remembered.
    _setMoved = (_setMoved & ~parts) | (pose.moved & parts);
    for (int i = 0; i < rigPartCount; ++i) {
        if (!((touched >> i) & 1u))
            continue;
        Bone& bone = _bones[static_cast<std::size_t>(i)];
        SceneObject* part = bone.object.get();
        if (!part)
            continue;
        const RigPose::Part& p = pose.parts[static_cast<std::size_t>(i)];
        // Turn and shift are applied to the stored rest values, not the current ones, so nothing
        // accumulates from step to step.
        part->transform.SetLocalRotation(bone.restRotation * p.turn);
        part->transform.SetLocalPosition(bone.restPosition + p.shift);
    }
}

void AnimationController::Step(float seconds) {
    if (!_bound)
        Bind();
    if (_current < 0) {
        if (_states.empty())
            return;
        Enter(0, 0.0f, 0.0f);
    }
    // Runs before time advances, so a newly entered state gets this step's whole duration. It can
    // change _current, which is why the state is looked up afterwards.
    TakeTransitionIfAny();

    // time and the events it passes
    const State& state = _states[static_cast<std::size_t>(_current)];
    float length = state.clip.length();
    float before = _time / length;
    _time += seconds * speed * state.speed;
    float after = _time / length;
    std::vector<AnimationEvent> passed;
    // Events are copied out here and delivered at the end, because a handler that calls Play would
    // change _current and _time in the middle of the step.
    state.clip.ForEachEventPassed(before, after, [&](const AnimationEvent& e) { passed.push_back(e); });

    // the pose, cross-faded from where the last state left the rig; worked out when it is needed
    _shownState = _current;
    _shownAt = after;
    _shownBlend = -1.0f;
    if (_blendDuration > 0.0f) {
        // Fades run on plain seconds, unaffected by either speed factor. With a blend of 0.2
        // seconds, a first step of 0.05 gives a weight of 0.25; once 0.2 is reached the fade ends
        // and the clip shows alone.
        _blendTime += seconds;
        if (_blendTime >= _blendDuration)
            _blendDuration = 0.0f;
        else
            _shownBlend = _blendTime / _blendDuration;
    }
    // Everything Shown reads is set by now, so the pose kept from the last step can be dropped.
    _shownKept = false;
    std::uint32_t root = 1u << static_cast<int>(RigPart::Root);
    // With pictures off, only the root is written, and only when the clip moves it or it still has
    // to return to rest. Other steps skip sampling the clip altogether.
    if (engine().pictures)
        Pose(Shown(), ~0u);
    else if (state.clip.movesRoot() || (_setMoved & root))
        Pose(Shown(), root);

    // handlers may set parameters or play states: they see a finished step
    if (passed.empty())
        return;
    // Handlers are gathered before the first call, so one that adds components does not disturb
    // the loop over them. Each event reaches every gathered handler before the next event is sent.
    std::vector<AnimationEventHandler*> handlers;
    for (const auto& component : object().components()) {
        auto* handler = dynamic_cast<AnimationEventHandler*>(component.get());
        if (handler && component->isActiveAndEnabled() && !component->destroyQueued())
            handlers.push_back(handler);
    }
    for (const AnimationEvent& e : passed) {
        for (AnimationEventHandler* handler : handlers)
            handler->OnAnimationEvent(e);
    }
}
