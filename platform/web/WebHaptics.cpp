#include "platform/web/WebHaptics.h"

#include <emscripten.h>

// Browsers without a motor have no navigator.vibrate, and some refuse it before the page has been
// touched; neither is worth more than silence. The body is JavaScript, which the formatter must not
// touch ("===" is no C++ token).
// clang-format off
EM_JS(void, page_vibrate, (const int* pattern, int count), {
    if (typeof navigator === "undefined" || !navigator.vibrate)
        return;
    var ms = [];
    for (var i = 0; i < count; ++i)
        ms.push(HEAP32[(pattern >> 2) + i]);
    try {
        navigator.vibrate(ms);
    } catch (e) {
    }
});
// clang-format on

void WebHaptics::Vibrate(const std::vector<int>& patternMs) {
    if (!patternMs.empty())
        page_vibrate(patternMs.data(), static_cast<int>(patternMs.size()));
}
