// sprite_generator: draws the game's sprites from the recipes below and writes them as PNG files under
// the Resources folder given on the command line. Tinted sprites (the panel, the zone, the footprint,
// the particle dot) are white so that their colour comes from the renderer.
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "MenuSprites.h"
#include "SpriteCanvas.h"

namespace {
using glm::vec2;
using glm::vec4;

// A level box: a rounded tile with a darker rim and a lighter top half, for the number drawn over it.
SpriteCanvas LevelBox(unsigned face, unsigned rim, bool check, bool glow) {
    // Fills paint over one another, so the order runs from back to front. The rim covers 8 to 120
    // both ways; the face, moved up 3 px and slightly shorter, covers x 14 to 114 and y 14 to 108.
    // That leaves 6 px of rim at the sides and top but 12 px below, which makes the box look
    // raised.
    SpriteCanvas c(128, 128);
    vec2 mid(64, 64);
    // Half size 62 against the rim's 56 leaves 6 px of white showing all round, so the glow has to
    // be painted first.
    if (glow)
        c.Fill([&](vec2 p) { return Sdf::RoundedBox(p, mid, vec2(62), 28); }, white);
    c.Fill([&](vec2 p) { return Sdf::RoundedBox(p, mid, vec2(56), 24); }, Hex(rim));
    c.Fill([&](vec2 p) { return Sdf::RoundedBox(p, mid + vec2(0, -3), vec2(50, 47), 20); }, Hex(face));
    c.Fill(
        [&](vec2 p) {
            // p.y - 52 is negative above y = 52, so the intersection keeps the inset box only from
            // its top at y = 20 down to 52.
            return Sdf::Intersect(Sdf::RoundedBox(p, mid + vec2(0, -3), vec2(44, 41), 17), p.y - 52);
        },
        white * vec4(1, 1, 1, 0.22f));
    if (check) {
        // a badge with a tick in the lower right corner, clear of the number
        vec2 badge(100, 100);
        // The white disc is 4 px wider than the green one and so cuts the badge off from the box.
        // Its far edge, 100 + 24 = 124, still fits the 128 px canvas.
        c.Fill([&](vec2 p) { return Sdf::Circle(p, badge, 24); }, white);
        c.Fill([&](vec2 p) { return Sdf::Circle(p, badge, 20); }, Hex(0x3FA82A));
        c.Fill(
            [&](vec2 p) {
                return Sdf::Union(Sdf::Segment(p, badge + vec2(-10, 0), badge + vec2(-3, 8), 3.5f),
                                  Sdf::Segment(p, badge + vec2(-3, 8), badge + vec2(11, -8), 3.5f));
            },
            white);
    }
    return c;
}

// Draws the coin from the back: dark disc, bright face, inner ring, star, then a glint at the
// upper left. The face is 3 px smaller in radius and sits 3 px higher, so both tops meet at y = 4
// while 6 px of the dark disc show at the bottom.
SpriteCanvas Coin() {
    SpriteCanvas c(128, 128);
    vec2 mid(64, 64);
    c.Fill([&](vec2 p) { return Sdf::Circle(p, mid, 60); }, Hex(0xC77800));
    c.Fill([&](vec2 p) { return Sdf::Circle(p, mid + vec2(0, -3), 57); }, Hex(0xFFC52E));
    c.Fill([&](vec2 p) { return Sdf::Ring(p, mid + vec2(0, -3), 42, 4); }, Hex(0xE39A12));
    // a star in the middle
    std::vector<vec2> star;
    // Ten corners 36 degrees apart, starting straight up because y grows downwards: even ones are
    // tips at radius 28, odd ones notches at radius 12. The first tip is at (64, 33).
    for (int i = 0; i < 10; ++i) {
        float angle = -1.5707963f + static_cast<float>(i) * 0.6283185f;
        float r = i % 2 == 0 ? 28.0f : 12.0f;
        star.push_back(mid + vec2(0, -3) + vec2(std::cos(angle), std::sin(angle)) * r);
    }
    c.Fill(
        [&](vec2 p) {
            // a star is five convex points around a convex centre
            float d = Sdf::Convex(p, {star[1], star[3], star[5], star[7], star[9]});
            // Sdf::Convex cannot take the star's outline whole, so each tip is a four-cornered
            // piece with its two neighbouring notches and the centre. The pieces overlap the inner
            // pentagon, which closes the seams. The (k + 9) % 10 is the previous corner with
            // wrap-around: tip 0 uses notches 9 and 1.
            for (int k = 0; k < 10; k += 2)
                d = Sdf::Union(
                    d, Sdf::Convex(p, {star[(k + 9) % 10], star[k], star[(k + 1) % 10], mid + vec2(0, -3)}));
            return d;
        },
        Hex(0xFFF1A8));
    c.Fill([&](vec2 p) { return Sdf::Ellipse(p, mid + vec2(-26, -30), vec2(14, 8)); },
           white * vec4(1, 1, 1, 0.5f));
    return c;
}

SpriteCanvas Arrow() {
    SpriteCanvas c(128, 128);
    // Gives the silhouette pushed outwards by grow pixels. Painting it grown and then at its true
    // size on top leaves an even outline, here 6 px of white; Finger, Skull and KeyMark use the
    // same two passes. The shaft starts at y = 54 and the head ends at y = 62, so the two overlap
    // without a gap.
    auto shape = [](vec2 p, float grow) {
        float head = Sdf::Convex(p, {vec2(64, 8), vec2(112, 62), vec2(16, 62)}) - grow;
        float shaft = Sdf::RoundedBox(p, vec2(64, 86), vec2(20 + grow, 32 + grow), 8);
        return Sdf::Union(head, shaft);
    };
    c.Fill([&](vec2 p) { return shape(p, 6); }, white);
    c.Fill([&](vec2 p) { return shape(p, 0); }, Hex(0xFF3B30));
    return c;
}

SpriteCanvas Finger() {
    SpriteCanvas c(128, 128);
    // Every part takes the same grow, so the dark outline runs round the joined hand and no lines
    // appear where finger, palm, thumb and knuckles overlap.
    auto hand = [](vec2 p, float grow) {
        float finger = Sdf::Segment(p, vec2(52, 18), vec2(52, 70), 12 + grow);
        float palm = Sdf::RoundedBox(p, vec2(64, 92), vec2(30 + grow, 26 + grow), 16);
        float thumb = Sdf::Segment(p, vec2(30, 84), vec2(18, 62), 9 + grow);
        float knuckles =
            Sdf::Union(Sdf::Circle(p, vec2(74, 70), 11 + grow), Sdf::Circle(p, vec2(92, 74), 10 + grow));
        return Sdf::Union(Sdf::Union(finger, palm), Sdf::Union(thumb, knuckles));
    };
    c.Fill([&](vec2 p) { return hand(p, 4); }, Hex(0x4A4A4A));
    c.Fill([&](vec2 p) { return hand(p, 0); }, white);
    c.Fill([&](vec2 p) { return Sdf::Ellipse(p, vec2(52, 24), vec2(6, 4)); }, Hex(0xE8E8E8));
    return c;
}

SpriteCanvas Skull() {
    SpriteCanvas c(128, 128);
    // The cranium reaches down to y = 100 and the jaw starts at y = 80, so the union is one solid
    // head.
    auto head = [](vec2 p, float grow) {
        float cranium = Sdf::Circle(p, vec2(64, 56), 44 + grow);
        float jaw = Sdf::RoundedBox(p, vec2(64, 98), vec2(26 + grow, 18 + grow), 8);
        return Sdf::Union(cranium, jaw);
    };
    c.Fill([&](vec2 p) { return head(p, 5); }, Hex(0x2B2B2B));
    c.Fill([&](vec2 p) { return head(p, 0); }, Hex(0xF4F1E8));
    c.Fill(
        [&](vec2 p) {
            return Sdf::Union(Sdf::Circle(p, vec2(46, 60), 13), Sdf::Circle(p, vec2(82, 60), 13));
        },
        Hex(0x2B2B2B));
    c.Fill([&](vec2 p) { return Sdf::Convex(p, {vec2(64, 72), vec2(71, 86), vec2(57, 86)}); }, Hex(0x2B2B2B));
    // Three dark strokes part the teeth. Their round ends reach y = 116.5, just past the jaw's
    // lower edge at 116, so the gaps run into the outline.
    for (float x : {52.0f, 64.0f, 76.0f})
        c.Fill([&](vec2 p) { return Sdf::Segment(p, vec2(x, 100), vec2(x, 114), 2.5f); }, Hex(0x2B2B2B));
    return c;
}

SpriteCanvas KeyMark() {
    SpriteCanvas c(128, 128);
    // The shaft starts on the middle of the ring's band, at x = 60, and its round end reaches back
    // to 53, short of the hole's edge at 40 + 12 = 52. With grow 4 the figures are 49 and 48, so
    // the hole stays open in both passes.
    auto key = [](vec2 p, float grow) {
        float bow = Sdf::Ring(p, vec2(40, 64), 20, 8 + grow);
        float shaft = Sdf::Segment(p, vec2(60, 64), vec2(112, 64), 7 + grow);
        float bit1 = Sdf::Segment(p, vec2(96, 64), vec2(96, 84), 6 + grow);
        float bit2 = Sdf::Segment(p, vec2(110, 64), vec2(110, 80), 6 + grow);
        return Sdf::Union(Sdf::Union(bow, shaft), Sdf::Union(bit1, bit2));
    };
    c.Fill([&](vec2 p) { return key(p, 4); }, Hex(0x8A5A00));
    c.Fill([&](vec2 p) { return key(p, 0); }, Hex(0xFFCC33));
    return c;
}

// Painted from back to front: the dark body, the lower box, the lid over the box's top edge (they
// overlap from y = 58 to 62), then the band, the lock and its keyhole. Moving the band earlier
// would let the box cover it.
SpriteCanvas Chest() {
    SpriteCanvas c(128, 128);
    c.Fill([&](vec2 p) { return Sdf::RoundedBox(p, vec2(64, 74), vec2(56, 44), 10); }, Hex(0x4A2A10));
    c.Fill([&](vec2 p) { return Sdf::RoundedBox(p, vec2(64, 86), vec2(50, 28), 6); }, Hex(0xA0622D));
    c.Fill([&](vec2 p) { return Sdf::RoundedBox(p, vec2(64, 46), vec2(50, 16), 10); }, Hex(0xC27A3A));
    c.Fill([&](vec2 p) { return Sdf::RoundedBox(p, vec2(64, 74), vec2(56, 5), 2); }, Hex(0xFFC52E));
    c.Fill([&](vec2 p) { return Sdf::RoundedBox(p, vec2(64, 74), vec2(11, 14), 4); }, Hex(0xFFC52E));
    c.Fill([&](vec2 p) { return Sdf::Circle(p, vec2(64, 72), 4); }, Hex(0x4A2A10));
    return c;
}

SpriteCanvas Panel() {
    SpriteCanvas c(64, 64);
    // Half size 31 on a 64 px canvas leaves a 1 px margin, so the antialiased edge is not cut off.
    c.Fill([&](vec2 p) { return Sdf::RoundedBox(p, vec2(32, 32), vec2(31), 20); }, white);
    return c;
}

SpriteCanvas Zone() {
    SpriteCanvas c(256, 256);
    vec2 mid(128, 128);
    c.Fill([&](vec2 p) { return Sdf::Circle(p, mid, 124); },
           [&](vec2 p) {
               // The alpha grows with the square of the distance, keeping the middle faint: 0.18
               // at the centre, 0.255 halfway out and 0.48 at the rim.
               float r = glm::length(p - mid) / 124.0f;
               return vec4(1, 1, 1, 0.18f + 0.3f * r * r);
           });
    // The ring covers radii 112 to 124, so its outer edge falls on the disc's edge.
    c.Fill([&](vec2 p) { return Sdf::Ring(p, mid, 118, 6); }, white * vec4(1, 1, 1, 0.9f));
    return c;
}

SpriteCanvas Footprint() {
    SpriteCanvas c(64, 128);
    c.Fill(
        [&](vec2 p) {
            // The sole ends at y = 78 and the heel starts at y = 80, which keeps them two separate
            // marks.
            float sole = Sdf::Ellipse(p, vec2(34, 44), vec2(20, 34));
            float heel = Sdf::Ellipse(p, vec2(30, 100), vec2(15, 20));
            return Sdf::Union(sole, heel);
        },
        white);
    return c;
}

SpriteCanvas Particle() {
    SpriteCanvas c(64, 64);
    vec2 mid(32, 32);
    c.Fill([&](vec2 p) { return Sdf::Circle(p, mid, 31); },
           [&](vec2 p) {
               // Smoothstep from 1 at the centre to 0 at the rim, 0.5 halfway. Its slope is zero
               // at both ends, so the dot shows neither a peak nor a hard edge.
               float t = 1.0f - glm::length(p - mid) / 31.0f;
               return vec4(1, 1, 1, t * t * (3.0f - 2.0f * t));
           });
    return c;
}

SpriteCanvas Infinity() {
    SpriteCanvas c(256, 128);
    // a lemniscate traced as a polyline, stroked
    std::vector<vec2> curve;
    // The count includes 96, so the last point falls back on the first and closes the loop. The
    // curve spans x from 16 to 240 and about 53 px above and below the middle; the 7 px stroke
    // still fits the canvas.
    for (int i = 0; i <= 96; ++i) {
        float t = static_cast<float>(i) / 96.0f * 6.2831853f;
        float k = 1.0f + std::sin(t) * std::sin(t);
        curve.push_back(vec2(128, 64) +
                        vec2(std::cos(t) / k * 112.0f, std::sin(t) * std::cos(t) / k * 150.0f));
    }
    c.Fill(
        [&](vec2 p) {
            float d = 1e9f;
            // All 96 strokes are joined into one distance and filled once. Filling them one by one
            // would build up the 0.85 alpha wherever their round ends overlap.
            for (std::size_t i = 0; i + 1 < curve.size(); ++i)
                d = Sdf::Union(d, Sdf::Segment(p, curve[i], curve[i + 1], 7));
            return d;
        },
        white * vec4(1, 1, 1, 0.85f));
    return c;
}

SpriteCanvas Shine() {
    SpriteCanvas c(256, 256);
    vec2 mid(128, 128);
    // Twelve rays 30 degrees apart, each 0.22 radians or about 12.6 degrees wide, so the gaps are
    // wider than the rays. Alpha falls from 0.7 at the centre to nearly nothing at the far end,
    // which hides the straight cut there.
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * 0.5235988f;
        vec2 d0(std::cos(a - 0.11f), std::sin(a - 0.11f));
        vec2 d1(std::cos(a + 0.11f), std::sin(a + 0.11f));
        c.Fill(
            [&](vec2 p) {
                return Sdf::Convex(p, {mid, mid + d0 * 126.0f, mid + d1 * 126.0f});
            },
            [&](vec2 p) {
                float r = glm::length(p - mid) / 126.0f;
                return vec4(1, 1, 1, 0.7f * (1.0f - r));
            });
    }
    return c;
}

