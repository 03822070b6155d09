/*
 * Paints small menu pictures from distance shapes: each public function fills a new canvas of its
 * own and returns it, and nothing is kept between calls. Fills go down back to front, so their
 * order decides what covers what. An outline comes from painting a shape twice, first enlarged in
 * the rim colour and then at its true size on top, which is what the `grow` parameters are for.
 * Coordinates are in pixels, with y pointing down.
 */
#include "MenuSprites.h"

#include <cmath>
#include <vector>

namespace {
using glm::vec2;
using glm::vec4;

// Multiplying a colour by vec4(1, 1, 1, a) scales only its alpha; the translucent rims and the
// switch knob's shadow are made that way.
const vec4 ink = Hex(0x1B1E2B);

// A round-headed little player standing at `feet`, as the card's pictures draw them.
float Figure(vec2 p, vec2 feet, float grow) {
    // At `grow` 0 the head ends 35 above the feet and the body starts 36 above, so they overlap by
    // a pixel and share one outline. `feet` is the middle of the body's bottom edge.
    float head = Sdf::Circle(p, feet + vec2(0, -46), 11 + grow);
    float body = Sdf::RoundedBox(p, feet + vec2(0, -18), vec2(12 + grow, 18 + grow), 9);
    return Sdf::Union(head, body);
}

// The bomb: a round body with a short fuse and its spark.
void Bomb(SpriteCanvas& c, vec2 at, float radius) {
    c.Fill([&](vec2 p) { return Sdf::Circle(p, at, radius + 3); }, white);
    c.Fill([&](vec2 p) { return Sdf::Circle(p, at, radius); }, Hex(0x2B2B2B));
    c.Fill([&](vec2 p) { return Sdf::Segment(p, at + vec2(0, -radius), at + vec2(5, -radius - 8), 2.5f); },
           Hex(0x8A5A00));
    // Hides the fuse's far end, so it is painted after it. The spark also sets the headroom
    // needed: with `at` (50, 30) and radius 13 its top is at y 2.5.
    c.Fill([&](vec2 p) { return Sdf::Circle(p, at + vec2(6, -radius - 10), 4.5f); }, Hex(0xFFB020));
    c.Fill([&](vec2 p) { return Sdf::Ellipse(p, at + vec2(-radius * 0.35f, -radius * 0.35f), vec2(4, 3)); },
           white * vec4(1, 1, 1, 0.6f));
}

// A filled triangle pointing along `dir` from `tip`.
float Head(vec2 p, vec2 tip, vec2 dir, float size) {
    // `dir` is not normalised, so a longer one gives a larger triangle. For tip (104, 122), `dir`
    // (0, 1) and size 8 the base corners are (97.6, 114) and (110.4, 114).
    vec2 side(-dir.y, dir.x);
    return Sdf::Convex(p,
                       {tip, tip - dir * size + side * size * 0.8f, tip - dir * size - side * size * 0.8f});
}
}  // namespace

