/*
 * Checks the small helpers for collections, numbers, nested dictionaries, components and
 * transforms, mostly at their edges: empty input, absent items, null and coincident points. The
 * collection, number and dictionary tests need no engine; the scene tests run on the engine
 * fixture, which supplies the log and the clock they check against. Where a helper draws random
 * numbers, ScriptedRandom can supply known draws so that the exact result can be stated. Shuffles
 * are lazy sequences, so their work happens when Read walks them, not when they are made.
 */
#include "tests/support/EngineFixture.h"

#include "engine/render/CanvasGroup.h"
#include "engine/render/RectMask2D.h"
#include "engine/ui/Widgets.h"
#include "foundation/gui/extensions/BehaviourExtensions.h"
#include "foundation/gui/extensions/CollectionExtensions.h"
#include "foundation/gui/extensions/MathExtensions.h"
#include "foundation/gui/extensions/MultiKeyDictionary.h"
#include "foundation/gui/extensions/NodeExtensions.h"
#include "foundation/gui/extensions/TransformExtensions.h"

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

using Common::Extensions::CollectionExtensions;
using Common::Extensions::TransformExtensions;
using engine::GameObject;

// Draws a fixed sequence of numbers (the generator the helpers are handed).
struct ScriptedRandom {
    // Handed out in order and started over when used up; with none given, each draw is the
    // minimum.
    std::vector<int> next;
    double fraction = 0.0;
    std::size_t i = 0;
    int Next(int min, int max) {
        int v = next.empty() ? min : next[i++ % next.size()];
        // The upper bound is exclusive, so a scripted 2 in the range [0, 2) becomes 1. The range
        // must not be empty, because std::clamp needs its lower bound to be no greater than its
        // upper one.
        return std::clamp(v, min, max - 1);
    }
    double NextDouble() { return fraction; }
};

// Walks the sequence from its beginning on each call, so reading a shuffle twice shuffles twice.
template <typename S>
std::vector<int> Read(const S& sequence) {
    std::vector<int> out;
    for (int x : sequence) out.push_back(x);
    return out;
}

TEST(CollectionExtensionsTest, NeighboursWrapAroundAndAbsentItemsGiveTheEnds) {
    std::vector<std::string> v{"a", "b", "c"};
    EXPECT_EQ(CollectionExtensions::NextOf(v, std::string("c")), "a");
    EXPECT_EQ(CollectionExtensions::NextOf(v, std::string("a")), "b");
    EXPECT_EQ(CollectionExtensions::PrevOf(v, std::string("a")), "c");
    EXPECT_EQ(CollectionExtensions::PrevOf(v, std::string("c")), "b");
    EXPECT_EQ(CollectionExtensions::NextOf(v, std::string("x")), "a");
    // The same answer as for "a", so the result alone does not tell a caller whether the item was
    // found.
    EXPECT_EQ(CollectionExtensions::PrevOf(v, std::string("x")), "c");
    // With no elements there is no end to fall back on, so this is an error and not a default
    // value.
    EXPECT_THROW(CollectionExtensions::NextOf(std::vector<int>{}, 1), std::invalid_argument);
}

TEST(CollectionExtensionsTest, IndexOfFindsTheFirstEqualElementAndSharedObjectsByIdentity) {
    // A list has no random access, so the search has to work by walking.
    std::list<int> l{4, 7, 7, 9};
    EXPECT_EQ(CollectionExtensions::IndexOf(l, 7), 1);
    EXPECT_EQ(CollectionExtensions::IndexOf(l, 5), -1);
    // Both point to the value 1. Comparing the values would find seat 0; comparing the pointers
    // finds seat 1.
    auto a = std::make_shared<int>(1), b = std::make_shared<int>(1);
    std::vector<std::shared_ptr<int>> seats{a, b};
    EXPECT_EQ(CollectionExtensions::IndexOf(seats, b), 1);
}