// The frown is a ring centred low, at y = 112, kept only above y = 96. What remains is the arc
// from about y = 77 down to 96, its ends lower than its middle because y grows downwards.
SpriteCanvas SadFace() {
    SpriteCanvas c(128, 128);
    vec2 mid(64, 64);
    c.Fill([&](vec2 p) { return Sdf::Circle(p, mid, 60); }, Hex(0xB36B00));
    c.Fill([&](vec2 p) { return Sdf::Circle(p, mid, 55); }, Hex(0xFFC83D));
    c.Fill(
        [&](vec2 p) {
            return Sdf::Union(Sdf::Ellipse(p, vec2(44, 50), vec2(7, 10)),
                              Sdf::Ellipse(p, vec2(84, 50), vec2(7, 10)));
        },
        Hex(0x4A2A00));
    // a frown: the upper part of a ring below the eyes
    c.Fill([&](vec2 p) { return Sdf::Intersect(Sdf::Ring(p, vec2(64, 112), 30, 4.5f), p.y - 96); },
           Hex(0x4A2A00));
    return c;
}

// One sprite to write. The drawing is held as a callable, so the table in main can mix plain
// functions with lambdas that fix the arguments, and nothing is painted until the loop calls it.
struct Recipe {
    const char* path;  // under Resources, without the extension
    std::function<SpriteCanvas()> draw;
};
}  // namespace

