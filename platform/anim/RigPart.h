#pragma once

#include <string_view>

class SceneObject;

// The parts of a character rig that the procedural clips move. A rig is a tree of simple meshes under a
// rig root (the object named by AnimationController::rig, by default the controller's own object); each
// part is the first object of its name found beneath the root, so the tree may be laid out freely, but
// clips are written for this one:
//
//     <rig root>            the controller's object; only the coin spin moves it
//       "Hips"              pelvis at hip height; the whole body bobs, sways and leans with it
//         "Body"            torso, pivot at the waist, pointing up (+Y)
//           "Head"          pivot at the neck
//           "ArmL"          pivot at the left shoulder (-X side), the arm hanging down (-Y)
//           "ArmR"          pivot at the right shoulder (+X side), hanging down
//         "LegL"            pivot at the left hip joint, the leg hanging down to the ground
//         "LegR"            pivot at the right hip joint
//
// The character faces +Z. A clip turns each part from the rotation it had when the controller first saw
// it (its rest pose) and shifts it from its rest position in its parent's space; parts a rig lacks are
// skipped. The ragdoll hands these same parts to physics.
enum class RigPart { Root, Hips, Body, Head, ArmL, ArmR, LegL, LegR };

inline constexpr int rigPartCount = 8;

// The object name of a part; empty for the root, which is the rig root itself.
std::string_view RigPartName(RigPart part);
// The part's object under `rigRoot` (the first of its name, depth-first), the root itself for Root, or null.
SceneObject* FindRigPart(SceneObject& rigRoot, RigPart part);
