// The hero: a silver-haired runner in a teal coat with an orange scarf and a short sword at the
// belt. Each frame is a pose (hips, neck, head, hands, feet); knees and elbows come from a
// two-bone solver, then the parts are painted back to front and outlined as one silhouette.
// Every colour has its own red value, so a palette shader can swap them by the red channel.
#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

#include "tools/gen_sprites/Palette.h"
#include "tools/gen_sprites/Sheet.h"
#include "tools/gen_sprites/Sprites.h"

namespace art {

namespace {

// One palette entry: the name that role() looks up and writeHero() exports, with the colour
// painted for it.
struct Role {
    const char* name;
    Rgba color;
};

// Red channels are all different (the palette-swap index).
const Role kRoles[] = {
    {"outline", rgb(0x160e26)},     {"skin_shadow", rgb(0xc47a64)}, {"skin", rgb(0xf4c9a0)},
    {"hair_dark", rgb(0x8a82b6)},   {"hair", rgb(0xdcd6f2)},        {"cloth_deep", rgb(0x0e3a48)},
    {"cloth_dark", rgb(0x18606c)},  {"cloth", rgb(0x229488)},       {"cloth_light", rgb(0x52d2b2)},
    {"pants_dark", rgb(0x2a2452)},  {"pants", rgb(0x3f3b7c)},       {"boots", rgb(0x33203a)},
    {"scarf_dark", rgb(0xb3412f)},  {"scarf", rgb(0xee7838)},       {"scarf_light", rgb(0xffb45c)},
    {"metal_dark", rgb(0x5e6690)},  {"metal", rgb(0xa6b2d4)},       {"belt", rgb(0x6b3a2e)},
};

// Looks a colour up by exact name. The constants below call it while the program starts, so kRoles
// has to be defined above them, and a misspelt name ends the program there, since an exception
// leaving a static initialiser calls std::terminate.
Rgba role(const char* name) {
    for (const Role& r : kRoles)
        if (std::string(r.name) == name) return r.color;
    throw std::logic_error(std::string("hero palette has no role ") + name);
}

const Rgba kOutline = role("outline"), kSkinS = role("skin_shadow"), kSkin = role("skin");
const Rgba kHairD = role("hair_dark"), kHair = role("hair");
const Rgba kClothDeep = role("cloth_deep"), kClothD = role("cloth_dark"), kCloth = role("cloth"), kClothL = role("cloth_light");
const Rgba kPantsD = role("pants_dark"), kPants = role("pants"), kBoots = role("boots");
const Rgba kScarfD = role("scarf_dark"), kScarf = role("scarf"), kScarfL = role("scarf_light");
const Rgba kMetalD = role("metal_dark"), kMetal = role("metal"), kBelt = role("belt");

struct P {
    double x = 0, y = 0;
};
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, double k) { return {a.x * k, a.y * k}; }
int ix(double v) { return static_cast<int>(std::lround(v)); }

enum class HeadTurn { Upright, LyingLeft };

// All positions are canvas pixels with y growing downward. The defaults form a standing figure on
// a 32 x 32 frame, so the animation functions set just the fields that differ.
struct Pose {
    P hip{16, 21};
    P neck{16, 16};
    P head{16, 13};  ///< head centre
    P handF{18, 22}, handB{14, 22};
    P footF{18, 29}, footB{14, 29};  ///< bottom-centre of each boot
    int toeF = 1, toeB = 1;          ///< boot points forward (1), down (0)
    // Must not be the zero vector, because scarf() divides by its length. The scarf tail uses its
    // direction alone, while the coat tail and the loose lock of hair also scale with its length.
    P wind{-1, 0.15};                ///< where the scarf tail streams to
    // Offset in radians of the sine wave along the scarf tail; stepping it from frame to frame
    // makes the tail ripple.
    double scarfPhase = 0;
    // Length of the tail in pixels; it must be above zero, as the wave is divided by it.
    double scarfLen = 7;
    bool hurt = false;
    HeadTurn turn = HeadTurn::Upright;
    bool sword = true;
    double armBendF = 1, armBendB = 1;  ///< +1: elbows fall behind/below the shoulder-hand line
};

// A leg can reach 7.4 pixels and an arm 6.4. In the default pose the front hip (16.6, 21) is about
// 6.65 from its ankle (18, 27.5), which leaves the knee slightly bent.
constexpr double kThigh = 3.7, kShin = 3.7, kUpperArm = 3.2, kForearm = 3.2;

/// Middle joint of a two-bone limb; `bend` picks the side of the root-tip line.
P solve(P root, P tip, double l1, double l2, double bend) {
    P d = tip - root;
    double len = std::sqrt(d.x * d.x + d.y * d.y);
    // With both ends in the same place there is no direction to divide out, so the joint goes
    // straight below the root.
    if (len < 1e-6) return root + P{0, l1};
    // A tip out of reach gives a straight limb: the joint sits l1 along the line and the second
    // segment stretches to the tip. In hanging() the front hand is about 8.1 from the shoulder, so
    // the forearm is drawn about 4.9 long instead of 3.2.
    if (len > l1 + l2 - 0.01) {
        return root + d * (l1 / len);
    }
    // Law of cosines: a is how far along the root-tip line the joint lies and h how far off it.
    // For two bones of 3.7 and a distance of 6, a is 3 and h is sqrt(13.69 - 9), about 2.17.
    const double a = (l1 * l1 - l2 * l2 + len * len) / (2 * len);
    // The clamp keeps the square root away from a negative value when the circles of the two bones
    // don't meet.
    const double h = std::sqrt(std::max(0.0, l1 * l1 - a * a));
    P u = d * (1 / len);
    // For a limb pointing straight down, u is (0, 1) and this is (-1, 0), so a positive bend moves
    // the joint left, behind the hero, and a negative one moves it forward.
    P perp{-u.y, u.x};
    return root + u * a + perp * (h * bend);
}

// Both segments round the same middle joint, so they meet on one pixel whatever the fractions are.
void limb(Canvas& c, P a, P b, P e, Rgba col, int size) {
    c.line(ix(a.x), ix(a.y), ix(b.x), ix(b.y), col, size);
    c.line(ix(b.x), ix(b.y), ix(e.x), ix(e.y), col, size);
}

void leg(Canvas& c, P hip, P foot, int toe, Rgba cloth, Rgba boot) {
    // The leg bones end 1.5 pixels above the sole, leaving room for the boot that is painted over
    // the ankle.
    P ankle = foot - P{0, 1.5};
    // The bend of -1 puts the knee on the forward side of a leg that points down.
    P knee = solve(hip, ankle, kThigh, kShin, -1);
    limb(c, hip, knee, ankle, cloth, 2);
    // For a foot at (18, 29), fx is 18: the boot covers columns 17 to 19 on rows 28 and 29, and a
    // forward toe adds column 20 on row 29.
    const int fx = ix(foot.x - 0.5), fy = ix(foot.y);
    // A boot: two rows, the sole one pixel longer toward the toe.
    c.rect(fx - 1, fy - 1, 3, 2, boot);
    if (toe > 0) c.set(fx + 2, fy, boot);
    if (toe < 0) c.set(fx - 2, fy, boot);
    // A boot pointing down gets its extra pixel under the middle, so it reaches one row below
    // foot.y. Allow for that when placing such a foot near the ground.
    if (toe == 0) c.set(fx, fy + 1, boot);
}

void arm(Canvas& c, P shoulder, P hand, double bend, Rgba sleeve, Rgba skin) {
    P elbow = solve(shoulder, hand, kUpperArm, kForearm, bend);
    limb(c, shoulder, elbow, hand, sleeve, 2);
    // The hand is a 2 x 2 block painted after the sleeve, so it covers the sleeve's end.
    c.rect(ix(hand.x - 0.5), ix(hand.y - 0.5), 2, 2, skin);
}

// Head, facing right: H hair, h dark hair, S skin, s skin shadow, E eye, '.' nothing.
// Column 3 / row 3 is the head centre.
const char* const kHead[] = {
    "...hHHH.",
    "..hHHHHH",
    ".hhHHSHS",
    "hhhHSSES",
    ".hhsSSSS",
    "..hsSSs.",
};
// Matches kHead in its top three rows; below them the eye gives way to shadowed skin. Both
// patterns must stay 6 rows of 8 characters, because head() loops over those fixed sizes.
const char* const kHeadHurt[] = {
    "...hHHH.",
    "..hHHHHH",
    ".hhHHSHS",
    "hhhHSsss",
    ".hhsSSSs",
    "..hsSss.",
};

void head(Canvas& c, const Pose& p) {
    const char* const* rows = p.hurt ? kHeadHurt : kHead;
    for (int r = 0; r < 6; ++r)
        for (int k = 0; k < 8; ++k) {
            Rgba col;
            switch (rows[r][k]) {
                case 'H': col = kHair; break;
                case 'h': col = kHairD; break;
                case 'S': col = kSkin; break;
                case 's': col = kSkinS; break;
                case 'E': col = kOutline; break;
                // This continue belongs to the column loop, so an empty cell skips the set() call
                // below and keeps whatever was painted there before.
                default: continue;
            }
            // Column 4 and row 3 of the pattern land on the rounded head centre, so the head spans
            // 4 pixels to its left, 3 to its right, 3 above and 2 below.
            int dx = k - 4, dy = r - 3;
            if (p.turn == HeadTurn::LyingLeft) {
                // Head to the left of the neck, face up.
                int t = dx;
                // A quarter turn: (dx, dy) becomes (dy, -dx). A face pixel at (3, 0) moves to (0,
                // -3), pointing up, and the crown at (0, -3) moves to (-3, 0), pointing left.
                dx = dy;
                dy = -t;
            }
            c.set(ix(p.head.x) + dx, ix(p.head.y) + dy, col);
        }
    // A loose lock of hair streams with the wind.
    if (p.turn == HeadTurn::Upright) {
        // Takes the wind at its full length, unlike the scarf tail, so a stronger wind vector
        // throws the lock further out.
        P tip = p.head + P{-4, -1} + p.wind * 1.5;
        c.set(ix(tip.x), ix(tip.y), kHairD);
    }
}

void torso(Canvas& c, const Pose& p) {
    // The coat is built on a canvas of its own, so that the edge scan below sees coat pixels alone
    // and not the limbs and scarf already on c.
    Canvas m(c.width(), c.height());
    P d = p.hip - p.neck;
    double len = std::sqrt(d.x * d.x + d.y * d.y);
    // Hip and neck must be different points, since the direction of the body comes from dividing
    // by their distance.
    P u = d * (1 / len);
    // For an upright body u is (0, 1) and perp is (-1, 0), so +perp is the back and -perp the
    // front. The coat, belt and buckle follow these axes and lean with the body.
    P perp{-u.y, u.x};
    const double top = 2.5, bottom = 2.0;
    P a = p.neck + perp * top, b = p.neck - perp * top;
    // The corners run neck back, neck front, hip front, hip back, so the outline of the polygon
    // doesn't cross itself.
    P e = p.hip - perp * bottom + u * 0.8, f = p.hip + perp * bottom + u * 0.8;
    m.polygon({{a.x, a.y}, {b.x, b.y}, {e.x, e.y}, {f.x, f.y}}, kCloth);
    // The coat's tail flares behind the hips and follows the wind a little.
    P tail0 = p.hip + u * 0.5 + P{-1.5, 0}, tail1 = p.hip + u * 2.5 + P{-2.5, 0} + p.wind * 1.2;
    // Drawn in the dark cloth colour, which the scan below doesn't match, so the tail is never
    // taken for an edge of the coat.
    m.line(ix(tail0.x), ix(tail0.y), ix(tail1.x), ix(tail1.y), kClothD, 2);
    for (int y = 0; y < m.height(); ++y) {
        int lo = -1, hi = -1;
        for (int x = 0; x < m.width(); ++x)
            if (m.get(x, y) == kCloth) {
                if (lo < 0) lo = x;
                hi = x;
            }
        if (lo < 0) continue;
        // Each row is scanned in full before its edges are recoloured. Coat pixels from column 14
        // to 18 get a dark 14 and a light 18; a row one or two pixels wide gets the dark edge
        // alone.
        m.set(lo, y, kClothD);
        if (hi > lo + 1) m.set(hi, y, kClothL);
    }
    // Belt with a brass buckle at the front.
    P belt = p.hip - u * 0.2;
    for (int k = -2; k <= 2; ++k) {
        // Steps of 0.9 stay under one pixel, so neighbouring samples round to the same or an
        // adjacent pixel and the belt has no gaps.
        P q = belt + perp * (k * 0.9);
        m.tint(ix(q.x), ix(q.y), kBelt);
    }
    // Negative perp is the front side; it is tinted after the belt so that it shows on top.
    P buckle = belt + perp * -1.6;
    m.tint(ix(buckle.x), ix(buckle.y), kMetal);
    c.blit(m, 0, 0);
}

// drawPose() calls this twice: first for the tail, which must lie behind the coat, and again after
// the head for the wrap, which covers the join at the neck.
void scarf(Canvas& c, const Pose& p, bool tailOnly) {
    P base = p.neck + P{-1.5, 0.5};
    if (tailOnly) {
        double wl = std::sqrt(p.wind.x * p.wind.x + p.wind.y * p.wind.y);
        P w = p.wind * (1 / wl);
        P perp{-w.y, w.x};
        // Samples sit half a pixel apart: a length of 7 gives n = 14 and t from 0 to 7.
        const int n = static_cast<int>(p.scarfLen * 2);
        for (int i = 0; i <= n; ++i) {
            double t = i / 2.0;
            // The factor t / scarfLen is 0 at the neck and 1 at the tip, so the tail stays
            // attached while its end swings by up to 1.2 pixels.
            double wave = std::sin(p.scarfPhase + t * 0.9) * 1.2 * (t / p.scarfLen);
            P q = base + w * t + perp * wave;
            // The first 60 percent is two pixels wide: for a length of 7 that is t up to 4, and
            // the rest thins to one.
            const int size = t < p.scarfLen * 0.6 ? 2 : 1;
            // A line from a point to itself stamps one dot of the given size. Two samples of each
            // colour in turn give stripes about a pixel long.
            c.line(ix(q.x), ix(q.y), ix(q.x), ix(q.y), i % 4 < 2 ? kScarf : kScarfD, size);
        }
        return;
    }
    // The wrap around the neck: a band with a light top edge.
    const int nx = ix(p.neck.x), ny = ix(p.neck.y);
    // When the hero lies down the neck runs sideways, so the band stands upright, with its light
    // edge on the left, toward the head.
    if (p.turn == HeadTurn::LyingLeft) {
        c.rect(nx - 1, ny - 2, 2, 4, kScarf);
        c.vline(nx - 1, ny - 2, ny + 1, kScarfL);
        return;
    }
    c.hline(nx - 2, nx + 2, ny - 1, kScarfL);
    c.hline(nx - 2, nx + 2, ny, kScarf);
    c.hline(nx - 1, nx + 1, ny + 1, kScarfD);
}

// The offsets are fixed to the hip and don't turn with the body, which is why the lying pose
// switches the sword off. For a hip at (16, 21) the sheath runs from (16, 20.5) to (9, 24) and the
// pommel is at (20, 18.4).
void swordAtHip(Canvas& c, const Pose& p) {
    if (!p.sword) return;
    // A short blade in its sheath, worn at the belt: the sheath slants back and down behind the
    // hip, the wrapped grip and its guard point forward and up.
    P belt = p.hip + P{0, -0.5};
    P tip = belt + P{-7, 3.5};
    P guard = belt + P{1.5, -0.8};
    P pommel = guard + P{2.5, -1.3};
    c.line(ix(belt.x), ix(belt.y), ix(tip.x), ix(tip.y), kMetalD, 1);
    c.line(ix(belt.x) - 1, ix(belt.y) + 1, ix(tip.x) + 1, ix(tip.y) + 1, kBelt, 1);
    c.set(ix(guard.x), ix(guard.y) - 1, kMetal);
    c.set(ix(guard.x), ix(guard.y) + 1, kMetal);
    c.line(ix(guard.x), ix(guard.y), ix(pommel.x), ix(pommel.y), kBelt, 1);
    c.set(ix(pommel.x), ix(pommel.y), kMetal);
}

// The call order is the depth order: the far arm and leg and the scarf tail go under the coat,
// while the near leg, sword, head, wrap and near arm go over it. The outline comes last, so no
// dark lines are drawn between the parts. The size is a parameter because ledgeclimb() needs
// taller frames.
Canvas drawPose(const Pose& p, int w = 32, int h = 32) {
    Canvas c(w, h);
    P shoulderF = p.neck + P{0.5, 1.2}, shoulderB = p.neck + P{-0.5, 1.2};
    P hipF = p.hip + P{0.6, 0}, hipB = p.hip + P{-0.6, 0};
    arm(c, shoulderB, p.handB, p.armBendB, kClothDeep, kSkinS);
    leg(c, hipB, p.footB, p.toeB, kPantsD, kBoots);
    scarf(c, p, true);
    torso(c, p);
    leg(c, hipF, p.footF, p.toeF, kPants, kBoots);
    swordAtHip(c, p);
    head(c, p);
    scarf(c, p, false);
    arm(c, shoulderF, p.handF, p.armBendF, kCloth, kSkin);
    c.outline(kOutline);
    return c;
}

Pose shifted(Pose p, double dx, double dy) {
    // The pointers refer to the by-value copy, so the caller's pose is unchanged. A joint added to
    // Pose must be listed here too, or it stays behind; wind is a direction and isn't moved.
    for (P* q : {&p.hip, &p.neck, &p.head, &p.handF, &p.handB, &p.footF, &p.footB}) *q = *q + P{dx, dy};
    return p;
}

std::vector<Canvas> idle() {
    std::vector<Canvas> out;
    for (int i = 0; i < 4; ++i) {
        Pose p;
        // The frames use 0, 1, 1, 0: neck, head and hands sink by a pixel in the middle two, while
        // hips and feet stay planted.
        const int breathe = (i == 1 || i == 2) ? 1 : 0;
        p.neck.y += breathe;
        p.head.y += breathe;
        p.handF = {18, 22.0 + breathe};
        p.handB = {14, 22.0 + breathe};
        p.footF = {18.5, 29};
        p.footB = {14, 29};
        p.wind = {-1, 0.6};
        p.scarfLen = 5;
        // Four steps of 1.6 come to 6.4, close to a full turn of about 6.28, so the wave joins up
        // almost evenly when the animation loops. The 0.8 steps over eight frames in run() do the
        // same.
        p.scarfPhase = i * 1.6;
        out.push_back(drawPose(p));
    }
    return out;
}

std::vector<Canvas> run() {
    // One leg's path over the cycle (x from the hip, y of the sole); the other leg is half a cycle
    // on.
    const P foot[8] = {{5, 29},  {2.5, 29},  {-0.5, 29},  {-3.5, 28},
                       {-5, 26}, {-2.5, 24}, {1.5, 24.5}, {4.5, 26.5}};
    const int toe[8] = {1, 1, 1, 0, 0, 1, 1, 1};
    // Positive values lower the body. The pattern repeats after four frames because the legs have
    // then swapped places.
    const double bob[8] = {0, 1, 0, -1, 0, 1, 0, -1};
    const P hand[8] = {{-3, 4}, {-2, 4.5}, {0, 4.5}, {2.5, 3.5}, {3.5, 2.5}, {2, 3.5}, {0, 4.5}, {-2.5, 4}};
    std::vector<Canvas> out;
    for (int i = 0; i < 8; ++i) {
        Pose p;
        const double by = bob[i];
        p.hip = {16, 21 + by};
        p.neck = {17.5, 16 + by};
        p.head = {18.5, 13 + by};
        P shoulder = p.neck + P{0, 1.2};
        // The foot's y leaves out the bob, so a sole on the ground stays at row 29 while the hips
        // rise and sink above it.
        p.footF = P{16 + foot[i].x, foot[i].y};
        // Half a cycle is four frames: in frame 0 the front foot uses entry 0, at (21, 29), and
        // the back foot entry 4, at (11, 26).
        p.footB = P{16 + foot[(i + 4) % 8].x, foot[(i + 4) % 8].y};
        p.toeF = toe[i];
        p.toeB = toe[(i + 4) % 8];
        // Arms swing against the legs.
        p.handF = shoulder + hand[i];
        p.handB = shoulder + hand[(i + 4) % 8] + P{-1, 0};
        // The sign flips with the side the hand is on, which keeps the elbow below the
        // shoulder-hand line both when the arm swings forward and when it swings back.
        p.armBendF = p.handF.x > shoulder.x ? 1 : -1;
        p.armBendB = p.handB.x > shoulder.x ? 1 : -1;
        p.wind = {-1, -0.1};
        p.scarfPhase = i * 0.8;
        p.scarfLen = 7;
        out.push_back(drawPose(p));
    }
    return out;
}

std::vector<Canvas> jump() {
    std::vector<Canvas> out;
    for (int i = 0; i < 2; ++i) {
        Pose p;
        p.hip = {16, 21};
        p.neck = {16.5, 15.5};
        p.head = {17, 12.5};
        p.footF = {19, 26.5 + i};
        p.footB = {14, 28};
        p.toeB = 0;
        p.handF = {21, 19.0 + i};
        p.handB = {11.5, 18.5 - i};
        p.armBendB = -1;
        // The scarf trails downward while the hero rises; fall() points the wind up for the
        // opposite motion.
        p.wind = {-0.5, 1};
        p.scarfLen = 6;
        p.scarfPhase = i * 1.5;
        out.push_back(drawPose(p));
    }
    return out;
}

std::vector<Canvas> fall() {
    std::vector<Canvas> out;
    for (int i = 0; i < 2; ++i) {
        Pose p;
        p.hip = {16, 21};
        p.neck = {16.5, 16};
        p.head = {17, 13};
        p.footF = {18.5, 29};
        p.footB = {13.5, 28};
        p.toeF = 0;
        p.toeB = 0;
        p.handF = {21.5, 15.0 - i};
        p.handB = {10.5, 14.0 + i};
        p.armBendF = 1;
        p.armBendB = -1;
        p.wind = {-0.4, -1};
        p.scarfLen = 6;
        p.scarfPhase = i * 2.0;
        out.push_back(drawPose(p));
    }
    return out;
}

// Hips, neck and head sink by 4 pixels at full depth while the feet stay on row 29 and move apart.
// Nothing sets the knees: the front hip comes within about 3.8 of its ankle, so solve() pushes the
// knee out by about 3.2.
Pose crouched(double depth) {
    // depth 0 standing .. 1 fully down
    Pose p;
    p.hip = {16, 21 + 4 * depth};
    p.neck = {16.5 + depth, 16 + 4 * depth};
    p.head = {17 + depth, 13 + 4 * depth};
    p.footF = {18.5 + depth, 29};
    p.footB = {13.5 - depth, 29};
    p.handF = {19.5, 22 + 4 * depth};
    p.handB = {14, 23 + 3 * depth};
    p.wind = {-1, 0.7};
    p.scarfLen = 5;
    return p;
}

std::vector<Canvas> land() {
    std::vector<Canvas> out;
    // The depths run from deep to shallow, so the hero recovers from the impact over the three
    // frames.
    const double depth[3] = {1, 0.7, 0.3};
    for (int i = 0; i < 3; ++i) {
        Pose p = crouched(depth[i]);
        p.footF.x += 1;
        p.footB.x -= 1;
        p.handF = {20.5, 21 + 3 * depth[i]};
        p.handB = {11.5, 21 + 3 * depth[i]};
        p.armBendB = -1;
        // The vertical wind goes -0.8, -0.1, 0.6, so the scarf is still flying up at touchdown and
        // then settles.
        p.wind = {-0.6, -0.8 + i * 0.7};
        p.scarfPhase = i;
        out.push_back(drawPose(p));
    }
    return out;
}

std::vector<Canvas> crouch() {
    std::vector<Canvas> out;
    for (int i = 0; i < 2; ++i) {
        Pose p = crouched(i == 0 ? 0.5 : 1);
        p.scarfPhase = i;
        out.push_back(drawPose(p));
    }
    return out;
}

std::vector<Canvas> dodge() {
    // A low, feet-first slide along the ground; the body fits the 10-pixel-high slide box.
    std::vector<Canvas> out;
    for (int i = 0; i < 4; ++i) {
        Pose p;
        // The first and last frames share one half-lowered pose as the way in and out of the
        // slide; within each pair just the scarf differs.
        if (i == 0 || i == 3) {
            p.hip = {15, 25};
            p.neck = {14, 19.5};
            p.head = {14, 16.5};
            p.footF = {21, 29};
            p.footB = {13, 29};
            p.handF = {19, 23};
            p.handB = {10, 26};
            p.armBendF = -1;
        } else {
            p.hip = {14.5, 27.5};
            p.neck = {10.5, 25.5};
            // The centre rounds to row 23, so the head fills rows 20 to 25. With the soles on row
            // 29, hair to boots takes ten rows before the outline.
            p.head = {8, 23.4};
            p.footF = {23, 29};
            p.footB = {18, 29};
            p.toeB = 1;
            p.handF = {16, 24.5};
            p.handB = {5, 27.5};
            p.armBendF = -1;
        }
        p.wind = {-1, -0.3};
        p.scarfLen = 7;
        p.scarfPhase = i * 1.4;
        out.push_back(drawPose(p));
    }
    return out;
}

std::vector<Canvas> slide() {
    // Riding a slide surface: knees bent, leaning back, arms out for balance.
    std::vector<Canvas> out;
    for (int i = 0; i < 2; ++i) {
        Pose p;
        p.hip = {15, 24};
        p.neck = {14, 18.5};
        p.head = {14, 15.5};
        p.footF = {20, 29};
        p.footB = {12.5, 29};
        p.handF = {20, 19.0 + i};
        p.handB = {9, 20.0 - i};
        p.armBendF = -1;
        p.wind = {-1, -0.5};
        p.scarfPhase = i * 1.7;
        out.push_back(drawPose(p));
    }
    return out;
}

std::vector<Canvas> wallslide() {
    // Facing the wall (which is just right of the body), one hand and one foot on it.
    std::vector<Canvas> out;
    for (int i = 0; i < 2; ++i) {
        Pose p;
        p.hip = {16.5, 21};
        p.neck = {17, 15.5};
        p.head = {17, 12.5};
        p.handF = {20, 11.0 + i};
        p.handB = {19.5, 18};
        p.armBendF = 1;
        p.footF = {20, 26};
        p.toeF = 0;
        p.footB = {15, 29};
        p.toeB = 0;
        p.wind = {-0.5, -1};
        p.scarfLen = 6;
        p.scarfPhase = i * 1.8;
        out.push_back(drawPose(p));
    }
    return out;
}

// Sway moves the hips and feet but not the neck or hands, so the body swings from the ledge.
Pose hanging(double sway) {
    // Both hands on the ledge corner at about (20, 9); the body hangs below.
    Pose p;
    p.hip = {16 + sway, 22};
    p.neck = {17, 16};
    p.head = {17, 13};
    p.handF = {20, 9.5};
    p.handB = {18.5, 9.5};
    p.armBendF = -1;
    p.armBendB = -1;
    p.footF = {17 + sway, 29};
    p.footB = {15 + sway, 28.5};
    p.toeF = 0;
    p.toeB = 0;
    p.wind = {-0.7, 0.8};
    p.scarfLen = 5;
    return p;
}

std::vector<Canvas> ledgehang() {
    std::vector<Canvas> out;
    for (int i = 0; i < 2; ++i) {
        Pose p = hanging(i == 0 ? 0 : -0.6);
        p.scarfPhase = i * 1.5;
        out.push_back(drawPose(p));
    }
    return out;
}

std::vector<Canvas> ledgeclimb() {
    // Taller frames (32 x 48): the hero rises onto the ledge, whose top edge is row 26.
    std::vector<Canvas> out;
    // The frame is 16 rows taller, and moving the pose down by 16 keeps its distance from the
    // bottom edge. The first climb frame therefore lines up with the first one of ledgehang().
    Pose p0 = shifted(hanging(0), 0, 16);
    out.push_back(drawPose(p0, 32, 48));

    // Each of p1 to p4 starts from p0, not from the frame before it. Fields left unset keep their
    // hanging values, so a toe turned forward in one frame must be set again in the next.
    Pose p1 = p0;
    p1.hip = {16, 34};
    p1.neck = {17, 28};
    p1.head = {17.5, 25};
    p1.handF = {20.5, 26};
    p1.handB = {19, 26};
    p1.armBendF = 1;
    p1.armBendB = 1;
    p1.footF = {16.5, 42};
    p1.footB = {15, 41.5};
    out.push_back(drawPose(p1, 32, 48));

    Pose p2 = p0;
    p2.hip = {17, 30};
    p2.neck = {19.5, 24};
    p2.head = {20.5, 21};
    p2.handF = {22, 25.5};
    p2.handB = {20.5, 25.5};
    p2.armBendF = 1;
    p2.armBendB = 1;
    p2.footF = {19.5, 35};
    p2.footB = {16, 38};
    p2.toeF = 1;
    p2.wind = {-1, 0.3};
    out.push_back(drawPose(p2, 32, 48));

    Pose p3 = p0;
    p3.hip = {19.5, 24.5};
    p3.neck = {22, 19};
    p3.head = {23, 16};
    p3.handF = {25, 25};
    p3.handB = {23.5, 25};
    p3.armBendF = 1;
    p3.armBendB = 1;
    p3.footF = {19, 25.5};
    p3.footB = {18, 32};
    p3.toeF = 1;
    p3.wind = {-1, 0.2};
    out.push_back(drawPose(p3, 32, 48));

    Pose p4 = p0;
    p4.hip = {21, 21.5};
    p4.neck = {22.5, 16.5};
    p4.head = {23, 13.5};
    p4.handF = {25, 22};
    p4.handB = {21.5, 23};
    p4.armBendF = 1;
    p4.armBendB = 1;
    p4.footF = {23.5, 25.5};
    p4.footB = {19, 25.5};
    p4.toeF = 1;
    p4.toeB = 1;
    p4.wind = {-1, 0.5};
    out.push_back(drawPose(p4, 32, 48));

    // This is the first idle() frame moved by (6, -4), with the same limbs, wind and scarf, so the
    // climb ends in the standing pose with the soles just above the ledge row.
    Pose p5 = shifted(Pose{}, 6, -4);
    p5.handF = {24, 18};
    p5.handB = {20, 18};
    p5.footF = {24.5, 25};
    p5.footB = {20, 25};
    p5.wind = {-1, 0.6};
    p5.scarfLen = 5;
    out.push_back(drawPose(p5, 32, 48));
    return out;
}

std::vector<Canvas> dash() {
    std::vector<Canvas> out;
    for (int i = 0; i < 3; ++i) {
        Pose p;
        const double lean = i == 0 ? 0.6 : 1.0;
        p.hip = {14.5, 22};
        // Lean tips the body forward about the fixed hip: 0.6 puts the neck at (17.2, 17.4) and
        // 1.0 at (19, 18). Head and hands are set from the neck and follow it.
        p.neck = {14.5 + 4.5 * lean, 22 - 5.5 + 1.5 * lean};
        p.head = p.neck + P{1.5 + 0.8 * lean, -3};
        p.footF = {18, 28.5};
        p.footB = {9.5, 26.5};
        p.toeB = 0;
        p.handF = p.neck + P{4.5, 2};
        p.handB = p.neck + P{-5.5, 3};
        p.armBendF = -1;
        p.armBendB = -1;
        p.wind = {-1, 0};
        p.scarfLen = 9;
        // Three steps of 2.1 make 6.3, about one full turn, so the ripple loops.
        p.scarfPhase = i * 2.1;
        out.push_back(drawPose(p));
    }
    return out;
}

std::vector<Canvas> hurt() {
    std::vector<Canvas> out;
    for (int i = 0; i < 2; ++i) {
        Pose p;
        p.hurt = true;
        p.hip = {15.5, 21};
        p.neck = {14 - i * 0.5, 16};
        p.head = {13 - i * 0.5, 13.5};
        p.footF = {19, 28.5};
        p.footB = {13, 29};
        p.toeF = 0;
        p.handF = {19.5, 14.5 + i};
        p.handB = {17.5, 13.0 + i};
        p.armBendF = -1;
        p.armBendB = -1;
        // The wind points forward here, since the body is thrown back and the scarf lags behind
        // it.
        p.wind = {1, -0.6};
        p.scarfLen = 6;
        p.scarfPhase = i * 1.7;
        out.push_back(drawPose(p));
    }
    return out;
}

std::vector<Canvas> platformdrop() {
    std::vector<Canvas> out;
    for (int i = 0; i < 2; ++i) {
        Pose p;
        // Every joint takes the same -i, so the second frame is the whole figure one pixel higher.
        p.hip = {16, 21.0 - i};
        p.neck = {16.5, 15.5 - i};
        p.head = {17, 12.5 - i};
        p.footF = {17, 28.5 - i};
        p.footB = {15, 28.0 - i};
        p.toeF = 0;
        p.toeB = 0;
        p.handF = {19.5, 11.5 - i};
        p.handB = {13, 12.0 - i};
        p.armBendF = -1;
        p.wind = {-0.3, -1};
        p.scarfLen = 6;
        p.scarfPhase = i * 1.5;
        out.push_back(drawPose(p));
    }
    return out;
}

std::vector<Canvas> laying() {
    // Flat on the back along the ground, head to the left; the chest rises and falls.
    std::vector<Canvas> out;
    for (int i = 0; i < 2; ++i) {
        Pose p;
        // Besides turning the head, this leaves out the loose lock and stands the scarf wrap
        // upright.
        p.turn = HeadTurn::LyingLeft;
        p.sword = false;
        // The half pixel reaches the coat through its unrounded corners, while the scarf wrap
        // rounds both 27 and 26.5 to row 27 and stays still.
        p.neck = {11, 27.0 - i * 0.5};
        p.hip = {18, 27};
        p.head = {7, 26.5};
        p.handF = {15, 24.5 - i * 0.5};
        p.handB = {14, 29};
        p.armBendF = -1;
        p.footF = {25, 29};
        p.footB = {24, 28.5};
        p.toeF = 0;
        p.toeB = 0;
        p.wind = {0.4, 1};
        p.scarfLen = 3;
        p.scarfPhase = i;
        out.push_back(drawPose(p));
    }
    return out;
}

std::string colorJson(Rgba c) {
    return "[" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + "]";
}

}  // namespace

