#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/JsonFields.hpp"

namespace bq {

/// The argument a method called by name may take (button bindings pass one).
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, Handle<SceneObject>>;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> set;
};

struct MethodInfo {
    std::string name;
    std::function<void(Component&, const MethodArg&)> call;
    std::size_t argIndex = 0; // the `MethodArg` alternative it takes; 0 (none) for no argument

    /// Whether `arg` can be passed (numbers and flags convert as `methodArgAs` does).
    [[nodiscard]] bool accepts(const MethodArg& arg) const {
        if (argIndex == 0 || arg.index() == argIndex) return true;
        const auto is = [](std::size_t i, auto tag) {
            return i == MethodArg(std::in_place_type<decltype(tag)>).index();
        };
        const bool wantsNumber = is(argIndex, int{}) || is(argIndex, float{}) || is(argIndex, bool{});
        const bool givesNumber = is(arg.index(), int{}) || is(arg.index(), float{}) || is(arg.index(), bool{});
        return wantsNumber && givesNumber;
    }
    [[nodiscard]] bool takesArgument() const { return argIndex != 0; }
};

/// A registered component type: name, factory, authored fields, methods callable by name.
struct ComponentType {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::string baseName; // fields and methods of this registered type are inherited
    // Names older files may still use: the type's own, and {older, current} pairs of fields and methods.
    std::vector<std::string> oldNames;
    std::vector<std::pair<std::string, std::string>> oldFieldNames;
    std::vector<std::pair<std::string, std::string>> oldMethodNames;

    /// The field or method by its name, or by an older name of it.
    [[nodiscard]] const FieldInfo* field(const std::string& fieldName) const;
    [[nodiscard]] const MethodInfo* method(const std::string& methodName) const;
    [[nodiscard]] const ComponentType* base() const;
    /// The current name of a field or method when `name` is an older one, else empty.
    [[nodiscard]] std::string currentFieldName(const std::string& name) const;
    [[nodiscard]] std::string currentMethodName(const std::string& name) const;
};

namespace detail {
template <class A>
std::decay_t<A> methodArgAs(const MethodArg& arg) { // by value: a reference parameter must not bind a temporary
    using T = std::decay_t<A>;
    if (const T* v = std::get_if<T>(&arg)) return *v;
    if constexpr (std::is_same_v<T, int>) {
        if (const float* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
        if (const bool* b = std::get_if<bool>(&arg)) return *b ? 1 : 0;
    } else if constexpr (std::is_same_v<T, float>) {
        if (const int* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (const int* i = std::get_if<int>(&arg)) return *i != 0;
    }
    return T{};
}
} // namespace detail

/// Describes one type's fields and methods; handed to the description function of `BQ_COMPONENT`.
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& t) : t_(t) {}

    /// An authored field, set from the scene file's JSON value of the same name.
    template <class F> TypeBuilder& field(const std::string& name, F T::*member) {
        t_.fields.push_back({name, [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                 fromJson(j, static_cast<T&>(c).*member, ctx);
                             }});
        return *this;
    }
    /// A field with a custom setter (validation, or a property with side effects).
    TypeBuilder& field(const std::string& name, std::function<void(T&, const nlohmann::json&, LoadContext&)> set) {
        t_.fields.push_back({name, [set = std::move(set)](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                 set(static_cast<T&>(c), j, ctx);
                             }});
        return *this;
    }
    /// A method callable by name (delayed calls, button bindings): no argument or one.
    template <class R> TypeBuilder& method(const std::string& name, R (T::*fn)()) {
        t_.methods.push_back({name, [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class R, class A> TypeBuilder& method(const std::string& name, R (T::*fn)(A)) {
        t_.methods.push_back(
            {name, [fn](Component& c, const MethodArg& arg) { (static_cast<T&>(c).*fn)(detail::methodArgAs<A>(arg)); },
             MethodArg(std::in_place_type<std::decay_t<A>>).index()});
        return *this;
    }
    /// A name the type had before; files that still use it load, and the map check names the new one.
    TypeBuilder& oldName(const std::string& old) {
        t_.oldNames.push_back(old);
        return *this;
    }
    /// An authored field's name before it was renamed to `current`.
    TypeBuilder& oldFieldName(const std::string& old, const std::string& current) {
        t_.oldFieldNames.emplace_back(old, current);
        return *this;
    }
    /// A method's name before it was renamed to `current` (button bindings, delayed calls by name).
    TypeBuilder& oldMethodName(const std::string& old, const std::string& current) {
        t_.oldMethodNames.emplace_back(old, current);
        return *this;
    }
    /// Inherit the fields and methods of an already registered base type.
    TypeBuilder& base(const std::string& baseName) {
        t_.baseName = baseName;
        return *this;
    }

private:
    ComponentType& t_;
};

/// Every component type by name and by C++ type.
class Registry {
public:
    static Registry& instance();

    template <class T> static bool define(const std::string& name, void (*describe)(TypeBuilder<T>&)) {
        auto t = std::make_unique<ComponentType>();
        t->name = name;
        t->type = std::type_index(typeid(T));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        TypeBuilder<T> builder(*t);
        if (describe) describe(builder);
        instance().add(std::move(t));
        return true;
    }

    /// The type by its name or by an older name of it.
    [[nodiscard]] const ComponentType* find(const std::string& name) const;
    [[nodiscard]] const ComponentType* find(std::type_index type) const;
    /// The type's current name when `name` is an older one, else empty.
    [[nodiscard]] std::string currentName(const std::string& name) const;
    [[nodiscard]] std::vector<std::string> names() const;
    /// A new component of the named type, or nullptr when unknown or abstract.
    [[nodiscard]] std::unique_ptr<Component> create(const std::string& name) const;

private:
    void add(std::unique_ptr<ComponentType> t);
    std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::unordered_map<std::type_index, const ComponentType*> byType_;
    std::unordered_map<std::string, const ComponentType*> byOldName_;
};

} // namespace bq

/// Registers a component type and describes it:
///   BQ_COMPONENT(Spring) { type.field("power", &Spring::power).method("release", &Spring::release); }
#define BQ_COMPONENT(Type) BQ_COMPONENT_NAMED(Type, Type, #Type)
/// For a type whose C++ name is not an identifier or differs from its registered name.
#define BQ_COMPONENT_NAMED(Type, Ident, Name)                                                                          \
    static void bqDescribe_##Ident(::bq::TypeBuilder<Type>& type);                                                     \
    [[maybe_unused]] static const bool bqRegistered_##Ident = ::bq::Registry::define<Type>(Name, &bqDescribe_##Ident); \
    static void bqDescribe_##Ident([[maybe_unused]] ::bq::TypeBuilder<Type>& type)
