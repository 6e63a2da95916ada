#pragma once
#include <string>

#include "platform/core/SceneObject.hpp"

namespace bq {

/// Child look-up by exact name.
class SceneObjectExtensions {
public:
    /// The first direct child of `inside` named `wanted`; with `recursive`, a depth-first,
    /// pre-order search in which a match deep in an earlier child wins over a later direct child.
    [[nodiscard]] static SceneObject* GetChild(const SceneObject& inside, const std::string& wanted,
                                               bool recursive = false);
};

} // namespace bq
