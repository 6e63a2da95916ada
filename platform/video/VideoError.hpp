#pragma once
#include <stdexcept>

namespace bq {

/// A clip that cannot be opened, read or written; the message names the file.
class VideoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace bq
