/*
 * Enters the platform layer's component types in a registry, each under a string equal to its
 * class name. The calls run from sound through animation, physics, rendering and interface to
 * navigation, and none uses the result of another. The registry passed in is the only state
 * touched here, so a second engine with its own registry needs its own call, made before it loads
 * any template.
 */
#include "platform/engine/PlatformComponents.h"

#include "platform/anim/AnimationController.h"
#include "platform/anim/RagdollController.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/audio/SoundSource.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SkyAndFog.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

// A new component type of this layer needs its header included above and a line here.
void RegisterPlatformComponents(ComponentRegistry& registry) {
    // Type and string are separate arguments: the compiler checks the type, but a misspelt string
    // still compiles. Renaming a class therefore leaves its registered name as it was until the
    // string is changed too.
    registry.Register<SoundSource>("SoundSource");
    registry.Register<AnimationController>("AnimationController");
    registry.Register<RagdollController>("RagdollController");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<RigidBody>("RigidBody");
    registry.Register<Camera>("Camera");
    registry.Register<FollowCamera>("FollowCamera");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<ParticleEffect>("ParticleEffect");
    registry.Register<BlobShadow>("BlobShadow");
    registry.Register<WorldText>("WorldText");
    registry.Register<SkyAndFog>("SkyAndFog");
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<UiRect>("UiRect");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Slider>("Slider");
    registry.Register<Button>("Button");
    registry.Register<NavSurface>("NavSurface");
    registry.Register<NavAgent>("NavAgent");
    registry.Register<NavObstacle>("NavObstacle");
}
