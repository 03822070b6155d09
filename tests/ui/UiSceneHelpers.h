#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "../support/GameScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// Lookups into the main scene's interface by the names its layout gives the widgets.
namespace ui_scene {
// The first object of that name, active or not (most sections start inactive).
inline SceneObject& Named(GameScene& game, const std::string& name) {
    for (const auto& object : game.engine.scene.objects()) {
        if (object->name == name && !object->destroyQueued())
            return *object;
    }
    throw std::runtime_error("the main scene has no object named " + name);
}

inline SceneObject& ChildOf(SceneObject& parent, const std::string& name) {
    Transform* child = parent.transform.Child(name);
    if (!child)
        throw std::runtime_error(parent.name + " has no child named " + name);
    return child->object();
}

// The label on an element or among its descendants.
inline Text& TextOf(SceneObject& object) {
    Text* text = object.FindInDescendants<Text>();
    if (!text)
        throw std::runtime_error(object.name + " holds no label");
    return *text;
}

inline Image& ImageOf(SceneObject& object) {
    Image* image = object.Get<Image>();
    if (!image)
        throw std::runtime_error(object.name + " has no image");
    return *image;
}

// How many sound effects of that name were asked for so far.
inline int SfxCount(const GameScene& game, const std::string& name) {
    int count = 0;
    for (const GameScene::Event& e : game.Named("sfx"))
        count += e.Field("name") == name ? 1 : 0;
    return count;
}
}  // namespace ui_scene
