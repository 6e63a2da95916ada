#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bq {

struct ComponentType;

/// Older names of component types, fields and methods met in the files being read (the registry
/// keeps them: `TypeBuilder::oldName` and the like). Each loads exactly as its new name and is said
/// once per file and name as a warning, `PLACE: field "jacina" is now "strength"`; while a
/// `Gather` is alive the lines are gathered instead (the map check lists them).
class OldNames {
public:
    /// One use of an older name: the file it counts against, where it is and what it says.
    struct Note {
        std::string file, place, what;
        [[nodiscard]] std::string line() const { return place + ": " + what; }
    };

    /// Says that `place` used an older name; `what` names it and the new one.
    static void note(const std::string& place, const std::string& what);
    /// Says a note again (a cached prefab's, each time the prefab is used).
    static void note(const Note& n);

    /// Rewrites a component entry's type and field names to the current ones, noting each older
    /// one. Throws `SceneFileError` when an entry sets one field by its old and its new name.
    static void renameEntry(nlohmann::json& entry, const std::string& place);
    /// The current name of a type, a field or a method; an older one is noted at `place`.
    [[nodiscard]] static std::string typeName(const ComponentType& type, const std::string& name,
                                              const std::string& place);
    [[nodiscard]] static std::string fieldName(const ComponentType& type, const std::string& name,
                                               const std::string& place);
    [[nodiscard]] static std::string methodName(const ComponentType& type, const std::string& name,
                                                const std::string& place);

    /// While alive, older names count once per this file (the loaders open one per file they read).
    class InFile {
    public:
        explicit InFile(std::string file);
        ~InFile();
        InFile(const InFile&) = delete;
        InFile& operator=(const InFile&) = delete;

    private:
        std::string outer_;
    };

    /// While alive, notes are gathered here, once per file and name, rather than logged.
    class Gather {
    public:
        Gather();
        ~Gather();
        Gather(const Gather&) = delete;
        Gather& operator=(const Gather&) = delete;
        [[nodiscard]] const std::vector<Note>& notes() const { return notes_; }
        [[nodiscard]] std::vector<std::string> lines() const;

    private:
        friend class OldNames;
        std::vector<Note> notes_;
        Gather* outer_;
    };

    /// While alive, the place of the field being set, for a setter that resolves names itself.
    class AtField {
    public:
        AtField(const std::string& where, const std::string& field);
        ~AtField();
        AtField(const AtField&) = delete;
        AtField& operator=(const AtField&) = delete;

    private:
        friend class OldNames;
        const std::string& where_;
        const std::string& field_;
        const AtField* outer_;
    };
    /// The place of the field being set (`WHERE.FIELD`), or "" outside a field's setter.
    [[nodiscard]] static std::string fieldPlace();
};

} // namespace bq
