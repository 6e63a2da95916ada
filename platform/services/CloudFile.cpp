#include "platform/services/CloudFile.hpp"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/core/Log.hpp"
#include "platform/core/TextPosition.hpp"

namespace bq {
namespace {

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
        doc = nlohmann::json::parse(text);
        if (!doc.is_object()) problem = "expected a JSON object";
    } catch (const nlohmann::json::parse_error& e) {
        problem = "not valid JSON at " + TextPosition::of(text, e.byte > 0 ? e.byte - 1 : 0).words();
    } catch (const nlohmann::json::exception& e) {
        problem = std::string("not valid JSON (") + e.what() + ")";
    }
    if (problem.empty()) return doc;
    const std::filesystem::path backup = backupName(file_);
    std::filesystem::rename(file_, backup, ec);
    if (ec)
        Log::error(what_, " ", file_.string(), ": ", problem, "; it could not be kept aside (", ec.message(), ")");
    else
        Log::error(what_, " ", file_.string(), ": ", problem, "; kept it as ", backup.filename().string(),
                   " and started empty");
    return nlohmann::json::object();
}

bool CloudFile::write(const nlohmann::json& object) const {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    const std::filesystem::path tmp = file_.string() + ".tmp";
    const std::string text = object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    bool ok = false;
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
    if (ok) std::filesystem::rename(tmp, file_, ec);
    if (!ok || ec) {
        Log::error(what_, " ", file_.string(), ": could not be saved; the previous file is unchanged");
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

} // namespace bq
