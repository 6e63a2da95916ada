#pragma once
#include <functional>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/core/JsonFields.hpp"

namespace bq {

/// An authored field that goes through the component's setter, so the simulation hears of it.
template <class T, class V>
std::function<void(T&, const nlohmann::json&, LoadContext&)> authoredSetter(void (T::*set)(V)) {
    return [set](T& c, const nlohmann::json& j, LoadContext& ctx) {
        std::decay_t<V> value{};
        fromJson(j, value, ctx);
        (c.*set)(value);
    };
}

/// The same, for a number Box2D takes only within [lo, hi] (it asserts, even in a release build).
template <class T>
std::function<void(T&, const nlohmann::json&, LoadContext&)> authoredSetter(void (T::*set)(float), float lo, float hi) {
    return [set, lo, hi](T& c, const nlohmann::json& j, LoadContext& ctx) {
        float value = 0;
        fromJson(j, value, ctx);
        if (!(value >= lo && value <= hi))
            throw FieldError("expected a number from " + nlohmann::json(lo).dump() + " to " +
                             nlohmann::json(hi).dump() + ", got " + j.dump());
        (c.*set)(value);
    };
}

} // namespace bq
