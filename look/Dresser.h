#pragma once

#include <string>
#include <vector>

class SceneObject;
class Template;

// Dresses characters in looks. A look is a template whose root carries an Outfit (the colours of the
// torso, the arms and the legs) and whose children "OnHead" and "OnBack" hold the parts of its piece, laid
// out in the space of the rig's head and of its torso. Dressing paints the rig's part meshes and hangs the
// piece's parts on the head and the torso, so they ride with them through every clip and go with them when
// the ragdoll takes the body over; whatever the character wore before comes off first. A look's parts only
// draw: a look that brings anything else (a collider, a body, a shadow) is refused, so what a character
// wears can never touch play.
class Dresser {
public:
    // Refuses a look that is not one, with an AssetError naming `where` (its file) and the bad node.
    static void Check(const Template& look, const std::string& where);
    // Dresses `character` (a rig root) in `look`, read from the file `where`; throws AssetError for a look
    // Check refuses. A figure without a head or a torso keeps the colours of what it has and no piece.
    static void Dress(SceneObject& character, const Template& look, const std::string& where);
    // The roots of the pieces `character` wears now (the head's first, then the back's), for the checks of
    // tests and tools.
    static std::vector<SceneObject*> WornParts(SceneObject& character);
};