namespace MenuSprites {

SpriteCanvas Gear() {
    SpriteCanvas c(128, 128);
    vec2 mid(64, 64);
    auto gear = [&](vec2 p, float grow) {
        float d = Sdf::Circle(p, mid, 36 + grow);
        for (int i = 0; i < 8; ++i) {
            // An eighth of a turn (pi / 4) per tooth.
            float a = static_cast<float>(i) * 0.7853982f;
            vec2 along(std::cos(a), std::sin(a));
            vec2 side(-along.y, along.x);
            // The teeth start at 30, inside the disc of 36, so no gap opens between a flat root
            // and the round rim. Grown by 4, their tips reach 56 of the 64 available.
            vec2 root = mid + along * 30.0f;
            vec2 tip = mid + along * (52.0f + grow);
            float w = 9.0f + grow;
            d = Sdf::Union(d, Sdf::Convex(p, {root + side * (w + 2), tip + side * (w - 2),
                                              tip - side * (w - 2), root - side * (w + 2)}));
        }
        // The hole shrinks as the rest grows, from 15 to 11, so the dark rim shows inside it too.
        return Sdf::Subtract(d, Sdf::Circle(p, mid, 15 - grow));
    };
    c.Fill([&](vec2 p) { return gear(p, 4); }, ink * vec4(1, 1, 1, 0.6f));
    c.Fill([&](vec2 p) { return gear(p, 0); }, white);
    return c;
}

SpriteCanvas Switch(bool on) {
    SpriteCanvas c(128, 64);
    vec2 mid(64, 32);
    // A corner radius equal to the half height makes the ends fully round.
    c.Fill([&](vec2 p) { return Sdf::RoundedBox(p, mid, vec2(62, 30), 30); }, white);
    c.Fill([&](vec2 p) { return Sdf::RoundedBox(p, mid, vec2(58, 26), 26); },
           on ? Hex(0x2FA84F) : Hex(0x6B7488));
    // The knob sits 30 to either side of the middle, which leaves the other side free for the
    // mark.
    vec2 knob = on ? vec2(94, 32) : vec2(34, 32);
    c.Fill([&](vec2 p) { return Sdf::Circle(p, knob + vec2(0, 2), 23); }, ink * vec4(1, 1, 1, 0.35f));
    c.Fill([&](vec2 p) { return Sdf::Circle(p, knob, 22); }, white);
    // a mark on the bare side says which way it stands without relying on colour alone
    if (on)
        c.Fill([&](vec2 p) { return Sdf::Segment(p, vec2(40, 20), vec2(40, 44), 4); }, white);
    else
        c.Fill([&](vec2 p) { return Sdf::Ring(p, vec2(90, 32), 10, 4); }, white);
    return c;
}

SpriteCanvas Hanger() {
    SpriteCanvas c(128, 128);
    auto hanger = [&](vec2 p, float grow) {
        // the hook is a ring left open at its lower left
        float hook = Sdf::Subtract(Sdf::Ring(p, vec2(64, 34), 14, 5 + grow),
                                   Sdf::RoundedBox(p, vec2(50, 42), vec2(12, 8), 0));
        // The cut-out above stops at x 62, so the bottom of the ring at (64, 48) survives for the
        // neck to join.
        float neck = Sdf::Segment(p, vec2(64, 48), vec2(64, 58), 5 + grow);
        float frame = Sdf::Union(Sdf::Segment(p, vec2(64, 58), vec2(14, 96), 6 + grow),
                                 Sdf::Union(Sdf::Segment(p, vec2(64, 58), vec2(114, 96), 6 + grow),
                                            Sdf::Segment(p, vec2(14, 96), vec2(114, 96), 6 + grow)));
        return Sdf::Union(hook, Sdf::Union(neck, frame));
    };
    c.Fill([&](vec2 p) { return hanger(p, 3); }, ink * vec4(1, 1, 1, 0.6f));
    c.Fill([&](vec2 p) { return hanger(p, 0); }, white);
    return c;
}

SpriteCanvas Close() {
    SpriteCanvas c(64, 64);
    auto cross = [&](vec2 p, float grow) {
        return Sdf::Union(Sdf::Segment(p, vec2(16, 16), vec2(48, 48), 6 + grow),
                          Sdf::Segment(p, vec2(48, 16), vec2(16, 48), 6 + grow));
    };
    c.Fill([&](vec2 p) { return cross(p, 2); }, ink * vec4(1, 1, 1, 0.5f));
    c.Fill([&](vec2 p) { return cross(p, 0); }, white);
    return c;
}

SpriteCanvas Chevron() {
    SpriteCanvas c(64, 64);
    auto chevron = [&](vec2 p, float grow) {
        // Both strokes share the end (44, 32), which makes the point, facing right.
        return Sdf::Union(Sdf::Segment(p, vec2(22, 12), vec2(44, 32), 7 + grow),
                          Sdf::Segment(p, vec2(44, 32), vec2(22, 52), 7 + grow));
    };
    c.Fill([&](vec2 p) { return chevron(p, 3); }, ink * vec4(1, 1, 1, 0.5f));
    c.Fill([&](vec2 p) { return chevron(p, 0); }, white);
    return c;
}

SpriteCanvas HowToDrag() {
    SpriteCanvas c(128, 128);
    vec2 mid(64, 60);
    c.Fill([&](vec2 p) { return Sdf::Circle(p, mid, 40); }, white * vec4(1, 1, 1, 0.18f));
    c.Fill([&](vec2 p) { return Sdf::Ring(p, mid, 40, 3.5f); }, white);
    // The arrowheads span 48 to 58 from the middle, clear of the ring at 40.
    for (vec2 dir : {vec2(1, 0), vec2(-1, 0), vec2(0, 1), vec2(0, -1)})
        c.Fill([&](vec2 p) { return Head(p, mid + dir * 58.0f, dir, 10); }, Hex(0xFFD33D));
    // the fingertip on the stick, a little off centre as it drags
    vec2 tip = mid + vec2(14, -10);
    c.Fill([&](vec2 p) { return Sdf::Circle(p, tip, 15); }, Hex(0x4A4A4A));
    c.Fill([&](vec2 p) { return Sdf::Circle(p, tip, 12); }, Hex(0xFFD33D));
    auto hand = [&](vec2 p, float grow) {
        return Sdf::Union(Sdf::Segment(p, tip + vec2(4, 6), tip + vec2(22, 52), 10 + grow),
                          Sdf::Circle(p, tip + vec2(30, 64), 16 + grow));
    };
    // Painted after the fingertip, so the finger overlaps it. The palm reaches y 130 and is cut
    // off by the canvas edge.
    c.Fill([&](vec2 p) { return hand(p, 3); }, Hex(0x4A4A4A));
    c.Fill([&](vec2 p) { return hand(p, 0); }, white);
    return c;
}

SpriteCanvas HowToPass() {
    SpriteCanvas c(128, 128);
    vec2 left(36, 112), right(92, 112);
    c.Fill([&](vec2 p) { return Figure(p, left, 3); }, white);
    c.Fill([&](vec2 p) { return Figure(p, left, 0); }, Hex(0x3D7DF2));
    c.Fill([&](vec2 p) { return Figure(p, right, 3); }, white);
    c.Fill([&](vec2 p) { return Figure(p, right, 0); }, Hex(0xE0524A));
    // the touch between them, and the bomb's way over their heads
    c.Fill([&](vec2 p) { return Sdf::Circle(p, vec2(64, 92), 7); }, Hex(0xFFD33D));
    // The second function picks the colour by position: transparent from y 46 down, so only the
    // ring's upper arc shows, ending near x 39 and x 89.
    c.Fill([&](vec2 p) { return Sdf::Ring(p, vec2(64, 52), 26, 3); },
           [&](vec2 p) { return p.y < 46 ? white : vec4(0.0f); });
    // The middle of its base, (89.3, 41), lies over the arc's right end.
    c.Fill([&](vec2 p) { return Head(p, vec2(92, 50), vec2(0.3f, 1), 9); }, white);
    // Centred on the arc and painted last, so the bomb covers the line it travels along.
    Bomb(c, vec2(50, 30), 13);
    return c;
}

SpriteCanvas HowToFall() {
    SpriteCanvas c(128, 128);
    // the arena's edge, and the drop beyond it
    c.Fill([&](vec2 p) { return Sdf::RoundedBox(p, vec2(30, 100), vec2(32, 10), 3); }, Hex(0x9AA3B5));
    c.Fill([&](vec2 p) { return Sdf::RoundedBox(p, vec2(30, 94), vec2(32, 4), 2); }, Hex(0xC9D0DD));
    // The slab runs off the canvas on the left and ends at x 62, while the body starts at x 70, so
    // the figure stands over the drop.
    vec2 feet(82, 92);
    c.Fill([&](vec2 p) { return Figure(p, feet, 3); }, white);
    c.Fill([&](vec2 p) { return Figure(p, feet, 0); }, Hex(0x3D7DF2));
    c.Fill([&](vec2 p) { return Sdf::Segment(p, vec2(104, 80), vec2(104, 112), 3); }, white);
    c.Fill([&](vec2 p) { return Head(p, vec2(104, 122), vec2(0, 1), 8); }, white);
    // struck through: this is the one thing not to do
    c.Fill([&](vec2 p) { return Sdf::Ring(p, vec2(82, 62), 38, 5); }, Hex(0xFF3B30));
    // Each end is 26 across and 26 down or up from the ring's centre, about 36.8 away, so the
    // stroke meets the ring of radius 38.
    c.Fill([&](vec2 p) { return Sdf::Segment(p, vec2(56, 36), vec2(108, 88), 5); }, Hex(0xFF3B30));
    return c;
}

}  // namespace MenuSprites
