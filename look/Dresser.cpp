#include "look/Dresser.h"

#include <glm/glm.hpp>
#include <string_view>

#include "look/Outfit.h"
#include "platform/anim/RigPart.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Template.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace {
constexpr std::string_view rootName = "Look";
constexpr std::string_view onBack = "OnBack";
// A bot's name takes its outfit's colour, darkened so that it stands out on light ground: by a shade, and
// further where a light outfit (a chef's white) would still leave it pale.
constexpr float labelShade = 0.55f;
constexpr float labelMaxLuma = 0.3f;

Color LabelColor(Color torso, float alpha) {
    float scale = labelShade;
    float luma = (0.299f * torso.r + 0.587f * torso.g + 0.114f * torso.b) * scale;
    if (luma > labelMaxLuma)
        scale *= labelMaxLuma / luma;
    return Color{torso.r * scale, torso.g * scale, torso.b * scale, alpha};
}

// The live children of `parent` named `name`: a piece taken off earlier in the frame lingers until the
// frame ends.
std::vector<SceneObject*> LiveChildren(SceneObject* parent, std::string_view name) {
    std::vector<SceneObject*> found;
    if (!parent)
        return found;
    for (Transform* child : parent->transform.children()) {
        SceneObject& object = child->object();
        if (object.name == name && !object.destroyQueued())
            found.push_back(&object);
    }
    return found;
}

void Paint(SceneObject& character, RigPart part, Color color) {
    SceneObject* found = FindRigPart(character, part);
    Transform* mesh = found ? found->transform.Child("Mesh") : nullptr;
    if (auto* renderer = mesh ? mesh->object().Get<MeshRenderer>() : nullptr)
        renderer->material().SetColor("_Color", color);
}
}  // namespace

void Dresser::Check(const Template& look, const std::string& where) {
    const auto& objects = look.objects();
    if (objects.empty())
        throw AssetError(where + ": a look needs a root object");
    // each object's JSON pointer, from its parent's and its place among its siblings
    std::vector<std::string> pointers(objects.size());
    std::vector<int> children(objects.size(), 0);
    bool hasOutfit = false;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Template::ObjectEntry& entry = objects[i];
        if (entry.parent >= 0)
            pointers[i] = pointers[entry.parent] + "/children/" + std::to_string(children[entry.parent]++);
        for (std::size_t c = 0; c < entry.components.size(); ++c) {
            const std::string& type = entry.components[c].type->name;
            if (i == 0 && type == "Outfit") {
                hasOutfit = true;
                continue;
            }
            if (type != "MeshRenderer" && type != "SmoothMesh")
                throw AssetError(where + ": " + pointers[i] + "/components/" + std::to_string(c) +
                                 ": a look only draws, and a " + type + " would take part in play");
        }
    }
    if (!hasOutfit)
        throw AssetError(where + ": /components: a look's root needs an Outfit with its colours");
}

void Dresser::Dress(SceneObject& character, const Template& look, const std::string& where) {
    Check(look, where);

    // take off what is worn
    for (SceneObject* worn : WornParts(character)) {
        worn->SetActive(false);
        character.scene().Destroy(*worn);
    }

    // hang the piece on the head, and its back on the torso, in their own spaces; a figure without them (a
    // level's own plain bot) goes without
    SceneObject* head = FindRigPart(character, RigPart::Head);
    SceneObject* torso = FindRigPart(character, RigPart::Body);
    SceneObject* holder = head ? head : &character;
    SceneObject& root = character.scene().Spawn(look, holder->transform.position(),
                                                holder->transform.rotation(), &holder->transform);
    root.name = rootName;
    root.transform.SetLocalPosition(glm::vec3(0.0f));
    root.transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    root.transform.SetLocalScale(glm::vec3(1.0f));
    Transform* back = root.transform.Child(onBack);
    if (back && torso)
        back->SetParent(&torso->transform, false);
    if (!head) {
        for (Transform* part : root.transform.children())
            part->object().SetActive(false);
    } else if (back && !torso) {
        back->object().SetActive(false);
    }

    // paint the body
    const Outfit& outfit = *root.Get<Outfit>();
    Paint(character, RigPart::Body, outfit.torso);
    Paint(character, RigPart::ArmL, outfit.arms);
    Paint(character, RigPart::ArmR, outfit.arms);
    Paint(character, RigPart::LegL, outfit.legs);
    Paint(character, RigPart::LegR, outfit.legs);
    if (auto* label = character.FindInDescendants<WorldText>())
        label->color = LabelColor(outfit.torso, label->color.a);
}

std::vector<SceneObject*> Dresser::WornParts(SceneObject& character) {
    SceneObject* head = FindRigPart(character, RigPart::Head);
    std::vector<SceneObject*> worn = LiveChildren(head ? head : &character, rootName);
    for (SceneObject* back : LiveChildren(FindRigPart(character, RigPart::Body), onBack))
        worn.push_back(back);
    return worn;
}
