#pragma once

#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

// How the window opens: its size (a phone-like 540 by 960 unless asked otherwise), the phone's safe-area
// insets it simulates, its title, whether the game stops while the window is in the background, and
// whether the window's own picture is kept for a screenshot.
struct WindowOptions {
    int width = 540;
    int height = 960;
    std::array<float, 4> safeAreaInsets{0.0f, 0.0f, 0.0f, 0.0f};  // left, top, right, bottom, window pixels
    std::string title = "bombtag";
    bool pauseInBackground = true;
    bool fullScreen = false;
    // Keeps every frame as the window shows it, for a screenshot of the whole window (reading it back
    // costs, so only when a screenshot is wanted).
    bool keepWindowPicture = false;
    // The player's pointer and keys do not play (a replay does); Escape and closing the window still quit.
    bool watchOnly = false;

    // Reads "WxH" (say "540x960"); throws std::invalid_argument with a message naming the text otherwise.
    static glm::ivec2 ParseSize(std::string_view text);
    // Reads "L,T,R,B", four non-negative numbers of pixels; throws std::invalid_argument otherwise.
    static std::array<float, 4> ParseSafeArea(std::string_view text);
};
