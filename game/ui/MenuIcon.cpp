/*
 * Draws small menu pictures from tables of simple shapes, with no image files. A recipe is a list
 * of parts, placed in fractions of a square and coloured by an index into `kInks`; `kRecipes`
 * gives each list its name. `drawGraphic` looks up the recipe for `icon`, fits the square into the
 * element and paints the parts in list order, so later parts cover earlier ones. `forAchievement`
 * turns an achievement key into one of those names, and `ink` greys the colours of a locked icon.
 */
#include "game/ui/MenuIcon.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Registry.hpp"
#include "platform/ui/UiPainter.hpp"

namespace bq {
namespace {

using S = IconPart::Shape;

// Cream, bark, ball orange, gold, leaf, berry red, sky, planed wood, deep leaf.
constexpr Color kInks[] = {{255, 248, 232, 255}, {74, 46, 23, 255},   {240, 138, 36, 255},
                           {255, 215, 94, 255},  {74, 155, 95, 255},  {224, 72, 58, 255},
                           {143, 208, 240, 255}, {185, 122, 62, 255}, {47, 107, 60, 255}};
// These are positions in `kInks`, so a colour inserted or moved there must be matched here, or the
// recipes change colour.
constexpr int kCream = 0, kBark = 1, kBall = 2, kGold = 3, kLeaf = 4, kRed = 5, kSky = 6, kWood = 7, kDeep = 8;

// The numbers are left, top, width and height, then the ink. The bark triangle lies 0.04 further
// right and down and is painted first, so it shows as a shadow edge behind the cream one.
constexpr IconPart kPlay[] = {{S::TriangleRight, 0.30f, 0.18f, 0.58f, 0.66f, kBark},
                              {S::TriangleRight, 0.26f, 0.14f, 0.58f, 0.66f, kCream}};
// For a `Line` the last two numbers are its end point, not a size: the first one runs from (0.2,
// 0.2) to (0.8, 0.8). The bars and lines form the teeth, the cream ellipse covers their crossing
// and the bark one makes the hole.
constexpr IconPart kSettings[] = {
    {S::Rect, 0.42f, 0.08f, 0.16f, 0.84f, kCream}, {S::Rect, 0.08f, 0.42f, 0.84f, 0.16f, kCream},
    {S::Line, 0.2f, 0.2f, 0.8f, 0.8f, kCream},     {S::Line, 0.8f, 0.2f, 0.2f, 0.8f, kCream},
    {S::Ellipse, 0.2f, 0.2f, 0.6f, 0.6f, kCream},  {S::Ellipse, 0.36f, 0.36f, 0.28f, 0.28f, kBark}};
// The three bars share one foot at 0.86, where the base line starts: 0.56 + 0.3, 0.36 + 0.5 and
// 0.12 + 0.74. A change of a bar's height needs the opposite change of its top.
constexpr IconPart kStatistics[] = {{S::Rect, 0.1f, 0.86f, 0.8f, 0.06f, kBark},
                                    {S::Rounded, 0.14f, 0.56f, 0.18f, 0.3f, kLeaf},
                                    {S::Rounded, 0.41f, 0.36f, 0.18f, 0.5f, kGold},
                                    {S::Rounded, 0.68f, 0.12f, 0.18f, 0.74f, kBall}};
// The gold rectangle squares off the upper half of the cup's ellipse, giving it a flat rim.
constexpr IconPart kTrophy[] = {
    {S::Ellipse, 0.1f, 0.16f, 0.24f, 0.3f, kGold}, {S::Ellipse, 0.66f, 0.16f, 0.24f, 0.3f, kGold},
    {S::Ellipse, 0.2f, 0.04f, 0.6f, 0.62f, kGold}, {S::Rect, 0.2f, 0.04f, 0.6f, 0.3f, kGold},
    {S::Rect, 0.44f, 0.6f, 0.12f, 0.2f, kGold},    {S::Rounded, 0.26f, 0.78f, 0.48f, 0.16f, kWood},
    {S::Ellipse, 0.3f, 0.12f, 0.12f, 0.2f, kCream}};
// The lines end within 0.01 of the centres of the three dots, which are painted later and hide the
// line ends.
constexpr IconPart kShare[] = {{S::Line, 0.25f, 0.5f, 0.75f, 0.22f, kCream},
                               {S::Line, 0.25f, 0.5f, 0.75f, 0.78f, kCream},
                               {S::Ellipse, 0.1f, 0.36f, 0.28f, 0.28f, kCream},
                               {S::Ellipse, 0.62f, 0.08f, 0.28f, 0.28f, kCream},
                               {S::Ellipse, 0.62f, 0.64f, 0.28f, 0.28f, kCream}};
// The bark strip comes last and cuts both bodies off at 0.8, so they seem to stand behind it.
constexpr IconPart kCommunity[] = {{S::Ellipse, 0.52f, 0.12f, 0.28f, 0.28f, kSky},
                                   {S::Ellipse, 0.44f, 0.46f, 0.46f, 0.5f, kSky},
                                   {S::Ellipse, 0.18f, 0.16f, 0.3f, 0.3f, kCream},
                                   {S::Ellipse, 0.08f, 0.5f, 0.5f, 0.5f, kCream},
                                   {S::Rect, 0.0f, 0.8f, 1.0f, 0.2f, kBark}};
constexpr IconPart kNews[] = {{S::Rounded, 0.14f, 0.1f, 0.72f, 0.8f, kCream},
                              {S::Rect, 0.24f, 0.2f, 0.52f, 0.12f, kBall},
                              {S::Rect, 0.24f, 0.42f, 0.52f, 0.06f, kBark},
                              {S::Rect, 0.24f, 0.56f, 0.52f, 0.06f, kBark},
                              {S::Rect, 0.24f, 0.7f, 0.34f, 0.06f, kBark}};
// A `TriangleLeft` has its point on the left; the first rectangle covers that point and makes the
// back of the speaker.
constexpr IconPart kSound[] = {{S::Rect, 0.1f, 0.36f, 0.2f, 0.28f, kCream},
                               {S::TriangleLeft, 0.1f, 0.14f, 0.4f, 0.72f, kCream},
                               {S::Rect, 0.28f, 0.36f, 0.12f, 0.28f, kCream},
                               {S::Rounded, 0.6f, 0.38f, 0.08f, 0.24f, kCream},
                               {S::Rounded, 0.76f, 0.24f, 0.08f, 0.52f, kCream}};
// Each stem ends flush with the right edge of its note head: 0.36 + 0.08 = 0.14 + 0.3 and 0.8 +
// 0.08 = 0.58 + 0.3.
constexpr IconPart kMusic[] = {{S::Ellipse, 0.14f, 0.62f, 0.3f, 0.26f, kCream},
                               {S::Rect, 0.36f, 0.12f, 0.08f, 0.66f, kCream},
                               {S::Ellipse, 0.58f, 0.52f, 0.3f, 0.26f, kCream},
                               {S::Rect, 0.8f, 0.08f, 0.08f, 0.6f, kCream},
                               {S::Line, 0.4f, 0.16f, 0.84f, 0.1f, kCream}};
constexpr IconPart kMotion[] = {{S::Rounded, 0.04f, 0.3f, 0.34f, 0.08f, kCream},
                                {S::Rounded, 0.1f, 0.48f, 0.3f, 0.08f, kCream},
                                {S::Rounded, 0.04f, 0.66f, 0.34f, 0.08f, kCream},
                                {S::Ellipse, 0.42f, 0.22f, 0.54f, 0.56f, kBall},
                                {S::Ellipse, 0.54f, 0.32f, 0.14f, 0.14f, kCream}};
// Two bars to a corner, one lying and one standing, overlap in the corner's outer square.
constexpr IconPart kFullscreen[] = {
    {S::Rect, 0.1f, 0.1f, 0.3f, 0.1f, kCream}, {S::Rect, 0.1f, 0.1f, 0.1f, 0.3f, kCream},
    {S::Rect, 0.6f, 0.1f, 0.3f, 0.1f, kCream}, {S::Rect, 0.8f, 0.1f, 0.1f, 0.3f, kCream},
    {S::Rect, 0.1f, 0.8f, 0.3f, 0.1f, kCream}, {S::Rect, 0.1f, 0.6f, 0.1f, 0.3f, kCream},
    {S::Rect, 0.6f, 0.8f, 0.3f, 0.1f, kCream}, {S::Rect, 0.8f, 0.6f, 0.1f, 0.3f, kCream}};
constexpr IconPart kLanguage[] = {{S::Ellipse, 0.08f, 0.08f, 0.84f, 0.84f, kSky},
                                  {S::Ellipse, 0.2f, 0.2f, 0.3f, 0.34f, kLeaf},
                                  {S::Ellipse, 0.5f, 0.5f, 0.3f, 0.3f, kLeaf},
                                  {S::Rect, 0.08f, 0.48f, 0.84f, 0.04f, kCream},
                                  {S::Rect, 0.48f, 0.08f, 0.04f, 0.84f, kCream}};
// Both squares stand on the same line, 0.82, so only their size differs.
constexpr IconPart kInterfaceSize[] = {{S::Rounded, 0.06f, 0.48f, 0.34f, 0.34f, kCream},
                                       {S::Rounded, 0.46f, 0.16f, 0.48f, 0.66f, kCream},
                                       {S::TriangleUp, 0.56f, 0.26f, 0.28f, 0.2f, kBark}};
// The rectangle fills the dips between the three puffs and gives the cloud a flat bottom at 0.78.
constexpr IconPart kCloud[] = {{S::Ellipse, 0.06f, 0.4f, 0.38f, 0.38f, kCream},
                               {S::Ellipse, 0.28f, 0.18f, 0.46f, 0.5f, kCream},
                               {S::Ellipse, 0.56f, 0.36f, 0.38f, 0.42f, kCream},
                               {S::Rect, 0.24f, 0.58f, 0.54f, 0.2f, kCream}};
// The two triangles overlap between 0.32 and 0.68, which leaves six points showing.
constexpr IconPart kStar[] = {{S::TriangleUp, 0.1f, 0.06f, 0.8f, 0.62f, kGold},
                              {S::TriangleDown, 0.1f, 0.32f, 0.8f, 0.62f, kGold},
                              {S::Ellipse, 0.36f, 0.38f, 0.28f, 0.28f, kBall}};

// Achievement kinds.
constexpr IconPart kLevel[] = {{S::Rect, 0.22f, 0.1f, 0.08f, 0.8f, kBark},
                               {S::TriangleRight, 0.3f, 0.1f, 0.5f, 0.4f, kBall},
                               {S::Rounded, 0.1f, 0.84f, 0.34f, 0.1f, kWood}};
// The leaf ellipse sits higher than the wood one, so a rim of wood stays visible under it.
constexpr IconPart kStage[] = {{S::Ellipse, 0.04f, 0.58f, 0.92f, 0.3f, kWood},
                               {S::Ellipse, 0.04f, 0.5f, 0.92f, 0.26f, kLeaf},
                               {S::Rect, 0.46f, 0.3f, 0.08f, 0.3f, kBark},
                               {S::Ellipse, 0.28f, 0.06f, 0.44f, 0.36f, kDeep},
                               {S::Ellipse, 0.4f, 0.12f, 0.12f, 0.1f, kLeaf}};
constexpr IconPart kJump[] = {{S::TriangleUp, 0.54f, 0.06f, 0.36f, 0.3f, kCream},
                              {S::Rect, 0.66f, 0.34f, 0.12f, 0.4f, kCream},
                              {S::Ellipse, 0.08f, 0.44f, 0.44f, 0.44f, kBall},
                              {S::Ellipse, 0.18f, 0.52f, 0.12f, 0.12f, kCream},
                              {S::Rect, 0.04f, 0.9f, 0.92f, 0.06f, kBark}};
constexpr IconPart kBird[] = {
    {S::Ellipse, 0.12f, 0.3f, 0.62f, 0.5f, kSky},          {S::Ellipse, 0.52f, 0.14f, 0.36f, 0.36f, kSky},
    {S::TriangleRight, 0.86f, 0.26f, 0.12f, 0.12f, kGold}, {S::Ellipse, 0.66f, 0.24f, 0.08f, 0.08f, kBark},
    {S::Ellipse, 0.2f, 0.4f, 0.34f, 0.24f, kCream},        {S::TriangleRight, 0.0f, 0.4f, 0.16f, 0.2f, kSky}};
constexpr IconPart kCheckpoint[] = {{S::Rect, 0.44f, 0.1f, 0.08f, 0.78f, kWood},
                                    {S::Rounded, 0.48f, 0.12f, 0.42f, 0.3f, kLeaf},
                                    {S::Ellipse, 0.38f, 0.04f, 0.2f, 0.14f, kGold},
                                    {S::Rounded, 0.22f, 0.84f, 0.52f, 0.1f, kBark}};
constexpr IconPart kDied[] = {
    {S::Ellipse, 0.16f, 0.08f, 0.68f, 0.62f, kCream}, {S::Rounded, 0.28f, 0.56f, 0.44f, 0.3f, kCream},
    {S::Ellipse, 0.28f, 0.3f, 0.16f, 0.18f, kBark},   {S::Ellipse, 0.56f, 0.3f, 0.16f, 0.18f, kBark},
    {S::Rect, 0.38f, 0.74f, 0.04f, 0.12f, kBark},     {S::Rect, 0.58f, 0.74f, 0.04f, 0.12f, kBark}};
// The two lines meet at (0.4, 0.5) and read as one crack; moving one end means moving the other.
constexpr IconPart kBrokenHeart[] = {{S::Ellipse, 0.08f, 0.12f, 0.44f, 0.42f, kRed},
                                     {S::Ellipse, 0.48f, 0.12f, 0.44f, 0.42f, kRed},
                                     {S::TriangleDown, 0.1f, 0.38f, 0.8f, 0.5f, kRed},
                                     {S::Line, 0.5f, 0.2f, 0.4f, 0.5f, kBark},
                                     {S::Line, 0.4f, 0.5f, 0.56f, 0.7f, kBark}};
constexpr IconPart kFall[] = {{S::Ellipse, 0.28f, 0.04f, 0.44f, 0.44f, kBall},
                              {S::Rect, 0.44f, 0.48f, 0.12f, 0.24f, kCream},
                              {S::TriangleDown, 0.3f, 0.66f, 0.4f, 0.28f, kCream}};
// The triangle has the width of the rounded block and starts at 0.5, inside it, so no gap shows
// between them.
constexpr IconPart kUntouchable[] = {{S::Rounded, 0.16f, 0.08f, 0.68f, 0.5f, kSky},
                                     {S::TriangleDown, 0.16f, 0.5f, 0.68f, 0.44f, kSky},
                                     {S::Ellipse, 0.32f, 0.24f, 0.36f, 0.36f, kBall},
                                     {S::Ellipse, 0.4f, 0.3f, 0.1f, 0.1f, kCream}};
constexpr IconPart kSlowPoke[] = {{S::Rounded, 0.04f, 0.7f, 0.9f, 0.16f, kLeaf},
                                  {S::Ellipse, 0.18f, 0.2f, 0.58f, 0.58f, kWood},
                                  {S::Ellipse, 0.32f, 0.34f, 0.3f, 0.3f, kGold},
                                  {S::Ellipse, 0.42f, 0.44f, 0.1f, 0.1f, kBark},
                                  {S::Rect, 0.82f, 0.44f, 0.04f, 0.28f, kLeaf}};
// The ball ends at 0.38 and the highest puff starts at 0.4, so the ball hovers just above the
// cloud.
constexpr IconPart kCloudLand[] = {{S::Ellipse, 0.06f, 0.5f, 0.36f, 0.36f, kCream},
                                   {S::Ellipse, 0.28f, 0.4f, 0.44f, 0.46f, kCream},
                                   {S::Ellipse, 0.58f, 0.5f, 0.36f, 0.36f, kCream},
                                   {S::Rect, 0.22f, 0.68f, 0.58f, 0.18f, kCream},
                                   {S::Ellipse, 0.34f, 0.06f, 0.32f, 0.32f, kBall}};

// Keeps the array's length in the span, which lets recipes of different lengths share one table.
// The spans point at constants that live as long as the program.
template <std::size_t N> constexpr std::span<const IconPart> parts(const IconPart (&a)[N]) { return {a, N}; }

// The names are matched exactly, case included, and `forAchievement` returns some of them, so a
// renamed entry must be renamed there too.
constexpr std::pair<std::string_view, std::span<const IconPart>> kRecipes[] = {
    {"play", parts(kPlay)},
    {"settings", parts(kSettings)},
    {"statistics", parts(kStatistics)},
    {"achievements", parts(kTrophy)},
    {"share", parts(kShare)},
    {"community", parts(kCommunity)},
    {"news", parts(kNews)},
    {"sound", parts(kSound)},
    {"music", parts(kMusic)},
    {"motion", parts(kMotion)},
    {"fullscreen", parts(kFullscreen)},
    {"language", parts(kLanguage)},
    {"interfaceSize", parts(kInterfaceSize)},
    {"cloud", parts(kCloud)},
    {"star", parts(kStar)},
    {"level", parts(kLevel)},
    {"stage", parts(kStage)},
    {"jump", parts(kJump)},
    {"bird", parts(kBird)},
    {"checkpoint", parts(kCheckpoint)},
    {"died", parts(kDied)},
    {"brokenHeart", parts(kBrokenHeart)},
    {"fall", parts(kFall)},
    {"untouchable", parts(kUntouchable)},
    {"slowPoke", parts(kSlowPoke)},
    {"cloudLand", parts(kCloudLand)},
};

// Triangles are filled a pixel row at a time, as the painter fills its curves.
void fillTriangle(SDL_Renderer& r, const UiRect& box, S shape, Color c) {
    const bool across = shape == S::TriangleRight || shape == S::TriangleLeft;
    // At least one row is drawn, however small the icon; for left and right triangles the rows are
    // columns.
    const int rows = std::max(1, static_cast<int>(std::lround(across ? box.w : box.h)));
    for (int i = 0; i < rows; ++i) {
        // Sampled at the middle of each row. An upward triangle 8 wide and 4 high gets t = 0.125,
        // 0.375, 0.625 and 0.875, so widths of 1, 3, 5 and 7; a downward one gets them in reverse.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(rows);
        const float span = shape == S::TriangleUp || shape == S::TriangleLeft ? t : 1 - t;
        if (across) {
            UiPainter::fillRect(r, {box.x + static_cast<float>(i), box.y + box.h * (1 - span) / 2, 1, box.h * span}, c);
        } else {
            UiPainter::fillRect(r, {box.x + box.w * (1 - span) / 2, box.y + static_cast<float>(i), box.w * span, 1}, c);
        }
    }
}

void strokeLine(SDL_Renderer& r, float x0, float y0, float x1, float y1, float thick, Color c) {
    const float length = std::hypot(x1 - x0, y1 - y0);
    // Stamps lie about a third of the thickness apart, close enough to look like one stroke with
    // round ends. A length of 60 at thickness 9 gives steps of 3, so 20 steps and 21 stamps. The
    // inner minimum of 1 prevents a division by zero on tiny icons.
    const int stamps = std::max(2, static_cast<int>(length / std::max(1.0f, thick / 3)));
    for (int i = 0; i <= stamps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(stamps);
        const float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
        UiPainter::fillEllipse(r, {x - thick / 2, y - thick / 2, thick, thick}, c);
    }
}

Color multiplied(Color a, Color b) {
    // Adding 127 rounds to the nearest value instead of down. Full white leaves the other colour
    // as it is: (255 * 200 + 127) / 255 is 200.
    auto mul = [](std::uint8_t p, std::uint8_t q) { return static_cast<std::uint8_t>((p * q + 127) / 255); };
    return {mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b), mul(a.a, b.a)};
}

} // namespace

