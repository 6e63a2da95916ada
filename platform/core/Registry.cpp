/*
 * Holds the component types added through `define` and answers lookups by name or by C++ type.
 * `byName_` owns the descriptions, while `byType_` and the pointers handed out only refer to them.
 * Field and method lookups climb from a type to its base through the registry.
 */
#include "platform/core/Registry.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"

namespace bq {

// The most derived match wins. The base is looked up by name on each climb, so it may be
// registered after the derived type.
const FieldInfo* ComponentType::field(const std::string& fieldName) const {
    for (const ComponentType* t = this; t; t = t->base())
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* ComponentType::method(const std::string& methodName) const {
    for (const ComponentType* t = this; t; t = t->base())
        for (const MethodInfo& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

const ComponentType* ComponentType::base() const {
    return baseName.empty() ? nullptr : Registry::instance().find(baseName);
}

Registry& Registry::instance() {
    static Registry r;
    return r;
}

void Registry::add(std::unique_ptr<ComponentType> t) {
    if (byName_.count(t->name)) {
        Log::error("registry: component type ", t->name, " registered twice; keeping the first");
        return;
    }
    // Taken before the move below empties `t`; the description itself keeps its address.
    byType_[t->type] = t.get();
    byName_[t->name] = std::move(t);
}

const ComponentType* Registry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, t] : byName_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

std::unique_ptr<Component> Registry::create(const std::string& name) const {
    const ComponentType* t = find(name);
    return t && t->create ? t->create() : nullptr;
}

} // namespace bq
