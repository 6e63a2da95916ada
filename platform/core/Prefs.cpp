#include "platform/core/Prefs.hpp"
#include "platform/core/JsonText.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/AtomicFile.hpp"
#include "platform/core/Log.hpp"

namespace bq {
namespace {

using nlohmann::json;

struct Declared {
    std::map<std::string, Prefs::Type> exact;
    std::vector<std::pair<std::string, Prefs::Type>> prefixes;
    std::set<std::string> rising;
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

// A stored int past an int's range (edited by hand, or by an older build) is read as the nearest
// int and said so, rather than truncated to some other number.
void clampToInt(const std::filesystem::path& file, const std::string& key, json& value) {
    constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    int clamped = 0;
    if (value.is_number_unsigned())
        clamped = value.get<std::uint64_t>() > static_cast<std::uint64_t>(hi) ? hi : value.get<int>();
    else
        clamped = static_cast<int>(std::clamp<std::int64_t>(value.get<std::int64_t>(), lo, hi));
    if (json(clamped) == value) return;
    Log::warning("preferences ", file.string(), ": key \"", key, "\" holds ", value.dump(),
                 ", more than an int holds; read as ", clamped);
    value = clamped;
}

enum class Read { Missing, Unreadable, TooLarge, Ok };

// Not blocking: a FIFO in its place must not hold the start for ever. A file past the limit is
// not read at all: it would cost many times its size in memory.
Read readFile(const std::filesystem::path& file, std::string& text, std::string& why) {
    const auto lastError = [] { return std::error_code(errno, std::generic_category()).message(); };
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return Read::Missing;
        why = lastError();
        return Read::Unreadable;
    }
    const auto tooLarge = [&] {
        ::close(fd);
        why = "larger than the limit of " + std::to_string(Prefs::kMaxBytes) + " bytes";
        return Read::TooLarge;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return Read::Unreadable;
    }
    if (st.st_size > Prefs::kMaxBytes) return tooLarge();
    char chunk[1 << 14];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) text.append(chunk, static_cast<std::size_t>(n));
        if (n == 0) break;
        if (n < 0 && errno != EINTR) {
            why = lastError();
            ::close(fd);
            return Read::Unreadable;
        }
        if (static_cast<std::int64_t>(text.size()) > Prefs::kMaxBytes) return tooLarge(); // grew meanwhile
    }
    ::close(fd);
    return Read::Ok;
}

// Why `text` is not a store of keys, or nothing.
std::string parse(const std::string& text, json& doc) {
    try {
        doc = JsonText::parse(text);
    } catch (const JsonTextError& e) {
        return e.what();
    }
    if (!doc.is_object()) return "expected a JSON object of keys and values";
    if (doc.size() > static_cast<std::size_t>(Prefs::kMaxKeys))
        return "holds " + std::to_string(doc.size()) + " keys, past the limit of " + std::to_string(Prefs::kMaxKeys) +
               " keys";
    return {};
}

} // namespace

void Prefs::declareRising(const std::string& key) { declared().rising.insert(key); }

bool Prefs::rising(const std::string& key) { return declared().rising.count(key) != 0; }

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

Prefs::~Prefs() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (writer_.joinable()) writer_.join();
}

bool Prefs::open(const std::filesystem::path& file) {
    flush();
    takeResult();
    file_ = file;
    target_ = file;
    values_ = json::object();
    dirty_ = false;
    retryCountdown_ = 0;
    std::error_code ec;
    // A link is followed, and stays a link: the bytes go where it points.
    if (std::filesystem::is_symlink(file, ec)) {
        if (const auto to = std::filesystem::canonical(file, ec); !ec)
            target_ = to;
        else if (const auto link = std::filesystem::read_symlink(file, ec); !ec)
            target_ = link.is_absolute() ? link : file.parent_path() / link;
    }

    // Only a regular file that was read and failed to parse is damaged; one that cannot be read
    // may hold the player's progress, so it is neither set aside nor written over.
    std::string text, why;
    const Read read = readFile(target_, text, why);
    if (read == Read::Missing) return true; // a fresh install
    if (read == Read::Unreadable) {
        Log::error("preferences ", file.string(), ": cannot be read (", why,
                   "); it is left as it is, and nothing is saved this run");
        target_.clear();
        return false;
    }
    json doc;
    std::string problem = read == Read::TooLarge ? why : parse(text, doc);
    if (!problem.empty()) {
        setAside(problem);
        return false;
    }

    std::vector<std::string> dropped;
    for (auto it = doc.begin(); it != doc.end();) {
        const auto actual = typeOf(*it);
        const auto expected = declaredType(it.key());
        // A float key may hold a whole number written without a point.
        const bool fits =
            actual && (!expected || *expected == *actual || (*expected == Type::Float && *actual == Type::Int));
        if (fits) {
            ++it;
            continue;
        }
        dropped.push_back("key \"" + it.key() + "\" " +
                          (actual ? std::string("should hold ") + typeName(*expected) + ", not "
                                  : std::string("holds something not an int, a float or a string: ")) +
                          it->dump(-1, ' ', false, json::error_handler_t::replace));
        it = doc.erase(it);
    }
    values_ = std::move(doc);
    for (auto& [key, value] : values_.items()) {
        if (declaredType(key) == Type::Float && value.is_number_integer()) value = value.get<double>();
        if (value.is_number_integer()) clampToInt(file, key, value);
    }
    if (dropped.empty()) return true;

    // The other keys are good and kept; the file as it was is copied aside before a save drops the rest.
    const std::filesystem::path backup = AtomicFile::backupName(target_);
    std::filesystem::copy_file(target_, backup, ec);
    for (const std::string& d : dropped)
        if (ec)
            Log::error("preferences ", file.string(), ": ", d,
                       "; dropped it, and since the file could not be copied aside (", ec.message(),
                       ") it will not be written over this run");
        else
            Log::warning("preferences ", file.string(), ": ", d,
                         "; dropped it and kept the rest (the file as it was is ", backup.filename().string(), ")");
    if (ec)
        target_.clear();
    else
        dirty_ = true; // written without them, so that they are copied aside only once
    return false;
}

