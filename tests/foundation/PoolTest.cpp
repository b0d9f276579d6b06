// Pools of scene items: pre-creation, growth by one, order, placement, reset and the cap.
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "foundation/pool/NonExpandablePoolItems.h"
#include "foundation/pool/PoolHelper.h"
#include "tests/support/EngineFixture.h"

#include <glm/gtc/quaternion.hpp>

namespace {

using Common::Pool::ExpandablePoolItems;
using Common::Pool::IItemPool;
using Common::Pool::IPool;
using Common::Pool::NonExpandablePoolItems;
using Common::Pool::PoolHandle;
using Common::Pool::PoolHelper;

// A pooled item that notes where it stood when it became active.
class Chip : public engine::Component, public IItemPool<Chip> {
public:
    // The handle gives null once the pool has been destroyed, so a caller has to check the result
    // before using it.
    IPool<Chip>* ExpandablePool() const override { return pool.Get(); }
    void SetExpandablePool(PoolHandle<Chip> value) override { pool = value; }
    void Init() override {}
    void RemoveObject() override {
        // An item whose pool is gone takes the null branch here: nothing happens, and it stays
        // active where it is.
        if (auto* p = pool.Get()) p->PutBack(this);
    }
    std::string ToString() const override { return GetGameObject().Name(); }

