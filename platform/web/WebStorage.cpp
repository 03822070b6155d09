/*
 * Passes text between C++ strings and the browser's localStorage through small JavaScript
 * functions, which catch the browser's exceptions and answer with null, 0 or nothing.
 */
#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include <cstdlib>

// clang-format off
EM_JS(char*, web_storage_get, (const char* key), {
    let value = null;
    try {
        value = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        value = null;
    }
    if (value === null)
        return 0;
    const size = lengthBytesUTF8(value) + 1;
    const text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
});

EM_JS(int, web_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(void, web_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});
// clang-format on

std::optional<std::string> WebStorage::Get(std::string_view key) {
    char* text = web_storage_get(std::string(key).c_str());
    // Null means no item; a stored empty text arrives as a one-byte allocation, so the two stay
    // distinct.
    if (!text)
        return std::nullopt;
    std::string value(text);
    // Allocated by _malloc in web_storage_get, so freed here, once copied.
    std::free(text);
    return value;
}

bool WebStorage::Set(std::string_view key, std::string_view value) {
    // A string_view need not end in a zero byte; these terminated copies live until the call
    // returns.
    return web_storage_set(std::string(key).c_str(), std::string(value).c_str()) != 0;
}

void WebStorage::Remove(std::string_view key) {
    web_storage_remove(std::string(key).c_str());
}