// The page's app icon, the picture of the page's icon.svg: a bomb with a lit fuse on the sky. It is drawn
// to the edges, so a phone's launcher may cut it to any shape.
SpriteCanvas AppIcon(int size) {
    SpriteCanvas c(size, size);
    // All numbers below are on a 512 px grid. Points and half sizes are scaled by at(), lone radii
    // must be multiplied by k: at size 180 k is about 0.35 and the bomb's radius of 120 becomes
    // about 42 px.
    const float k = static_cast<float>(size) / 512.0f;
    auto at = [k](float x, float y) { return vec2(x, y) * k; };
    // The box reaches one grid unit past each side, so its antialiased edge falls outside and the
    // border pixels stay opaque.
    c.Fill([&](vec2 p) { return Sdf::RoundedBox(p, at(256, 256), at(257, 257), 0); }, Hex(0x7EC8F0));
    c.Fill([&](vec2 p) { return Sdf::Ellipse(p, at(256, 420), at(170, 40)); }, Hex(0x5AA65A));
    c.Fill([&](vec2 p) { return Sdf::Circle(p, at(240, 290), 120 * k); }, Hex(0x222222));
    c.Fill([&](vec2 p) { return Sdf::Circle(p, at(200, 250), 28 * k); }, Hex(0x555555));
    // the fuse's cap, turned 35 degrees about its centre
    const float turn = -0.6108652f;
    // The cap is turned by turning the sampled point the other way about the cap's centre and
    // measuring it against an upright box at the origin.
    const glm::mat2 unturn(std::cos(turn), std::sin(turn), -std::sin(turn), std::cos(turn));
    c.Fill([&](vec2 p) { return Sdf::RoundedBox(unturn * (p - at(320, 175)), vec2(0), at(20, 25), 8 * k); },
           Hex(0x444444));
    // the fuse, a curve from the cap to the spark, as short strokes
    auto fuse = [&](vec2 p) {
        float d = 1e9f;
        vec2 from = at(340, 140);
        for (int i = 1; i <= 8; ++i) {
            float t = static_cast<float>(i) / 8.0f;
            // A quadratic Bezier point, with (370, 100) as the control point that bends the curve.
            // Halfway, at t = 0.5, it gives (372.5, 112.5) on the grid.
            vec2 to =
                (1 - t) * (1 - t) * at(340, 140) + 2 * t * (1 - t) * at(370, 100) + t * t * at(410, 110);
            d = Sdf::Union(d, Sdf::Segment(p, from, to, 5 * k));
            from = to;
        }
        return d;
    };
    c.Fill(fuse, Hex(0xCC9966));
    // Painted after the fuse, so the spark covers the fuse's end at (410, 110).
    c.Fill([&](vec2 p) { return Sdf::Circle(p, at(415, 108), 22 * k); }, Hex(0xFFCC33));
    c.Fill([&](vec2 p) { return Sdf::Circle(p, at(415, 108), 10 * k); }, Hex(0xFF6622));
    return c;
}

