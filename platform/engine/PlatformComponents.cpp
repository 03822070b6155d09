#include "platform/engine/PlatformComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/audio/SoundSource.h"

void RegisterPlatformComponents(ComponentRegistry& registry) {
    registry.Register<SoundSource>("SoundSource");
}
