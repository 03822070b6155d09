#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationCondition.h"
#include "platform/anim/AnimationStateInfo.h"
#include "platform/anim/ClipName.h"
#include "platform/anim/ProceduralClip.h"
#include "platform/anim/RigPose.h"
#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// Plays procedural clips on a character rig (see RigPart for the part names) through a small state
// machine: named states, each playing one clip, and transitions between them driven by trigger, bool and
// integer parameters or by the time played. The game sets the machine up in code: parameters, states
// (the first one added is where playback starts), then transitions; a template may name just a
// `defaultClip`, played as the only state (a coin's spin). Every frame the controller takes at most one
// transition (those from any state first, then those of the current state, each in the order added),
// cross-fades into it, moves the clip on by the frame's scaled time, poses the rig, and hands the events
// it passed to the AnimationEventHandler components on its own object. Naming a parameter or a state
// that was never added is a programmer's mistake and throws std::logic_error.
class AnimationController : public Component {
public:
    static constexpr float defaultBlend = 0.1f;  // seconds of cross-fade a transition takes unless told

    Ref<SceneObject> rig;  // root of the rig the clips move; empty: this object
    float speed = 1.0f;    // playback rate of every state
    ClipName defaultClip;  // played as the only state when the code adds none

    static void Describe(FieldTable<AnimationController>& t) {
        t.Field("rig", &AnimationController::rig)
            .Field("speed", &AnimationController::speed)
            .Field("defaultClip", &AnimationController::defaultClip);
    }

    // Declares a parameter. A trigger stays set until a transition uses it up or it is reset.
    void AddTrigger(std::string name);
    void AddBool(std::string name, bool initial = false);
    void AddInteger(std::string name, int initial = 0);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    bool IsTriggerSet(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    // Adds a state playing `clip` (copied) at `stateSpeed`; by name, one of the built-in CharacterClips.
    void AddState(std::string name, const ProceduralClip& clip, float stateSpeed = 1.0f);
    void AddState(std::string name, std::string_view clipName, float stateSpeed = 1.0f);
    bool HasState(std::string_view name) const;
    // A transition from `from` to `to` once every condition passes and, when `exitTime` is not negative,
    // the state has played that far (in plays of its clip: 1 is the end of the first).
    void AddTransition(std::string_view from, std::string_view to, std::vector<AnimationCondition> conditions,
                       float blendSeconds = defaultBlend, float exitTime = -1.0f);
    // A transition to `to` from whatever state plays, itself included only when `toSelf` is set.
    void AddAnyStateTransition(std::string_view to, std::vector<AnimationCondition> conditions,
                               float blendSeconds = defaultBlend, bool toSelf = false);

    // Switches to `state` at once, without a cross-fade, `normalizedTime` plays into its clip. There is
    // one layer: `layer` is -1 or 0, anything else throws std::out_of_range.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    // The state playing (empty name before the first state plays).
    AnimationStateInfo GetCurrentStateInfo(int layer = 0) const;
    // A cross-fade into the current state is still running.
    bool IsInTransition(int layer = 0) const;

    // Sets the rig's parts to the pose of the last step. A run that makes no picture works out and sets only
    // the rig root's pose at each step, and only for a clip that moves it, since nothing but the picture
    // sees the parts below it; code that reads them (the ragdoll taking the body over) calls this first.
    void ShowPose();
    // The rotation a part had in its parent's space when the controller first saw it (its rest pose, taken
    // now if the controller has not played yet); identity for a part the rig lacks.
    glm::quat RestRotation(RigPart part);

    // Adds the state of `defaultClip` when one is named and the code has added none.
    void OnCreate() override;
    // One step of the frame's scaled time: a transition if one is due, the clip's time and events, the pose.
    void OnFrame() override;

private:
    enum class Kind { Trigger, Bool, Integer };
    struct Parameter {
        std::string name;
        Kind kind;
        int value;
    };
    struct State {
        std::string name;
        ProceduralClip clip;
        float speed;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        std::vector<AnimationCondition> conditions;
        std::vector<std::size_t> parameters;  // the parameter each condition tests, by index
        float blend;
        float exitTime;
        bool toSelf;
    };
    struct Bone {
        Ref<SceneObject> object;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    void AddParameter(std::string name, Kind kind, int value);
    Parameter& Find(std::string_view name, Kind kind);
    const Parameter& Find(std::string_view name, Kind kind) const;
    const Parameter& FindAny(std::string_view name) const;
    // Throws unless every condition names a parameter whose kind suits its test; gives their indices.
    std::vector<std::size_t> CheckConditions(const std::vector<AnimationCondition>& conditions) const;
    int StateIndex(std::string_view name) const;
    static void CheckLayer(int layer);
    bool Passes(const Transition& transition) const;
    void TakeTransitionIfAny();
    void Enter(int state, float time, float blend);
    void Bind();
    // The pose of the last step.
    const RigPose& Shown();
    // Sets the parts of `parts` (a bit per RigPart) to the pose.
    void Pose(const RigPose& pose, std::uint32_t parts);
    void Step(float seconds);

    std::vector<Parameter> _parameters;
    std::vector<State> _states;
    std::vector<Transition> _transitions;
    int _current = -1;
    float _time = 0.0f;  // seconds into the current state, at its own speed
    // The pose of the last step, where a cross-fade starts from: the state, how far into its clip and how
    // far into the cross-fade (-1: none), worked out into _shown only when asked for (see Shown).
    int _shownState = 0;
    float _shownAt = 0.0f;
    float _shownBlend = -1.0f;
    RigPose _shown;
    bool _shownKept = true;
    std::uint32_t _setMoved = 0;  // the parts the poses last set on the rig move, a bit per RigPart
    RigPose _blendFrom;
    float _blendTime = 0.0f;
    float _blendDuration = 0.0f;
    std::array<Bone, rigPartCount> _bones{};
    bool _bound = false;
};