BQ_COMPONENT(MenuIcon) { type.base("Graphic").field("icon", &MenuIcon::icon).field("locked", &MenuIcon::locked); }

// An unknown name gives an empty span, so the drawing loop has nothing to paint and no error is
// raised.
std::span<const IconPart> MenuIcon::recipe(std::string_view name) {
    for (const auto& [key, strokes] : kRecipes)
        if (key == name) return strokes;
    return {};
}

Color MenuIcon::ink(int index, bool isLocked) {
    // An index outside the table takes the nearest end: -1 gives cream and 9 gives deep leaf.
    const Color c = kInks[std::clamp(index, 0, static_cast<int>(std::size(kInks)) - 1)];
    if (!isLocked) return c;
    // The weights add up to 100, so grey stays within 0 to 255, and the next line squeezes it into
    // 60 to 170. Ball orange (240, 138, 36) gives grey 157 and ends as 127; parts of different
    // brightness thus remain distinguishable when locked.
    const int grey = (c.r * 30 + c.g * 59 + c.b * 11) / 100;
    const auto g = static_cast<std::uint8_t>(60 + grey * 110 / 255);
    return {g, g, g, c.a};
}

std::string MenuIcon::forAchievement(std::string_view key) {
    constexpr std::pair<std::string_view, std::string_view> kinds[] = {{"Level", "level"},
                                                                       {"Stage", "stage"},
                                                                       {"Jump", "jump"},
                                                                       {"Saved", "bird"},
                                                                       {"Checkpoint", "checkpoint"},
                                                                       {"Died", "died"},
                                                                       {"BrokenHeart", "brokenHeart"},
                                                                       {"Fall", "fall"},
                                                                       {"Untouchable", "untouchable"},
                                                                       {"SlowPoke", "slowPoke"},
                                                                       {"CloudLand", "cloudLand"}};
    // Only the start of the key is compared, so "Jump" followed by anything gives "jump". No
    // prefix here begins another, so their order does not matter.
    for (const auto& [prefix, name] : kinds)
        if (key.starts_with(prefix)) return std::string(name);
    return "";
}

