/*
 * Reads a sprite's description from JSON. The object reader walks the keys and hands each to
 * setSpriteKey, which picks the field and leaves its value to the fromJson overload for that type.
 * Errors travel as FieldError and gain the key's name on the way out.
 */
#include "platform/render/Sprite.hpp"

#include "platform/core/JsonFields.hpp"

namespace bq {

void fromJson(const nlohmann::json& j, ShapeKind& out, LoadContext&) {
    static const std::pair<const char*, ShapeKind> names[] = {
        {"box", ShapeKind::Box},         {"circle", ShapeKind::Circle},     {"roundedBox", ShapeKind::RoundedBox},
        {"capsule", ShapeKind::Capsule}, {"triangle", ShapeKind::Triangle}, {"polygon", ShapeKind::Polygon}};
    // Names must match exactly, case included. A value that is not a string drops through to the
    // error, and out keeps its old value.
    if (j.is_string())
        for (const auto& [name, kind] : names)
            if (j.get<std::string>() == name) {
                out = kind;
                return;
            }
    throw FieldError("expected a shape (box, circle, roundedBox, capsule, triangle, polygon), got " + j.dump());
}

void fromJson(const nlohmann::json& j, GradientKind& out, LoadContext&) {
    static const std::pair<const char*, GradientKind> names[] = {{"none", GradientKind::None},
                                                                 {"vertical", GradientKind::Vertical},
                                                                 {"horizontal", GradientKind::Horizontal},
                                                                 {"radial", GradientKind::Radial}};
    if (j.is_string())
        for (const auto& [name, kind] : names)
            if (j.get<std::string>() == name) {
                out = kind;
                return;
            }
    throw FieldError("expected a gradient (none, vertical, horizontal, radial), got " + j.dump());
}

// False means an unknown key; a bad value throws instead. SpriteRenderer registers the same keys
// in a list of its own, so a new key has to be added there as well.
bool setSpriteKey(Sprite& s, const std::string& key, const nlohmann::json& v, LoadContext& ctx) {
    if (key == "shape")
        fromJson(v, s.shape.kind, ctx);
    else if (key == "size")
        fromJson(v, s.shape.size, ctx);
    else if (key == "cornerRadius")
        fromJson(v, s.shape.cornerRadius, ctx);
    else if (key == "sides")
        fromJson(v, s.shape.sides, ctx);
    else if (key == "points")
        fromJson(v, s.shape.points, ctx);
    else if (key == "outlineWidth")
        fromJson(v, s.shape.outlineWidth, ctx);
    else if (key == "gradient")
        fromJson(v, s.shape.gradient, ctx);
    else if (key == "fill")
        fromJson(v, s.fill, ctx);
    else if (key == "gradientColor")
        fromJson(v, s.gradientColor, ctx);
    else if (key == "outlineColor")
        fromJson(v, s.outlineColor, ctx);
    else if (key == "texture")
        fromJson(v, s.texture, ctx);
    else
        return false;
    return true;
}

void fromJson(const nlohmann::json& j, Sprite& out, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected a sprite description, got " + j.dump());
    // Starting from a fresh sprite gives absent keys their defaults, and out stays untouched if a
    // later key fails.
    Sprite s;
    for (const auto& [key, value] : j.items()) {
        try {
            // Thrown inside the try on purpose, so the handler below adds the key: sprite key
            // "foo": unknown key.
            if (!setSpriteKey(s, key, value, ctx)) throw FieldError("unknown key");
        } catch (const FieldError& e) {
            throw FieldError("sprite key \"" + key + "\": " + e.what());
        }
    }
    out = std::move(s);
}

} // namespace bq
