/*
 * Translates older type, field and method names to their current ones and notes each translation.
 * A note goes to the innermost Gather on this thread, or becomes a log warning when there is none.
 * InFile, Gather and AtField are scope objects: each puts itself or its value in a thread-local
 * variable and restores the previous one when destroyed, so they must end in reverse order of
 * creation.
 */
#include "platform/core/OldNames.hpp"

#include <set>
#include <utility>

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneFile.hpp"

namespace bq {
namespace {

// The loaders run on the main thread, but a test may load on its own thread: no state is shared.
thread_local std::string t_file;
thread_local OldNames::Gather* t_gather = nullptr;
thread_local const OldNames::AtField* t_field = nullptr;

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string renaming(const char* kind, const std::string& old, const std::string& current) {
    return std::string(kind) + " " + quoted(old) + " is now " + quoted(current);
}

} // namespace

void OldNames::note(const std::string& place, const std::string& what) {
    // With no InFile in scope, the place stands in for the file.
    note(Note{t_file.empty() ? place : t_file, place, what});
}

void OldNames::note(const Note& n) {
    if (t_gather) {
        // The place is left out of the comparison, so the same renaming at ten places in one file
        // gives one note, carrying the first place.
        for (const Note& had : t_gather->notes_)
            if (had.file == n.file && had.what == n.what) return;
        t_gather->notes_.push_back(n);
        return;
    }
    // A level loads again at every retry: once is enough to tell the designer.
    static std::set<std::pair<std::string, std::string>> said;
    // The set lasts as long as the process, and emplace reports whether the pair is new. Gathered
    // notes return earlier and do not enter it.
    if (said.emplace(n.file, n.what).second) Log::warning(n.line());
}

std::string OldNames::typeName(const ComponentType& type, const std::string& name, const std::string& place) {
    if (name != type.name) note(place, renaming("type", name, type.name));
    return type.name;
}

std::string OldNames::fieldName(const ComponentType& type, const std::string& name, const std::string& place) {
    // The look-up can answer an older name with the current field, so a differing f->name marks an
    // old name. An unknown name is returned unchanged and without a note.
    const FieldInfo* f = type.field(name);
    if (!f || f->name == name) return name;
    note(place, renaming("field", name, f->name));
    return f->name;
}

std::string OldNames::methodName(const ComponentType& type, const std::string& name, const std::string& place) {
    const MethodInfo* m = type.method(name);
    if (!m || m->name == name) return name;
    note(place, renaming("method", name, m->name));
    return m->name;
}

// Rewrites one component entry in place, so that code reading it afterwards meets current names.
// Entries without a usable type are left alone.
void OldNames::renameEntry(nlohmann::json& entry, const std::string& place) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) return;
    const ComponentType* type = Registry::instance().find(entry["type"].get<std::string>());
    if (!type) return;          // the build says it is unknown, with the place
    bool fieldsRenamed = false; // most types have no older field names: no look-up for them
    // Walks up the base types as well, since an inherited field may be the renamed one.
    for (const ComponentType* t = type; t && !fieldsRenamed; t = t->base())
        fieldsRenamed = !t->oldFieldNames.empty();
    if (!fieldsRenamed && entry["type"] == type->name) return;
    const std::string at = place + " (" + type->name + ")";
    entry["type"] = typeName(*type, entry["type"].get<std::string>(), at);
    // Collected first and applied after the loop, because adding or erasing keys while iterating
    // over the object would invalidate the iteration.
    std::vector<std::pair<std::string, std::string>> renamed;
    for (const auto& [key, value] : entry.items()) {
        // These keys belong to the entry itself and are not looked up as fields.
        if (key == "type" || key == "enabled" || key == "comment") continue;
        const FieldInfo* f = type->field(key);
        if (f && f->name != key) renamed.emplace_back(key, f->name);
    }
    for (const auto& [old, current] : renamed) {
        // Stops rather than choosing between two values. Two older names of the same field end
        // here too: the first has been moved to the current name by the time the second is
        // reached.
        if (entry.contains(current))
            throw SceneFileError(at + ": field " + quoted(old) + " is the older name of " + quoted(current) +
                                 ", which is set too; keep one");
        note(at, renaming("field", old, current));
        entry[current] = std::move(entry[old]);
        entry.erase(old);
    }
}

// Keeps the previous file name, so notes made after a nested file finishes carry the outer file
// again.
OldNames::InFile::InFile(std::string file) : outer_(std::exchange(t_file, std::move(file))) {}
OldNames::InFile::~InFile() { t_file = std::move(outer_); }

// While a nested Gather is alive the outer one receives nothing, and the inner notes are not
// passed on to it.
OldNames::Gather::Gather() : outer_(std::exchange(t_gather, this)) {}
OldNames::Gather::~Gather() { t_gather = outer_; }

std::vector<std::string> OldNames::Gather::lines() const {
    std::vector<std::string> out;
    for (const Note& n : notes_)
        out.push_back(n.line());
    return out;
}

OldNames::AtField::AtField(const std::string& where, const std::string& field)
    : where_(where), field_(field), outer_(std::exchange(t_field, this)) {}
OldNames::AtField::~AtField() { t_field = outer_; }

// Names the innermost field in scope as "where.field", or gives an empty string outside any
// AtField.
std::string OldNames::fieldPlace() { return t_field ? t_field->where_ + "." + t_field->field_ : std::string(); }

} // namespace bq
