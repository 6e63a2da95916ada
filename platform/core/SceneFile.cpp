/*
 * Turns JSON descriptions into live scene objects. A description is first expanded: prefabs are
 * merged in, their ids made private and old names replaced, so that later steps see plain objects.
 * The whole list is then created dormant, with component fields put off until the objects and
 * their ids exist. Finally the roots are marked as in the scene, and after that they are
 * activated. Scene files, copies of loaded objects and prefab instances go through this same
 * build, while validation runs its first half in a scene that is thrown away.
 */
#include "platform/core/SceneFile.hpp"
#include "platform/core/JsonText.hpp"

#include <map>
#include <set>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/OldNames.hpp"
#include "platform/core/Registry.hpp"

namespace bq {
namespace {

using nlohmann::json;

// Runs during static initialisation. The comma expression gives the constant a value whatever the
// call returns.
[[maybe_unused]] const bool kJsonLoader = (SceneManager::registerLoader(".json", &SceneFile::load), true);

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw SceneFileError(where + ": " + what); }

// Shared by prefab expansion and template loading and raised for each, so that two copies of one
// description get different private ids.
std::int64_t g_remapSerial = 0;

void collectIds(const json& o, std::set<std::int64_t>& ids) {
    // Just object descriptions are searched: an "id" inside a component is a field of that
    // component, not an object's id.
    if (o.contains("id") && o["id"].is_number_integer()) ids.insert(o["id"].get<std::int64_t>());
    if (o.contains("children") && o["children"].is_array())
        for (const json& ch : o["children"])
            collectIds(ch, ids);
}

// Rewrites ids and {"ref": id} values that belong to a prefab so they cannot clash with the scene's.
void remap(json& node, const std::map<std::int64_t, std::int64_t>& to, bool isObject) {
    if (node.is_object()) {
        // A reference whose id is not in the map is left alone, as it names something outside the
        // descriptions being rewritten.
        if (node.contains("ref") && node["ref"].is_number_integer()) {
            auto it = to.find(node["ref"].get<std::int64_t>());
            if (it != to.end()) node["ref"] = it->second;
        }
        for (auto& [key, value] : node.items()) {
            // An "id" is an object's identity in an object description alone. Inside a component
            // `isObject` is false, and the number stays as written.
            if (isObject && key == "id" && value.is_number_integer()) {
                auto it = to.find(value.get<std::int64_t>());
                if (it != to.end()) value = it->second;
            } else if (key == "children" && value.is_array()) {
                for (json& ch : value)
                    remap(ch, to, true);
            } else if (key == "components" && value.is_array()) {
                for (json& c : value)
                    remap(c, to, false);
            } else if (!isObject || (key != "id")) {
                remap(value, to, false);
            }
        }
    } else if (node.is_array()) {
        for (json& v : node)
            remap(v, to, false);
    }
}

// Declared ahead because mergeChildren and mergeInto call each other.
void mergeInto(json& base, const json& over, const std::string& where);

void mergeComponents(json& base, const json& over, const std::string& where) {
    if (!over.is_array()) fail(where, "\"components\" must be an array");
    if (!base.contains("components")) base["components"] = json::array();
    std::vector<bool> used(base["components"].size(), false);
    for (std::size_t i = 0; i < over.size(); ++i) {
        // A copy, because renaming changes the entry and `over` is const.
        json c = over[i];
        const std::string at = where + ".components[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("type")) fail(at, "needs a \"type\"");
        // Older names first, so that an entry still using one merges with the prefab's own.
        OldNames::renameEntry(c, at);
        bool merged = false;
        for (std::size_t k = 0; k < base["components"].size(); ++k) {
            json& b = base["components"][k];
            // Components pair up by type, in order, and an entry of the prefab is taken once. If
            // the prefab has two entries of a type and the override has two as well, the first
            // changes the first and the second changes the second.
            if (!used[k] && b.value("type", "") == c["type"]) {
                // Values replace the prefab's whole: a nested array or object is not merged any
                // deeper. Fields that the entry leaves out keep the prefab's value.
                for (auto& [key, value] : c.items())
                    b[key] = value;
                used[k] = merged = true;
                break;
            }
        }
        if (!merged) base["components"].push_back(std::move(c));
    }
}

