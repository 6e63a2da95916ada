/*
 * Turns a Tiled map into scene-object JSON and hands it to the scene file code. Both check and
 * load go through convertSafely to convert, then sceneObjects joins template and map into one
 * list; check validates that list, while load builds it into a scene. convert first reads the
 * template and the Level prefab, then gathers object ids, then converts the objects, and applies
 * the map's own properties last. Faults in the map collect as text in problems instead of stopping
 * at the first one, and a single problem is enough to keep load from building. The project's class
 * definitions come from schema, which is shared by later conversions.
 */
#include "platform/core/TiledMap.hpp"

#include <cmath>
#include <deque>
#include <map>
#include <set>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneFile.hpp"

namespace bq {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Initialising this constant registers the loader as a side effect; the comma expression then
// yields true, so there is a value to store.
[[maybe_unused]] const bool kTmjLoader =
    (SceneManager::registerLoader(".tmj", [](Scene& s, const fs::path& f) { TiledMap::load(s, f); }), true);

constexpr const char* kLevelClass = "Level";

// A name the file system refuses (too long, say) is a file that is not there, not an exception.
bool present(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec);
}

/// The project's custom classes: member name → Tiled type.
struct Schema {
    bool present = false;
    std::map<std::string, std::map<std::string, std::string>> classes;
    // Stays empty when the project file is absent. Otherwise convert copies it into the problems,
    // so a project file that cannot be read stops maps from loading.
    std::string error;
};

// The first result for a path is kept for the life of the process, an absence or an error
// included, so later edits to the project file go unseen until a restart. The returned reference
// stays valid because std::map does not move its entries when others are added.
const Schema& schema() {
    static std::map<std::string, Schema> cache;
    const fs::path file = Engine::current().asset("levels/bonquil.tiled-project");
    auto [it, fresh] = cache.try_emplace(file.string());
    if (!fresh) return it->second;
    Schema& s = it->second;
    if (!present(file)) return s;
    try {
        const json doc = SceneFile::readJson(file);
        for (const json& t : doc.value("propertyTypes", json::array())) {
            // Other kinds of custom type, such as enums, are skipped. The value() calls throw when
            // a member has the wrong JSON type, which the json::exception handler below turns into
            // the error text.
            if (t.value("type", "") != "class") continue;
            auto& members = s.classes[t.value("name", "")];
            for (const json& m : t.value("members", json::array()))
                members[m.value("name", "")] = m.value("type", "string");
        }
        s.present = true;
    } catch (const SceneFileError& e) {
        s.error = e.what();
    } catch (const json::exception& e) {
        s.error = file.string() + ": propertyTypes cannot be read (" + e.what() + ")";
    }
    return s;
}

// A whole number fits a float field, so int passes for float; the reverse would lose the fraction
// of 2.5.
bool compatible(const std::string& expected, const std::string& given) {
    return expected == given || (expected == "float" && given == "int");
}

// The name becomes part of a prefab path, so a slash or dot, as in "../x", must not get through.
// The cast is needed because isalnum is undefined for negative char values, which bytes beyond
// ASCII can be.
bool plainName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

const ComponentType* typeOf(const json& entry) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) return nullptr;
    return Registry::instance().find(entry["type"].get<std::string>());
}

bool hasField(const json& entry, const std::string& field) {
    const ComponentType* t = typeOf(entry);
    return t && t->field(field);
}

/// The first component entry with `field`: the root's own, then its children's, breadth first.
json* componentWithField(json& tree, const std::string& field) {
    // The queue makes a field on the root or a nearer child win over the same field deeper down.
    // The result points into tree itself, so callers write through it, and it holds only while the
    // arrays around it keep their size.
    std::deque<json*> queue{&tree};
    while (!queue.empty()) {
        json* o = queue.front();
        queue.pop_front();
        if (o->contains("components") && (*o)["components"].is_array())
            for (json& c : (*o)["components"])
                if (hasField(c, field)) return &c;
        if (o->contains("children") && (*o)["children"].is_array())
            for (json& ch : (*o)["children"])
                queue.push_back(&ch);
    }
    return nullptr;
}

// Visits the whole tree, unlike componentWithField, which stops at the first match.
template <class Fn> void forEachComponent(json& tree, Fn&& fn) {
    if (tree.contains("components") && tree["components"].is_array())
        for (json& c : tree["components"])
            fn(c);
    if (tree.contains("children") && tree["children"].is_array())
        for (json& ch : tree["children"])
            forEachComponent(ch, fn);
}

