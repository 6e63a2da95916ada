/*
 * Checks that a handle stops resolving when its object is really gone. Destruction takes effect at
 * the end of a frame, so the tests run one frame between destroy and the check.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"
#include "support/TestEngine.hpp"

namespace bq {

static_assert(std::is_trivially_copyable_v<Handle<SceneObject>>, "handles are plain values");
// There is room for the id alone, so a handle cannot also carry a cached pointer.
static_assert(sizeof(Handle<SceneObject>) == sizeof(ObjectId));
static_assert(ObjectId{}.isNull(), "a zero id means none");

TEST(Handle, ReadsAbsentOnceTheTargetIsDestroyedAtTheEndOfTheFrame) {
    test::TestEngine t;
    SceneObject& o = t.make("crate");
    Handle<SceneObject> h(o);
    ASSERT_TRUE(h);
    o.destroy();
    EXPECT_TRUE(h) << "destruction is deferred to the end of the frame";
    t.frames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(h.get(), nullptr);
}

TEST(Handle, AReusedSlotDoesNotRevive) {
    test::TestEngine t;
    SceneObject& a = t.make("a");
    Handle<SceneObject> h(a);
    a.destroy();
    t.frames(1);
    SceneObject& b = t.make("b"); // likely reuses the freed slot
    // Must hold whether or not the slot was reused.
    EXPECT_FALSE(h);
    EXPECT_TRUE(Handle<SceneObject>(b));
}

} // namespace bq