TEST(CollectionExtensionsTest, SumsMaximaAndWeightedChoice) {
    std::vector<int> none;
    auto self = [](int x) { return x; };
    EXPECT_EQ(CollectionExtensions::Sum(none, self), 0.0f);
    // The smallest int marks an empty collection, so a caller cannot tell it from a real maximum
    // of that value.
    EXPECT_EQ(CollectionExtensions::Max(none, self), INT_MIN);
    EXPECT_EQ(CollectionExtensions::Max(std::vector<int>{3, -1, 8}, self), 8);
    std::vector<int> weights{1, 3};
    struct Case {
        float r;
        int expected;
    };
    // The weights add up to 4 and r is scaled by that sum. 0.25 gives 1.0, which still belongs to
    // the first item because its upper edge is included; 0.26 gives 1.04 and falls to the second.
    // An r of 1.0 gives 4, the edge of the last item, and must not run past it.
    for (Case c : {Case{0.25f, 1}, Case{0.26f, 3}, Case{0.0f, 1}, Case{1.0f, 3}})
        EXPECT_EQ(CollectionExtensions::Weighted(weights, self, c.r), c.expected) << c.r;
    // An empty collection yields a default-constructed element instead of failing.
    EXPECT_EQ(CollectionExtensions::Weighted(std::vector<std::string>{}, [](const std::string&) { return 1; }, 0.5f), "");
    ScriptedRandom random{{}, 0.26};
    // The weighted form draws a fraction, here 0.26, while the plain form below draws an index.
    EXPECT_EQ(CollectionExtensions::Random(weights, self, random), 3);
    ScriptedRandom index{{1}};
    EXPECT_EQ(CollectionExtensions::Random(std::vector<char>{'x', 'y', 'z'}, index), 'y');
}

TEST(CollectionExtensionsTest, ShuffleYieldsAFreshPermutationOnEveryRead) {
    std::vector<int> source{1, 2, 3};
    Common::Extensions::PseudoRandom random(7);
    auto shuffled = CollectionExtensions::Shuffle(source, random);
    std::vector<int> first = Read(shuffled);
    std::vector<int> second = Read(shuffled);
    // Only the contents are checked, not that the two orders differ, because two shuffles of three
    // items may well come out the same.
    for (auto* read : {&first, &second}) {
        std::vector<int> sorted = *read;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, source);
    }
    // Fisher-Yates with j drawn from [i, n): the draws 2, 2, 2 give 3, then the 1 moved into
    // its place, then 2.
    ScriptedRandom scripted{{2, 2, 2}};
    auto fixed = CollectionExtensions::Shuffle(source, scripted);
    EXPECT_EQ(Read(fixed), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(source, (std::vector<int>{1, 2, 3})) << "the source is untouched";
}

TEST(CollectionExtensionsTest, ShuffleKeepsATemporarySourceAndReadsANamedOneWhenReadingStarts) {
    Common::Extensions::PseudoRandom random(11);
    // The source vector ends with this statement; the sequence holds its own.
    auto fromTemporary = CollectionExtensions::Shuffle(std::vector<int>{1, 2, 3, 4}, random);
    std::vector<int> read = Read(fromTemporary);
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (std::vector<int>{1, 2, 3, 4}));
    // The first read must not use up the source that the sequence keeps.
    read = Read(fromTemporary);
    EXPECT_EQ(read.size(), 4u) << "a second read copies it again";

    std::vector<int> named{1, 2};
    auto fromNamed = CollectionExtensions::Shuffle(named);
    // Added after the sequence was made but before it is read, and still seen. The sequence refers
    // to the named vector and does not own it, so the vector has to outlive the reading.
    named.push_back(3);
    std::vector<int> seen = Read(fromNamed);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3})) << "the copy is taken when reading starts";
}

enum class Suit { Hearts, Spades };

// The unnamed parameter carries only the type, which lets generic code select this table by
// overload.
constexpr auto EnumNames(Suit) {
    return Common::Serialization::Names<Suit>({{Suit::Hearts, "Hearts"}, {Suit::Spades, "Spades"}});
}

