/*
 * Keeps one JSON object on disk and reports trouble through the log. `update` joins the other two
 * under a lock: `read` yields the current object, the callback edits it and `write` replaces the
 * file.
 */
#include "platform/services/CloudFile.hpp"

#include <fstream>
#include <sstream>

#include "platform/core/AtomicFile.hpp"
#include "platform/core/JsonText.hpp"
#include "platform/core/Log.hpp"

namespace bq {

nlohmann::json CloudFile::read() const {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return nlohmann::json::object();
    std::ifstream in(file_, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::string problem;
    nlohmann::json doc;
    try {
        doc = JsonText::parse(text);
        // Valid JSON of another type, such as an array, counts as damaged too.
        if (!doc.is_object()) problem = "expected a JSON object";
    } catch (const JsonTextError& e) {
        problem = e.what();
    }
    if (problem.empty()) return doc;
    const std::filesystem::path backup = AtomicFile::backupName(file_);
    std::filesystem::rename(file_, backup, ec);
    if (ec)
        Log::error(what_, " ", file_.string(), ": ", problem, "; it could not be kept aside (", ec.message(), ")");
    else
        Log::error(what_, " ", file_.string(), ": ", problem, "; kept it as ", backup.filename().string(),
                   " and started empty");
    return nlohmann::json::object();
}

bool CloudFile::update(const std::function<void(nlohmann::json&)>& change) const {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Held from before the read until after the write. Without it, two processes each adding 1 to
    // a stored 5 could both read 5 and both write 6. `read` and `write` do not take the lock
    // themselves.
    const AtomicFile::Lock lock(file_);
    nlohmann::json doc = read();
    change(doc);
    return write(doc);
}

bool CloudFile::write(const nlohmann::json& object) const {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // With the default handler `dump` throws on invalid UTF-8; here the bad bytes are replaced and
    // the save goes on.
    const std::string text = object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (const std::string why = AtomicFile::write(file_, text); !why.empty()) {
        Log::error(what_, " ", file_.string(), ": could not be saved (", why, "); the previous file is unchanged");
        return false;
    }
    return true;
}

} // namespace bq
