/*
 * Makes inactive copies up front and hands out the first one not active in the hierarchy. Nothing
 * marks a copy as taken: the caller must activate it, or the next call returns the same one, and
 * deactivating it gives it back.
 */
#include "game/level/PoolingObject.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(PoolingObject) {
    type.field("objectToPool", &PoolingObject::objectToPool).field("amountToPool", &PoolingObject::amountToPool);
}

void PoolingObject::start() {
    SceneObject* original = objectToPool.get();
    if (!original) return;
    for (int i = 0; i < amountToPool; ++i) {
        SceneObject* copy = Engine::current().instantiate(*original);
        if (!copy) continue;
        copy->setActive(false);
        pooledObjects.emplace_back(copy);
    }
}

SceneObject* PoolingObject::GetPooledObject() {
    // Clamping at 0 first keeps a negative amount from becoming a huge unsigned count.
    const std::size_t n = std::min(pooledObjects.size(), static_cast<std::size_t>(std::max(amountToPool, 0)));
    for (std::size_t i = 0; i < n; ++i)
        if (SceneObject* o = pooledObjects[i].get(); o && !o->activeInHierarchy()) return o;
    return nullptr;
}

} // namespace bq
