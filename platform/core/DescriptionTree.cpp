/*
 * Answers questions about a JSON object description by walking its components and children and
 * looking each entry's type up in the registry. Entries without a usable type count as having no
 * fields, so searches pass over them.
 */
#include "platform/core/DescriptionTree.hpp"

#include <deque>

#include "platform/core/Registry.hpp"

namespace bq {

using nlohmann::json;

const ComponentType* DescriptionTree::typeOf(const json& entry) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) return nullptr;
    return Registry::instance().find(entry["type"].get<std::string>());
}

bool DescriptionTree::hasField(const json& entry, const std::string& field) {
    const ComponentType* t = typeOf(entry);
    return t && t->field(field);
}

json* DescriptionTree::componentWithField(json& tree, const std::string& field) {
    // The queue gives level order: for a root with children A and B, where A has a child C, the
    // visits go root, A, B, C, so a field on B wins over C's.
    std::deque<json*> queue{&tree};
    while (!queue.empty()) {
        json* o = queue.front();
        queue.pop_front();
        if (o->contains("components") && (*o)["components"].is_array())
            for (json& c : (*o)["components"])
                if (hasField(c, field)) return &c;
        if (o->contains("children") && (*o)["children"].is_array())
            for (json& ch : (*o)["children"])
                queue.push_back(&ch);
    }
    return nullptr;
}

std::string DescriptionTree::currentFieldName(json& tree, const std::string& field) {
    const json* c = componentWithField(tree, field);
    // Any entry returned has a known type with this field, so neither lookup here gives null.
    return c ? typeOf(*c)->field(field)->name : field;
}

json* DescriptionTree::findTagged(json& tree, const std::string& tag) {
    if (tree.contains("tag") && tree["tag"] == tag) return &tree;
    if (tree.contains("children") && tree["children"].is_array())
        for (json& ch : tree["children"])
            if (json* f = findTagged(ch, tag)) return f;
    return nullptr;
}

} // namespace bq
