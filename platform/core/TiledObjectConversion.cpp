/*
 * Turns one map object into the JSON description of a scene object, in stages that build on each
 * other: run checks the raw members, expands the prefab into tree_, then writes placement, shape
 * and custom properties over it. The stages up to placement stop the conversion when they fail;
 * later ones report a problem and carry on, so one pass can list several mistakes. While
 * properties are applied, given_ and stated_ record what the object named, and the last stage
 * compares them with the game's rules. Nothing is thrown for bad map data that these checks catch:
 * it becomes a line in the shared problem list.
 */
#include "platform/core/TiledObjectConversion.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/DescriptionTree.hpp"
#include "platform/core/OldNames.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/core/TiledJson.hpp"
#include "platform/core/TiledMap.hpp"
#include "platform/core/TiledMapRules.hpp"
#include "platform/core/TiledProject.hpp"
#include "platform/core/TiledProperty.hpp"

namespace bq {

using nlohmann::json;

// Holds references only, so the scope, the placed object with its JSON, and the problem list must
// all outlive the conversion.
TiledObjectConversion::TiledObjectConversion(const TiledMapScope& map, const TiledPlaced& placed,
                                             std::vector<std::string>& problems)
    : map_(map), placed_(placed), o_(*placed.object), problems_(problems) {}

// place_ stays empty until readMembers has built it, which is why the id check in run writes its
// message from placed_.where instead.
void TiledObjectConversion::problem(const std::string& what) const { problems_.push_back(place_ + ": " + what); }

std::optional<json> TiledObjectConversion::run(std::set<std::int64_t>& seen) {
    if (!o_.is_object() || !o_.contains("id") || !o_["id"].is_number_integer()) {
        problems_.push_back(placed_.where + ": an object needs a whole-number \"id\"");
        return std::nullopt;
    }
    id_ = o_["id"].get<std::int64_t>();
    if (!readMembers()) return std::nullopt;
    // The id is claimed only once the members have passed, so an object with malformed members
    // does not make a later one with the same id a duplicate.
    if (!seen.insert(id_).second) {
        problem("the id is used twice");
        return std::nullopt;
    }
    // The order matters: readPrefab creates tree_ and proves that x and y are numbers, and
    // placeInWorld relies on both without checking again.
    if (!readPrefab() || !placeInWorld()) return std::nullopt;
    applyShape();
    applyProperties();
    checkRequired();
    // tree_ is moved out, so a conversion is good for one run; cls() and world() keep their values
    // afterwards.
    return std::move(tree_);
}

// Every member the loader reads, type-checked before any is used.
bool TiledObjectConversion::readMembers() {
    // Faults are gathered rather than returned at the first, so the author sees every bad member
    // of the object at once.
    std::vector<std::string> faults;
    cls_ = TiledJson::className(o_, faults);
    name_ = TiledJson::text(o_, "name", faults);
    place_ = map_.file + ": object " + std::to_string(id_) + " \"" + name_ + "\" (" + cls_ + ")";
    rotation_ = TiledJson::number(o_, "rotation", 0, faults);
    width_ = TiledJson::number(o_, "width", 0, faults);
    height_ = TiledJson::number(o_, "height", 0, faults);
    point_ = TiledJson::boolean(o_, "point", false, faults);
    shown_ = TiledJson::boolean(o_, "visible", true, faults);
    for (const char* key : {"polyline", "polygon"})
        if (o_.contains(key) && !TiledJson::isPointList(o_[key]))
            faults.push_back(TiledJson::inQuotes(key) + " is not an array of points within 10000000 pixels");
    // This check and the polygon one below wait until no fault has been found, so they measure
    // only members already known to have the right type.
    if (faults.empty() && (width_ < 0 || height_ < 0)) faults.push_back("a negative \"width\" or \"height\"");
    // Closed, a shape must enclose something: a collider or a fill of no area breaks both.
    if (faults.empty() && o_.contains("polygon") &&
        (o_["polygon"].size() < 3 || TiledJson::doubledArea(o_["polygon"]) == 0))
        faults.push_back("\"polygon\" encloses no area (it needs 3 points not on one line)");
    // Called only for the faults it may add; the value is dropped. A missing or non-numeric
    // coordinate is passed over here because readPrefab reports it.
    for (const char* key : {"x", "y"})
        if (o_.contains(key) && o_[key].is_number()) (void)TiledJson::number(o_, key, 0, faults);
    if (o_.contains("properties") && !o_["properties"].is_array()) faults.push_back("\"properties\" is not an array");
    for (const std::string& f : faults)
        problem(f);
    return faults.empty();
}

bool TiledObjectConversion::readPrefab() {
    if (cls_.empty()) {
        problem("has no class");
        return false;
    }
    const std::string prefabPath = "prefabs/" + cls_ + ".json";
    // The class name becomes part of a file path, so it is tested before the disk is asked. The
    // map's own class is refused even if a prefab of that name exists.
    if (!TiledJson::plainName(cls_) || cls_ == map_.rules->mapClass || !TiledJson::present(map_.assets / prefabPath)) {
        problem("unknown class \"" + cls_ + "\"");
        return false;
    }
    if (o_.contains("gid")) {
        problem("is a tile object; levels place prefabs with rectangles, points and polylines");
        return false;
    }
    if (!o_.contains("x") || !o_["x"].is_number() || !o_.contains("y") || !o_["y"].is_number()) {
        problem("needs numeric \"x\" and \"y\"");
        return false;
    }
    try {
        // The description starts as a bare prefab reference carrying the map's id; expanding it
        // gives the later stages real components whose fields they can overwrite.
        tree_ = SceneFile::expand(json{{"id", id_}, {"prefab", prefabPath}}, place_);
    } catch (const SceneFileError& e) {
        problem(std::string("its prefab cannot be used: ") + e.what());
        return false;
    }
    return true;
}

// Tiled turns rectangles about their top-left corner, clockwise on a y-down screen.
bool TiledObjectConversion::placeInWorld() {
    // The sum is checked as well as its parts, since a coordinate and an offset that are each
    // within the limit can exceed it together.
    const double px = o_["x"].get<double>() + placed_.offsetX, py = o_["y"].get<double>() + placed_.offsetY;
    if (!TiledJson::sane(px) || !TiledJson::sane(py)) {
        problem("with its layers' offsets, lies past the 10000000 pixels a map may hold");
        return false;
    }
    const double rad = rotation_ * M_PI / 180.0;
    double cx = px, cy = py;
    // A rectangle's position is its corner, but the scene wants its centre, so half the size is
    // turned by the rotation and added. A 40 by 20 rectangle at (100, 200) turned 90 degrees has
    // its centre at (90, 220). Points, polylines and polygons keep their own origin.
    if (!(o_.contains("polyline") || o_.contains("polygon") || point_)) {
        cx = px + std::cos(rad) * width_ / 2 - std::sin(rad) * height_ / 2;
        cy = py + std::sin(rad) * width_ / 2 + std::cos(rad) * height_ / 2;
    }
    world_ = {static_cast<float>(cx / TiledMap::kPixelsPerUnit),
              static_cast<float>((map_.heightPx - cy) / TiledMap::kPixelsPerUnit), 0};
    tree_["name"] = name_.empty() ? cls_ : name_;
    tree_["position"] = {world_.x, world_.y, world_.z};
    // The sign flips because scene rotation runs counter-clockwise: 90 in Tiled becomes -90. A
    // rotation of 0 writes nothing, so the prefab's own stands.
    if (rotation_ != 0) tree_["rotation"] = -rotation_;
    if (!placed_.visible || !shown_) tree_["active"] = false;
    return true;
}

// A rectangle's size sizes the prefab root's components; a polyline's or polygon's points go to
// the first component that takes points.
void TiledObjectConversion::applyShape() {
    const bool shaped = o_.contains("polyline") || o_.contains("polygon") || point_;
    const auto& solids = map_.rules->solids;
    // A point counts as having no size, while polylines and polygons are exempt. The problem is
    // reported but the conversion goes on.
    if (!o_.contains("polyline") && !o_.contains("polygon") && (point_ || width_ <= 0 || height_ <= 0) &&
        std::find(solids.begin(), solids.end(), cls_) != solids.end())
        problem("is solid but has no width or height: one of no size stops nothing");
    // Every root component with a size field gets the same size; a rectangle lacking either
    // dimension leaves the prefab's sizes alone.
    if (!shaped && width_ > 0 && height_ > 0 && tree_.contains("components") && tree_["components"].is_array())
        for (json& c : tree_["components"])
            if (DescriptionTree::hasField(c, "size"))
                c["size"] = {width_ / TiledMap::kPixelsPerUnit, height_ / TiledMap::kPixelsPerUnit};
    for (const char* key : {"polyline", "polygon"}) {
        if (!o_.contains(key)) continue;
        json pts = json::array();
        // Points are offsets from the object's origin, so y is only negated, with no map height
        // involved, and the object's rotation turns them later.
        for (const json& pt : o_[key])
            pts.push_back(
                {pt["x"].get<double>() / TiledMap::kPixelsPerUnit, -pt["y"].get<double>() / TiledMap::kPixelsPerUnit});
        json* c = DescriptionTree::componentWithField(tree_, "points");
        if (!c) {
            problem(std::string("is a ") + key + ", but its prefab takes no points");
            continue;
        }
        (*c)["points"] = pts;
        // A polyline leaves closed as the prefab has it.
        if (std::string(key) == "polygon" && DescriptionTree::hasField(*c, "closed")) (*c)["closed"] = true;
    }
}

// Custom properties: typed by the project, applied by field name.
void TiledObjectConversion::applyProperties() {
    const json& props = o_.contains("properties") ? o_["properties"] : json::array();
    for (std::size_t i = 0; i < props.size(); ++i)
        applyProperty(props[i], i);
}

void TiledObjectConversion::applyProperty(const json& prop, std::size_t index) {
    TiledProperty pr = TiledProperty::read(prop, index);
    if (!pr.fault.empty()) {
        problem(pr.fault);
        return;
    }
    // An older field name sets the field as its new name does, and the project may know either.
    const std::string authored = pr.name;
    // When no component has the field, the authored name is kept and one of the checks below
    // reports it.
    if (const json* c = DescriptionTree::componentWithField(tree_, authored))
        pr.name = OldNames::fieldName(*DescriptionTree::typeOf(*c), authored, place_);
    const std::string& pname = pr.name;
    // Recorded before the value is validated, so a reference of 7 to the wrong kind of object
    // gives one message, not a second saying it is missing. A value of 0 is Tiled's empty
    // reference and does not count as given.
    if (prop.contains("value") && prop["value"] != 0) given_.insert(pname);
    stated_.insert(pname);
    const auto& classes = map_.project->classes;
    // A class the project does not list skips the type check; the field lookup at the end still
    // catches unknown names.
    if (const auto classIt = classes.find(cls_); classIt != classes.end()) {
        auto m = classIt->second.find(pname);
        if (m == classIt->second.end()) m = classIt->second.find(authored);
        if (m == classIt->second.end()) {
            problem("unknown property \"" + authored + "\"");
            return;
        }
        if (!TiledProject::compatible(m->second, pr.type)) {
            problem("property \"" + authored + "\" is a " + pr.type + ", expected a " + m->second);
            return;
        }
    }
    std::string why;
    const auto value = pr.fieldValue(prop, map_.mapDir, map_.assets, map_.ids, why);
    if (!value) {
        problem("property \"" + authored + "\" " + why);
        return;
    }
    // A null value is a reference left empty, which has no target to check.
    if (pr.type == "object" && !value->is_null()) why = checkReference(pname, (*value)["ref"].get<std::int64_t>());
    if (!why.empty()) {
        problem("property \"" + authored + "\" " + why);
        return;
    }
    json* c = DescriptionTree::componentWithField(tree_, pname);
    if (!c) {
        problem("unknown property \"" + authored + "\"");
        return;
    }
    (*c)[pname] = *value;
}

// What is wrong with a reference from `property` to object `ref`, by the game's rules; "" when nothing.
std::string TiledObjectConversion::checkReference(const std::string& property, std::int64_t ref) {
    // fieldValue has already found the id in ids, so targets must hold an entry for each of those
    // ids, or at() throws.
    const TiledTarget& to = map_.targets.at(ref);
    const std::string target = "object " + std::to_string(ref) + " \"" + to.name + "\" (" + to.cls + ")";
    std::string why;
    for (const TiledMapRules::Reference& r : map_.rules->references) {
        // Both sides are compared by current field name, so a rule written with an older name
        // still applies. If several rules fail, the last one's message is kept.
        if (cls_ != r.cls || DescriptionTree::currentFieldName(tree_, r.property) != property) continue;
        if (to.cls != r.target)
            why = "refers to " + target + "; it must be a " + r.target;
        else if (to.points < r.minPoints)
            why = "refers to " + target + ", which has fewer than " + std::to_string(r.minPoints) + " points";
    }
    return why;
}

// Must follow applyProperties, which fills both sets. A reference of 0 satisfies a stated rule but
// not a required one.
void TiledObjectConversion::checkRequired() {
    for (const TiledMapRules::Reference& r : map_.rules->references)
        if (cls_ == r.cls && r.required && !given_.count(DescriptionTree::currentFieldName(tree_, r.property)))
            problem("needs the property \"" + r.property + "\" (a " + r.target + ")");
    for (const TiledMapRules::Stated& r : map_.rules->stated)
        if (cls_ == r.cls && !stated_.count(DescriptionTree::currentFieldName(tree_, r.property)))
            problem("needs the property \"" + r.property + "\" (" + r.why + ")");
}

} // namespace bq