json* findTagged(json& tree, const std::string& tag) {
    if (tree.contains("tag") && tree["tag"] == tag) return &tree;
    if (tree.contains("children") && tree["children"].is_array())
        for (json& ch : tree["children"])
            if (json* f = findTagged(ch, tag)) return f;
    return nullptr;
}

std::string inQuotes(const std::string& key) { return "\"" + key + "\""; }

// Pixels, degrees and offsets a map may hold: far past any level, yet a world unit apart still
// tells two points apart in a float, and no sum of them overflows into infinity.
constexpr double kMaxMapNumber = 1e7;

bool sane(double v) { return std::isfinite(v) && std::abs(v) <= kMaxMapNumber; }

// Optional members read with their JSON type checked: a wrong type adds a fault and gives the fallback,
// so that a hand-edited map is reported, never thrown out of.
double number(const json& o, const char* key, double fallback, std::vector<std::string>& faults) {
    const auto it = o.find(key);
    // Absence is no fault. A member that is present but null is one, since null is not a number.
    if (it == o.end()) return fallback;
    if (!it->is_number()) {
        faults.push_back(inQuotes(key) + " is not a number");
        return fallback;
    }
    if (!sane(it->get<double>())) {
        faults.push_back(inQuotes(key) + " is " + it->dump() + ", past the 10000000 a map may hold");
        return fallback;
    }
    return it->get<double>();
}

bool boolean(const json& o, const char* key, bool fallback, std::vector<std::string>& faults) {
    const auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (it->is_boolean()) return it->get<bool>();
    faults.push_back(inQuotes(key) + " is not true or false");
    return fallback;
}

std::string text(const json& o, const char* key, std::vector<std::string>& faults) {
    const auto it = o.find(key);
    if (it == o.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    faults.push_back(inQuotes(key) + " is not a string");
    return {};
}

// An empty array passes. For a polygon the three-point test comes later, and for a polyline
// minPoints applies when a property refers to it.
bool isPointList(const json& v) {
    if (!v.is_array()) return false;
    for (const json& pt : v)
        if (!pt.is_object() || !pt.contains("x") || !pt["x"].is_number() || !pt.contains("y") || !pt["y"].is_number() ||
            !sane(pt["x"].get<double>()) || !sane(pt["y"].get<double>()))
            return false;
    return true;
}

// Twice the signed area (shoelace); a polygon of points on one line has none.
double doubledArea(const json& points) {
    // The points must already have passed isPointList, since x and y are read unchecked. The
    // modulo joins the last point to the first: (0,0), (2,0), (2,1) gives 0 + 2 + 0 = 2, and
    // (0,0), (1,1), (2,2) gives 0. The sign follows the winding, so callers compare with zero
    // only.
    double a = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const json &p = points[i], &q = points[(i + 1) % points.size()];
        a += p["x"].get<double>() * q["y"].get<double>() - q["x"].get<double>() * p["y"].get<double>();
    }
    return a;
}

/// A property entry's name and type (Tiled leaves out the type of a string), or its fault.
struct Property {
    std::string name, type;
    std::string fault;
};

Property readProperty(const json& prop, std::size_t index) {
    Property p;
    // The index identifies the entry until its name is known; later faults quote the name instead.
    const std::string at = "properties[" + std::to_string(index) + "]";
    if (!prop.is_object()) {
        p.fault = at + " is not an object";
        return p;
    }
    std::vector<std::string> faults;
    p.name = text(prop, "name", faults);
    if (!faults.empty()) {
        p.fault = at + ": " + faults.front();
        return p;
    }
    if (p.name.empty()) {
        p.fault = at + " has no name";
        return p;
    }
    p.type = prop.contains("type") ? text(prop, "type", faults) : "string";
    if (!faults.empty()) p.fault = "property " + inQuotes(p.name) + ": " + faults.front();
    return p;
}

/// What an object property must point at; `required` ones a class cannot do without.
struct Reference {
    const char* cls;
    const char* property;
    const char* target;
    // 0 asks for no geometry at all, as for a Marker.
    std::size_t minPoints;
    // Governs only what happens when the property is missing; an optional reference that is given
    // must still match target and minPoints.
    bool required;
};
constexpr Reference kReferences[] = {{"TravellingPlatform", "path", "Path", 2, true},
                                     {"Shooter", "staticShootingPosition", "Marker", 0, true},
                                     {"Shooter", "firePoint", "Marker", 0, false},
                                     {"Portal", "exit", "Marker", 0, true},
                                     {"Patrol", "lijevo", "Marker", 0, true},
                                     {"Patrol", "desno", "Marker", 0, true}};