// Throws on a palette mistake, but reports a failed write by returning false, with error handed to
// the writing calls.
bool writeHero(const std::string& dir, std::string& error) {
    std::set<uint8_t> reds;
    // Runs before anything is drawn or saved, so a palette with a repeated red value yields no
    // files.
    for (const Role& r : kRoles)
        if (!reds.insert(r.color.r).second)
            throw std::logic_error(std::string("hero palette: two roles share the red value of ") + r.name);

    // The pivot is under the middle of the soles: row 29 is the lowest row of the boots and row
    // 30 their outline, which touches the ground.
    Sheet s("hero", {0.5, 1.0 / 32.0});
    s.add("idle", idle(), 160);
    s.add("run", run(), 80);
    s.add("jump", jump(), 100);
    s.add("fall", fall(), 100);
    s.add("land", land(), 60);
    s.add("crouch", crouch(), 80);
    // One duration for each of the four dodge frames; adding a frame to dodge() needs another
    // entry here.
    s.add("dodge", dodge(), {60, 120, 120, 90});
    s.add("slide", slide(), 120);
    s.add("wallslide", wallslide(), 120);
    s.add("ledgehang", ledgehang(), 220);
    // The pivot is a fraction of the frame height, so the 48-row frames need their own: 1/48 here
    // and 1/32 elsewhere both mean one row.
    s.add("ledgeclimb", ledgeclimb(), 71, Pivot{0.5, 1.0 / 48.0});
    s.add("dash", dash(), 50);
    s.add("hurt", hurt(), 100);
    s.add("platformdrop", platformdrop(), 100);
    s.add("laying", laying(), 400);
    // A failed sheet stops here, before the palette file is written.
    if (!s.write(dir, error)) return false;

    std::string j = "{\n  \"sheet\": \"hero\",\n  \"index\": \"red\",\n  \"roles\": [\n";
    const size_t n = sizeof kRoles / sizeof kRoles[0];
    for (size_t i = 0; i < n; ++i) {
        j += "    {\"role\": \"" + std::string(kRoles[i].name) + "\", \"red\": " + std::to_string(kRoles[i].color.r) +
             ", \"rgba\": " + colorJson(kRoles[i].color) + "}";
        // JSON allows no comma after the last element, so the last role gets just a line break.
        j += i + 1 < n ? ",\n" : "\n";
    }
    j += "  ]\n}\n";
    return saveText(j, dir + "/hero_palette.json", error);
}

