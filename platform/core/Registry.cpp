/*
 * Keeps the component types by current name, older name and C++ type, and resolves field and
 * method names along a chain of base types. `add` fills three maps: the one by name owns each
 * type, the other two borrow pointers into it. Lookups try current names first and fall back to
 * older ones.
 */
#include "platform/core/Registry.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"

namespace bq {

namespace {
std::string renamed(const ComponentType* t, const std::string& name,
                    std::vector<std::pair<std::string, std::string>> ComponentType::*pairs) {
    // The nearest type wins: a derived type's pair hides its base's pair for the same old name.
    for (; t; t = t->base())
        for (const auto& [old, current] : t->*pairs)
            if (old == name) return current;
    return {};
}
} // namespace

const FieldInfo* ComponentType::field(const std::string& fieldName) const {
    for (const ComponentType* t = this; t; t = t->base())
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    // Reached only once the whole base chain lacks the name, so a live field beats an older name.
    // The recursion also follows successive renames: with pairs a to b and b to c, "a" finds field
    // c.
    const std::string current = currentFieldName(fieldName);
    return current.empty() ? nullptr : field(current);
}

const MethodInfo* ComponentType::method(const std::string& methodName) const {
    for (const ComponentType* t = this; t; t = t->base())
        for (const MethodInfo& m : t->methods)
            if (m.name == methodName) return &m;
    const std::string current = currentMethodName(methodName);
    return current.empty() ? nullptr : method(current);
}

std::string ComponentType::currentFieldName(const std::string& name) const {
    return renamed(this, name, &ComponentType::oldFieldNames);
}

std::string ComponentType::currentMethodName(const std::string& name) const {
    return renamed(this, name, &ComponentType::oldMethodNames);
}

const ComponentType* ComponentType::base() const {
    // Looked up on each call, so a base may register after its derived types.
    return baseName.empty() ? nullptr : Registry::instance().find(baseName);
}

Registry& Registry::instance() {
    // Built on first use, since registrations run during static initialisation, in no fixed order
    // across source files.
    static Registry r;
    return r;
}

void Registry::add(std::unique_ptr<ComponentType> t) {
    if (byName_.count(t->name)) {
        Log::error("registry: component type ", t->name, " registered twice; keeping the first");
        return;
    }
    // The raw pointers are taken before the move below empties `t`.
    byType_[t->type] = t.get();
    for (const std::string& old : t->oldNames)
        byOldName_[old] = t.get();
    byName_[t->name] = std::move(t);
}

const ComponentType* Registry::find(const std::string& name) const {
    if (auto it = byName_.find(name); it != byName_.end()) return it->second.get();
    auto old = byOldName_.find(name);
    return old == byOldName_.end() ? nullptr : old->second;
}

std::string Registry::currentName(const std::string& name) const {
    if (byName_.count(name)) return {};
    auto old = byOldName_.find(name);
    return old == byOldName_.end() ? std::string() : old->second->name;
}

const ComponentType* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, t] : byName_)
        out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

std::unique_ptr<Component> Registry::create(const std::string& name) const {
    const ComponentType* t = find(name);
    return t && t->create ? t->create() : nullptr;
}

} // namespace bq