    // Both fields start at -1, a value that none of the placements below use, so an activation
    // that never happened cannot pass for a correct one.
    glm::vec2 enabledAt{-1, -1};
    float enabledRotation = -1;

protected:
    // The place is read at the moment of activation, so a pool that activated the item first and
    // moved it afterwards would leave the old place recorded here.
    void OnEnabled() override {
        enabledAt = Transform().Position();
        enabledRotation = Transform().WorldRotation();
    }

private:
    PoolHandle<Chip> pool;
};

class PoolTest : public testsupport::EngineFixture {
protected:
    // The returned function captures the fixture, and `made` counts every item created through it.
    // The count tells new items from reused ones.
    ExpandablePoolItems<Chip>::CreatorDelegate Creator() {
        return [this] {
            ++made;
            return engine::GameObject::Create("Chip " + std::to_string(made))->AddComponent<Chip>();
        };
    }
    // The root stands away from the origin so that a test can tell whether a copy kept the
    // template's place.
    static engine::Prefab ChipPrefab() {
        return {"Chip", [](engine::GameObject& root) {
                    root.Transform().anchoredPosition = {100, 50};
                    root.AddComponent<Chip>();
                }};
    }
    // The helper hands out the interface, so the count is reached by a cast to the concrete pool.
    // Casting to a reference throws if the pool is of another type.
    static int InitItem(const std::shared_ptr<IPool<Chip>>& pool) {
        return dynamic_cast<ExpandablePoolItems<Chip>&>(*pool).InitItem();
    }
    int made = 0;
};

TEST_F(PoolTest, PreCreatedItemsWaitInactiveAndAnEmptyQueueGrowsByOne) {
    auto pool = std::make_shared<ExpandablePoolItems<Chip>>(Creator(), 3);
    EXPECT_EQ(pool->Size(), 3);
    EXPECT_EQ(pool->InitItem(), 3);
    std::vector<engine::Ptr<Chip>> taken;
    for (int i = 0; i < 3; ++i) {
        taken.push_back(pool->GetItem());
        ASSERT_TRUE(taken.back());
        EXPECT_TRUE(taken.back()->GetGameObject().ActiveSelf());
        EXPECT_EQ(taken.back()->ExpandablePool(), pool.get());
    }
    // InitItem counts the items created, not those waiting, so it is still 3 with the queue empty.
    EXPECT_EQ(pool->InitItem(), 3);
    EXPECT_EQ(made, 3);
    // With nothing waiting, this call creates one item and hands it straight out: the count goes
    // to 4 while Size stays 0.
    auto fourth = pool->GetItem();
    ASSERT_TRUE(fourth);
    EXPECT_EQ(pool->InitItem(), 4);
    EXPECT_EQ(pool->Size(), 0);

    // The items return in the order 2, 0, fourth, which differs from the order they were taken in,
    // so the checks below prove a first-in, first-out queue and not a stack.
    taken[2]->RemoveObject();
    taken[0]->RemoveObject();
    fourth->RemoveObject();
    EXPECT_EQ(pool->Size(), 3);
    EXPECT_FALSE(taken[2]->GetGameObject().ActiveSelf());
    // Back out in the order they came back.
    EXPECT_EQ(pool->GetItem(), taken[2]);
    EXPECT_EQ(pool->GetItem(), taken[0]);
    EXPECT_EQ(pool->GetItem(), fourth);
}

TEST_F(PoolTest, AnItemAskedForAtAPlaceIsThereWhenItBecomesActive) {
    auto pool = std::make_shared<ExpandablePoolItems<Chip>>(Creator(), 1);
    auto chip = pool->GetItem({300.0f, 200.0f, 0.0f}, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->enabledAt, glm::vec2(300.0f, 200.0f));
    EXPECT_NEAR(chip->enabledRotation, 30.0f, 1e-3f);
}

TEST_F(PoolTest, ResetForgetsTheQueueAndTheCountButItemsStillComeBack) {
    auto pool = std::make_shared<ExpandablePoolItems<Chip>>(Creator(), 2);
    auto out = pool->GetItem();
    // One item is out and one is waiting. Reset drops both from its counts without destroying
    // them, so the next request has to create a third.
    pool->Reset();
    EXPECT_EQ(pool->Size(), 0);
    EXPECT_EQ(pool->InitItem(), 0);
    auto fresh = pool->GetItem();
    EXPECT_EQ(made, 3);  // two older items still exist in the scene
    EXPECT_EQ(pool->InitItem(), 1);
    EXPECT_NE(fresh, out);
    // The item still holds its handle to the pool, so it joins the queue even though it was made
    // before the reset.
    out->RemoveObject();
    EXPECT_EQ(pool->Size(), 1);
    EXPECT_EQ(pool->GetItem(), out);
}

TEST_F(PoolTest, ANonExpandingPoolStopsAtItsCap) {
    // Five items are asked for under a cap of two, so pre-creation also stops at two.
    auto pool = std::make_shared<NonExpandablePoolItems<Chip>>(Creator(), 5, 2);
    EXPECT_EQ(pool->Size(), 2);
    EXPECT_EQ(pool->InitItem(), 2);
    auto a = pool->GetItem();
    auto b = pool->GetItem();
    EXPECT_TRUE(a && b);
    // With both items out, each form of GetItem returns an empty pointer, and `made` shows that
    // the creator was not called again.
    EXPECT_FALSE(pool->GetItem());
    EXPECT_FALSE(pool->GetItem({1, 1, 0}, glm::quat(1, 0, 0, 0)));
    EXPECT_EQ(made, 2);
    b->RemoveObject();
    EXPECT_EQ(pool->GetItem(), b);
}

TEST_F(PoolTest, HelperPoolsCopyTemplatesFromAPrefabAPathOrACreator) {
    auto atRoot = PoolHelper::CreatePool<Chip>(ChipPrefab(), 2);
    EXPECT_EQ(atRoot->Size(), 2);
    auto chip = atRoot->GetItem();
    EXPECT_EQ(chip->GetGameObject().Parent(), nullptr);

    auto* holder = engine::GameObject::Create("Holder");
    // The holder is moved off centre so that a copy placed relative to it would land somewhere
    // other than the template's place.
    holder->Transform().anchoredPosition = {-200, -100};
    auto under = PoolHelper::CreatePool<Chip>(ChipPrefab(), holder, 1);
    auto placed = under->GetItem();
    EXPECT_EQ(placed->GetGameObject().Parent(), holder);
    EXPECT_EQ(placed->Transform().Position(), glm::vec2(960 + 100, 540 + 50));  // the template's world place

    engine::Prefabs::Add(ChipPrefab());
    auto byPath = PoolHelper::CreatePool<Chip>("Chip", holder, 1);
    EXPECT_EQ(byPath->Size(), 1);
    auto byCreator = PoolHelper::CreatePool<Chip>(Creator(), 2);
    EXPECT_EQ(InitItem(byCreator), 2);
    // No warning may exist up to here, since the failing cases below count theirs from zero.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    // An unknown path still yields a usable pool object, but one that is empty and cannot grow;
    // the only sign is one warning naming the path.
    auto missing = PoolHelper::CreatePool<Chip>("Nowhere/Chip", holder, 3);
    EXPECT_EQ(missing->Size(), 0);
    EXPECT_FALSE(missing->GetItem());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Nowhere/Chip"), 1);
    // This prefab's root has no Chip, so there is nothing to pool, and the result is again an
    // empty pool with a warning.
    auto wrong = PoolHelper::CreatePool<Chip>(engine::Prefab{"Empty", [](engine::GameObject&) {}}, 1);
    EXPECT_EQ(wrong->Size(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "has no"), 1);
    EXPECT_EQ(log.Errors(), 0);
    // Registered prefabs are reached through static calls and not through the fixture, so "Chip"
    // is removed here to keep it from later tests.
    engine::Prefabs::Clear();
}

TEST_F(PoolTest, AnItemOutlivingItsPoolHasNoPoolToGoBackTo) {
    auto pool = std::make_shared<ExpandablePoolItems<Chip>>(Creator(), 1);
    auto chip = pool->GetItem();
    // This drops the test's pointer to the pool. The item's handle does not keep the pool alive,
    // so it turns null.
    pool.reset();
    EXPECT_EQ(chip->ExpandablePool(), nullptr);
    chip->RemoveObject();
    EXPECT_TRUE(chip->GetGameObject().ActiveSelf());
}

}  // namespace
