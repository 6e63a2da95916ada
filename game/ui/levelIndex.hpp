#pragma once

namespace bq {

/// Empty; kept for the code that names it.
class levelIndex {};

} // namespace bq