/// Plain properties a class must state on each object, because their default is a guess.
struct Required {
    const char* cls;
    const char* property;
    const char* why;
};
constexpr Required kRequired[] = {{"Checkpoint", "startPoint", "true for the level's starting checkpoint, else false"}};

/// What a reference check needs of each object, gathered before any is converted.
struct Target {
    std::string cls, name;
    std::size_t points = 0;
};

struct Placed {
    // Points into the parsed map, which must outlive the list and stay unmodified while it is in
    // use.
    const json* object;
    double offsetX, offsetY;
    bool visible;
    std::string where; // layers[..].objects[..], for objects too broken to have an id
};

// Flattens nested groups into one list in document order. Offsets add up on the way down: a layer
// at offsetx 8 inside a group at 32 gives its objects 40. A layer with a faulty member is reported
// and skipped with everything in it.
void collect(const json& layers, const std::string& where, double ox, double oy, bool visible, std::vector<Placed>& out,
             std::vector<std::string>& problems) {
    if (!layers.is_array()) {
        problems.push_back(where + ": expected an array of layers");
        return;
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const json& layer = layers[i];
        const std::string at = where + "[" + std::to_string(i) + "]";
        if (!layer.is_object()) {
            problems.push_back(at + ": a layer must be a JSON object");
            continue;
        }
        std::vector<std::string> faults;
        const double lx = ox + number(layer, "offsetx", 0, faults), ly = oy + number(layer, "offsety", 0, faults);
        // The layer's own flag is read before the inherited one, so its type is checked even
        // inside a hidden group.
        const bool vis = boolean(layer, "visible", true, faults) && visible;
        const std::string type = text(layer, "type", faults);
        if (!faults.empty()) {
            for (const std::string& f : faults)
                problems.push_back(at + ": " + f);
            continue;
        }
        if (type == "group") {
            if (layer.contains("layers")) collect(layer["layers"], at + ".layers", lx, ly, vis, out, problems);
        } else if (type == "objectgroup" && layer.contains("objects")) {
            const json& objects = layer["objects"];
            if (!objects.is_array()) {
                problems.push_back(at + ".objects: expected an array");
                continue;
            }
            for (std::size_t k = 0; k < objects.size(); ++k)
                out.push_back({&objects[k], lx, ly, vis, at + ".objects[" + std::to_string(k) + "]"});
        }
        // Tile and image layers draw nothing of ours: the look comes from the prefabs.
    }
}

/// A Tiled property's value as the field expects it; nullopt (and a problem) when it cannot be.
std::optional<json> fieldValue(const json& prop, const std::string& type, const fs::path& mapDir,
                               const std::set<std::int64_t>& ids, std::string& problem) {
    // A missing value reads as JSON null. The contains test is needed because operator[] on a
    // const object requires the key to exist.
    const json& v = prop.contains("value") ? prop["value"] : json();
    if (type == "object") {
        if (!v.is_number_integer()) {
            problem = "is an object reference without an object id";
            return std::nullopt;
        }
        const auto id = v.get<std::int64_t>();
        // Id 0 is Tiled's empty reference. The result is an optional holding JSON null, which
        // counts as a value; only nullopt means failure.
        if (id == 0) return json();
        if (!ids.count(id)) {
            problem = "refers to missing object " + std::to_string(id);
            return std::nullopt;
        }
        return json{{"ref", id}};
    }
    if (type == "color") {
        // Tiled writes #aarrggbb (or #rrggbb); the scene files take #rrggbbaa.
        if (!v.is_string()) return json();
        const std::string s = v.get<std::string>();
        if (s.empty()) return json();
        // Moves the alpha pair from the front to the end: "#80ff0000" becomes "#ff000080". A
        // "#rrggbb" string is 7 long and passes unchanged.
        if (s.size() == 9 && s[0] == '#') return json("#" + s.substr(3) + s.substr(1, 2));
        return json(s);
    }
    if (type == "file") {
        if (!v.is_string() || v.get<std::string>().empty()) return json();
        // Files are relative to the map; fields name them relative to the assets.
        std::error_code ec;
        // With the map in levels/ under the assets, "../sprites/a.png" becomes "sprites/a.png".
        // weakly_canonical accepts a path whose tail does not exist, so a missing file is not
        // reported here. generic_string gives forward slashes on every platform.
        const fs::path abs = fs::weakly_canonical(mapDir / v.get<std::string>(), ec);
        const fs::path assets = fs::weakly_canonical(Engine::current().assetsDir(), ec);
        if (ec) {
            problem = "names a file that cannot be looked up (" + ec.message() + ")";
            return std::nullopt;
        }
        return json(abs.lexically_relative(assets).generic_string());
    }
    if (type == "class") {
        problem = "is a class-typed property, which levels do not use";
        return std::nullopt;
    }
    // A float takes a JSON integer too, because 3.0 may be written as 3. A type name not handled
    // above or listed here also fails this test.
    const bool ok = (type == "bool" && v.is_boolean()) || (type == "int" && v.is_number_integer()) ||
                    (type == "float" && v.is_number()) || (type == "string" && v.is_string());
    if (!ok) {
        problem = "has a value that is not a " + type;
        return std::nullopt;
    }
    // The field's own range, said here with the property's name rather than at the build.
    if (type == "int" || type == "float") {
        // The conversions run only for the FieldError they may throw. Their results are dropped,
        // and the original JSON value is returned.
        try {
            LoadContext none;
            double d = 0;
            int i = 0;
            if (type == "int") fromJson(v, i, none);
            else fromJson(v, d, none);
        } catch (const FieldError& e) {
            problem = "has a value out of range: " + std::string(e.what());
            return std::nullopt;
        }
    }
    return v;
}

} // namespace