void MenuIcon::drawGraphic(const UiDrawContext& ctx, const UiRect& screen, float groupAlpha) {
    const Color tint = drawColor(groupAlpha);
    // The icon keeps its proportions: in an element of 200 by 100 the side is 100 and the square
    // starts 50 from the left edge.
    const float side = std::min(screen.w, screen.h);
    const float left = screen.x + (screen.w - side) / 2, top = screen.y + (screen.h - side) / 2;
    for (const IconPart& p : recipe(icon)) {
        // The tint comes after the greying, so it acts on locked and unlocked icons alike.
        const Color c = multiplied(ink(p.ink, locked), tint);
        // Lines are handled before the box is built, because their `w` and `h` hold an end point.
        if (p.shape == S::Line) {
            strokeLine(ctx.renderer, left + p.x * side, top + p.y * side, left + p.w * side, top + p.h * side,
                       side / 10, c);
            continue;
        }
        const UiRect box{left + p.x * side, top + p.y * side, p.w * side, p.h * side};
        switch (p.shape) {
        case S::Rect:
            UiPainter::fillRect(ctx.renderer, box, c);
            break;
        case S::Rounded:
            // Half the shorter side as radius gives fully round ends: a bar of 18 by 30 pixels
            // gets a radius of 9.
            UiPainter::fillRounded(ctx.renderer, box, std::min(box.w, box.h) / 2, c);
            break;
        case S::Ellipse:
            UiPainter::fillEllipse(ctx.renderer, box, c);
            break;
        // The triangles arrive here together, and `fillTriangle` tells their directions apart.
        default:
            fillTriangle(ctx.renderer, box, p.shape, c);
            break;
        }
    }
}

} // namespace bq
