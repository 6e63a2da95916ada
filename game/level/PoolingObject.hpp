#pragma once
#include <vector>

#include "game/common/SingletonBehaviour.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

/// The level's projectile pool: `amountToPool` copies of the template, made at start, never grown.
class PoolingObject : public SingletonBehaviour<PoolingObject> {
public:
    Handle<SceneObject> objectToPool;
    int amountToPool = 10;
    std::vector<Handle<SceneObject>> pooledObjects;

    void start() override;
    /// The first copy not active in the scene, or none when all are in flight.
    SceneObject* GetPooledObject();
};

} // namespace bq