void Prefs::setAside(const std::string& problem) {
    std::error_code ec;
    const std::filesystem::path backup = AtomicFile::backupName(target_);
    std::filesystem::rename(target_, backup, ec);
    if (ec) {
        Log::error("preferences ", file_.string(), ": ", problem, "; it could not be kept aside (", ec.message(),
                   "), so it will not be written over this run");
        target_.clear(); // never overwrite a file we could not save aside
    } else {
        Log::error("preferences ", file_.string(), ": ", problem, "; kept it as ", backup.filename().string(),
                   " and started from defaults");
    }
}

int Prefs::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

float Prefs::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_number_float() ? it->get<float>() : fallback;
}

std::string Prefs::getString(std::string_view key, const std::string& fallback) const {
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
    if (it != values_.end() && rising(key) && value < *it) lowered_.insert(key);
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
    if (!values_.erase(key)) return;
    dirty_ = true;
    if (rising(key)) lowered_.insert(key);
}

void Prefs::deleteAll() {
    if (values_.empty()) return;
    dirty_ = true;
    for (const auto& [key, value] : values_.items())
        if (rising(key)) lowered_.insert(key);
    values_ = json::object();
}

bool Prefs::takeResult() {
    std::optional<std::string> failed;
    {
        std::lock_guard lock(mutex_);
        failed.swap(failure_);
    }
    if (!failed) return true;
    Log::error("preferences ", file_.string(), ": could not be saved (", *failed, "); the previous file is unchanged");
    dirty_ = true; // the values are written again on a later try
    retryCountdown_ = 120;
    return false;
}

void Prefs::handOver() {
    {
        std::lock_guard lock(mutex_);
        pending_ = values_; // a save not yet started is replaced: only the newest counts
        pendingLowered_.merge(lowered_);
        lowered_.clear();
        if (!writer_.joinable()) writer_ = std::thread([this] { writerLoop(); });
    }
    wake_.notify_one();
    dirty_ = false;
}

bool Prefs::saveIfDirty() {
    if (!takeResult()) return false;
    if (!dirty_ || scratch_) return true;
    // After a failed write, wait a while before the next try instead of logging every frame.
    if (retryCountdown_ > 0) {
        --retryCountdown_;
        return false;
    }
    if (target_.empty()) {
        dirty_ = false; // an in-memory store (tests, or a file we must not overwrite)
        return true;
    }
    handOver();
    return true;
}

void Prefs::beginScratch() {
    if (scratch_) return;
    saveIfDirty(); // what was changed before belongs to the save
    scratch_ = Scratch{values_, dirty_, lowered_};
}

void Prefs::endScratch() {
    if (!scratch_) return;
    values_ = std::move(scratch_->values);
    dirty_ = scratch_->dirty;
    lowered_ = std::move(scratch_->lowered);
    scratch_.reset();
}

bool Prefs::save() {
    flush();
    takeResult();
    if (!dirty_ || scratch_) return true;
    if (target_.empty()) {
        dirty_ = false;
        return true;
    }
    handOver();
    flush();
    return takeResult();
}

void Prefs::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !writing_; });
}

void Prefs::writerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_) return; // stopping, with everything written
        json values = std::move(*pending_);
        pending_.reset();
        std::set<std::string> lowered;
        lowered.swap(pendingLowered_);
        writing_ = true;
        lock.unlock();
        std::string why = write(values, lowered);
        lock.lock();
        writing_ = false;
        if (!why.empty()) pendingLowered_.merge(lowered); // still to be kept low on the next try
        // Each text holds every value: a later success makes good an earlier failure.
        if (why.empty())
            failure_.reset();
        else
            failure_ = std::move(why);
        idle_.notify_all();
    }
}

std::string Prefs::write(json& values, const std::set<std::string>& lowered) {
    // Another instance on this data directory may have saved since this one read the file: what
    // must only rise keeps the higher of the two, unless this instance lowered it on purpose.
    const AtomicFile::Lock lock(target_);
    std::string text, why;
    json stored;
    if (readFile(target_, text, why) == Read::Ok && parse(text, stored).empty())
        for (const std::string& key : declared().rising) {
            const auto there = stored.find(key);
            if (lowered.count(key) || there == stored.end() || !there->is_number_integer() ||
                *there > std::numeric_limits<int>::max() || *there < std::numeric_limits<int>::min())
                continue;
            const auto here = values.find(key);
            if (here == values.end() || (here->is_number_integer() && *here < *there)) values[key] = *there;
        }
    // A string that is not UTF-8 is saved with replacement characters rather than not at all.
    return AtomicFile::write(target_, values.dump(2, ' ', false, json::error_handler_t::replace) + "\n", beforeRename);
}

} // namespace bq
