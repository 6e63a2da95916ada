#pragma once
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace bq {

/// An outside file that cannot be read: `what()` names the file and says why.
class InputFileError : public std::runtime_error {
public:
    InputFileError(const std::string& file, const std::string& problem, bool opened)
        : std::runtime_error(file + ": " + problem), problem_(problem), opened_(opened) {}
    /// Why, without the file: "not a regular file".
    [[nodiscard]] const std::string& problem() const { return problem_; }
    /// Whether the file was there to open (it may still be of the wrong kind or too large).
    [[nodiscard]] bool opened() const { return opened_; }

private:
    std::string problem_;
    bool opened_;
};

/// The one way outside files are read whole (scenes, maps, input scripts, remote records), and the
/// limits of what they may hold. Only a regular file is read, opened without blocking: a FIFO or a
/// device in its place is refused at once instead of holding the start for ever or filling memory.
/// Each limit is far past anything shipped, so a real file never comes near one.
class InputFile {
public:
    static constexpr std::size_t kMiB = std::size_t{1} << 20;
    /// A scene, template or prefab file; the largest shipped is under 200 KiB.
    static constexpr std::size_t kMaxSceneBytes = 4 * kMiB;
    /// A level map; the largest shipped is under 25 KiB.
    static constexpr std::size_t kMaxMapBytes = 1 * kMiB;
    /// A remote record, read from a file or downloaded.
    static constexpr std::size_t kMaxRemoteRecordBytes = 1 * kMiB;
    /// An input script: a long play recorded event by event.
    static constexpr std::size_t kMaxInputScriptBytes = 16 * kMiB;
    /// Objects one scene or map may describe, children and prefabs counted; the largest shipped
    /// level holds some 530.
    static constexpr std::size_t kMaxObjects = 10000;

    /// The bytes of `file`; `what` names the kind of file in a refusal ("larger than the 1 MiB a
    /// level map may hold"). Throws `InputFileError` for a file that is missing, not regular,
    /// unreadable or over `maxBytes`.
    [[nodiscard]] static std::string read(const std::filesystem::path& file, std::size_t maxBytes,
                                          const std::string& what = "a file");
    /// "1 MiB", "512 KiB", "300 bytes": a limit as a message says it.
    [[nodiscard]] static std::string size(std::size_t bytes);
};

} // namespace bq
