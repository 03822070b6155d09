#pragma once

#include <optional>
#include <string>

#include "services/DuoBehavior.h"

// The interface as the characters see it: the pop text, whether the main menu has settled (a touch
// starts a match only then), and the buzz the player feels at the match's big moments. The interface
// manager implements it.
class MatchDisplay : public DuoBehavior {
public:
    // Pops `popText` (a random success word when none), once or repeating, in a "#RRGGBB" colour.
    virtual void PopText(std::optional<std::string> popText = std::nullopt, bool repeatAnim = false,
                         const std::string& textColor = "#FFFFFF") = 0;
    // Whether the main menu's entry has settled.
    virtual bool MainMenuSettled() const = 0;
    // A short tick in the player's hand: the player has got the bomb. Nothing in play depends on it.
    virtual void FeelBombTaken() {}
    // A longer buzz: the blast has hit the player. Nothing in play depends on it.
    virtual void FeelBlast() {}
};
