// Transforms: world/local conversion, re-parenting that keeps the world pose, sibling order.
#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace sb {
namespace {

// The tolerance applies to each axis separately, not to the distance between the points.
void ExpectPositionNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, WorldPositionFollowsParentChain) {
    World w;
    Transform& a = w.CreateObject("a").GetTransform();
    Transform& b = w.CreateObject("b", &a).GetTransform();
    a.SetLocalPosition({0, 0, 10});
    a.SetLocalEulerAngles({0, 90, 0});
    a.SetLocalScale({2, 2, 2});
    b.SetLocalPosition({0, 0, 1});
    ExpectPositionNear(b.Position(), {2, 0, 10});  // local +z turned to +x by the yaw, doubled
    // The setter has to invert the parent's pose: the offset from the parent is (0, 0, -10),
    // undoing the yaw turns it into (10, 0, 0), and dividing by the scale 2 gives the local (5, 0,
    // 0).
    b.SetPosition({0, 0, 0});
    ExpectPositionNear(b.LocalPosition(), {5, 0, 0});  // undo the parent's move, yaw and scale
    ExpectPositionNear(b.Position(), {0, 0, 0});
}

TEST(Transform, ReparentKeepsWorldPose) {
    World w;
    Transform& a = w.CreateObject("a").GetTransform();
    Transform& b = w.CreateObject("b").GetTransform();
    Transform& c = w.CreateObject("c", &a).GetTransform();
    a.SetPosition({1, 2, 3});
    a.SetLocalEulerAngles({0, 0, 45});
    b.SetPosition({-4, 0, 7});
    b.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({1, 0, 0});
    Vector3 before = c.Position();
    Quaternion rotBefore = c.Rotation();
    c.SetParent(&b);
    ExpectPositionNear(c.Position(), before);
    EXPECT_LT(Quaternion::Angle(c.Rotation(), rotBefore), 0.01f);
    // The new parent is scaled by 2, so the local scale has to become 0.5 for the world scale to
    // stay 1.
    ExpectPositionNear(c.LossyScale(), {1, 1, 1});
    c.SetParent(nullptr, false);
    EXPECT_EQ(c.Parent(), nullptr);
}

TEST(Transform, SiblingOrder) {
    World w;
    Transform& p = w.CreateObject("p").GetTransform();
    Transform& x = w.CreateObject("x", &p).GetTransform();
    Transform& y = w.CreateObject("y", &p).GetTransform();
    Transform& z = w.CreateObject("z", &p).GetTransform();
    // The order goes from x, y, z to z, x, y here, and to z, y, x once x is made last. An index
    // past the end, such as Child(3), gives null.
    z.SetSiblingIndex(0);
    EXPECT_EQ(p.Child(0), &z);
    EXPECT_EQ(p.Child(1), &x);
    x.SetAsLastSibling();
    EXPECT_EQ(p.Child(2), &x);
    EXPECT_EQ(y.SiblingIndex(), 1);
    EXPECT_EQ(p.Child(3), nullptr);
    EXPECT_EQ(p.ChildCount(), 3);
}

TEST(Transform, DeepHierarchyRecomputesAfterAncestorMoves) {
    World w;
    Transform* t = &w.CreateObject("0").GetTransform();
    Transform& root = *t;
    for (int i = 1; i < 20; ++i) {
        t = &w.CreateObject(std::to_string(i), t).GetTransform();
        t->SetLocalPosition({0, 1, 0});
    }
    // Reading the leaf before the root moves matters: if this read caches a world position, the
    // move below must invalidate it through all 19 levels, or the second check would still see x =
    // 0.
    ExpectPositionNear(t->Position(), {0, 19, 0});
    root.SetLocalPosition({5, 0, 0});
    ExpectPositionNear(t->Position(), {5, 19, 0});
}

}  // namespace
}  // namespace sb