TEST(CollectionExtensionsTest, ToArrayViewsTheSameArrayOrRefusesAnotherType) {
    auto values = Common::Extensions::EnumValues<Suit>();
    auto suits = CollectionExtensions::ToArray<Suit>(values);
    ASSERT_TRUE(suits);
    EXPECT_EQ(suits->items, (std::vector<Suit>{Suit::Hearts, Suit::Spades}));
    // The same address, so the typed view shares the array and a change through one would show in
    // the other.
    EXPECT_EQ(static_cast<const void*>(suits.get()), static_cast<const void*>(values.get()));
    EXPECT_EQ(CollectionExtensions::ToArray<Suit>(nullptr), nullptr);
    // Refused although int is the underlying type of Suit: the element type has to match exactly.
    EXPECT_THROW(CollectionExtensions::ToArray<int>(values), std::bad_cast);
}

TEST(MathExtensionsTest, SignsMatchOnlyWhenBothAreTheSame) {
    using Common::Extensions::MathExtensions;
    // Zero counts as a sign of its own: it differs from 5 but matches another zero. Testing
    // whether the product is positive would get the zero pair wrong.
    EXPECT_FALSE(MathExtensions::HasSameSign(0, 5));
    EXPECT_TRUE(MathExtensions::HasSameSign(-2, -7));
    EXPECT_TRUE(MathExtensions::HasSameSign(0.0f, 0.0f));
    EXPECT_FALSE(MathExtensions::HasSameSign(3.5, -0.1));
}

TEST(MultiKeyDictionaryTest, ReadingAnAbsentKeyAddsAnEmptyInnerDictionary) {
    MultiKeyDictionary<std::string, int, double> d;
    EXPECT_FALSE(d.ContainsKey("a", 1));
    // Indexing inserts, so a mere look-up changes the size. ContainsKey is the way to ask about a
    // pair of keys.
    EXPECT_TRUE(d["a"].empty());
    EXPECT_EQ(d.size(), 1u);
    d["a"][1] = 2.5;
    EXPECT_TRUE(d.ContainsKey("a", 1));
    EXPECT_FALSE(d.ContainsKey("a", 2));
}

using SceneExtensionsTest = testsupport::EngineFixture;

TEST_F(SceneExtensionsTest, ChecksLogOnlyFailuresAtTheirLevel) {
    GameObject* o = GameObject::Create("holder");
    auto* c = o->AddComponent<engine::CanvasGroup>();
    using Common::Extensions::BehaviourExtensions;
    EXPECT_TRUE(BehaviourExtensions::Check(c, "grid", true, engine::LogLevel::Error));
    EXPECT_FALSE(BehaviourExtensions::Check(c, "grid", false, engine::LogLevel::Error));
    EXPECT_FALSE(BehaviourExtensions::Check(c, "grid", false, engine::LogLevel::Warning));
    // A level that is neither error nor warning is written as information, which is the single
    // info line counted below.
    EXPECT_FALSE(BehaviourExtensions::Check(c, "grid", false, engine::LogLevel::Exception));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "'holder (engine.CanvasGroup)' has invalid 'grid' value"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "has invalid 'grid' value"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "has invalid 'grid' value"), 1);
    BehaviourExtensions::ImportantInfo(c, "done");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "<color=green>done</color>"), 1);
    EXPECT_EQ(BehaviourExtensions::GetOrAddComponent<engine::CanvasGroup>(c), c);
    auto* added = BehaviourExtensions::GetOrAddComponent<engine::RectMask2D>(c);
    EXPECT_EQ(o->GetComponent<engine::RectMask2D>(), added);
    // Without a component there is no object to add to, so null comes back.
    EXPECT_EQ(BehaviourExtensions::GetOrAddComponent<engine::RectMask2D>(nullptr), nullptr);
    int calls = 0;
    BehaviourExtensions::DelayedCall(c, 0.5, [&] { ++calls; });
    // The owner is destroyed before the 0.5 s are up, and the call still happens. A callback that
    // uses the component therefore has to check for itself that it is still there.
    GameObject::Destroy(o);
    Runner().RunSeconds(0.6);
    EXPECT_EQ(calls, 1) << "the component plays no part";
}

