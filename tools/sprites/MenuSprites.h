#pragma once

#include "SpriteCanvas.h"

// The main menu's settings, wardrobe and how-to-play pictures: the settings button's gear, the two faces
// of a switch, the wardrobe button's hanger and its card's close cross, and one picture for each line of
// the how-to-play card.
namespace MenuSprites {
SpriteCanvas Gear();
SpriteCanvas Switch(bool on);
// A coat hanger: a hook over a wide triangle.
SpriteCanvas Hanger();
// A cross, for the button that closes a card.
SpriteCanvas Close();
// A fat chevron pointing right, for browsing.
SpriteCanvas Chevron();
// A finger dragging on the ring of a floating stick, arrows out to the four sides.
SpriteCanvas HowToDrag();
// Two players touching, the bomb going from one to the other.
SpriteCanvas HowToPass();
// A player stepping off the arena's edge into the drop, struck through.
SpriteCanvas HowToFall();
}  // namespace MenuSprites
