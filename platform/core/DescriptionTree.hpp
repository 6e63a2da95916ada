#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace bq {

struct ComponentType;

/// Queries on an object description (prefabs merged, as `SceneFile::expand` gives it) before
/// anything is built from it.
class DescriptionTree {
public:
    /// The registered type a component entry names, or nullptr.
    [[nodiscard]] static const ComponentType* typeOf(const nlohmann::json& entry);
    /// Whether a component entry's type has `field` (by its current or an older name).
    [[nodiscard]] static bool hasField(const nlohmann::json& entry, const std::string& field);
    /// The first component entry with `field`: the root's own, then its children's, breadth first.
    [[nodiscard]] static nlohmann::json* componentWithField(nlohmann::json& tree, const std::string& field);
    /// The current name of `field` on the first component that has it; `field` itself when it is
    /// current or no component has it.
    [[nodiscard]] static std::string currentFieldName(nlohmann::json& tree, const std::string& field);
    /// The first object of the tree (itself first, then depth first) with the tag, or nullptr.
    [[nodiscard]] static nlohmann::json* findTagged(nlohmann::json& tree, const std::string& tag);

    /// Calls `fn` with every component entry of the tree, depth first.
    template <class Fn> static void forEachComponent(nlohmann::json& tree, Fn&& fn) {
        if (tree.contains("components") && tree["components"].is_array())
            for (nlohmann::json& c : tree["components"])
                fn(c);
        if (tree.contains("children") && tree["children"].is_array())
            for (nlohmann::json& ch : tree["children"])
                forEachComponent(ch, fn);
    }
};

} // namespace bq
