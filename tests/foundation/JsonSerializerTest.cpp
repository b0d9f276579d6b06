/*
 * Pins down the JSON text the serializer writes and the rules by which it reads text back into
 * records. Each record lists its members in a static JsonMembers function, which pairs keys with
 * member pointers and decides the order of the output. A table of golden cases checks both
 * directions: the written text must match to the letter, and the expected text must read back to
 * an equal record. Further tests cover shared and circular references, "$type" for values held
 * through a base class, number ranges and rounding, filling of existing members in place, and the
 * messages a failed read collects.
 */
#include "foundation/economics/RealMoneyCurrency.h"
#include "foundation/economics/SoftCurrency.h"
#include "foundation/serialization/JsonSerializer.h"
#include "tests/support/RecordEquality.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace Games::Shapes {

// Records "$type" can name without any registration: the declared class itself.
struct Plain {
    int sides = 0;
    // Pairs a JSON key with a pointer to the member, which is how the serializer reaches the
    // member in both directions.
    static constexpr auto JsonMembers() {
        return Common::Serialization::Members<Plain>(Common::Serialization::Field("sides", &Plain::sides));
    }
};
// The virtual destructor makes this class polymorphic, unlike Plain, so the two together cover
// both kinds of declared class.
struct Shape {
    virtual ~Shape() = default;
    int sides = 0;
    static constexpr auto JsonMembers() {
        return Common::Serialization::Members<Shape>(Common::Serialization::Field("sides", &Shape::sides));
    }
};

}  // namespace Games::Shapes