fs::path TiledMap::defaultTemplate() { return Engine::current().asset("scenes/level_template.json"); }

// The checks on the file's outline return at once, because nothing after them could work without
// it. From there on a fault is recorded and the work continues, so one run reports as much as it
// can. Refused objects are left out of the result, so callers must look at problems before using
// objects.
TiledMap::Converted TiledMap::convert(const fs::path& file, const fs::path& templateFile) {
    Converted out;
    const std::string F = file.string();
    auto& problems = out.problems;

    json map;
    try {
        map = SceneFile::readJson(file);
    } catch (const SceneFileError& e) {
        problems.push_back(e.what());
        return out;
    }
    if (!map.is_object() || !map.contains("type") || map["type"] != "map") {
        problems.push_back(F + ": not a Tiled map (the top level needs \"type\": \"map\")");
        return out;
    }
    if (!map.contains("layers") || !map["layers"].is_array() || !map.contains("height") ||
        !map["height"].is_number_integer() || !map.contains("tileheight") || !map["tileheight"].is_number()) {
        problems.push_back(F + ": not a Tiled map (it needs \"layers\", \"height\" and \"tileheight\")");
        return out;
    }
    // Needed to turn y upside down later. The product is checked because two acceptable factors
    // can still multiply past the limit; 20 rows of 32 pixels make 640.
    const double mapHeightPx = map["height"].get<double>() * map["tileheight"].get<double>();
    if (!sane(mapHeightPx) || mapHeightPx < 0) {
        problems.push_back(F + ": map: \"height\" times \"tileheight\" is " + json(mapHeightPx).dump() +
                           " pixels; a map is 0 to 10000000 high");
        return out;
    }
    const Schema& sch = schema();
    if (!sch.error.empty()) problems.push_back(sch.error);

    // The template first: map properties and the ball's start edit it before anything awakes.
    if (!templateFile.empty() && present(templateFile)) {
        try {
            const json doc = SceneFile::readJson(templateFile);
            if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
                throw SceneFileError(templateFile.string() + ": a scene file needs an \"objects\" array");
            for (std::size_t i = 0; i < doc["objects"].size(); ++i)
                out.templateObjects.push_back(SceneFile::expand(
                    doc["objects"][i], templateFile.string() + ": objects[" + std::to_string(i) + "]"));
            // Set last, so it is true only when each template object has expanded. An absent
            // template leaves it false without a problem; sceneObjects then logs a warning.
            out.hasTemplate = true;
        } catch (const SceneFileError& e) {
            problems.push_back(e.what());
        }
    }
    // Stays JSON null when the Level prefab is absent or fails to expand, which is why later uses
    // test is_object.
    json level;
    const bool hasLevel = present(Engine::current().asset("prefabs/Level.json"));
    if (hasLevel) {
        try {
            level = SceneFile::expand(json{{"prefab", "prefabs/Level.json"}}, F + ": the Level object");
            level["name"] = "Level";
        } catch (const SceneFileError& e) {
            problems.push_back(e.what());
        }
    }

    std::vector<Placed> placed;
    collect(map["layers"], F + ": layers", 0, 0, true, placed, problems);
    // A separate pass before the conversion, so that an object may refer to one that comes later
    // in the map.
    std::set<std::int64_t> ids;
    std::map<std::int64_t, Target> targets;
    for (const Placed& p : placed) {
        const json& o = *p.object;
        if (!o.is_object() || !o.contains("id") || !o["id"].is_number_integer()) continue;
        const auto id = o["id"].get<std::int64_t>();
        ids.insert(id);
        auto [at, fresh] = targets.try_emplace(id);
        if (!fresh) continue; // a second use of the id is reported with the object
        Target& t = at->second;
        std::vector<std::string> ignored; // reported with the object itself
        // Tiled versions differ in which of the two members holds the class, so an empty or absent
        // "class" falls back to "type".
        t.cls = text(o, "class", ignored);
        if (t.cls.empty()) t.cls = text(o, "type", ignored);
        t.name = text(o, "name", ignored);
        for (const char* key : {"polyline", "polygon"})
            if (o.contains(key) && isPointList(o[key])) t.points = o[key].size();
    }

    int ballStarts = 0, gates = 0;
    std::set<std::string> walls;
    std::set<std::int64_t> seen;
    for (const Placed& p : placed) {
        const json& o = *p.object;
        if (!o.is_object() || !o.contains("id") || !o["id"].is_number_integer()) {
            problems.push_back(p.where + ": an object needs a whole-number \"id\"");
            continue;
        }
        const std::int64_t id = o["id"].get<std::int64_t>();
        // Every member the loader reads, type-checked before any is used.
        std::vector<std::string> faults;
        std::string cls = text(o, "class", faults);
        if (cls.empty()) cls = text(o, "type", faults);
        const std::string name = text(o, "name", faults);
        const std::string place = F + ": object " + std::to_string(id) + " \"" + name + "\" (" + cls + ")";
        auto problem = [&](const std::string& what) { problems.push_back(place + ": " + what); };
        const double rot = number(o, "rotation", 0, faults);
        const double w = number(o, "width", 0, faults), h = number(o, "height", 0, faults);
        const bool point = boolean(o, "point", false, faults);
        const bool shown = boolean(o, "visible", true, faults);
        for (const char* key : {"polyline", "polygon"})
            if (o.contains(key) && !isPointList(o[key]))
                faults.push_back(inQuotes(key) + " is not an array of points within 10000000 pixels");
        if (faults.empty() && (w < 0 || h < 0)) faults.push_back("a negative \"width\" or \"height\"");
        // Closed, a shape must enclose something: a collider or a fill of no area breaks both.
        if (faults.empty() && o.contains("polygon") && (o["polygon"].size() < 3 || doubledArea(o["polygon"]) == 0))
            faults.push_back("\"polygon\" encloses no area (it needs 3 points not on one line)");
        // Called only for the range fault it may add; the result is dropped. A missing or
        // non-numeric coordinate is left to the check further down, which reports both cases with
        // one message.
        for (const char* key : {"x", "y"})
            if (o.contains(key) && o[key].is_number()) number(o, key, 0, faults);
        if (o.contains("properties") && !o["properties"].is_array()) faults.push_back("\"properties\" is not an array");
        if (!faults.empty()) {
            for (const std::string& f : faults)
                problem(f);
            continue;
        }
        if (!seen.insert(id).second) {
            problem("the id is used twice");
            continue;
        }
        if (cls.empty()) {
            problem("has no class");
            continue;
        }
        const std::string prefabPath = "prefabs/" + cls + ".json";
        // plainName comes first, so that an odd name never reaches the file system. Level is
        // refused as an object because convert adds that one itself from its prefab.
        if (!plainName(cls) || cls == kLevelClass || !present(Engine::current().asset(prefabPath))) {
            problem("unknown class \"" + cls + "\"");
            continue;
        }
        // By default Tiled anchors tile objects at their bottom-left corner, while the geometry
        // below counts from the top left.
        if (o.contains("gid")) {
            problem("is a tile object; levels place prefabs with rectangles, points and polylines");
            continue;
        }
        if (!o.contains("x") || !o["x"].is_number() || !o.contains("y") || !o["y"].is_number()) {
            problem("needs numeric \"x\" and \"y\"");
            continue;
        }
        json tree;
        try {
            // The map's id goes in with the prefab, so that the "ref" numbers written by
            // fieldValue name the same object.
            tree = SceneFile::expand(json{{"id", id}, {"prefab", prefabPath}}, place);
        } catch (const SceneFileError& e) {
            problem(std::string("its prefab cannot be used: ") + e.what());
            continue;
        }

        // Geometry: Tiled turns rectangles about their top-left corner, clockwise on a y-down screen.
        const double px = o["x"].get<double>() + p.offsetX, py = o["y"].get<double>() + p.offsetY;
        if (!sane(px) || !sane(py)) {
            problem("with its layers' offsets, lies past the 10000000 pixels a map may hold");
            continue;
        }
        const double rad = rot * M_PI / 180.0;
        const bool shaped = o.contains("polyline") || o.contains("polygon") || point;
        double cx = px, cy = py;
        // A rectangle is placed by its centre, found by turning half its width and height about
        // the corner. At (64,32), 64 wide and 32 high, the centre is (96,48) unrotated; at 90
        // degrees it is 64 - 16 = 48 and 32 + 32 = 64. Points and shapes keep their origin.
        if (!shaped) {
            cx = px + std::cos(rad) * w / 2 - std::sin(rad) * h / 2;
            cy = py + std::sin(rad) * w / 2 + std::cos(rad) * h / 2;
        }
        // Tiled's y runs down from the top, the world's up from the bottom: in a map 640 pixels
        // high, a cy of 64 lies 576 pixels up, which is then divided into units.
        const Vec3 world{static_cast<float>(cx / kPixelsPerUnit),
                         static_cast<float>((mapHeightPx - cy) / kPixelsPerUnit), 0};
        tree["name"] = name.empty() ? cls : name;
        tree["position"] = {world.x, world.y, world.z};
        // Flipping y also flips the sense of rotation, so Tiled's 90 becomes -90. A rotation of 0
        // is not written and leaves the prefab's own in place.
        if (rot != 0) tree["rotation"] = -rot;
        // Only false is ever written, so a prefab that starts inactive stays so even when the map
        // shows the object.
        if (!p.visible || !shown) tree["active"] = false;
        // Only components on the root take the rectangle's size. If either side is 0, the prefab's
        // size stands.
        if (!shaped && w > 0 && h > 0 && tree.contains("components") && tree["components"].is_array())
            for (json& c : tree["components"])
                if (hasField(c, "size")) c["size"] = {w / kPixelsPerUnit, h / kPixelsPerUnit};
        // Points are relative to the object's origin, so y only changes sign and the map height
        // plays no part: (32,16) becomes (32,-16) before the division. A polyline leaves "closed"
        // as the prefab has it; a polygon sets it where the field exists.
        for (const char* key : {"polyline", "polygon"}) {
            if (!o.contains(key)) continue;
            json pts = json::array();
            for (const json& pt : o[key])
                pts.push_back({pt["x"].get<double>() / kPixelsPerUnit, -pt["y"].get<double>() / kPixelsPerUnit});
            json* c = componentWithField(tree, "points");
            if (!c) {
                problem(std::string("is a ") + key + ", but its prefab takes no points");
                continue;
            }
            (*c)["points"] = pts;
            if (std::string(key) == "polygon" && hasField(*c, "closed")) (*c)["closed"] = true;
        }

        // Custom properties: typed by the project, applied by field name.
        const auto classIt = sch.classes.find(cls);
        const json& props = o.contains("properties") ? o["properties"] : json::array();
        std::set<std::string> given; // a wrong reference is reported as wrong, not also as missing
        // Holds each readable property name whatever its value, so a Checkpoint with startPoint
        // false meets kRequired. A reference of 0 is stated but not given, and so still counts as
        // missing.
        std::set<std::string> stated;
        for (std::size_t i = 0; i < props.size(); ++i) {
            const json& prop = props[i];
            const Property pr = readProperty(prop, i);
            if (!pr.fault.empty()) {
                problem(pr.fault);
                continue;
            }
            const std::string &pname = pr.name, &ptype = pr.type;
            if (prop.contains("value") && prop["value"] != 0) given.insert(pname);
            stated.insert(pname);
            // A class the project does not define skips the name and type checks; the search for a
            // matching prefab field below is then what catches unknown names.
            if (classIt != sch.classes.end()) {
                const auto m = classIt->second.find(pname);
                if (m == classIt->second.end()) {
                    problem("unknown property \"" + pname + "\"");
                    continue;
                }
                if (!compatible(m->second, ptype)) {
                    problem("property \"" + pname + "\" is a " + ptype + ", expected a " + m->second);
                    continue;
                }
            }
            std::string why;
            const auto value = fieldValue(prop, ptype, file.parent_path(), ids, why);
            if (!value) {
                problem("property \"" + pname + "\" " + why);
                continue;
            }
            if (ptype == "object" && !value->is_null()) {
                const auto ref = (*value)["ref"].get<std::int64_t>();
                // fieldValue has already found the id in ids, and targets was filled alongside it,
                // so operator[] finds an entry here and does not create one.
                const Target& to = targets[ref];
                const std::string target = "object " + std::to_string(ref) + " \"" + to.name + "\" (" + to.cls + ")";
                // A property without a row in the table may point at any object.
                for (const Reference& r : kReferences) {
                    if (cls != r.cls || pname != r.property) continue;
                    if (to.cls != r.target)
                        why = "refers to " + target + "; it must be a " + r.target;
                    else if (to.points < r.minPoints)
                        why =
                            "refers to " + target + ", which has fewer than " + std::to_string(r.minPoints) + " points";
                }
                if (!why.empty()) {
                    problem("property \"" + pname + "\" " + why);
                    continue;
                }
            }
            // Only the first component with the field receives the value. This also catches a
            // property that the project defines but the prefab has no field for.
            json* c = componentWithField(tree, pname);
            if (!c) {
                problem("unknown property \"" + pname + "\"");
                continue;
            }
            (*c)[pname] = *value;
        }
        for (const Reference& r : kReferences)
            if (cls == r.cls && r.required && !given.count(r.property))
                problem(std::string("needs the property \"") + r.property + "\" (a " + r.target + ")");
        for (const Required& r : kRequired)
            if (cls == r.cls && !stated.count(r.property))
                problem(std::string("needs the property \"") + r.property + "\" (" + r.why + ")");

        // The position is kept for the template's ball, which is moved once all objects are read.
        // The BallStart itself still joins the level's objects.
        if (cls == "BallStart") {
            if (++ballStarts > 1)
                problem("a second BallStart; a level has one");
            else
                out.ballStart = world;
        }
        // Only objects that got this far are counted, so a lone Gate refused above also brings the
        // message that the map has none.
        if (cls == "Gate") ++gates;
        if (cls == "Wall") walls.insert(tree["name"].get<std::string>());
        out.objects.push_back(std::move(tree));
    }
    if (ballStarts == 0) problems.push_back(F + ": map: no BallStart object (where the ball starts)");
    if (gates == 0) problems.push_back(F + ": map: no Gate object (the level's exit)");
    for (const char* wall : {"wallmiddle (3)", "wallmiddle (12)"})
        if (!walls.count(wall)) problems.push_back(F + ": map: no Wall named \"" + wall + "\" (the camera's bounds)");

    // Map properties: the level's settings, set on the Level object and the template alike.
    const auto levelIt = sch.classes.find(kLevelClass);
    const json& mapProps = map.contains("properties") ? map["properties"] : json::array();
    if (!mapProps.is_array()) problems.push_back(F + ": map: \"properties\" is not an array");
    // The array test is repeated because size() also counts the members of a JSON object, which
    // cannot be indexed by number.
    for (std::size_t i = 0; mapProps.is_array() && i < mapProps.size(); ++i) {
        const json& prop = mapProps[i];
        const Property pr = readProperty(prop, i);
        if (!pr.fault.empty()) {
            problems.push_back(F + ": map: " + pr.fault);
            continue;
        }
        const std::string &pname = pr.name, &ptype = pr.type;
        const std::string place = F + ": map property \"" + pname + "\"";
        if (levelIt != sch.classes.end()) {
            // Strictly the Level class: a field of some template component is not a level setting.
            const auto m = levelIt->second.find(pname);
            if (m == levelIt->second.end()) {
                problems.push_back(place + ": unknown; the project's Level class has no such property");
                continue;
            }
            if (!compatible(m->second, ptype)) {
                problems.push_back(place + ": is a " + ptype + ", expected a " + m->second);
                continue;
            }
        }
        if (ptype == "object") {
            problems.push_back(place + ": map properties cannot refer to objects");
            continue;
        }
        std::string why;
        const auto value = fieldValue(prop, ptype, file.parent_path(), ids, why);
        if (!value) {
            problems.push_back(place + ": " + why);
            continue;
        }
        bool used = false;
        // Writes to each component that has the field, not just the first, so the Level object and
        // the template end up with the same setting. One match anywhere is enough to make the
        // property known.
        auto apply = [&](json& entry) {
            if (hasField(entry, pname)) {
                entry[pname] = *value;
                used = true;
            }
        };
        if (hasLevel && level.is_object()) forEachComponent(level, apply);
        for (json& t : out.templateObjects)
            forEachComponent(t, apply);
        if (!used)
            problems.push_back(place + ": unknown; no component of the level template or of the Level prefab has "
                                       "this field");
    }

    // A template without a tagged ball only logs a warning, so the map can still load.
    if (out.ballStart && out.hasTemplate) {
        json* ball = nullptr;
        for (json& t : out.templateObjects)
            if ((ball = findTagged(t, "ball"))) break;
        if (ball)
            ball->operator[]("position") = {out.ballStart->x, out.ballStart->y, 0.0f};
        else
            Log::warning(templateFile.string(), ": no object tagged \"ball\" for the BallStart of ", F);
    }
    // Goes in front of the map's own objects. The move empties level, so this must stay its last
    // use.
    if (hasLevel && level.is_object()) out.objects.insert(out.objects.begin(), std::move(level));
    return out;
}

