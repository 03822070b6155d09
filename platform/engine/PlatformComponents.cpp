#include "platform/engine/PlatformComponents.h"

#include "platform/anim/AnimationController.h"
#include "platform/anim/RagdollController.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

void RegisterPlatformComponents(ComponentRegistry& registry) {
    registry.Register<AnimationController>("AnimationController");
    registry.Register<RagdollController>("RagdollController");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<RigidBody>("RigidBody");
}