void mergeChildren(json& base, const json& over, const std::string& where) {
    if (!over.is_array()) fail(where, "\"children\" must be an array");
    if (!base.contains("children")) base["children"] = json::array();
    std::vector<bool> used(base["children"].size(), false);
    for (std::size_t i = 0; i < over.size(); ++i) {
        const std::string at = where + ".children[" + std::to_string(i) + "]";
        // The expanded form is used when the child is added as new. A child merged into an
        // existing one goes in as written, since mergeInto expands nested children itself.
        json child = SceneFile::expand(over[i], at);
        bool merged = false;
        // An entry with a prefab of its own is added as a further child, even if a child of that
        // name exists, and so is an entry without a name.
        if (over[i].contains("name") && !over[i].contains("prefab"))
            for (std::size_t k = 0; k < base["children"].size(); ++k) {
                json& b = base["children"][k];
                if (!used[k] && b.value("name", "") == over[i]["name"]) {
                    mergeInto(b, over[i], at);
                    used[k] = merged = true;
                    break;
                }
            }
        if (!merged) base["children"].push_back(std::move(child));
    }
}

void mergeInto(json& base, const json& over, const std::string& where) {
    for (auto& [key, value] : over.items()) {
        // Dropped because the prefab has been merged by now, and createTree would refuse the key
        // as unknown.
        if (key == "prefab") continue;
        if (key == "components")
            mergeComponents(base, value, where);
        else if (key == "children")
            mergeChildren(base, value, where);
        else
            base[key] = value;
    }
}

// The FieldError of a bad number does not know its place, so it is thrown again as a
// SceneFileError with the object and key in front.
float number(const json& j, const std::string& where, const char* key) {
    try {
        return static_cast<float>(authoredNumber(j));
    } catch (const FieldError& e) {
        fail(where + "." + key, e.what());
    }
}

// The z argument stands in for a missing third number. Callers pass 0 for positions and rotations
// and 1 for scales, so a scale of [2, 3] becomes (2, 3, 1) and does not flatten the object.
Vec3 vec3(const json& j, const std::string& where, const char* key, float z) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) fail(where + "." + key, "expected [x, y] or [x, y, z]");
    for (const json& v : j)
        if (!v.is_number()) fail(where + "." + key, "expected numbers");
    return {number(j[0], where, key), number(j[1], where, key), j.size() == 3 ? number(j[2], where, key) : z};
}

// A component whose fields are still to be set. Neither pointer owns anything: the component
// belongs to its object and the entry lies inside the shared description tree, so both must stay
// in place until applyFields has run.
struct PendingFields {
    Component* component;
    const json* entry;
    std::string where;
};

// "prefab" is absent because expansion has removed it by the time objects are created. A new key
// must be added here as well as handled in createTree, or descriptions that use it are refused.
const std::set<std::string> kObjectKeys = {"id",       "name",  "tag",        "layer",    "active", "position",
                                           "rotation", "scale", "components", "children", "comment"};

