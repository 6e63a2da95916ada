/*
 * Tests each child's name, then, if recursive, that child's whole subtree before its next sibling;
 * `inside` itself is never tested.
 */
#include "game/common/SceneObjectExtensions.hpp"

namespace bq {

SceneObject* SceneObjectExtensions::GetChild(const SceneObject& inside, const std::string& wanted, bool recursive) {
    for (SceneObject* child : inside.children()) {
        if (child->name() == wanted) return child;
        if (recursive)
            if (SceneObject* found = GetChild(*child, wanted, true)) return found;
    }
    return nullptr;
}

} // namespace bq
