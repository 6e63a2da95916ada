/*
 * Turns one Tiled map into scene descriptions, collecting problems as text so that one run can
 * report many. If the map itself cannot be read the work ends there; otherwise the steps run in a
 * fixed order, sharing the parsed map, the scope handed to object conversions and the result.
 * Targets are gathered before objects convert, and the start found while converting is checked and
 * then written into the template. The placed objects point into the parsed map, which must stay
 * unchanged while they are in use.
 */
#include "platform/core/TiledConversion.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/DescriptionTree.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/OldNames.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/core/TiledJson.hpp"
#include "platform/core/TiledProject.hpp"
#include "platform/core/TiledProperty.hpp"

namespace bq {

using nlohmann::json;

// The problem list is a reference into the result, so what a step reports leaves with it. The
// rules are held by reference and pointer, not copied, and must outlive the conversion.
TiledConversion::TiledConversion(const std::filesystem::path& file, const std::filesystem::path& templateFile,
                                 const TiledMapRules& rules)
    : file_(file), templateFile_(templateFile), rules_(rules), problems_(out_.problems) {
    scope_.file = file.string();
    scope_.mapDir = file.parent_path();
    scope_.assets = Engine::current().assetsDir();
    scope_.rules = &rules;
    found_.assign(rules.essentials.size(), false);
}

// Meant for one call per conversion, since the result is moved out; when the map cannot be read it
// carries just the problems.
TiledMap::Converted TiledConversion::run() {
    const OldNames::InFile in(scope_.file);
    if (!readMap()) return std::move(out_);
    // The template first: map properties and the start edit it before anything awakes.
    readTemplate();
    readMapObject();
    // References may point forward: an object with id 3 can name id 9, so targets must be known
    // before the first conversion.
    gatherTargets();
    convertObjects();
    checkEssentials();
    checkStartBounds();
    applyMapProperties();
    placeStart();
    if (hasMapObject_ && mapObject_.is_object()) out_.objects.insert(out_.objects.begin(), std::move(mapObject_));
    return std::move(out_);
}

bool TiledConversion::readMap() {
    const std::string& F = scope_.file;
    try {
        map_ = SceneFile::readJson(file_, InputFile::kMaxMapBytes, "a level map");
    } catch (const SceneFileError& e) {
        problems_.push_back(e.what());
        return false;
    }
    if (!map_.is_object() || !map_.contains("type") || map_["type"] != "map") {
        problems_.push_back(F + ": not a Tiled map (the top level needs \"type\": \"map\")");
        return false;
    }
    if (!map_.contains("layers") || !map_["layers"].is_array() || !map_.contains("height") ||
        !map_["height"].is_number_integer() || !map_.contains("tileheight") || !map_["tileheight"].is_number()) {
        problems_.push_back(F + ": not a Tiled map (it needs \"layers\", \"height\" and \"tileheight\")");
        return false;
    }
    // 20 rows of 32 pixels give 640. The start check subtracts from this height to turn y over, so
    // a value out of range ends the run here: 400000 rows of 32 would be 12800000 pixels.
    scope_.heightPx = map_["height"].get<double>() * map_["tileheight"].get<double>();
    if (!TiledJson::sane(scope_.heightPx) || scope_.heightPx < 0) {
        problems_.push_back(F + ": map: \"height\" times \"tileheight\" is " + json(scope_.heightPx).dump() +
                            " pixels; a map is 0 to 10000000 high");
        return false;
    }
    // With no project named, the reader gets an empty path. The result is kept even when it
    // carries an error, so the scope's project pointer is set before later steps follow it.
    const TiledProject& project =
        TiledProject::read(rules_.project.empty() ? std::filesystem::path() : scope_.assets / rules_.project);
    if (!project.error.empty()) problems_.push_back(project.error);
    scope_.project = &project;
    placed_ = TiledLayers::objects(map_["layers"], F + ": layers", problems_);
    // Refused before anything converts: a map of a hundred thousand walls takes minutes to play.
    if (placed_.size() > InputFile::kMaxObjects) {
        problems_.push_back(F + ": layers: " + std::to_string(placed_.size()) + " objects, more than the " +
                            std::to_string(InputFile::kMaxObjects) + " a level map may hold");
        placed_.clear();
        return false;
    }
    return true;
}

// A template that is not there is no problem: the flag stays false and the map can load alone. One
// that is there but cannot be read or expanded is reported.
void TiledConversion::readTemplate() {
    if (templateFile_.empty() || !TiledJson::present(templateFile_)) return;
    const std::string T = templateFile_.string();
    const OldNames::InFile in(T);
    try {
        const json doc = SceneFile::readJson(templateFile_);
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            throw SceneFileError(T + ": a scene file needs an \"objects\" array");
        for (std::size_t i = 0; i < doc["objects"].size(); ++i)
            out_.templateObjects.push_back(
                SceneFile::expand(doc["objects"][i], T + ": objects[" + std::to_string(i) + "]"));
        out_.hasTemplate = true;
    } catch (const SceneFileError& e) {
        problems_.push_back(e.what());
    }
}

void TiledConversion::readMapObject() {
    if (rules_.mapPrefab.empty() || !TiledJson::present(scope_.assets / rules_.mapPrefab)) return;
    // Set before the expansion, which may throw and leave the object null; hence the is_object()
    // test beside this flag wherever the object is used.
    hasMapObject_ = true;
    try {
        mapObject_ =
            SceneFile::expand(json{{"prefab", rules_.mapPrefab}}, scope_.file + ": the " + rules_.mapClass + " object");
        mapObject_["name"] = rules_.mapClass;
    } catch (const SceneFileError& e) {
        problems_.push_back(e.what());
    }
}

// Ids and what references need of each object, before any object converts.
void TiledConversion::gatherTargets() {
    for (const TiledPlaced& p : placed_) {
        const json& o = *p.object;
        if (!o.is_object() || !o.contains("id") || !o["id"].is_number_integer()) continue;
        const auto id = o["id"].get<std::int64_t>();
        scope_.ids.insert(id);
        // The first object with an id keeps it: of two with id 7, the second leaves the stored
        // class, name and point count untouched.
        auto [at, fresh] = scope_.targets.try_emplace(id);
        if (!fresh) continue; // a second use of the id is reported with the object
        TiledTarget& t = at->second;
        std::vector<std::string> ignored; // reported with the object itself
        t.cls = TiledJson::className(o, ignored);
        t.name = TiledJson::text(o, "name", ignored);
        for (const char* key : {"polyline", "polygon"})
            if (o.contains(key) && TiledJson::isPointList(o[key])) t.points = o[key].size();
    }
}

// Converts in map order with one set of seen ids for the whole map. An object that yields no tree
// is skipped before the start and the essentials are looked at, so it counts towards neither.
void TiledConversion::convertObjects() {
    std::set<std::int64_t> seen;
    for (const TiledPlaced& p : placed_) {
        TiledObjectConversion object(scope_, p, problems_);
        std::optional<json> tree = object.run(seen);
        if (!tree) continue;
        if (rules_.start && object.cls() == rules_.start->cls) {
            if (++starts_ > 1)
                object.problem("a second " + rules_.start->cls + "; a level has one");
            else
                out_.start = object.world();
        }
        // A reference into the tree, so it must be used before the tree is moved away below.
        // get_ref throws unless the converted object's name is a string.
        const std::string& name = (*tree)["name"].get_ref<const std::string&>();
        for (std::size_t i = 0; i < rules_.essentials.size(); ++i) {
            const TiledMapRules::Essential& e = rules_.essentials[i];
            // One object may meet several essentials: a Door named "exit" satisfies both a rule
            // for any Door and one for a Door of that name.
            if (object.cls() == e.cls && (e.name.empty() || name == e.name)) found_[i] = true;
        }
        out_.objects.push_back(std::move(*tree));
    }
}

void TiledConversion::checkEssentials() {
    for (std::size_t i = 0; i < rules_.essentials.size(); ++i) {
        if (found_[i]) continue;
        const TiledMapRules::Essential& e = rules_.essentials[i];
        const std::string what = e.name.empty() ? e.cls + " object" : e.cls + " named \"" + e.name + "\"";
        problems_.push_back(scope_.file + ": map: no " + what + " (" + e.why + ")");
    }
}

// The start inside the box the bounding objects span, in pixels of the map; their rectangles turn
// about their top-left corners.
void TiledConversion::checkStartBounds() {
    // Needs the start that the conversion found. The bounds are read from the placed objects as
    // the map has them, so one whose conversion failed still counts.
    if (!rules_.start || rules_.startBounds.empty() || !out_.start) return;
    // Infinities the wrong way round, so the first corner sets all four sides, and left stays
    // greater than right when no bounding object was found.
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (const TiledPlaced& p : placed_) {
        const json& o = *p.object;
        std::vector<std::string> faults; // reported with the object itself
        if (!o.is_object() || TiledJson::className(o, faults) != rules_.startBounds) continue;
        const double x = TiledJson::number(o, "x", 0, faults) + p.offsetX,
                     y = TiledJson::number(o, "y", 0, faults) + p.offsetY;
        const double w = TiledJson::number(o, "width", 0, faults), h = TiledJson::number(o, "height", 0, faults);
        const double rad = TiledJson::number(o, "rotation", 0, faults) * M_PI / 180.0;
        // Turns each corner (u, v) about (x, y) with y pointing down: at 90 degrees and width 100,
        // the corner (100, 0) lands at (x, y + 100).
        for (const auto& [u, v] : {std::pair{0.0, 0.0}, {w, 0.0}, {0.0, h}, {w, h}}) {
            const double cx = x + std::cos(rad) * u - std::sin(rad) * v, cy = y + std::sin(rad) * u + std::cos(rad) * v;
            left = std::min(left, cx), right = std::max(right, cx);
            top = std::min(top, cy), bottom = std::max(bottom, cy);
        }
    }
    if (left > right) return; // no bounding objects: the essentials say so
    const double sx = out_.start->x * TiledMap::kPixelsPerUnit;
    // World y counts up from the map's bottom edge, so it is turned over: with a height of 640, a
    // start at y 2 lies at 640 - 64 = 576 pixels.
    const double sy = scope_.heightPx - out_.start->y * TiledMap::kPixelsPerUnit;
    // One box round all of them, edges included: rectangles covering x 0 to 100 and 300 to 400
    // accept a start at x 200 if its y fits.
    if (sx >= left && sx <= right && sy >= top && sy <= bottom) return;
    const auto at = [](double a, double b) { return "(" + json(a).dump() + ", " + json(b).dump() + ")"; };
    problems_.push_back(scope_.file + ": map: the " + rules_.start->cls + " at " + at(sx, sy) +
                        " pixels lies outside the " + rules_.startBounds + " objects, which span " + at(left, top) +
                        " to " + at(right, bottom) + "; from there the player would fall for ever");
}

// Map properties: the level's settings, set on the map's own object and the template alike.
void TiledConversion::applyMapProperties() {
    // The conditional yields a value, so this is a copy that the reference keeps alive; a map
    // without properties gives an empty array.
    const json& props = map_.contains("properties") ? map_["properties"] : json::array();
    if (!props.is_array()) {
        problems_.push_back(scope_.file + ": map: \"properties\" is not an array");
        return;
    }
    for (std::size_t i = 0; i < props.size(); ++i)
        applyMapProperty(props[i], i);
}

// Takes one property through its checks in turn; the first failure is reported and ends it, so
// nothing is written until the name, type, choice and value have passed. Whether a component has
// the field shows only when the value is applied.
void TiledConversion::applyMapProperty(const json& prop, std::size_t index) {
    const std::string& F = scope_.file;
    const TiledProperty pr = TiledProperty::read(prop, index);
    if (!pr.fault.empty()) {
        problems_.push_back(F + ": map: " + pr.fault);
        return;
    }
    const std::string& authored = pr.name;
    const std::string place = F + ": map property \"" + authored + "\"";
    // The field's current name, from the first component of the map's object or the template that has it.
    std::string pname = authored;
    auto resolve = [&](json& tree) {
        if (pname != authored) return;
        if (const json* c = DescriptionTree::componentWithField(tree, authored))
            pname = OldNames::fieldName(*DescriptionTree::typeOf(*c), authored, F + ": map");
    };
    if (hasMapObject_ && mapObject_.is_object()) resolve(mapObject_);
    for (json& t : out_.templateObjects)
        resolve(t);
    const auto& classes = scope_.project->classes;
    // If the project has no such class these checks are skipped, and an unknown name is caught
    // below, when no component takes it.
    if (const auto levelIt = classes.find(rules_.mapClass); !rules_.mapClass.empty() && levelIt != classes.end()) {
        // Strictly the map's class: a field of some template component is not a level setting.
        auto m = levelIt->second.find(pname);
        // The project may still list the older name, so the name as authored is tried when the
        // current one is not found.
        if (m == levelIt->second.end()) m = levelIt->second.find(authored);
        if (m == levelIt->second.end()) {
            problems_.push_back(place + ": unknown; the project's " + rules_.mapClass + " class has no such property");
            return;
        }
        if (!TiledProject::compatible(m->second, pr.type)) {
            problems_.push_back(place + ": is a " + pr.type + ", expected a " + m->second);
            return;
        }
        if (!allowedChoice(levelIt->first, m->first, prop, place)) return;
    }
    if (pr.type == "object") {
        problems_.push_back(place + ": map properties cannot refer to objects");
        return;
    }
    std::string why;
    const auto value = pr.fieldValue(prop, scope_.mapDir, scope_.assets, scope_.ids, why);
    if (!value) {
        problems_.push_back(place + ": " + why);
        return;
    }
    bool used = false;
    // Run over the map's object and the template, so one property can set the same field on
    // several components.
    auto apply = [&](json& entry) {
        if (DescriptionTree::hasField(entry, pname)) {
            entry[pname] = *value;
            used = true;
        }
    };
    if (hasMapObject_ && mapObject_.is_object()) DescriptionTree::forEachComponent(mapObject_, apply);
    for (json& t : out_.templateObjects)
        DescriptionTree::forEachComponent(t, apply);
    if (!used)
        problems_.push_back(place + ": unknown; no component of the level template or of the " + rules_.mapClass +
                            " prefab has this field");
}

// A member typed by one of the project's enums takes only the values that enum lists.
bool TiledConversion::allowedChoice(const std::string& cls, const std::string& member, const json& prop,
                                    const std::string& place) {
    const auto& choices = scope_.project->choices;
    const auto c = choices.find(cls);
    if (c == choices.end()) return true;
    const auto m = c->second.find(member);
    if (m == c->second.end()) return true;
    // A property without a value is taken as null, which is not a string, so it is refused and
    // shown as null in the message.
    const json& v = prop.contains("value") ? prop["value"] : json();
    if (v.is_string() && std::find(m->second.begin(), m->second.end(), v.get<std::string>()) != m->second.end())
        return true;
    std::string list;
    for (const std::string& allowed : m->second)
        list += (list.empty() ? "" : ", ") + allowed;
    problems_.push_back(place + ": " + v.dump() + " is not one of " + list);
    return false;
}

// Moves the first template object found with the start's tag to the start point, at z 0. If none
// has the tag that is a warning, not a problem, so the map can still load.
void TiledConversion::placeStart() {
    if (!rules_.start || !out_.start || !out_.hasTemplate) return;
    json* started = nullptr;
    for (json& t : out_.templateObjects)
        if ((started = DescriptionTree::findTagged(t, rules_.start->tag))) break;
    if (started)
        (*started)["position"] = {out_.start->x, out_.start->y, 0.0f};
    else
        Log::warning(templateFile_.string(), ": no object tagged \"", rules_.start->tag, "\" for the ",
                     rules_.start->cls, " of ", scope_.file);
}

} // namespace bq