// Makes one object and then its subtree, all dormant. Components are created and attached here,
// but their fields go into `pending`, since a field may refer to an object that comes later in the
// list.
SceneObject* createTree(Scene& scene, const json& o, const std::shared_ptr<const json>& root, SceneObject* parent,
                        LoadContext& ctx, const std::string& where, std::vector<PendingFields>& pending) {
    if (!o.is_object()) fail(where, "an object description must be a JSON object");
    for (auto& [key, value] : o.items())
        if (!kObjectKeys.count(key)) fail(where, "unknown key \"" + key + "\"");
    std::string name = "GameObject";
    if (o.contains("name")) {
        if (!o["name"].is_string()) fail(where + ".name", "expected a string");
        name = o["name"].get<std::string>();
    }
    const std::string here = where + " \"" + name + "\"";
    SceneObject& obj = scene.createDormant(name, parent);
    // This shared pointer points at `o` but shares ownership of the whole tree, so the description
    // lives as long as an object made from it. The context stays null until build calls
    // setContext.
    obj.setSource(
        std::make_shared<SceneObject::Source>(SceneObject::Source{std::shared_ptr<const json>(root, &o), nullptr}));
    if (o.contains("id")) {
        if (!o["id"].is_number_integer()) fail(here + ".id", "expected a whole number");
        const auto id = o["id"].get<std::int64_t>();
        // Ids are unique per context, not per scene: a copy is built with a context of its own and
        // may repeat the original's ids.
        if (ctx.objects.count(id)) fail(here + ".id", "the id " + std::to_string(id) + " is used twice");
        ctx.objects[id] = Handle<SceneObject>(obj);
    }
    if (o.contains("tag")) {
        if (!o["tag"].is_string()) fail(here + ".tag", "expected a string");
        obj.setTag(o["tag"].get<std::string>());
    }
    if (o.contains("layer")) {
        if (!o["layer"].is_number_integer() || o["layer"].get<long long>() < 0 || o["layer"].get<long long>() > 31)
            fail(here + ".layer", "expected a layer from 0 to 31");
        obj.setLayer(o["layer"].get<int>());
    }
    if (o.contains("position")) obj.transform().setLocalPosition(vec3(o["position"], here, "position", 0));
    if (o.contains("rotation")) {
        const json& r = o["rotation"];
        // A lone number is a turn about z, so 90 means (0, 0, 90).
        if (r.is_number())
            obj.transform().setLocalEulerAngles({0, 0, number(r, here, "rotation")});
        else
            obj.transform().setLocalEulerAngles(vec3(r, here, "rotation", 0));
    }
    if (o.contains("scale")) {
        const json& s = o["scale"];
        // A lone number scales x and y and leaves z at 1, so 2 gives (2, 2, 1).
        if (s.is_number())
            obj.transform().setLocalScale({number(s, here, "scale"), number(s, here, "scale"), 1});
        else
            obj.transform().setLocalScale(vec3(s, here, "scale", 1));
    }
    if (o.contains("active")) {
        if (!o["active"].is_boolean()) fail(here + ".active", "expected true or false");
        // Set while the object is dormant, so that activateDormant finds the final state and does
        // not wake an inactive root.
        obj.setActive(o["active"].get<bool>());
    }
    if (o.contains("components")) {
        const json& list = o["components"];
        if (!list.is_array()) fail(here + ".components", "expected an array");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            const std::string at = here + ".components[" + std::to_string(i) + "]";
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) fail(at, "needs a \"type\" string");
            const std::string type = c["type"].get<std::string>();
            std::unique_ptr<Component> comp = Registry::instance().create(type);
            if (!comp) fail(at, "unknown component type \"" + type + "\"");
            Component& attached = obj.attachDormant(std::move(comp));
            if (c.contains("enabled")) {
                if (!c["enabled"].is_boolean()) fail(at + ".enabled", "expected true or false");
                attached.setEnabled(c["enabled"].get<bool>());
            }
            // `c` is an element of the const shared tree, not a temporary, so its address holds
            // until the fields are applied.
            pending.push_back({&attached, &c, at + " (" + type + ")"});
        }
    }
    if (o.contains("children")) {
        const json& list = o["children"];
        if (!list.is_array()) fail(here + ".children", "expected an array");
        for (std::size_t i = 0; i < list.size(); ++i)
            createTree(scene, list[i], root, &obj, ctx, here + ".children[" + std::to_string(i) + "]", pending);
    }
    return &obj;
}

// Runs after createTree has finished for the whole list, so the context already holds the ids that
// fields may look up. Fields are set in order of creation: an object's components come before
// those of its children.
void applyFields(const std::vector<PendingFields>& pending, LoadContext& ctx) {
    for (const PendingFields& p : pending) {
        const ComponentType* t = p.component->type();
        for (auto& [key, value] : p.entry->items()) {
            // The type and the enabled flag were dealt with when the component was created, and a
            // comment is for readers of the file.
            if (key == "type" || key == "enabled" || key == "comment") continue;
            const FieldInfo* f = t ? t->field(key) : nullptr;
            if (!f) fail(p.where, "unknown field \"" + key + "\"");
            const OldNames::AtField at(p.where, key); // for a field that names types or methods itself
            try {
                f->set(*p.component, value, ctx);
            } catch (const MissingAsset& e) {
                // A missing asset is logged and the load goes on with the next field, whereas the
                // errors below end the whole build.
                Log::error(p.where, ".", key, ": ", e.what());
            } catch (const FieldError& e) {
                fail(p.where + "." + key, e.what());
            } catch (const nlohmann::json::exception& e) {
                fail(p.where + "." + key, e.what());
            }
        }
    }
}

void setContext(SceneObject& o, const std::shared_ptr<LoadContext>& ctx) {
    // The source is replaced by one with the same description and the context added. A later copy
    // of the object takes that context as its outer one, for references that leave the copied
    // tree.
    if (o.source()) o.setSource(std::make_shared<SceneObject::Source>(SceneObject::Source{o.source()->tree, ctx}));
    for (SceneObject* ch : o.children())
        setContext(*ch, ctx);
}

} // namespace

