/*
 * Loads the ordered list of scene files and checks it completely before handing it out, so a slot
 * number is simply an index into the stored paths. The first fault found throws, with the file and
 * the place in the message, and no partial list escapes.
 */
#include "platform/core/BuildList.hpp"

#include <set>

#include "platform/core/SceneFile.hpp"

namespace bq {

BuildList BuildList::read(const std::filesystem::path& file) {
    const nlohmann::json doc = SceneFile::readJson(file);
    const std::string where = file.string();
    auto fail = [&](const std::string& place, const std::string& what) {
        throw SceneFileError(where + ": " + place + ": " + what);
    };
    if (!doc.is_object() || !doc.contains("scenes")) fail("the top level", "needs a \"scenes\" list");
    for (const auto& [key, value] : doc.items())
        if (key != "scenes" && key != "comment") fail("the top level", "unknown key \"" + key + "\"");
    // `doc` is const, and indexing a const json with an absent key is undefined, so the `contains`
    // check has to come first.
    const nlohmann::json& scenes = doc["scenes"];
    if (!scenes.is_array() || scenes.empty()) fail("scenes", "expected a list of scene files, slot 0 first");
    BuildList list;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::string place = "scenes[" + std::to_string(i) + "]";
        if (!scenes[i].is_string() || scenes[i].get<std::string>().empty())
            fail(place, "expected the path of a scene file, relative to the assets");
        const std::string path = scenes[i].get<std::string>();
        // Normalising exposes hidden climbs: "scenes/../../x.json" becomes "../x.json" and is
        // refused, while "a/../b.json" becomes "b.json" and passes.
        const std::filesystem::path p(path);
        // A slot must stay inside the assets, so the same list serves every copy of them.
        if (p.is_absolute() || (!p.empty() && *p.lexically_normal().begin() == ".."))
            fail(place, "\"" + path + "\" is not a path inside the assets");
        // Compared in normalised form, so "scenes/./a.json" duplicates "scenes/a.json"; the list
        // itself keeps the spelling from the file.
        if (!seen.insert(p.lexically_normal().generic_string()).second)
            fail(place, "\"" + path + "\" is already on the list; a scene has one slot");
        list.scenes_.push_back(path);
    }
    return list;
}

const std::string& BuildList::path(int slot) const {
    static const std::string none;
    return slot >= 0 && slot < size() ? scenes_[static_cast<std::size_t>(slot)] : none;
}

} // namespace bq