std::vector<std::string> TiledMap::check(const fs::path& file) { return check(file, defaultTemplate()); }

namespace {

// Template and map in one list, so that every creation step sees the whole level (the camera
// looks for the gate and the walls when it is created).
json sceneObjects(TiledMap::Converted& c, const fs::path& file, const fs::path& templateFile) {
    json objects = json::array();
    if (c.hasTemplate) {
        // The objects are moved out of c here and below, so a Converted can be passed through only
        // once.
        for (auto& o : SceneFile::withPrivateIds(std::move(c.templateObjects)))
            objects.push_back(std::move(o));
    } else {
        Log::warning(file.string(), ": no level template at ", templateFile.string(), "; loading the map alone");
    }
    for (auto& o : c.objects)
        objects.push_back(std::move(o));
    return objects;
}

// No exception leaves a loader: whatever the map makes a library throw is a problem with the file.
TiledMap::Converted convertSafely(const fs::path& file, const fs::path& templateFile) {
    try {
        return TiledMap::convert(file, templateFile);
    } catch (const std::exception& e) {
        // convert itself catches only SceneFileError. Any other exception ends here, and the
        // problems gathered up to then are replaced by this single one.
        TiledMap::Converted failed;
        failed.problems.push_back(file.string() + ": cannot be read as a level: " + e.what());
        return failed;
    }
}

} // namespace