// Reading and parsing errors both come out as SceneFileError, so that callers have one type to
// catch.
json SceneFile::readJson(const std::filesystem::path& file, std::size_t maxBytes, const std::string& what) {
    std::string text;
    try {
        text = InputFile::read(file, maxBytes, what);
    } catch (const InputFileError& e) {
        throw SceneFileError(e.what());
    }
    try {
        return JsonText::parse(text);
    } catch (const JsonTextError& e) {
        throw SceneFileError(file.string() + ": " + e.what());
    }
}

// Returns a description with prefabs merged in and old component names replaced, in its children
// as well. The input is not changed: a plain object is copied, and a prefab entry is laid over a
// copy of its prefab.
json SceneFile::expand(const json& object, const std::string& where, int depth) {
    if (!object.is_object()) fail(where, "an object description must be a JSON object");
    if (!object.contains("prefab")) {
        json out = object;
        if (out.contains("components") && out["components"].is_array())
            for (std::size_t i = 0; i < out["components"].size(); ++i)
                OldNames::renameEntry(out["components"][i], where + ".components[" + std::to_string(i) + "]");
        if (out.contains("children") && out["children"].is_array())
            for (std::size_t i = 0; i < out["children"].size(); ++i)
                out["children"][i] = expand(out["children"][i], where + ".children[" + std::to_string(i) + "]", depth);
        return out;
    }
    if (depth > 8) fail(where, "prefabs nest more than 8 deep (a prefab that includes itself?)");
    if (!object["prefab"].is_string()) fail(where + ".prefab", "expected the path of a prefab file");
    const std::string path = object["prefab"].get<std::string>();
    json base;
    try {
        // Copies the cached tree, because the id rewriting and merging below must not reach other
        // uses of the same prefab.
        base = *prefab(path);
    } catch (const SceneFileError& e) {
        fail(where + ".prefab", e.what());
    }
    // The prefab's own ids become private to this copy; its root takes the entry's id, or keeps its private
    // one so the prefab's references to its root still hold.
    std::set<std::int64_t> ids;
    collectIds(base, ids);
    std::map<std::int64_t, std::int64_t> to;
    const std::int64_t serial = ++g_remapSerial;
    // With serial 3, id 12 becomes -(3 * 1000000 + 12) = -3000012. A second copy with serial 4
    // gets -4000012.
    for (std::int64_t id : ids)
        to[id] = -(serial * 1000000 + id);
    // Replaces the private id just chosen for the root. If the prefab's root has id 1 and the
    // entry says 40, references to 1 inside the prefab become 40, and the scene can reach the root
    // by 40 too.
    if (base.contains("id") && object.contains("id") && object["id"].is_number_integer())
        to[base["id"].get<std::int64_t>()] = object["id"].get<std::int64_t>();
    // Must come before the merge: the ids and references in the entry belong to the file around it
    // and have to stay as written.
    remap(base, to, true);
    mergeInto(base, object, where);
    return base;
}

// The objects share one map, so a reference from one top-level object to another still holds. Ids
// are gathered from the whole list first, because a reference may come before the object it names.
json SceneFile::withPrivateIds(json objects) {
    std::set<std::int64_t> ids;
    for (const json& o : objects)
        collectIds(o, ids);
    std::map<std::int64_t, std::int64_t> to;
    const std::int64_t serial = ++g_remapSerial;
    for (std::int64_t id : ids)
        to[id] = -(serial * 1000000 + id);
    for (json& o : objects)
        remap(o, to, true);
    return objects;
}

// Reads and expands a prefab on first use and shares the result after that. A file changed on disk
// later is not read again. One that failed to load is tried again, since the error leaves the
// function before anything is cached.
std::shared_ptr<const json> SceneFile::prefab(const std::string& relativePath) {
    struct Cached {
        std::shared_ptr<const json> tree;
        std::vector<OldNames::Note> oldNames; // said again at every use, for a check that gathers them
    };
    static std::map<std::string, Cached> cache;
    const std::filesystem::path file = Engine::current().asset(relativePath);
    const std::string key = file.string();
    auto it = cache.find(key);
    if (it == cache.end()) {
        const OldNames::InFile in(key);
        const OldNames::Gather gathered;
        json tree = readJson(file);
        if (!tree.is_object()) throw SceneFileError(file.string() + ": a prefab holds one object description");
        auto expanded = std::make_shared<const json>(expand(tree, file.string()));
        it = cache.emplace(key, Cached{std::move(expanded), gathered.notes()}).first;
    }
    // Runs on the first use as well as on later ones, so a use that finds the prefab cached
    // reports the same notes as the one that read it.
    for (const OldNames::Note& n : it->second.oldNames)
        OldNames::note(n);
    return it->second.tree;
}

