#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// The level's point counter. For now only its shared count.
class PoenManager : public Component {
public:
    /// Points collected in the current level.
    static inline int poeni = 0;
};

} // namespace bq
