#pragma once
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bq {

/// A wrong command line; the message says what, and the caller prints the usage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The parsed command line: option name (with its dashes) to value ("" for a flag).
class Options {
public:
    [[nodiscard]] bool has(const std::string& name) const { return values_.count(name) != 0; }
    [[nodiscard]] std::string value(const std::string& name, const std::string& fallback = "") const;
    [[nodiscard]] long intValue(const std::string& name, long fallback) const;
    void set(const std::string& name, std::string value) { values_[name] = std::move(value); }
    void erase(const std::string& name) { values_.erase(name); }
    [[nodiscard]] const std::map<std::string, std::string>& all() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};

/// One option of the game's command line. Each layer registers its own with `BQ_OPTION`.
struct OptionDefinition {
    std::string name;      // "--frames"
    std::string valueName; // "N"; empty for a flag
    std::string help;
    /// Returns an error text for a bad value, or nothing.
    std::function<std::optional<std::string>(const std::string&)> validate = nullptr;
};

class CommandLine {
public:
    static bool define(OptionDefinition option);
    /// Throws `UsageError` for an unknown option, a missing value or a bad one.
    [[nodiscard]] static Options parse(const std::vector<std::string>& args);
    [[nodiscard]] static std::string usage();
    [[nodiscard]] static const OptionDefinition* find(const std::string& name);

    // Validators for the common kinds of value.
    static std::optional<std::string> positiveInt(const std::string& v);
    static std::optional<std::string> nonNegativeInt(const std::string& v);
    static std::optional<std::string> windowSize(const std::string& v);
};

} // namespace bq

#define BQ_OPTION_CAT2(a, b) a##b
#define BQ_OPTION_CAT(a, b) BQ_OPTION_CAT2(a, b)
/// Registers an option: BQ_OPTION("--frames", "N", "stop after N frames", CommandLine::positiveInt);
#define BQ_OPTION(...)                                                                                                 \
    [[maybe_unused]] static const bool BQ_OPTION_CAT(bqOption_, __LINE__) = ::bq::CommandLine::define({__VA_ARGS__})