namespace {

// Objects in descriptions, children counted; stops once past the limit.
std::size_t countObjects(const json& objects, std::size_t sofar = 0) {
    for (const json& o : objects) {
        // The result is exact up to the limit and merely larger beyond it. If the limit were 3, a
        // list of five childless entries would return 4 without a look at the fifth. Entries that
        // are not objects count too.
        if (++sofar > InputFile::kMaxObjects) return sofar;
        if (o.is_object() && o.contains("children") && o["children"].is_array())
            sofar = countObjects(o["children"], sofar);
    }
    return sofar;
}

// A scene past the limit is refused before its objects are made: it would take minutes and
// gigabytes to build, then fail inside the physics.
void checkCount(const json& objects, const std::string& where) {
    if (countObjects(objects) > InputFile::kMaxObjects)
        fail(where, "more than the " + std::to_string(InputFile::kMaxObjects) + " objects a scene may hold");
}

/// The objects of a description list, prefabs merged and fields set, not yet alive. What a failure
/// made is taken away before the error goes on.
std::vector<SceneObject*> createAll(Scene& scene, const json& objects, SceneObject* parent, LoadContext& ctx,
                                    const std::string& where) {
    if (!objects.is_array()) fail(where, "\"objects\" must be an array");
    // A first check on the raw list, before expansion spends time and memory on copying it.
    checkCount(objects, where);
    // Shared and const because each object's source points into this tree and keeps it alive after
    // the function returns. It must be complete before createTree takes addresses in it, as a
    // later insertion could move its elements.
    auto root = std::make_shared<const json>([&] {
        json expanded = json::array();
        for (std::size_t i = 0; i < objects.size(); ++i)
            expanded.push_back(SceneFile::expand(objects[i], where + "[" + std::to_string(i) + "]"));
        return expanded;
    }());
    checkCount(*root, where); // prefabs bring children of their own
    std::vector<PendingFields> pending;
    std::vector<SceneObject*> made;
    try {
        for (std::size_t i = 0; i < root->size(); ++i)
            made.push_back(
                createTree(scene, (*root)[i], root, parent, ctx, where + "[" + std::to_string(i) + "]", pending));
        // Waits until all the trees are made, so that a field in the first can refer to an object
        // in the last.
        applyFields(pending, ctx);
    } catch (...) {
        // Nothing of a failed build stays behind in the scene.
        for (SceneObject* o : made)
            Engine::current().requestDestroy(*o, 0);
        throw;
    }
    return made;
}

} // namespace

// The order of the loops matters. Contexts and positions are set first, then all the trees are
// marked as in the scene, and after that the first one is woken, so its components can already
// find the others at their starting places.
std::vector<SceneObject*> SceneFile::build(Scene& scene, const json& objects, SceneObject* parent,
                                           std::shared_ptr<LoadContext> ctx, const std::string& where,
                                           std::optional<Vec3> position) {
    const std::vector<SceneObject*> made = createAll(scene, objects, parent, *ctx, where);
    for (SceneObject* o : made) {
        setContext(*o, ctx);
        // Applied after the parent is attached, and it overrides the position from the
        // description. If the list holds several roots, they all get the same one.
        if (position) o->transform().setPosition(*position);
    }
    for (SceneObject* o : made)
        scene.markInScene(*o);
    for (SceneObject* o : made)
        scene.activateDormant(*o);
    return made;
}

// Takes the same path as a build up to setting the fields, so mistakes in the description throw
// the same errors, but nothing is marked or woken. A missing asset is logged and does not make the
// check fail.
void SceneFile::validate(const json& objects, std::shared_ptr<LoadContext> ctx, const std::string& where) {
    // A scene of its own, gone with everything in it when this returns.
    Scene scratch("validate", -1, "");
    (void)createAll(scratch, objects, nullptr, *ctx, where);
}

