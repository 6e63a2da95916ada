#include "platform/core/TiledProject.hpp"

#include "platform/core/SceneFile.hpp"
#include "platform/core/TiledJson.hpp"

namespace bq {

using nlohmann::json;

const TiledProject& TiledProject::read(const std::filesystem::path& file) {
    static std::map<std::string, TiledProject> cache;
    auto [it, fresh] = cache.try_emplace(file.string());
    if (!fresh) return it->second;
    TiledProject& p = it->second;
    if (file.empty() || !TiledJson::present(file)) return p;
    try {
        const json doc = SceneFile::readJson(file);
        for (const json& t : doc.value("propertyTypes", json::array())) {
            if (t.value("type", "") != "class") continue;
            auto& members = p.classes[t.value("name", "")];
            for (const json& m : t.value("members", json::array()))
                members[m.value("name", "")] = m.value("type", "string");
        }
        p.present = true;
    } catch (const SceneFileError& e) {
        p.error = e.what();
    } catch (const json::exception& e) {
        p.error = file.string() + ": propertyTypes cannot be read (" + e.what() + ")";
    }
    return p;
}

bool TiledProject::compatible(const std::string& expected, const std::string& given) {
    return expected == given || (expected == "float" && given == "int");
}

} // namespace bq
