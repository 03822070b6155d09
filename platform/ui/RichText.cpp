/*
 * Turns marked-up UTF-8 into runs that each have one look. Parse gathers plain bytes in a buffer
 * and asks ReadTag about each '<' it meets; a tag that applies first flushes the buffer as a run
 * under the old look and only then changes the look. Open sizes and colours are stacks, while bold
 * and italic are counters, which is how nested tags find their way back to the outer look. Text is
 * decoded to code points only when a run is made.
 */
#include "platform/ui/RichText.h"

#include <charconv>

namespace {
enum class TagKind { Size, Color, Bold, Italic };

// The size is filled in only for an opening size tag and the colour only for an opening colour
// tag; closing tags leave both at their defaults.
struct Tag {
    TagKind kind = TagKind::Bold;
    bool closing = false;
    float size = 0.0f;
    Color color;
};

// Names must match exactly, so "Red" is not found and its tag is shown as text.
std::optional<Color> NamedColor(std::string_view name) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named names[] = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},      {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},       {"yellow", {1, 0.92f, 0.016f, 1}},
        {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},    {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}},
    };
    for (const Named& n : names) {
        if (n.name == name)
            return n.color;
    }
    return std::nullopt;
}

// Reads the tag whose '<' is at `text[0]`; nothing when it is not one we know, written as we accept it.
std::optional<Tag> ReadTag(std::string_view text, std::size_t& length) {
    std::size_t end = text.find('>');
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string_view body = text.substr(1, end - 1);
    // For "<size=30>" the '>' is at 8, the body is "size=30" and the length is 9. The length is
    // set before the body is checked, so it counts only when a tag is returned.
    length = end + 1;
    Tag tag;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
        if (body == "size")
            tag.kind = TagKind::Size;
        else if (body == "color")
            tag.kind = TagKind::Color;
        else if (body == "b")
            tag.kind = TagKind::Bold;
        else if (body == "i")
            tag.kind = TagKind::Italic;
        else
            return std::nullopt;
        return tag;
    }
    // A new Tag is already an opening bold one, so there is nothing to fill in.
    if (body == "b")
        return tag;
    if (body == "i") {
        tag.kind = TagKind::Italic;
        return tag;
    }
    if (body.starts_with("size=")) {
        std::string_view number = body.substr(5);
        float value = 0.0f;
        auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        // The whole value has to be a number above zero: "30px" leaves characters over and "0" is
        // too small. Writing the test as !(value > 0) turns NaN away as well.
        if (error != std::errc() || rest != number.data() + number.size() || !(value > 0.0f))
            return std::nullopt;
        tag.kind = TagKind::Size;
        tag.size = value;
        return tag;
    }
    if (body.starts_with("color=")) {
        std::string_view value = body.substr(6);
        // Strips one matching pair of quotes; the size check keeps a lone quote from counting as
        // both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        std::optional<Color> color = value.starts_with("#") ? Color::FromHex(value) : NamedColor(value);
        if (!color)
            return std::nullopt;
        tag.kind = TagKind::Color;
        tag.color = *color;
        return tag;
    }
    return std::nullopt;
}
}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a sequence.
        int extra = byte < 0x80           ? 0
                    : (byte >> 5) == 0x6  ? 1
                    : (byte >> 4) == 0xE  ? 2
                    : (byte >> 3) == 0x1E ? 3
                                          : -1;
        // A sequence cut off by the end of the text is caught here, before the loop below could
        // read past it. One byte is used up at a time, so a final E2 82 gives two U+FFFD.
        if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= utf8.size())) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. E2 82 AC starts as 2, becomes 0x82 and ends
        // as 0x20AC, the euro sign.
        char32_t codepoint = extra == 0 ? byte : byte & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next >> 6) != 0x2) {
                valid = false;
                break;
            }
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(U'\uFFFD');
            // Skips only the lead byte, so the byte that broke the sequence is read afresh: C3 41
            // gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(codepoint);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

RichText RichText::Parse(std::string_view utf8, bool markup) {
    RichText result;
    if (!markup) {
        // Without markup there is one run even for empty text; with markup, empty text gives no
        // runs.
        result.runs.push_back(Run{DecodeUtf8(utf8), std::nullopt, std::nullopt, false});
        return result;
    }
    std::vector<float> sizes;
    std::vector<Color> colors;
    int bold = 0;
    int italic = 0;
    std::string pending;  // UTF-8 text of the run being gathered
    // Closes the current run with the innermost open size and colour. Empty text adds no run, so
    // "<b></b>" leaves no trace.
    auto flush = [&] {
        if (pending.empty())
            return;
        Run run;
        run.text = DecodeUtf8(pending);
        if (!sizes.empty())
            run.size = sizes.back();
        if (!colors.empty())
            run.color = colors.back();
        run.bold = bold > 0;
        result.runs.push_back(std::move(run));
        pending.clear();
    };
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (utf8[i] != '<') {
            pending.push_back(utf8[i++]);
            continue;
        }
        std::size_t length = 0;
        std::optional<Tag> tag = ReadTag(utf8.substr(i), length);
        bool applies = tag.has_value();
        if (tag && tag->closing) {
            // A closing tag only counts when something of its kind is open.
            switch (tag->kind) {
                case TagKind::Size:
                    applies = !sizes.empty();
                    break;
                case TagKind::Color:
                    applies = !colors.empty();
                    break;
                case TagKind::Bold:
                    applies = bold > 0;
                    break;
                case TagKind::Italic:
                    applies = italic > 0;
                    break;
            }
        }
        if (!applies) {
            // Takes only the '<' as text and goes on behind it, so in "<x<b>" the bold tag is
            // still found after "<x".
            pending.push_back(utf8[i++]);
            continue;
        }
        flush();
        switch (tag->kind) {
            case TagKind::Size:
                // Popping an empty vector is undefined; the check on closing tags above guarantees
                // an entry here.
                if (tag->closing)
                    sizes.pop_back();
                else
                    sizes.push_back(tag->size);
                break;
            case TagKind::Color:
                if (tag->closing)
                    colors.pop_back();
                else
                    colors.push_back(tag->color);
                break;
            case TagKind::Bold:
                bold += tag->closing ? -1 : 1;
                break;
            case TagKind::Italic:
                italic += tag->closing ? -1 : 1;
                break;
        }
        i += length;
    }
    // Text after the last tag has no later tag to flush it.
    flush();
    return result;
}

std::u32string RichText::PlainText() const {
    std::u32string text;
    for (const Run& run : runs)
        text += run.text;
    return text;
}
