/*
 * Reads a Tiled project's property types into lookup tables that tell which members a class has,
 * their types, and the values allowed for string enums. Failures are kept in the result instead of
 * thrown.
 */
#include "platform/core/TiledProject.hpp"

#include "platform/core/SceneFile.hpp"
#include "platform/core/TiledJson.hpp"

namespace bq {

using nlohmann::json;

const TiledProject& TiledProject::read(const std::filesystem::path& file) {
    static std::map<std::string, TiledProject> cache;
    // Results are cached by path string, failures included, so later edits to the file go unseen.
    // Map nodes never move, so returned references stay valid.
    auto [it, fresh] = cache.try_emplace(file.string());
    if (!fresh) return it->second;
    TiledProject& p = it->second;
    if (file.empty() || !TiledJson::present(file)) return p;
    try {
        const json doc = SceneFile::readJson(file);
        // Enums are collected first because a class may come before the enum it uses.
        std::map<std::string, std::vector<std::string>> enums;
        for (const json& t : doc.value("propertyTypes", json::array()))
            if (t.value("type", "") == "enum" && t.value("storageType", "string") == "string")
                enums[t.value("name", "")] = t.value("values", std::vector<std::string>{});
        for (const json& t : doc.value("propertyTypes", json::array())) {
            if (t.value("type", "") != "class") continue;
            const std::string cls = t.value("name", "");
            auto& members = p.classes[cls];
            for (const json& m : t.value("members", json::array())) {
                members[m.value("name", "")] = m.value("type", "string");
                if (const auto e = enums.find(m.value("propertyType", "")); e != enums.end())
                    p.choices[cls][m.value("name", "")] = e->second;
            }
        }
        // Set last, so a read that fails midway leaves it false even if some classes were stored.
        p.present = true;
    } catch (const SceneFileError& e) {
        p.error = e.what();
    } catch (const json::exception& e) {
        p.error = file.string() + ": propertyTypes cannot be read (" + e.what() + ")";
    }
    return p;
}

bool TiledProject::compatible(const std::string& expected, const std::string& given) {
    // A whole number fits a float member, but a float does not fit an int.
    return expected == given || (expected == "float" && given == "int");
}

} // namespace bq
