/*
 * Keeps one program-wide table of options and uses it both to parse arguments and to print the
 * help. Definitions must be registered before `parse` runs, since an argument not in the table is
 * an error. Parsing checks values but stores them as text; `Options` converts them to numbers when
 * asked.
 */
#include "platform/core/CommandLine.hpp"

#include <algorithm>
#include <sstream>

namespace bq {
namespace {
// Options register from static initialisers in several source files, whose order is unspecified. A
// local static is built on first use, so the list exists whichever comes first.
std::vector<OptionDefinition>& definitions() {
    static std::vector<OptionDefinition> list;
    return list;
}

// Accepts only text that is a number to its end: "12x" stops after 2 of 3 characters and gives
// nothing. `stol` throws when there are no digits or the number overflows, and that gives nothing
// too.
std::optional<long> toLong(const std::string& v) {
    if (v.empty()) return std::nullopt;
    std::size_t used = 0;
    try {
        const long n = std::stol(v, &used);
        if (used != v.size()) return std::nullopt;
        return n;
    } catch (...) {
        return std::nullopt;
    }
}
} // namespace

std::string Options::value(const std::string& name, const std::string& fallback) const {
    auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

// The fallback covers text that isn't a number as well as an absent option.
long Options::intValue(const std::string& name, long fallback) const {
    auto it = values_.find(name);
    if (it == values_.end()) return fallback;
    return toLong(it->second).value_or(fallback);
}

// The constant true result lets `BQ_OPTION` run this call as the initialiser of a static variable.
bool CommandLine::define(OptionDefinition option) {
    definitions().push_back(std::move(option));
    return true;
}

// The pointer aims into the table, so a later `define` may invalidate it. With two definitions of
// one name, the first registered wins.
const OptionDefinition* CommandLine::find(const std::string& name) {
    for (const OptionDefinition& s : definitions())
        if (s.name == name) return &s;
    return nullptr;
}

Options CommandLine::parse(const std::vector<std::string>& args) {
    Options out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string inlineValue;
        bool hasInline = false;
        // Splits at the first "=", so "--name=a=b" gives the value "a=b". The flag `hasInline`
        // tells "--name=" with an empty value from "--name" with none.
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        const OptionDefinition* option = find(arg);
        if (!option) throw UsageError("unknown option " + arg);
        std::string value;
        if (!option->valueName.empty()) {
            if (hasInline)
                value = inlineValue;
            else if (i + 1 < args.size())
                value = args[++i];
            else
                throw UsageError(arg + " needs a value (" + option->valueName + ")");
            if (option->validate)
                if (auto problem = option->validate(value)) throw UsageError(arg + " " + value + ": " + *problem);
        } else if (hasInline) {
            throw UsageError(arg + " takes no value");
        }
        // An option given twice keeps its last value.
        out.set(arg, value);
    }
    return out;
}

std::string CommandLine::usage() {
    std::vector<OptionDefinition> sorted = definitions();
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    std::ostringstream out;
    out << "usage: bonquil [OPTIONS]\n";
    for (const OptionDefinition& s : sorted) {
        // Help texts line up at column 28: "  --frames N" is 12 characters and gets 16 spaces. A
        // longer left side gets two spaces instead.
        std::string left = "  " + s.name + (s.valueName.empty() ? "" : " " + s.valueName);
        if (left.size() < 28)
            left.resize(28, ' ');
        else
            left += "  ";
        out << left << s.help << "\n";
    }
    return out.str();
}

std::optional<std::string> CommandLine::positiveInt(const std::string& v) {
    auto n = toLong(v);
    if (!n || *n <= 0) return "expected a whole number above 0";
    return std::nullopt;
}

std::optional<std::string> CommandLine::nonNegativeInt(const std::string& v) {
    auto n = toLong(v);
    if (!n || *n < 0) return "expected a whole number, 0 or more";
    return std::nullopt;
}

std::optional<std::string> CommandLine::windowSize(const std::string& v) {
    const auto x = v.find('x');
    if (x == std::string::npos) return "expected WIDTHxHEIGHT, such as 1280x720";
    // "1280x720" splits into 1280 and 720. In "1280x720x2" the second part is "720x2", which
    // `toLong` refuses.
    auto w = toLong(v.substr(0, x)), h = toLong(v.substr(x + 1));
    if (!w || !h || *w < 16 || *h < 16 || *w > 16384 || *h > 16384) return "expected WIDTHxHEIGHT, each 16 to 16384";
    return std::nullopt;
}

} // namespace bq
