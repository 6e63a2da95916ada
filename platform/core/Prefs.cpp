#include "platform/core/Prefs.hpp"
#include "platform/core/TextPosition.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/Log.hpp"

namespace bq {
namespace {

using nlohmann::json;

struct Declared {
    std::map<std::string, Prefs::Type> exact;
    std::vector<std::pair<std::string, Prefs::Type>> prefixes;
};

Declared& declared() {
    static Declared d;
    return d;
}

const char* typeName(Prefs::Type t) {
    switch (t) {
    case Prefs::Type::Int:
        return "an int";
    case Prefs::Type::Float:
        return "a float";
    case Prefs::Type::String:
        return "a string";
    }
    return "?";
}

std::optional<Prefs::Type> typeOf(const json& v) {
    if (v.is_number_integer()) return Prefs::Type::Int;
    if (v.is_number_float()) return Prefs::Type::Float;
    if (v.is_string()) return Prefs::Type::String;
    return std::nullopt;
}

// A name for the damaged copy that never replaces an earlier backup.
std::filesystem::path backupName(const std::filesystem::path& file) {
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    for (int n = 0;; ++n) {
        std::filesystem::path p = file;
        p += ".damaged-" + std::to_string(stamp) + (n ? "-" + std::to_string(n) : "");
        if (!std::filesystem::exists(p)) return p;
    }
}

} // namespace

void Prefs::declare(const std::string& key, Type type, bool prefix) {
    if (prefix)
        declared().prefixes.emplace_back(key, type);
    else
        declared().exact[key] = type;
}

std::optional<Prefs::Type> Prefs::declaredType(const std::string& key) {
    const Declared& d = declared();
    if (auto it = d.exact.find(key); it != d.exact.end()) return it->second;
    for (const auto& [prefix, type] : d.prefixes)
        if (key.rfind(prefix, 0) == 0) return type;
    return std::nullopt;
}

bool Prefs::open(const std::filesystem::path& file) {
    file_ = file;
    values_ = json::object();
    dirty_ = false;
    if (!std::filesystem::exists(file)) return true;

    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::string problem;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        problem = "not valid JSON at " + TextPosition::of(text, e.byte > 0 ? e.byte - 1 : 0).words();
    } catch (const json::exception& e) { // a number out of range, say
        problem = std::string("not valid JSON: ") + e.what();
    }
    if (problem.empty() && !doc.is_object()) problem = "expected a JSON object of keys and values";
    if (problem.empty())
        for (auto& [key, value] : doc.items()) {
            const auto actual = typeOf(value);
            if (!actual) {
                problem = "key \"" + key + "\": " + value.dump() + " is not an int, a float or a string";
                break;
            }
            const auto expected = declaredType(key);
            // A float key may hold a whole number written without a point.
            const bool fits = !expected || *expected == *actual || (*expected == Type::Float && *actual == Type::Int);
            if (!fits) {
                problem = "key \"" + key + "\" should hold " + typeName(*expected) + ", not " + value.dump();
                break;
            }
        }
    if (problem.empty()) {
        values_ = std::move(doc);
        for (auto& [key, value] : values_.items())
            if (declaredType(key) == Type::Float && value.is_number_integer()) value = value.get<double>();
        return true;
    }

    const std::filesystem::path backup = backupName(file);
    std::error_code ec;
    std::filesystem::rename(file, backup, ec);
    if (ec) {
        Log::error("preferences ", file.string(), ": ", problem, "; it could not be kept aside (", ec.message(),
                   "), so it will not be written over this run");
        file_.clear(); // never overwrite a file we could not save aside
    } else {
        Log::error("preferences ", file.string(), ": ", problem, "; kept it as ", backup.filename().string(),
                   " and started from defaults");
    }
    return false;
}

int Prefs::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

float Prefs::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_number_float() ? it->get<float>() : fallback;
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

void Prefs::set(const std::string& key, json value) {
    // A value of another type than the key's would make the next start throw the whole file away.
    if (const auto expected = declaredType(key); expected && expected != typeOf(value)) {
        Log::error("preferences: key \"", key, "\" holds ", typeName(*expected), "; ignored ",
                   value.dump(-1, ' ', false, json::error_handler_t::replace));
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end() && *it == value && it->type() == value.type()) return;
    values_[key] = std::move(value);
    dirty_ = true;
}

void Prefs::setInt(const std::string& key, int value) { set(key, value); }
void Prefs::setFloat(const std::string& key, float value) {
    // JSON has no NaN or infinity: one would be written as null and cost the whole file next start.
    if (!std::isfinite(value)) {
        Log::error("preferences: key \"", key, "\" cannot hold ", value, "; ignored");
        return;
    }
    set(key, static_cast<double>(value));
}
void Prefs::setString(const std::string& key, const std::string& value) { set(key, value); }

void Prefs::deleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

void Prefs::deleteAll() {
    if (!values_.empty()) dirty_ = true;
    values_ = json::object();
}

bool Prefs::saveIfDirty() {
    if (!dirty_) return true;
    // After a failed write, wait a while before the next try instead of logging every frame.
    if (retryCountdown_ > 0) {
        --retryCountdown_;
        return false;
    }
    return save();
}

bool Prefs::save() {
    if (file_.empty()) {
        dirty_ = false; // an in-memory store (tests, or a file we must not overwrite)
        return true;
    }
    const std::filesystem::path tmp = file_.string() + ".tmp";
    // A string that is not UTF-8 is saved with replacement characters rather than not at all.
    const std::string text = values_.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    bool ok = false;
    {
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            std::size_t done = 0;
            while (done < text.size()) {
                const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            ok = done == text.size() && ::fsync(fd) == 0;
            ok = (::close(fd) == 0) && ok;
        }
    }
    if (ok && beforeRename && !beforeRename()) ok = false;
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, file_, ec);
    if (!ok || ec) {
        Log::error("preferences ", file_.string(), ": could not be saved", ec ? " (" + ec.message() + ")" : "",
                   "; the previous file is unchanged");
        std::filesystem::remove(tmp, ec);
        retryCountdown_ = 120;
        return false;
    }
    dirty_ = false;
    return true;
}

} // namespace bq
