/*
 * Keeps a scene's objects alive in one flat owning list, while parents, children and roots are
 * linked by raw pointers. New objects are appended, so a parent has to exist before its children
 * are made. Marking a dormant tree as in the scene and waking it are separate steps, so that a
 * loader can mark several trees before it wakes the first. Deleting a tree must update both the
 * owning list and either the roots or the parent's child list, or a dangling pointer stays behind.
 */
#include "platform/core/Scene.hpp"

#include <algorithm>

namespace bq {

Scene::Scene(std::string name, int buildIndex, std::string path)
    : name_(std::move(name)), buildIndex_(buildIndex), path_(std::move(path)) {}

Scene::~Scene() {
    // Children first, so that no object outlives the pointers its parent keeps.
    while (!objects_.empty())
        objects_.pop_back();
}

SceneObject& Scene::createDormant(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    } else {
        roots_.push_back(&o);
    }
    return o;
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    SceneObject& o = createDormant(std::move(name), parent);
    // A child of a dormant parent stays dormant too and waits for the parent's tree to be
    // activated.
    o.inScene_ = parent ? parent->inScene_ : true;
    return o;
}

void Scene::markInScene(SceneObject& root) {
    auto mark = [](auto& self, SceneObject& o) -> void {
        o.inScene_ = true;
        for (SceneObject* ch : o.children_)
            self(self, *ch);
    };
    mark(mark, root);
}

void Scene::activateDormant(SceneObject& root) {
    markInScene(root);
    // Marking covers the whole tree, even its inactive parts, but waking is skipped when the root
    // is not active in the hierarchy.
    if (root.activeInHierarchy()) root.activateTree();
}

SceneObject* Scene::find(const std::string& name) const {
    for (const auto& o : objects_)
        if (o->name() == name && !o->isDestroying() && o->activeInHierarchy()) return o.get();
    return nullptr;
}

SceneObject* Scene::findWithTag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (o->tag() == tag && !o->isDestroying() && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void Scene::findAllWithTag(const std::string& tag, std::vector<SceneObject*>& out) const {
    for (const auto& o : objects_)
        if (o->tag() == tag && !o->isDestroying() && o->activeInHierarchy()) out.push_back(o.get());
}

void Scene::removeRoot(SceneObject* o) { std::erase(roots_, o); }

void Scene::moveTree(SceneObject& root, Scene& target) {
    // Appending to this same list could invalidate `it` below, so a move to the same scene must
    // return early.
    if (&target == this) return;
    std::vector<SceneObject*> tree;
    auto collect = [&](auto& self, SceneObject& o) -> void {
        tree.push_back(&o);
        for (SceneObject* ch : o.children_)
            self(self, *ch);
    };
    collect(collect, root);
    removeRoot(&root);
    for (SceneObject* o : tree) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [o](const auto& p) { return p.get() == o; });
        // Ownership moves but the object's address does not, so the parent and child pointers
        // within the tree stay valid. The emptied slot is erased afterwards.
        target.objects_.push_back(std::move(*it));
        objects_.erase(it);
        o->scene_ = &target;
    }
    if (!root.parent_) target.roots_.push_back(&root);
}

void Scene::erase(SceneObject& root) {
    std::vector<SceneObject*> tree;
    auto collect = [&](auto& self, SceneObject& o) -> void {
        tree.push_back(&o);
        for (SceneObject* ch : o.children_)
            self(self, *ch);
    };
    collect(collect, root);
    if (root.parent_)
        std::erase(root.parent_->children_, &root);
    else
        removeRoot(&root);
    // Delete deepest first; nobody outside the tree points at these objects any more.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        SceneObject* o = *it;
        o->children_.clear();
        std::erase_if(objects_, [o](const auto& p) { return p.get() == o; });
    }
}

} // namespace bq