bool writeIcon(const std::string& dir, std::string& error) {
    // The desktop icon: the hero standing before the moon on a night-sky tile, drawn at 32 px
    // and doubled, so the launcher shows the same hard pixels as the game.
    Canvas c(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Rounded corners: cut a 3-pixel quarter circle from each.
            const int cx = x < 3 ? 3 - x : (x > 28 ? x - 28 : 0);
            const int cy = y < 3 ? 3 - y : (y > 28 ? y - 28 : 0);
            // Pixel (0, 2) gives 9 + 1 = 10 and is cut, while (1, 1) gives 4 + 4 = 8 and stays.
            // Away from the corners one of the terms is 0, so nothing is cut there.
            if (cx * cx + cy * cy > 9) continue;
            c.set(x, y, y < 12 ? pal::kIndigo0 : (y < 22 ? pal::kIndigo1 : pal::kIndigo2));
        }
    c.disc(21.5, 10.5, 6.5, pal::kGold);
    // Smaller and set up and to the right of the gold disc, so gold is left showing as a crescent
    // at the lower left.
    c.disc(23.5, 9.0, 5.0, pal::kCream);
    c.rect(3, 27, 26, 2, pal::kViolet0);
    // Raised by one row, which puts the soles on row 28, the lower row of the ground strip.
    c.blit(idle().front(), 0, -1);
    Canvas big(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) big.set(x, y, c.get(x / 2, y / 2));
    return savePng(big, dir + "/icon.png", error);
}

}  // namespace art