// Returns an empty list when the map is fit to load. Validation runs only after a conversion
// without problems, and adds at most one message because it ends at the first exception.
std::vector<std::string> TiledMap::check(const fs::path& file, const fs::path& templateFile) {
    Converted c = convertSafely(file, templateFile);
    if (!c.problems.empty()) return c.problems;
    // Every field is set as a load sets it (numbers in range, shapes with area), nothing awakes.
    auto ctx = std::make_shared<LoadContext>();
    ctx->file = file.string();
    try {
        SceneFile::validate(sceneObjects(c, file, templateFile), ctx, file.string() + ": objects");
    } catch (const std::exception& e) {
        return {e.what()};
    }
    return {};
}

void TiledMap::load(Scene& scene, const fs::path& file) { load(scene, file, defaultTemplate()); }

void TiledMap::load(Scene& scene, const fs::path& file, const fs::path& templateFile) {
    Converted c = convertSafely(file, templateFile);
    // The scene has not been touched yet, so a map with conversion problems leaves it as it was.
    // The problems travel in one exception, one to a line.
    if (!c.problems.empty()) {
        std::string all;
        for (const std::string& p : c.problems)
            all += (all.empty() ? "" : "\n") + p;
        throw SceneFileError(all);
    }
    auto ctx = std::make_shared<LoadContext>();
    ctx->file = file.string();
    SceneFile::build(scene, sceneObjects(c, file, templateFile), nullptr, ctx, file.string() + ": objects");
}

} // namespace bq