namespace {

using namespace Common::Serialization;
using Common::Economics::CurrencyCode;
using Common::Economics::ICurrency;
using Common::Economics::RealMoneyCurrency;
using Common::Economics::SoftCurrency;
using testsupport::RecordsEqual;

// A field declared before a property: the property is still written first.
struct FieldThenProperty {
    int a = 1;
    int b = 2;
    static constexpr auto JsonMembers() {
        return Members<FieldThenProperty>(Field("a", &FieldThenProperty::a), Property("b", &FieldThenProperty::b));
    }
};

// Has a field declared before a property, so the derived record's output also shows how the base's
// own members are ordered.
struct BaseRecord {
    int baseField = 0;
    int baseProperty = 0;
    static constexpr auto JsonMembers() {
        return Members<BaseRecord>(Field("baseField", &BaseRecord::baseField),
                                   Property("baseProperty", &BaseRecord::baseProperty));
    }
};

struct DerivedRecord : BaseRecord {
    int own = 0;
    // The second template argument names the base whose members are added. They follow the
    // record's own members, and properties come before fields within the base's part.
    static constexpr auto JsonMembers() { return Members<DerivedRecord, BaseRecord>(Field("own", &DerivedRecord::own)); }
};

// The two kinds of text differ when nothing is set: the empty optional is written as null, the
// plain string as "".
struct Texts {
    std::optional<std::string> text;
    std::string plain;
    static constexpr auto JsonMembers() {
        return Members<Texts>(Field("text", &Texts::text), Field("plain", &Texts::plain));
    }
};

struct Numbers {
    float single = 0;
    double dual = 0;
    int whole = 0;
    std::int64_t wide = 0;
    // A character type in C++, yet it has to be written and read as a number: 255 gives 255 in the
    // text, not a character.
    std::uint8_t small = 0;
    std::optional<int> maybe;
    static constexpr auto JsonMembers() {
        return Members<Numbers>(Field("single", &Numbers::single), Field("dual", &Numbers::dual),
                                Field("whole", &Numbers::whole), Field("wide", &Numbers::wide),
                                Field("small", &Numbers::small), Field("maybe", &Numbers::maybe));
    }
};

struct Item {
    int id = 0;
    // Left unset by many of the tests, which is why "name":null turns up in the expected texts.
    std::optional<std::string> name;
    static constexpr auto JsonMembers() { return Members<Item>(Field("id", &Item::id), Field("name", &Item::name)); }
};

// Lists and arrays are held through pointers that may be null, so "no list" and "an empty list"
// are different values and are written as null and [].
struct Collections {
    List<std::shared_ptr<Item>> items;
    Array<std::uint8_t> bytes;
    List<std::string> words;
    static constexpr auto JsonMembers() {
        return Members<Collections>(Field("items", &Collections::items), Field("bytes", &Collections::bytes),
                                    Field("words", &Collections::words));
    }
};

struct Balances {
    CurrencyCode code = CurrencyCode::coins;
    // The elements are declared as an interface, so the text must name each one's class for the
    // reader to know what to create.
    List<std::shared_ptr<ICurrency>> currencies;
    static constexpr auto JsonMembers() {
        return Members<Balances>(Field("code", &Balances::code), Field("currencies", &Balances::currencies));
    }
};

// Two references that may point to one and the same item, the smallest record in which sharing
// shows.
struct Pair {
    std::shared_ptr<Item> first;
    std::shared_ptr<Item> second;
    static constexpr auto JsonMembers() {
        return Members<Pair>(Field("first", &Pair::first), Field("second", &Pair::second));
    }
};

// Here the list itself is what the two members share, not its elements.
struct SharedLists {
    List<int> one;
    List<int> two;
    static constexpr auto JsonMembers() {
        return Members<SharedLists>(Field("one", &SharedLists::one), Field("two", &SharedLists::two));
    }
};

// Members its constructor fills, to see the reader fill them in place.
struct Prefilled {
    std::shared_ptr<Item> item = std::make_shared<Item>();
    List<std::shared_ptr<Item>> items = MakeList<std::shared_ptr<Item>>({std::make_shared<Item>()});
    Array<int> numbers = MakeArray<int>({7});
    // No text in these tests names this key, so its value has to survive reading.
    int untouched = 5;
    static constexpr auto JsonMembers() {
        return Members<Prefilled>(Field("item", &Prefilled::item), Field("items", &Prefilled::items),
                                  Field("numbers", &Prefilled::numbers), Field("untouched", &Prefilled::untouched));
    }
};

// ---- golden texts: written exactly so, and read back to an equal record ----

struct Golden {
    std::string name;
    std::string expected;
    // The record's type is hidden inside the two functions, so that cases with different records
    // fit into one vector.
    std::function<std::string()> write;
    std::function<::testing::AssertionResult(const std::string&)> readBack;
};

// Builds a golden case from a function that makes the record. Writing and reading back each call
// it anew, so neither check depends on what the other did to a record, and the lambdas hold it by
// value because they outlive this call.
template <typename T>
Golden Case(std::string name, std::function<T()> make, std::string expected) {
    return Golden{std::move(name), std::move(expected), [make] { return JsonSerializer::Serialize(make()); },
                  [make](const std::string& text) {
                      return RecordsEqual(make(), JsonSerializer::Deserialize<T>(text));
                  }};
}

std::vector<Golden> GoldenCases() {
    std::vector<Golden> cases;
    cases.push_back(Case<FieldThenProperty>("PropertiesBeforeFields", [] { return FieldThenProperty{}; },
                                            R"({"b":2,"a":1})"));
    cases.push_back(Case<DerivedRecord>(
        "OwnMembersBeforeBase",
        [] {
            DerivedRecord d;
            d.own = 3;
            d.baseField = 1;
            d.baseProperty = 2;
            return d;
        },
        R"({"own":3,"baseProperty":2,"baseField":1})"));
    cases.push_back(Case<Texts>("EscapesAndUnicode",
                                [] {
                                    Texts t;
                                    t.text = "\xC3\xA9\t\"\\/\x7F\x01\n\r\b\f";
                                    t.plain = "\xF0\x9F\x98\x80 ok";
                                    return t;
                                },
                                R"({"text":"\u00e9\t\"\\/)"
                                "\x7F"
                                R"(\u0001\n\r\b\f","plain":"\ud83d\ude00 ok"})"));
    cases.push_back(Case<Texts>("NullText", [] { return Texts{}; }, R"({"text":null,"plain":""})"));
    cases.push_back(Case<Numbers>("WholeFloatsGetPointZero",
                                  [] {
                                      Numbers n;
                                      n.single = 3;
                                      n.dual = 2;
                                      n.whole = -7;
                                      // Too large for a double to hold exactly, so a wrong last
                                      // digit would show that the value had passed through one.
                                      n.wide = std::numeric_limits<std::int64_t>::max();
                                      n.small = 255;
                                      n.maybe = 4;
                                      return n;
                                  },
                                  R"({"single":3.0,"dual":2.0,"whole":-7,"wide":9223372036854775807,"small":255,"maybe":4})"));
    // 0.1f is not exactly 0.1. Widened to a double and cut to 15 significant digits it reads
    // 0.100000001490116, while 0.25 is exact in binary and gains no digits.
    cases.push_back(Case<Numbers>("SinglesWidenedTo15Digits",
                                  [] {
                                      Numbers n;
                                      n.single = 0.1f;
                                      n.dual = 0.25;
                                      return n;
                                  },
                                  R"({"single":0.100000001490116,"dual":0.25,"whole":0,"wide":0,"small":0,"maybe":null})"));
    // 1e15 has 16 digits before the point, more than the 15 that are kept, so it goes to exponent
    // form. The mantissa still gets its ".0", which marks the number as floating.
    cases.push_back(Case<Numbers>("ExponentFormKeepsAPoint",
                                  [] {
                                      Numbers n;
                                      n.single = 0.5f;
                                      n.dual = 1e15;
                                      return n;
                                  },
                                  R"({"single":0.5,"dual":1.0E+15,"whole":0,"wide":0,"small":0,"maybe":null})"));
    // 1.5e-5 already takes the exponent form, with an exponent of at least two digits, whereas
    // 0.0001 in a later case is still written out.
    cases.push_back(Case<Numbers>("SmallExponentForm",
                                  [] {
                                      Numbers n;
                                      n.dual = -1.5e-5;
                                      return n;
                                  },
                                  R"({"single":0.0,"dual":-1.5E-05,"whole":0,"wide":0,"small":0,"maybe":null})"));
    // Infinity and NaN are written as bare words, which standard JSON does not know but this
    // reader accepts. NaN is not equal to itself, so the record comparison has to treat two of
    // them as equal.
    cases.push_back(Case<Numbers>("NotANumberAndInfinities",
                                  [] {
                                      Numbers n;
                                      n.single = std::numeric_limits<float>::infinity();
                                      n.dual = std::numeric_limits<double>::quiet_NaN();
                                      return n;
                                  },
                                  R"({"single":Infinity,"dual":NaN,"whole":0,"wide":0,"small":0,"maybe":null})"));
    cases.push_back(Case<Numbers>("NegativeInfinityAnd15Digits",
                                  [] {
                                      Numbers n;
                                      n.single = -std::numeric_limits<float>::infinity();
                                      n.dual = 0.0001;
                                      return n;
                                  },
                                  R"({"single":-Infinity,"dual":0.0001,"whole":0,"wide":0,"small":0,"maybe":null})"));
    cases.push_back(Case<Collections>("NullListsAndArrays", [] { return Collections{}; },
                                      R"({"items":null,"bytes":null,"words":null})"));
    cases.push_back(Case<Collections>("EmptyAndFilledLists",
                                      [] {
                                          Collections c;
                                          c.items = MakeList<std::shared_ptr<Item>>();
                                          c.bytes = MakeArray<std::uint8_t>({0, 17, 255});
                                          c.words = MakeList<std::string>({"a", "b"});
                                          return c;
                                      },
                                      R"({"items":[],"bytes":[0,17,255],"words":["a","b"]})"));
    // The record's own code and the currency's are separate values, RM and coins, and appear side
    // by side. "$type" follows the members of the object it describes.
    cases.push_back(Case<Balances>("TypeOfACoinsBalance",
                                   [] {
                                       Balances b;
                                       b.code = CurrencyCode::RM;
                                       b.currencies = MakeList<std::shared_ptr<ICurrency>>(
                                           {std::make_shared<SoftCurrency>(1000)});
                                       return b;
                                   },
                                   R"({"code":"RM","currencies":[{"CurrencyCode":"coins","Current":1000.0,)"
                                   R"("$type":"Common.Economics.SoftCurrency"}]})"));
    // The first meeting writes the item in full and closes it with an "$id"; the second writes
    // only a "$ref" to that id.
    cases.push_back(Case<Pair>("SharedInstanceOnceWithIdThenRef",
                               [] {
                                   Pair p;
                                   p.first = std::make_shared<Item>();
                                   p.first->id = 9;
                                   p.second = p.first;
                                   return p;
                               },
                               R"({"first":{"id":9,"name":null,"$id":"1"},"second":{"$ref":"1"}})"));
    // A JSON array has no keys and so no room for an "$id". A shared list is therefore wrapped in
    // an object that holds the elements under "$content".
    cases.push_back(Case<SharedLists>("SharedListWrappedWithContent",
                                      [] {
                                          SharedLists s;
                                          s.one = MakeList<int>({1, 2});
                                          s.two = s.one;
                                          return s;
                                      },
                                      R"({"one":{"$content":[1,2],"$id":"1"},"two":{"$ref":"1"}})"));
    return cases;
}

class GoldenText : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenText, IsWrittenExactlyAndReadsBackEqual) {
    const Golden& c = GetParam();
    std::string text = c.write();
    EXPECT_EQ(text, c.expected);
    // Reads the expected text, not the one just written, so a fault in writing does not also upset
    // the check of reading.
    EXPECT_TRUE(c.readBack(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Codec, GoldenText, ::testing::ValuesIn(GoldenCases()),
                         [](const auto& info) { return info.param.name; });

TEST(JsonSerializer, FloatingValuesKeepFifteenSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // 0.1 + 0.2 differs from 0.3 only in the 17th digit and so comes out as 0.3. The 18-digit
    // whole number is rounded to 15 digits and moves to exponent form, 99999999999999.9 has just
    // 15 and stays plain, and negative zero keeps its sign.
    for (const Case& c : {Case{123456789.123456789, "123456789.123457"}, Case{0.1 + 0.2, "0.3"},
                          Case{1e-300, "1.0E-300"}, Case{123456789012345678.0, "1.23456789012346E+17"},
                          Case{-0.0, "-0.0"}, Case{99999999999999.9, "99999999999999.9"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JsonSerializer::Serialize(c.value), c.text);
        // Whatever the form, our reader takes it back as a floating value.
        EXPECT_NEAR(JsonSerializer::Deserialize<double>(c.text), c.value, std::fabs(c.value) * 1e-14);
    }
}

TEST(JsonSerializer, SharedReferenceReadsBackAsOneInstance) {
    auto pair = JsonSerializer::Deserialize<Pair>(R"({"first":{"id":9,"$id":"1"},"second":{"$ref":"1"}})");
    // Two null pointers would also compare equal, so the first has to be there before the
    // comparison says anything.
    ASSERT_TRUE(pair.first);
    EXPECT_EQ(pair.first, pair.second);
    auto lists = JsonSerializer::Deserialize<SharedLists>(R"({"one":{"$content":[1,2],"$id":"1"},"two":{"$ref":"1"}})");
    ASSERT_TRUE(lists.one);
    EXPECT_EQ(lists.one, lists.two);
}

TEST(JsonSerializer, ReferenceTrackingStartsAfreshEachCall) {
    Pair p;
    p.first = std::make_shared<Item>();
    p.second = p.first;
    // If ids or the instances already met were carried over, the second call would give another id
    // or a bare "$ref" in place of the full item.
    EXPECT_EQ(JsonSerializer::Serialize(p), JsonSerializer::Serialize(p));
    // A shared instance met once in a call is written in full, without "$id".
    auto held = std::make_shared<Item>();
    // A second owner raises the pointer's use count to 2. That must not bring in an "$id", which
    // depends on how often the instance is met in the written graph.
    auto alias = held;
    EXPECT_EQ(JsonSerializer::Serialize(held), R"({"id":0,"name":null})");
}

// The id belongs in the first object, although the second reference turns up only later and inside
// a list. The writer therefore has to know of references further on by the time it finishes that
// object.
TEST(JsonSerializer, IdIsGivenToAnInstanceWhoseLaterReferenceComesDeeper) {
    struct Holder {
        std::shared_ptr<Item> item;
        List<std::shared_ptr<Item>> more;
        static constexpr auto JsonMembers() {
            return Members<Holder>(Field("item", &Holder::item), Field("more", &Holder::more));
        }
    };
    Holder h;
    h.item = std::make_shared<Item>();
    auto other = std::make_shared<Item>();
    // Ids follow the order in which instances are first written: the item met before the list gets
    // "1" and the other one "2", although the other one stands first in the list.
    h.more = MakeList<std::shared_ptr<Item>>({other, h.item, other});
    std::string text = JsonSerializer::Serialize(h);
    EXPECT_EQ(text, R"({"item":{"id":0,"name":null,"$id":"1"},"more":[{"id":0,"name":null,"$id":"2"},{"$ref":"1"},{"$ref":"2"}]})");
    auto back = JsonSerializer::Deserialize<Holder>(text);
    EXPECT_EQ(back.item, (*back.more)[1]);
    EXPECT_EQ((*back.more)[0], (*back.more)[2]);
}

// A node of a graph that may lead back to itself.
struct Node {
    std::string name;
    std::shared_ptr<Node> next;
    static constexpr auto JsonMembers() { return Members<Node>(Field("name", &Node::name), Field("next", &Node::next)); }
};

// A "$ref" inside the very object it points to can be resolved only if the id is known by then, so
// in a loop "$id" comes before the members, unlike the shared items above, where it comes last.
// The reader in turn must know an object by its id before it has finished filling it.
TEST(JsonSerializer, ALoopOfReferencesReadsBackAsTheSameLoop) {
    struct Case {
        const char* name;
        int length;  // nodes in the loop
        const char* text;
    };
    // In the two-node loop only n0 is met twice, so n1 carries no id.
    for (const Case& c : {Case{"SelfReference", 1, R"({"$id":"1","name":"n0","next":{"$ref":"1"}})"},
                          Case{"TwoNodes", 2, R"({"$id":"1","name":"n0","next":{"name":"n1","next":{"$ref":"1"}}})"}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<Node>> nodes;
        for (int i = 0; i < c.length; ++i) {
            nodes.push_back(std::make_shared<Node>());
            nodes.back()->name = "n" + std::to_string(i);
        }
        // The remainder closes the loop: with one node, n0 points to itself; with two, n1 points
        // back to n0.
        for (int i = 0; i < c.length; ++i) nodes[i]->next = nodes[(i + 1) % c.length];
        std::string text = JsonSerializer::Serialize(nodes[0]);
        for (auto& node : nodes) node->next.reset();  // the loop would keep them alive for ever
        EXPECT_EQ(text, c.text);

        auto back = JsonSerializer::Deserialize<std::shared_ptr<Node>>(text);
        ASSERT_TRUE(back);
        // Follows the links as many times as there are nodes, checking the names on the way, so
        // that the walk must end at the node it started from.
        auto walk = back;
        for (int i = 0; i < c.length; ++i) {
            ASSERT_TRUE(walk);
            EXPECT_EQ(walk->name, "n" + std::to_string(i));
            walk = walk->next;
        }
        EXPECT_EQ(walk, back) << "the last node leads back to the first";
        // Takes the nodes read back apart, as they too would keep each other alive. Each pass
        // moves on to the next node and clears the link just used; back at the first node the link
        // is already empty and the loop ends.
        for (walk = back; walk && walk->next; walk = std::exchange(walk->next, nullptr)) {}
    }
    // A loop that starts below the root: the root, met once, carries no "$id".
    auto node = std::make_shared<Node>();
    Node holder;
    holder.next = node;
    node->next = std::make_shared<Node>();
    node->next->next = node;
    EXPECT_EQ(JsonSerializer::Serialize(holder), R"({"name":"","next":{"$id":"1","name":"","next":{"name":"","next":{"$ref":"1"}}}})");
    // Cuts the link from the second node to the first, so that both are released at the end of the
    // test.
    node->next->next.reset();
}

TEST(JsonSerializer, RealMoneyInAListOfCurrenciesKeepsItsClass) {
    Balances b;
    b.currencies = MakeList<std::shared_ptr<ICurrency>>({std::make_shared<RealMoneyCurrency>(5)});
    std::string text = JsonSerializer::Serialize(b);
    EXPECT_NE(text.find(R"("$type":"Common.Economics.RealMoneyCurrency")"), std::string::npos);
    auto back = JsonSerializer::Deserialize<Balances>(text);
    ASSERT_EQ(back.currencies->size(), 1u);
    // The cast succeeds only if the reader created the class named by "$type"; equal member values
    // alone would not show that.
    auto currency = std::dynamic_pointer_cast<RealMoneyCurrency>((*back.currencies)[0]);
    ASSERT_TRUE(currency);
    EXPECT_EQ(currency->CurrencyCode(), CurrencyCode::RM);
    EXPECT_EQ(currency->Current(), 5.0f);
}

TEST(JsonSerializer, RootDeclaredAsBaseCarriesType) {
    // What counts is the type the pointer is declared with, not the object's: through the
    // interface the class has to be named, through a pointer to SoftCurrency it is already known.
    std::shared_ptr<ICurrency> coins = std::make_shared<SoftCurrency>(2);
    EXPECT_EQ(JsonSerializer::Serialize(coins),
              R"({"CurrencyCode":"coins","Current":2.0,"$type":"Common.Economics.SoftCurrency"})");
    // Declared as its own class, no "$type" is needed.
    EXPECT_EQ(JsonSerializer::Serialize(std::make_shared<SoftCurrency>(2)), R"({"CurrencyCode":"coins","Current":2.0})");
    auto back = JsonSerializer::Deserialize<std::shared_ptr<ICurrency>>(JsonSerializer::Serialize(coins));
    EXPECT_TRUE(std::dynamic_pointer_cast<SoftCurrency>(back));
}

// ---- reading rules ----

TEST(JsonSerializer, EnumsReadByNameNamesListOrNumber) {
    struct Case {
        const char* text;
        int expected;
    };
    // A list of names is combined bit by bit, so "coins,RM" gives 0 | 1 = 1. A number is taken
    // even when no name belongs to it, as with 7.
    for (const Case& c : {Case{R"({"code":"RM"})", 1}, Case{R"({"code":1})", 1}, Case{R"({"code":"coins"})", 0},
                          Case{R"({"code":"coins,RM"})", 1}, Case{R"({"code":7})", 7}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(static_cast<int>(JsonSerializer::Deserialize<Balances>(c.text).code), c.expected);
    }
}

TEST(JsonSerializer, NumbersIntoIntegersRoundHalfToEven) {
    struct Case {
        const char* value;
        int expected;
    };
    // A value halfway between two integers goes to the even one, so 2.5 gives 2 but 3.5 gives 4.
    // The row also covers exponents, space around the number, values of nine and ten digits, and
    // the largest 32-bit integer.
    for (const Case& c : {Case{"2.5", 2}, Case{"3.5", 4}, Case{"-2.5", -2}, Case{"2.4999", 2}, Case{"1e2", 100},
                          Case{"-0", 0}, Case{"2147483647", 2147483647}, Case{"7.0", 7}, Case{" 7 ", 7},
                          Case{"0", 0}, Case{"999999999", 999999999}, Case{"1000000000", 1000000000}}) {
        SCOPED_TRACE(c.value);
        auto n = JsonSerializer::Deserialize<Numbers>(std::string(R"({"whole":)") + c.value + "}");
        EXPECT_EQ(n.whole, c.expected);
    }
    // Whole numbers and exponents are accepted for floating members. 254.5 rounds to the even 254
    // and so still fits into the byte.
    auto n = JsonSerializer::Deserialize<Numbers>(R"({"single":2,"dual":-1.25e3,"small":254.5})");
    EXPECT_EQ(n.single, 2.0f);
    EXPECT_EQ(n.dual, -1250.0);
    EXPECT_EQ(n.small, 254);
}

TEST(JsonSerializer, ALongByteArrayReadsBackEqual) {
    Collections c;
    c.bytes = std::make_shared<ArrayOf<std::uint8_t>>();
    // Since 7 and 256 have no common factor, the pattern runs through all 256 byte values before
    // it repeats, giving numbers of one, two and three digits. The last index, 299999, gives
    // 2099993 % 256 = 25, the final element expected below.
    for (int i = 0; i < 300000; ++i) c.bytes->push_back(static_cast<std::uint8_t>(i * 7 % 256));
    std::string text = JsonSerializer::Serialize(c);
    EXPECT_EQ(text.substr(0, 32), R"({"items":null,"bytes":[0,7,14,21)");
    EXPECT_TRUE(text.ends_with(R"(,4,11,18,25],"words":null})")) << text.substr(text.size() - 40);
    auto back = JsonSerializer::Deserialize<Collections>(text);
    ASSERT_TRUE(back.bytes);
    EXPECT_EQ(*back.bytes, *c.bytes);
}

// Integer tokens are read as integers of the member's width, never through a double.
struct WideNumbers {
    std::uint64_t unsignedWide = 0;
    std::int64_t signedWide = 0;
    double dual = 0;
    static constexpr auto JsonMembers() {
        return Members<WideNumbers>(Field("unsignedWide", &WideNumbers::unsignedWide),
                                    Field("signedWide", &WideNumbers::signedWide), Field("dual", &WideNumbers::dual));
    }
};

TEST(JsonSerializer, SixtyFourBitIntegersReadExactlyAndOutOfRangeFails) {
    struct Case {
        const char* json;
        bool reads;
        std::uint64_t unsignedWide;
        std::int64_t signedWide;
    };
    constexpr auto uMax = std::numeric_limits<std::uint64_t>::max();
    constexpr auto sMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto sMin = std::numeric_limits<std::int64_t>::min();
    for (const Case& c : {
             // The values lie around 2^63 and 2^64, the edges of the signed and unsigned ranges.
             // Doubles there are at least 1024 apart, so an integer read through one would lose
             // its last digits. The rows that fail are one step past an edge, and -1 must not wrap
             // round to the largest unsigned value.
             Case{R"({"unsignedWide":18446744073709551615})", true, uMax, 0},
             Case{R"({"unsignedWide":9223372036854775809})", true, 9223372036854775809ull, 0},
             Case{R"({"unsignedWide":9223372036854775808})", true, 9223372036854775808ull, 0},
             Case{R"({"unsignedWide":9223372036854775807})", true, 9223372036854775807ull, 0},
             Case{R"({"signedWide":9223372036854775807})", true, 0, sMax},
             Case{R"({"signedWide":-9223372036854775808})", true, 0, sMin},
             Case{R"({"unsignedWide":18446744073709551616})", false, 0, 0},
             Case{R"({"unsignedWide":-1})", false, 0, 0},
             Case{R"({"signedWide":9223372036854775808})", false, 0, 0},
             Case{R"({"signedWide":-9223372036854775809})", false, 0, 0},
         }) {
        SCOPED_TRACE(c.json);
        if (!c.reads) {
            EXPECT_THROW(JsonSerializer::Deserialize<WideNumbers>(c.json), JsonException);
            continue;
        }
        auto n = JsonSerializer::Deserialize<WideNumbers>(c.json);
        EXPECT_EQ(n.unsignedWide, c.unsignedWide);
        EXPECT_EQ(n.signedWide, c.signedWide);
    }
    // The element type is spelled out because the constant and the ull literal can be different
    // types on some platforms, and the list's type could then not be deduced.
    for (std::uint64_t value : std::initializer_list<std::uint64_t>{uMax, 9223372036854775809ull}) {
        WideNumbers n;
        n.unsignedWide = value;
        std::string text = JsonSerializer::Serialize(n);
        EXPECT_EQ(text, R"({"unsignedWide":)" + std::to_string(value) + R"(,"signedWide":0,"dual":0.0})");
        EXPECT_EQ(JsonSerializer::Deserialize<WideNumbers>(text).unsignedWide, value);
    }
    // A floating member still takes the token, as near as a double comes.
    EXPECT_EQ(JsonSerializer::Deserialize<WideNumbers>(R"({"dual":18446744073709551615})").dual, 18446744073709551615.0);
}

TEST(JsonSerializer, FailuresCarryTheirMessage) {
    // Pairs a read that must fail with a part of the message expected from it.
    struct Case {
        const char* name;
        std::function<void()> read;
        const char* fragment;
    };
    // The position in the StringIntoNumber row counts from 1: in {"whole":"1"} the tenth character
    // is the quote that opens the value. The TooDeep row puts its 300 brackets under a key the
    // record does not have, so the depth limit holds for skipped values as well.
    std::vector<Case> cases = {
        {"EnumNameInOtherCase", [] { JsonSerializer::Deserialize<Balances>(R"({"code":"rm"})"); },
         R"(Cannot find enum name "rm" on type Common.Economics.CurrencyCode)"},
        {"FloatIntoEnum", [] { JsonSerializer::Deserialize<Balances>(R"({"code":1.5})"); }, "is not a value of"},
        {"OutOfRange", [] { JsonSerializer::Deserialize<Numbers>(R"({"whole":3000000000})"); },
         "Value 3000000000 is outside the range of Int32"},
        {"ByteOutOfRange", [] { JsonSerializer::Deserialize<Numbers>(R"({"small":256})"); },
         "Value 256 is outside the range of Byte"},
        {"LeadingZero", [] { JsonSerializer::Deserialize<Numbers>(R"({"small":017})"); }, "a leading zero"},
        {"StringIntoNumber", [] { JsonSerializer::Deserialize<Numbers>(R"({"whole":"1"})"); },
         "Unexpected String when reading Int32. Path 'whole', line 1, position 10."},
        {"NumberIntoText", [] { JsonSerializer::Deserialize<Texts>(R"({"text":5})"); },
         "Unexpected Integer 5 when reading String"},
        {"NullIntoNumber", [] { JsonSerializer::Deserialize<Numbers>(R"({"whole":null})"); }, "Unexpected Null"},
        {"NumberIntoBoolean",
         [] {
             // Declared here because none of the other records has a boolean member. The number 1
             // must not be taken for true.
             struct Flag {
                 bool on = false;
                 static constexpr auto JsonMembers() { return Members<Flag>(Field("on", &Flag::on)); }
             };
             JsonSerializer::Deserialize<Flag>(R"({"on":1})");
         },
         "when reading Boolean"},
        {"Malformed", [] { JsonSerializer::Deserialize<Numbers>(R"({"whole":1)"); }, "Error while parsing: "},
        {"EmptyText", [] { JsonSerializer::Deserialize<Numbers>("  "); }, "Error while parsing: No JSON text"},
        {"TrailingText", [] { JsonSerializer::Deserialize<Numbers>("{} x"); }, "Additional text"},
        {"UnknownType",
         [] { JsonSerializer::Deserialize<Balances>(R"({"currencies":[{"Current":1,"$type":"Nope.Gold"}]})"); },
         "Could not resolve type 'Nope.Gold'"},
        {"TypeThatIsNotTheDeclaredOne",
         [] { JsonSerializer::Deserialize<Pair>(R"({"first":{"$type":"Common.Economics.SoftCurrency"}})"); },
         "is not compatible with"},
        {"InterfaceWithoutType",
         [] { JsonSerializer::Deserialize<Balances>(R"({"currencies":[{"CurrencyCode":"coins","Current":1}]})"); },
         "Could not create an instance of type Common.Economics.ICurrency"},
        {"UnresolvedRef", [] { JsonSerializer::Deserialize<Pair>(R"({"first":{"$ref":"3"}})"); },
         R"(Unresolved reference "$ref":"3")"},
        {"TooDeep",
         [] { JsonSerializer::Deserialize<Numbers>(R"({"x":)" + std::string(300, '[') + std::string(300, ']') + "}"); },
         "maximum nesting depth"},
        {"BadEscape", [] { JsonSerializer::Deserialize<Texts>(R"({"text":"\q"})"); }, "Bad JSON escape sequence"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.read();
            // Records the failure without leaving the loop, so the remaining cases still run. An
            // exception of another type is not caught here and fails the test.
            ADD_FAILURE() << "no exception";
        } catch (const JsonException& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(JsonSerializer, TypeMayNameTheDeclaredClassItself) {
    // The "$type" key stands last in this text and first in the next one, so its place among the
    // members must not matter.
    auto plain = JsonSerializer::Deserialize<std::shared_ptr<Games::Shapes::Plain>>(
        R"({"sides":3,"$type":"Games.Shapes.Plain"})");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->sides, 3);
    auto shape = JsonSerializer::Deserialize<std::shared_ptr<Games::Shapes::Shape>>(
        R"({"$type":"Games.Shapes.Shape","sides":4})");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->sides, 4);
    // Plain resolves where it is the declared class, but it does not derive from Shape and so may
    // not fill a Shape.
    EXPECT_THROW(JsonSerializer::Deserialize<std::shared_ptr<Games::Shapes::Shape>>(R"({"$type":"Games.Shapes.Plain"})"),
                 JsonException);
}

TEST(JsonSerializer, AFailingMemberDoesNotStopTheOthersAndMessagesAreJoined) {
    Numbers n;
    try {
        // This overload fills a record the caller owns, so what was read before and after a
        // failing member can still be inspected once the exception is thrown.
        JsonSerializer::Deserialize(R"({"single":"x","whole":5,"wide":true,"small":9})", n);
        FAIL() << "no exception";
    } catch (const JsonException& e) {
        // One message each for the text in "single" and the boolean in "wide", in the order of the
        // text.
        ASSERT_EQ(e.Messages().size(), 2u);
        EXPECT_EQ(std::string(e.what()), e.Messages()[0] + ",\n" + e.Messages()[1]);
        EXPECT_NE(e.Messages()[1].find("Path 'wide'"), std::string::npos);
    }
    EXPECT_EQ(n.whole, 5);
    EXPECT_EQ(n.small, 9);
}

TEST(JsonSerializer, AHostileTextOfManyFailuresGivesABoundedMessage) {
    // Every failing member adds a message with its line and position; a received text of tens of
    // thousands of them must neither cost time quadratic in its length nor turn into megabytes of
    // error text.
    std::string text = "{";
    // The same key is repeated, and each occurrence fails on its own, since a number does not fit
    // into a text member. Only the first is written without a comma in front.
    for (int i = 0; i < 20000; ++i) text += i ? R"(,"plain":1)" : R"("plain":1)";
    text += "}";
    try {
        JsonSerializer::Deserialize<Texts>(text);
        FAIL() << "no exception";
    } catch (const JsonException& e) {
        // The one beyond the limit is a closing note saying that only the first 100 are given.
        EXPECT_EQ(e.Messages().size(), JsonException::MaxMessages + 1);
        EXPECT_NE(e.Messages().front().find("Unexpected Integer 1 when reading String"), std::string::npos);
        EXPECT_NE(e.Messages().back().find("first 100"), std::string::npos) << e.Messages().back();
        EXPECT_LT(std::string(e.what()).size(), 20000u);
    }
}

TEST(JsonSerializer, MessagesNeverQuoteStringValues) {
    // The texts cover a failure beside the string, a missing comma after it, a string in the wrong
    // kind of member, and a string that is never closed.
    for (const char* text : {R"({"text":"hunter2secret","plain":1})", R"({"text":"hunter2secret" "plain":""})",
                             R"({"whole":"hunter2secret"})", R"({"text":"hunter2secret)"}) {
        SCOPED_TRACE(text);
        try {
            JsonSerializer::Deserialize<Texts>(text);
            // The third text reads without failure as Texts, which has no "whole" member, so it
            // takes this second read to make it fail.
            JsonSerializer::Deserialize<Numbers>(text);
            ADD_FAILURE() << "no exception";
        } catch (const JsonException& e) {
            std::string message = e.what();
            // Only the beginning of the value is searched for, so a message that quotes just part
            // of it is found too.
            EXPECT_EQ(message.find("hunter2"), std::string::npos) << message;
        }
    }
    // Keys stay readable in the excerpt.
    try {
        JsonSerializer::Deserialize<Texts>(R"({"text":"abc" "plain":""})");
    } catch (const JsonException& e) {
        EXPECT_NE(std::string(e.what()).find(R"("text":"***" "plain")"), std::string::npos) << e.what();
    }
}

TEST(JsonSerializer, WritingAnUnnamedEnumValueFails) {
    Balances b;
    // Enums are written by name, and 5 has none. Reading is more lenient here, as it accepts such
    // a number.
    b.code = static_cast<CurrencyCode>(5);
    try {
        JsonSerializer::Serialize(b);
        FAIL() << "no exception";
    } catch (const JsonException& e) {
        EXPECT_NE(std::string(e.what()).find("has no name"), std::string::npos);
    }
}

TEST(JsonSerializer, UnknownKeysAreIgnoredAndMissingMembersKeepTheirValue) {
    // The unknown key holds nested objects and arrays, so the reader has to skip the whole value
    // and not just one token.
    auto p = JsonSerializer::Deserialize<Prefilled>(R"({"nothing":{"deep":[1,{"a":null}]}})");
    EXPECT_EQ(p.untouched, 5);
    ASSERT_TRUE(p.item);
    ASSERT_EQ(p.items->size(), 1u);
}

TEST(JsonSerializer, MembersAndListsAreFilledInPlace) {
    Prefilled p;
    // Copies of the pointers taken before reading; comparing them afterwards tells whether an
    // object was filled or replaced.
    auto item = p.item;
    auto items = p.items;
    auto firstElement = (*p.items)[0];
    auto numbers = p.numbers;
    JsonSerializer::Deserialize(R"({"item":{"id":4},"items":[{"id":1},{"id":2}],"numbers":[1,2]})", p);
    EXPECT_EQ(p.item, item);
    EXPECT_EQ(item->id, 4);
    EXPECT_EQ(p.items, items);
    ASSERT_EQ(p.items->size(), 2u);
    // The element already in the list takes the first JSON object, and only the second object adds
    // an element, so one element grows to two.
    EXPECT_EQ((*p.items)[0], firstElement);
    EXPECT_EQ(firstElement->id, 1);
    EXPECT_EQ((*p.items)[1]->id, 2);
    // Arrays are always rebuilt.
    EXPECT_NE(p.numbers, numbers);
    EXPECT_EQ(*p.numbers, (ArrayOf<int>{1, 2}));
}

TEST(JsonSerializer, EmptyJsonArrayLeavesConstructorElementsInPlace) {
    auto p = JsonSerializer::Deserialize<Prefilled>(R"({"items":[]})");
    // Lists are filled over their existing elements, so an empty JSON array changes nothing and
    // the one made by the constructor stays.
    ASSERT_EQ(p.items->size(), 1u);
    // An explicit null, on the other hand, does clear the pointer, whatever the constructor had
    // put there.
    auto q = JsonSerializer::Deserialize<Prefilled>(R"({"items":null,"item":null})");
    EXPECT_FALSE(q.items);
    EXPECT_FALSE(q.item);
}

TEST(JsonSerializer, StringEscapesReadBack) {
    struct Case {
        const char* json;
        std::string expected;
    };
    for (const Case& c : {Case{R"("\u00e9")", "\xC3\xA9"}, Case{R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
                          Case{R"("\ud83d")", "\xEF\xBF\xBD"}, Case{R"("a\/b\"\\")", "a/b\"\\"},
                          Case{R"("\u0041\u00E9")", "A\xC3\xA9"}, Case{"\"\xC3\xA9 raw\"", "\xC3\xA9 raw"}}) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(JsonSerializer::Deserialize<std::string>(c.json), c.expected);
    }
    // Bytes that are not UTF-8 are written as the replacement character.
    EXPECT_EQ(JsonSerializer::Serialize(std::string("a\xFF")), R"("a\ufffd")");
}

// The root of a text need not be a record: lists, enums, null and plain numbers follow the same
// rules there as they do inside one.
TEST(JsonSerializer, TopLevelValues) {
    EXPECT_EQ(JsonSerializer::Serialize(MakeList<std::string>({"p1", "p2"})), R"(["p1","p2"])");
    auto ids = JsonSerializer::Deserialize<List<std::string>>(R"(["p1","p2"])");
    ASSERT_TRUE(ids);
    EXPECT_EQ(*ids, (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(JsonSerializer::Serialize(CurrencyCode::RM), R"("RM")");
    EXPECT_EQ(JsonSerializer::Deserialize<std::shared_ptr<Item>>("null"), nullptr);
    EXPECT_EQ(JsonSerializer::Serialize(0.5f), "0.5");
}

}  // namespace