// The icons the page's manifest names, and the one a phone's home screen takes from the page.
void DrawAppIcons(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    // Each size is drawn anew instead of shrunk from the largest, so its edges are antialiased for
    // its own pixels.
    for (int size : {180, 192, 512})
        AppIcon(size).Save(folder / ("icon-" + std::to_string(size) + ".png"));
}

// Exits with 0 when everything is written, 1 when drawing or saving throws, and 2 when the
// arguments fit neither form.
int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--icons") {
        try {
            DrawAppIcons(argv[2]);
        } catch (const std::exception& e) {
            std::cerr << "sprite_generator: " << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    if (argc != 2) {
        std::cerr << "usage: sprite_generator RESOURCES_FOLDER | --icons FOLDER\n";
        return 2;
    }
    std::filesystem::path resources = argv[1];
    // Paths are relative to the Resources folder and must be unique, since a later recipe would
    // write over an earlier file.
    const Recipe recipes[] = {
        {"Canvas/levelCompleted", [] { return LevelBox(0x5BC236, 0x2E7D1E, true, false); }},
        {"Canvas/levelNext", [] { return LevelBox(0x9AA3B5, 0x5D6577, false, false); }},
        {"Canvas/levelCurrent", [] { return LevelBox(0xFFB020, 0xC46A00, false, true); }},
        {"Canvas/coin", Coin},
        {"Canvas/arrow", Arrow},
        {"Canvas/finger", Finger},
        {"Canvas/skull", Skull},
        {"Canvas/key", KeyMark},
        {"Canvas/chest", Chest},
        {"Canvas/panel", Panel},
        {"Canvas/infinity", Infinity},
        {"Canvas/shine", Shine},
        {"Canvas/sadFace", SadFace},
        {"Canvas/gear", MenuSprites::Gear},
        {"Canvas/switchOn", [] { return MenuSprites::Switch(true); }},
        {"Canvas/switchOff", [] { return MenuSprites::Switch(false); }},
        {"Canvas/hanger", MenuSprites::Hanger},
        {"Canvas/close", MenuSprites::Close},
        {"Canvas/chevron", MenuSprites::Chevron},
        {"Canvas/howToDrag", MenuSprites::HowToDrag},
        {"Canvas/howToPass", MenuSprites::HowToPass},
        {"Canvas/howToFall", MenuSprites::HowToFall},
        {"Sprites/zone", Zone},
        {"Sprites/footprint", Footprint},
        {"Sprites/particle", Particle},
    };
    try {
        // Recipes are written in table order and the first failure ends the run; files already
        // saved stay on disk.
        for (const Recipe& recipe : recipes) {
            std::filesystem::path file = resources / (std::string(recipe.path) + ".png");
            // Creates Canvas or Sprites when absent and does nothing when the folder exists.
            std::filesystem::create_directories(file.parent_path());
            recipe.draw().Save(file);
        }
    } catch (const std::exception& e) {
        std::cerr << "sprite_generator: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
