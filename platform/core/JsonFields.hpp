#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Color.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

/// A field value that does not fit its field; the loader adds the file and the place.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A field names an asset (a sound, a cue) that is missing or broken. The loader logs it with the
/// file and the place and leaves the field as it was: one bad sound costs that sound, not the scene.
class MissingAsset : public FieldError {
public:
    using FieldError::FieldError;
};

/// What a loader knows while it sets fields: the file, and the objects by their ids in it.
/// Scopes nest: a copy of a prefab resolves its own ids first, then the scene's.
struct LoadContext {
    std::string file;
    std::unordered_map<std::int64_t, Handle<SceneObject>> objects;
    std::shared_ptr<const LoadContext> outer;

    [[nodiscard]] SceneObject* object(std::int64_t id) const {
        for (const LoadContext* c = this; c; c = c->outer.get()) {
            auto it = c->objects.find(id);
            if (it != c->objects.end()) return it->second.get();
        }
        return nullptr;
    }
};

// Conversions from authored JSON values to field types. A type of a later layer adds its own
// `fromJson(const nlohmann::json&, T&, LoadContext&)` next to it (found by argument lookup).

inline void fromJson(const nlohmann::json& j, bool& out, LoadContext&) {
    if (j.is_boolean())
        out = j.get<bool>();
    else if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1))
        out = j.get<long long>() == 1;
    else
        throw FieldError("expected true or false, got " + j.dump());
}

/// Authored numbers stay well inside what the simulation and integer arithmetic can take: a
/// position, size or count past these is a mistake, and near the ends of a type's range a sum or a
/// `- 1` overflows where the value is used, or Box2D aborts on its own asserts.
inline constexpr double kMaxAuthoredNumber = 1e6;
inline constexpr long long kMaxAuthoredInt = 1000000000;

/// A finite JSON number within ±`kMaxAuthoredNumber`, or a `FieldError` that says what it got.
double authoredNumber(const nlohmann::json& j);

inline void fromJson(const nlohmann::json& j, int& out, LoadContext&) {
    const bool whole = j.is_number_integer() || (j.is_number_float() && std::isfinite(j.get<double>()) &&
                                                 j.get<double>() == std::trunc(j.get<double>()));
    if (!whole) throw FieldError("expected a whole number, got " + j.dump());
    // Compared as a double, a 64-bit value cannot wrap on its way into an int.
    const double v = j.get<double>();
    if (std::abs(v) > static_cast<double>(kMaxAuthoredInt))
        throw FieldError("expected a whole number from -1000000000 to 1000000000, got " + j.dump());
    out = static_cast<int>(v);
}

inline void fromJson(const nlohmann::json& j, float& out, LoadContext&) { out = static_cast<float>(authoredNumber(j)); }

inline void fromJson(const nlohmann::json& j, double& out, LoadContext&) { out = authoredNumber(j); }

inline void fromJson(const nlohmann::json& j, std::string& out, LoadContext&) {
    if (!j.is_string()) throw FieldError("expected a string, got " + j.dump());
    out = j.get<std::string>();
}

/// `[x, y]` or `{"x": .., "y": ..}`.
void fromJson(const nlohmann::json& j, Vec2& out, LoadContext&);
/// `[x, y]`, `[x, y, z]` or `{"x": .., "y": .., "z": ..}`.
void fromJson(const nlohmann::json& j, Vec3& out, LoadContext&);
/// `"#rrggbb"`, `"#rrggbbaa"` or `[r, g, b]` / `[r, g, b, a]` in 0..255.
void fromJson(const nlohmann::json& j, Color& out, LoadContext&);

/// A reference to an object of the same file: `{"ref": id}`, a bare id, or null for none.
void fromJson(const nlohmann::json& j, Handle<SceneObject>& out, LoadContext& ctx);
SceneObject* resolveReference(const nlohmann::json& j, LoadContext& ctx);

/// A reference to a component: the first component of type T on the referenced object.
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
void fromJson(const nlohmann::json& j, Handle<T>& out, LoadContext& ctx) {
    SceneObject* o = resolveReference(j, ctx);
    if (!o) {
        out.reset();
        return;
    }
    T* c = o->getComponent<T>();
    if (!c) throw FieldError("object \"" + o->name() + "\" has no component of the referenced type");
    out = Handle<T>(c);
}

template <class E, class = std::enable_if_t<std::is_enum_v<E>>, class = void>
void fromJson(const nlohmann::json& j, E& out, LoadContext& ctx) {
    int v = 0;
    fromJson(j, v, ctx);
    out = static_cast<E>(v);
}

template <class T> void fromJson(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected an array, got " + j.dump());
    out.clear();
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        T v{};
        try {
            fromJson(j[i], v, ctx);
        } catch (const FieldError& e) {
            throw FieldError("[" + std::to_string(i) + "]: " + e.what());
        }
        out.push_back(std::move(v));
    }
}

} // namespace bq
