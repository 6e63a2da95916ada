#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneObject.hpp"

namespace bq {

/// A loaded scene: owns its scene objects (flat, with the hierarchy on the objects).
/// The engine holds the active scene and a persistent scene whose objects survive loads.
class Scene {
public:
    Scene(std::string name, int buildIndex, std::string path);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] int buildIndex() const { return buildIndex_; }
    /// For a scene file that names the build slot it plays as; loaders only.
    void setBuildIndex(int buildIndex) { buildIndex_ = buildIndex; }
    [[nodiscard]] const std::string& path() const { return path_; }

    /// A new, live object (its components added later awake at once).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    /// A new object that stays out of the lifecycle until `activateDormant` (loaders fill it first).
    SceneObject& createDormant(std::string name, SceneObject* parent = nullptr);
    /// Brings a dormant tree into the scene: awake and `onEnable` for what is active, in tree order.
    void activateDormant(SceneObject& root);
    /// Makes a dormant tree findable without waking it, so that the creation steps of a file's
    /// first objects already see its later ones.
    void markInScene(SceneObject& root);

    [[nodiscard]] const std::vector<SceneObject*>& roots() const { return roots_; }
    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    /// First object with this exact name that is active in the hierarchy, or nullptr.
    [[nodiscard]] SceneObject* find(const std::string& name) const;
    [[nodiscard]] SceneObject* findWithTag(const std::string& tag) const;
    void findAllWithTag(const std::string& tag, std::vector<SceneObject*>& out) const;

private:
    friend class SceneObject;
    friend class Engine;

    void addRoot(SceneObject* o) { roots_.push_back(o); }
    void removeRoot(SceneObject* o);
    /// Moves a root object and its subtree into `target` (persistent objects).
    void moveTree(SceneObject& root, Scene& target);
    /// Deletes an object and its subtree; lifecycle hooks have already run.
    void erase(SceneObject& root);

    std::string name_;
    int buildIndex_;
    std::string path_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
};

} // namespace bq
