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

} // namespace bq