TEST_F(SceneExtensionsTest, ChildSearchesFollowTheirOrders) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root);
    GameObject* b = GameObject::Create("b", root);
    GameObject* target = GameObject::Create("x", a);  // grandchild under the first child
    GameObject* later = GameObject::Create("x", b);
    GameObject::Create("a1", a);
    (void)later;
    // Both objects named "x" are at the same depth; the one under the first child wins.
    EXPECT_EQ(TransformExtensions::FindChildRecursive(root->Transform(), "x"), &target->Transform());
    EXPECT_EQ(TransformExtensions::FindChildRecursive(root->Transform(), "none"), nullptr);
    std::vector<std::string> names;
    for (auto* t : TransformExtensions::AllChilrensRecursive(root->Transform())) names.push_back(t->GetGameObject().Name());
    // Level by level: the two children first, then the grandchildren in the order of their
    // parents. The starting transform is not part of the result.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "x", "a1", "x"}));
    EXPECT_TRUE(TransformExtensions::AllChilrensRecursive(target->Transform()).empty());

    a->AddComponent<engine::CanvasGroup>();
    // An inactive child is left out of the component search, so only the group on "a" is counted.
    b->SetActive(false);
    b->AddComponent<engine::CanvasGroup>();
    using Common::Extensions::NodeExtensions;
    EXPECT_EQ(NodeExtensions::GetGenericComponentsInChildren<engine::CanvasGroup>(*root).size(), 1u);
    EXPECT_EQ(NodeExtensions::GetGenericComponentInParent<engine::CanvasGroup>(*target), a->GetComponent<engine::CanvasGroup>());
}

TEST_F(SceneExtensionsTest, TransformGeometryWorksInWorldSpace) {
    GameObject* canvas = engine::Widgets::MakeCanvas("Canvas");
    GameObject* parent = GameObject::Create("parent", canvas);
    // A turned parent makes local and world values differ, so a helper that wrote world values
    // straight into local fields would be caught.
    parent->Transform().localRotation = 45;
    GameObject* o = GameObject::Create("o", parent);
    TransformExtensions::SetGlobal(o->Transform(), {100, 200, 3}, glm::vec3(0, 0, 30), {2, 2, 1});
    EXPECT_NEAR(o->Transform().Position().x, 100, 0.01);
    EXPECT_NEAR(TransformExtensions::WorldPosition(o->Transform()).z, 3, 0.01);
    EXPECT_NEAR(o->Transform().WorldRotation(), 30, 0.01);
    // The offset is (3, 4, 0), whose length is 5.
    EXPECT_NEAR(TransformExtensions::GetDistanceTo(o->Transform(), glm::vec3(103, 204, 3)), 5, 0.01);
    TransformExtensions::SetPosition_X(o->Transform(), 500);
    EXPECT_NEAR(o->Transform().Position().y, 200, 0.01);
    EXPECT_NEAR(o->Transform().Position().x, 500, 0.01);
    TransformExtensions::LookAt2D(o->Transform(), {500, 100, 0});  // straight below
    // The offset to the target is (0, -100), an angle of -90 degrees. The result is a quarter turn
    // less, so the object's up side is what faces the target.
    EXPECT_NEAR(o->Transform().WorldRotation(), -180, 0.01);
    // The axis is taken in the object's own space. After the half turn its up points down in the
    // world, so the point at y = 50 is on that side of y = 200 and the one at y = 300 is not.
    EXPECT_TRUE(TransformExtensions::CheckSideTo(o->Transform(), {0, 1, 0}, {500, 50, 0}));
    EXPECT_FALSE(TransformExtensions::CheckSideTo(o->Transform(), {0, 1, 0}, {500, 300, 0}));
    TransformExtensions::ResetLocal(o->Transform());
    EXPECT_EQ(o->Transform().LocalPosition(), glm::vec2(0, 0));
    EXPECT_EQ(o->Transform().localScale, glm::vec3(1, 1, 1));
    // The direction from a point to itself has no length to divide by, so the result is not
    // finite. Callers that may be at the target have to check for this.
    glm::vec3 direction = TransformExtensions::GetDirectionTo(o->Transform(), TransformExtensions::WorldPosition(o->Transform()));
    EXPECT_FALSE(std::isfinite(direction.x)) << "coincident points";
}

}  // namespace
