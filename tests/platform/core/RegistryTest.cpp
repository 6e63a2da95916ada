#include <gtest/gtest.h>

#include "platform/core/Registry.hpp"

namespace bq {
namespace {

class RenamedThing : public Component {
public:
    float strength = 0;
    int beats = 0;
    void beat() { ++beats; }
};

class RenamedChild : public RenamedThing {};

BQ_COMPONENT(RenamedThing) {
    type.field("strength", &RenamedThing::strength)
        .method("beat", &RenamedThing::beat)
        .oldName("StaraStvar")
        .oldFieldName("jacina", "strength")
        .oldMethodName("udari", "beat");
}
BQ_COMPONENT(RenamedChild) { type.base("RenamedThing"); }

// Files written before a rename still load: the old names find the same type, field and method,
// and the registry can say what each is called now.
TEST(Registry, OlderNamesFindTheRenamedTypeFieldAndMethod) {
    const Registry& r = Registry::instance();
    const ComponentType* t = r.find("StaraStvar");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t, r.find("RenamedThing"));
    EXPECT_EQ(r.currentName("StaraStvar"), "RenamedThing");
    EXPECT_EQ(r.currentName("RenamedThing"), "");
    EXPECT_EQ(r.currentName("Nothing"), "");

    EXPECT_EQ(t->field("jacina"), t->field("strength"));
    EXPECT_EQ(t->currentFieldName("jacina"), "strength");
    EXPECT_EQ(t->currentFieldName("strength"), "");
    EXPECT_EQ(t->field("snaga"), nullptr);

    RenamedThing thing;
    ASSERT_NE(t->method("udari"), nullptr);
    t->method("udari")->call(thing, {});
    EXPECT_EQ(thing.beats, 1);
    EXPECT_EQ(t->currentMethodName("udari"), "beat");

    // A derived type answers to its base's older field and method names.
    const ComponentType* child = r.find("RenamedChild");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->field("jacina"), t->field("strength"));
    EXPECT_EQ(child->currentMethodName("udari"), "beat");
}

} // namespace
} // namespace bq