// The file's own keys are checked and its objects gathered into one list before the first object
// is made, so a mistake found there leaves no objects behind.
void SceneFile::load(Scene& scene, const std::filesystem::path& file) {
    const json doc = readJson(file);
    const std::string where = file.string();
    const OldNames::InFile in(where);
    if (!doc.is_object()) fail(where, "a scene file holds a JSON object");
    for (auto& [key, value] : doc.items())
        if (key != "name" && key != "objects" && key != "comment" && key != "template" && key != "buildIndex")
            fail(where, "unknown key \"" + key + "\"");
    if (doc.contains("name")) {
        if (!doc["name"].is_string()) fail(where + ": name", "expected a string");
        scene.setName(doc["name"].get<std::string>());
    }
    // A scene opened by its file (no build index) may say which build slot it plays as.
    if (doc.contains("buildIndex")) {
        if (!doc["buildIndex"].is_number_integer()) fail(where + ": buildIndex", "expected a whole number");
        // An index of 0 or more was given to the scene before loading and wins over the file's.
        if (scene.buildIndex() < 0) scene.setBuildIndex(doc["buildIndex"].get<int>());
    }
    json objects = json::array();
    if (doc.contains("template")) {
        // The template's objects come first, in the same build, so that every creation step sees
        // the whole scene; their ids are made private so the scene's own cannot clash with them.
        if (!doc["template"].is_string()) fail(where + ": template", "expected the path of a scene file");
        const std::filesystem::path templateFile = Engine::current().asset(doc["template"].get<std::string>());
        const json shared = readJson(templateFile);
        if (!shared.is_object() || !shared.contains("objects") || !shared["objects"].is_array())
            fail(templateFile.string(), "a template is a scene file with \"objects\"");
        if (shared.contains("template")) fail(templateFile.string(), "a template cannot have a template of its own");
        // Template objects sit in the same list, so error places count them: after a template with
        // three objects, the scene's own first object is reported as objects[3].
        for (json& o : withPrivateIds(shared["objects"]))
            objects.push_back(std::move(o));
    }
    if (doc.contains("objects")) {
        if (!doc["objects"].is_array()) fail(where + ": objects", "\"objects\" must be an array");
        for (const json& o : doc["objects"])
            objects.push_back(o);
    }
    auto ctx = std::make_shared<LoadContext>();
    ctx->file = where;
    build(scene, objects, nullptr, ctx, where + ": objects");
}

// Builds the copy from the description the original was loaded from, not from its present state,
// so changes made since loading are not carried over. A failed build is logged and gives nullptr,
// so callers must check the result.
SceneObject* SceneFile::instantiate(const SceneObject& original, Scene& scene, SceneObject* parent,
                                    std::optional<Vec3> position) {
    if (!original.source() || !original.source()->tree) {
        Log::error("Instantiate: \"", original.name(), "\" was not loaded from a description and cannot be copied");
        return nullptr;
    }
    // The copy's ids shadow the original's, so references inside the copy point into the copy.
    auto ctx = std::make_shared<LoadContext>();
    ctx->outer = original.source()->context;
    try {
        // The stored tree is already expanded, so its ids are not renumbered. The fresh context is
        // what lets them be used a second time.
        auto made = build(scene, json::array({*original.source()->tree}), parent, ctx,
                          "copy of \"" + original.name() + "\"", position);
        return made.empty() ? nullptr : made.front();
    } catch (const std::exception& e) {
        Log::error("Instantiate: ", e.what());
        return nullptr;
    }
}

SceneObject* Prefab::instantiate(SceneObject* parent) const { return instantiateAt(std::nullopt, parent); }

SceneObject* Prefab::instantiate(Vec3 position, SceneObject* parent) const { return instantiateAt(position, parent); }

SceneObject* Prefab::instantiateAt(std::optional<Vec3> position, SceneObject* parent) const {
    if (!tree) {
        Log::error("Instantiate: the prefab reference is empty");
        return nullptr;
    }
    Engine& e = Engine::current();
    // A child belongs in its parent's scene; without a parent the active scene takes the new
    // object.
    Scene& scene = parent ? parent->scene() : e.activeScene();
    // No outer context is set: unlike a copy of a loaded object, a prefab instance has no original
    // whose surroundings its references could fall back on.
    auto ctx = std::make_shared<LoadContext>();
    ctx->file = path;
    try {
        auto made = SceneFile::build(scene, json::array({*tree}), parent, ctx, path, position);
        return made.empty() ? nullptr : made.front();
    } catch (const std::exception& ex) {
        Log::error("Instantiate: ", ex.what());
        return nullptr;
    }
}

// The prefab is loaded when the field is set, not at the first instantiate, so a broken file is
// reported with the component and key that named it. Null empties the reference, and instantiateAt
// then logs an error and returns nullptr.
void fromJson(const json& j, Prefab& out, LoadContext&) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_string()) throw FieldError("expected the path of a prefab file, got " + j.dump());
    out.path = j.get<std::string>();
    try {
        out.tree = SceneFile::prefab(out.path);
    } catch (const SceneFileError& e) {
        throw FieldError(e.what());
    }
}

} // namespace bq
