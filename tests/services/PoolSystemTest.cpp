// The keyed pool: first in, first out per key; instances destroyed while idle drop out; a template
// without the pooled component is refused.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/PoolSystem.h"

namespace sb {
namespace {

struct Pooled : Component {};

TEST(PoolSystem, HandsOutTheOldestIdleInstanceOfItsKeyAndSkipsDestroyedOnes) {
    World world;
    auto& pool = world.CreateObject("Pool").Add<PoolSystem<Pooled>>();
    auto prefab = MakeTemplate("Thing", [](GameObject& root) { root.Add<Pooled>(); });
    EXPECT_EQ(pool.GetIntanceFromPool("A"), nullptr) << "no queue for the key yet";

    Pooled* a1 = pool.CreateInstance(*prefab);
    Pooled* a2 = pool.CreateInstance(*prefab);
    Pooled* a3 = pool.CreateInstance(*prefab);
    Pooled* b1 = pool.CreateInstance(*prefab);
    ASSERT_TRUE(a1 && a2 && a3 && b1);
    EXPECT_EQ(a1->GetTransform().Parent(), nullptr) << "copies are scene roots";
    for (Pooled* p : {a1, a2, a3})
        pool.ReturnInstanceToPool("A", *p);
    pool.ReturnInstanceToPool("B", *b1);

    world.Destroy(a2->Owner());  // destroyed while idle (by anyone): it no longer counts
    EXPECT_EQ(pool.IdleCount("A"), 2);
    world.StepFrames(1);
    EXPECT_EQ(pool.GetIntanceFromPool("A"), a1);
    EXPECT_EQ(pool.GetIntanceFromPool("A"), a3);
    EXPECT_EQ(pool.GetIntanceFromPool("A"), nullptr) << "queue empty";
    EXPECT_EQ(pool.GetIntanceFromPool("B"), b1);

    // A queue keeps its order across growth of its buffer.
    std::vector<Pooled*> many;
    for (int i = 0; i < 11; ++i)
        many.push_back(pool.CreateInstance(*prefab));
    for (int i = 0; i < 5; ++i)
        pool.ReturnInstanceToPool("A", *many[size_t(i)]);
    EXPECT_EQ(pool.GetIntanceFromPool("A"), many[0]);
    for (int i = 5; i < 11; ++i)
        pool.ReturnInstanceToPool("A", *many[size_t(i)]);
    for (int i = 1; i < 11; ++i)
        EXPECT_EQ(pool.GetIntanceFromPool("A"), many[size_t(i)]);
}

TEST(PoolSystem, TemplateWithoutThePooledComponentOnItsRootIsRefused) {
    World world;
    auto& pool = world.CreateObject("Pool").Add<PoolSystem<Pooled>>();
    auto wrong = MakeTemplate("Empty", [](GameObject& root) {
        root.GetWorld().CreateObject("Child", &root.GetTransform()).Add<Pooled>();  // not on the root
    });
    const size_t objects = world.ObjectCount();
    LogCapture log;
    EXPECT_EQ(pool.CreateInstance(*wrong), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "template 'Empty' has no pooled component on its root"));
    world.StepFrames(1);
    EXPECT_EQ(world.ObjectCount(), objects) << "the copy is destroyed";
}

}  // namespace
}  // namespace sb
