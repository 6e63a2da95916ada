/*
 * Converts JSON values into vectors, colours and object references, throwing FieldError with the
 * offending value when the shape or range is wrong. Vector parts go through number, which adds the
 * part's name to the range check in authoredNumber. References go through resolveReference, which
 * needs the objects to be in the LoadContext already.
 */
#include "platform/core/JsonFields.hpp"

namespace bq {
namespace {

// Repeats the type test of authoredNumber so that the message can name the part; a range error is
// caught and rethrown with the same name in front.
float number(const nlohmann::json& j, const char* what) {
    if (!j.is_number()) throw FieldError(std::string("expected a number for ") + what + ", got " + j.dump());
    try {
        return static_cast<float>(authoredNumber(j));
    } catch (const FieldError& e) {
        throw FieldError(std::string(what) + ": " + e.what());
    }
}

// Reads two hex digits starting at `at`. Both must lie inside the string, which the Color
// conversion ensures by checking the length first. In "#ff8000" position 3 holds "80", giving 8 *
// 16 + 0 = 128.
int hexByte(const std::string& s, std::size_t at) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    const int hi = digit(s[at]), lo = digit(s[at + 1]);
    if (hi < 0 || lo < 0) throw FieldError("bad colour \"" + s + "\"");
    return hi * 16 + lo;
}

} // namespace

double authoredNumber(const nlohmann::json& j) {
    if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
    const double v = j.get<double>();
    // Both ends of the range are allowed. The bound also means that a caller can narrow the result
    // to float without overflow.
    if (!std::isfinite(v) || std::abs(v) > kMaxAuthoredNumber)
        throw FieldError("expected a number from -1e6 to 1e6, got " + j.dump());
    return v;
}

void fromJson(const nlohmann::json& j, Vec2& out, LoadContext&) {
    // Both parts are converted before the assignment, so a bad y leaves `out` unchanged.
    if (j.is_array() && j.size() == 2)
        out = {number(j[0], "x"), number(j[1], "y")};
    else if (j.is_object() && j.contains("x") && j.contains("y"))
        out = {number(j["x"], "x"), number(j["y"], "y")};
    else
        throw FieldError("expected [x, y], got " + j.dump());
}

void fromJson(const nlohmann::json& j, Vec3& out, LoadContext&) {
    // A missing z becomes 0, in the array and the object form alike: [3, 4] gives (3, 4, 0).
    if (j.is_array() && (j.size() == 2 || j.size() == 3))
        out = {number(j[0], "x"), number(j[1], "y"), j.size() == 3 ? number(j[2], "z") : 0.0f};
    else if (j.is_object() && j.contains("x") && j.contains("y"))
        out = {number(j["x"], "x"), number(j["y"], "y"), j.contains("z") ? number(j["z"], "z") : 0.0f};
    else
        throw FieldError("expected [x, y] or [x, y, z], got " + j.dump());
}

void fromJson(const nlohmann::json& j, Color& out, LoadContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Seven characters are # and three pairs; nine add a fourth pair for alpha. Without that
        // pair the colour is opaque.
        if (s.size() != 7 && s.size() != 9)
            throw FieldError("expected \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
        if (s[0] != '#') throw FieldError("a colour starts with #: \"" + s + "\"");
        out.r = static_cast<std::uint8_t>(hexByte(s, 1));
        out.g = static_cast<std::uint8_t>(hexByte(s, 3));
        out.b = static_cast<std::uint8_t>(hexByte(s, 5));
        out.a = s.size() == 9 ? static_cast<std::uint8_t>(hexByte(s, 7)) : 255;
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // The fourth entry stays 255 when the array has three channels.
        std::uint8_t c[4] = {255, 255, 255, 255};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number() || j[i].get<double>() < 0 || j[i].get<double>() > 255)
                throw FieldError("colour channels are numbers from 0 to 255, got " + j.dump());
            // Adding a half before the cast rounds to the nearest whole: 127.5 becomes 128, while
            // 255 becomes 255.5 and is cut back to 255, so it still fits the byte.
            c[i] = static_cast<std::uint8_t>(j[i].get<double>() + 0.5);
        }
        out = {c[0], c[1], c[2], c[3]};
        return;
    }
    throw FieldError("expected a colour, got " + j.dump());
}

// Returns nullptr for a deliberate "none" (null or id 0) and throws for an id that leads nowhere,
// so a caller can take nullptr as an unset field.
SceneObject* resolveReference(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    std::int64_t id = 0;
    if (j.is_number_integer())
        id = j.get<std::int64_t>();
    else if (j.is_object() && j.contains("ref") && j["ref"].is_number_integer())
        id = j["ref"].get<std::int64_t>();
    else
        throw FieldError("expected a reference {\"ref\": id}, got " + j.dump());
    if (id == 0) return nullptr; // Tiled writes 0 for an unset object property
    SceneObject* o = ctx.object(id);
    // Reached for an unknown id and also for a known one whose object has since been destroyed, as
    // its handle then reads as absent.
    if (!o) throw FieldError("reference to a missing object " + std::to_string(id));
    return o;
}

void fromJson(const nlohmann::json& j, Handle<SceneObject>& out, LoadContext& ctx) {
    out = Handle<SceneObject>(resolveReference(j, ctx));
}

} // namespace bq
