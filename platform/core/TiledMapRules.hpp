#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace bq {

/// What a game asks of its maps beyond what makes a Tiled map loadable: the scene they load on top
/// of, the object every map gets, what each must hold. The game hands them over with
/// `TiledMap::setRules`; the defaults ask nothing. Paths are relative to the assets directory.
struct TiledMapRules {
    /// The Tiled project whose classes type the objects' properties (and the map's, by `mapClass`).
    std::string project;
    /// The scene every map loads on top of; empty for none.
    std::string templateScene;
    /// A prefab every map gets as an object of its own, ahead of the map's objects; empty for none.
    std::string mapPrefab;
    /// That object's name; also the project class that types the map's own properties, which set
    /// fields of that object and of the template. No object of a map may have it as its class.
    std::string mapClass;

    /// The object whose point says where a template object starts: at most one of class `cls` in
    /// a map, moving the template's object tagged `tag` there.
    struct Start {
        std::string cls, tag;
    };
    std::optional<Start> start;
    /// The class whose rectangles together bound a level: the start must lie inside the box they
    /// span, or the player would fall for ever. Empty: anywhere.
    std::string startBounds;

    /// Classes that are solid: a rectangle of one needs a width and a height, since one of no size
    /// stops nothing the map shows it stopping.
    std::vector<std::string> solids;

    /// An object a map must hold: one of class `cls`, named `name` unless that is empty.
    struct Essential {
        std::string cls, name;
        std::string why; // what it is for, said when it is missing
    };
    std::vector<Essential> essentials;

    /// What an object property of a class must point at: an object of class `target` with
    /// `minPoints` points or more; a `required` one the class cannot do without.
    struct Reference {
        std::string cls, property, target;
        std::size_t minPoints = 0;
        bool required = false;
    };
    std::vector<Reference> references;

    /// A plain property a class must state on each object, because its default is a guess.
    struct Stated {
        std::string cls, property;
        std::string why; // what to state, said when it is left out
    };
    std::vector<Stated> stated;
};

} // namespace bq
