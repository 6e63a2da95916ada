/*
 * Builds the rules for level maps and hands them to TiledMap while globals are initialised, as a
 * side effect of setting kRulesSet. rules() works from literals alone, so it does not depend on
 * globals in other files, whose initialisation order is not fixed.
 */
#include "game/level/LevelMapRules.hpp"

#include "platform/core/TiledMap.hpp"

namespace bq {

namespace {
// Every program links the game whole, so every map it loads or checks has these rules.
[[maybe_unused]] const bool kRulesSet = (TiledMap::setRules(LevelMapRules::rules()), true);
} // namespace

TiledMapRules LevelMapRules::rules() {
    TiledMapRules r;
    r.project = "levels/bonquil.tiled-project";
    r.templateScene = "scenes/level_template.json";
    r.mapPrefab = "prefabs/Level.json";
    r.mapClass = "Level";
    r.start = TiledMapRules::Start{"BallStart", "ball"};
    r.startBounds = "Wall";
    r.solids = {"Ground", "Wall", "SolidTop", "OneWayPlatform", "FallingPlatform", "TravellingPlatform"};
    // Two entries share the class Wall and differ by name, so renaming either wall in the maps
    // means changing it here.
    r.essentials = {{"BallStart", "", "where the ball starts"},
                    {"Gate", "", "the level's exit"},
                    {"Wall", "wallmiddle (3)", "the camera's bounds"},
                    {"Wall", "wallmiddle (12)", "the camera's bounds"}};
    r.references = {
        {"TravellingPlatform", "path", "Path", 2, true}, {"Shooter", "staticShootingPosition", "Marker", 0, true},
        {"Shooter", "firePoint", "Marker", 0, false},    {"Portal", "exit", "Marker", 0, true},
        {"Patrol", "leftMarker", "Marker", 0, true},     {"Patrol", "rightMarker", "Marker", 0, true}};
    r.stated = {{"Checkpoint", "startPoint", "true for the level's starting checkpoint, else false"}};
    return r;
}

} // namespace bq
