/*
 * Feeds byte reads to a BraceFramer and checks which texts each Append call hands back. One table
 * of cases drives two tests: the first replays the reads as listed, the second joins them and cuts
 * the same bytes elsewhere. The remaining tests cover what is left pending, both after a Reset and
 * when an object never closes.
 */
#include "server/link/BraceFramer.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tessary::Server::BraceFramer;
using Texts = std::vector<std::string>;

struct FramingCase {
    std::string name;
    std::vector<std::string> reads;
    // Runs parallel to reads; an empty list means that read completed nothing.
    std::vector<Texts> delivered;  // after each read
};

// The data string holds an opening brace with no partner, so counting braces without tracking
// strings would never get back to zero.
const std::string kChat = R"({"action":"chatMessage","data":"{\"messageText\":\"a { b\"}"})";
const std::string kPing = R"({"action":"ping","data":""})";
const std::string kStep = R"({"action":"startStep","data":"{\"playerId\":1}"})";

std::vector<FramingCase> Cases() {
    return {
        {"WholeEnvelope", {kPing}, {{kPing}}},
        {"SplitOverThreeReads",
         {R"({"action":"startStep",)", R"("data":"{\"playerId\")", R"(:1}"})"},
         {{}, {}, {kStep}}},
        {"SplitInsideAMultiByteCharacter",
         {"{\"action\":\"chatMessage\",\"data\":\"caf\xC3", "\xA9\"}"},
         {{}, {"{\"action\":\"chatMessage\",\"data\":\"caf\xC3\xA9\"}"}}},
        {"TwoWithALineFeed", {kPing + "\n" + kStep}, {{kPing, kStep}}},
        {"TwoWithoutALineEnd", {kPing + kStep}, {{kPing, kStep}}},
        {"SecondStartsInTheSameRead", {kPing + kStep.substr(0, 10), kStep.substr(10)}, {{kPing}, {kStep}}},
        {"OpeningBraceInsideAString", {kChat}, {{kChat}}},
        {"ClosingBraceInsideAString", {R"({"data":"}}"})"}, {{R"({"data":"}}"})"}}},
        {"EscapedQuoteInsideAString", {R"({"data":"x\"}y"})"}, {{R"({"data":"x\"}y"})"}}},
        {"EscapedBackslashBeforeTheClosingQuote", {R"({"data":"x\\"})"}, {{R"({"data":"x\\"})"}}},
        {"LineFeedsStillSplitCompleteText", {"{\"a\":1,\n\"b\":2}"}, {{"{\"a\":1,", "\"b\":2}"}}},
        {"BlankPiecesAreDropped", {"\n\n" + kPing + "\r\n\n  "}, {{kPing}}},
        {"TextOutsideObjectsIsDeliveredApart", {"pong\n", "junk" + kPing}, {{"pong"}, {"junk", kPing}}},
        {"StrayClosingBraceDoesNotStall", {"}" + kPing}, {{"}", kPing}}},
        {"BytesThatAreNotUtf8BecomeReplacementCharacters",
         {"{\"data\":\"\xFF\"}"},
         {{"{\"data\":\"\xEF\xBF\xBD\"}"}}},
    };
}

class Framing : public ::testing::TestWithParam<FramingCase> {};

void CheckEverySplit(const FramingCase& c);

TEST_P(Framing, DeliversCompleteTextsInOrder) {
    const FramingCase& c = GetParam();
    BraceFramer framer;
    // Stops the test on a mismatch, because the loop indexes delivered with positions taken from
    // reads.
    ASSERT_EQ(c.reads.size(), c.delivered.size());
    for (std::size_t i = 0; i < c.reads.size(); ++i) EXPECT_EQ(framer.Append(c.reads[i]), c.delivered[i]) << i;
}

// Text outside objects is delivered when a read ends, so only cases whose text is all inside
// objects frame the same whatever the reads.
TEST(BraceFramer, AnySplitOfTheBytesDeliversTheSameTexts) {
    for (const FramingCase& c : Cases()) {
        // Cases are skipped by words in their names, so a new case with text outside objects needs
        // one of these words in its name.
        if (c.name.find("Outside") != std::string::npos || c.name.find("Stray") != std::string::npos ||
            c.name.find("Blank") != std::string::npos)
            continue;
        SCOPED_TRACE(c.name);
        CheckEverySplit(c);
    }
}

void CheckEverySplit(const FramingCase& c) {
    std::string all;
    Texts expected;
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
        all += c.reads[i];
        expected.insert(expected.end(), c.delivered[i].begin(), c.delivered[i].end());
    }
    // Both halves are never empty: the 27 bytes of kPing give cuts 1 to 26. Each cut gets a new
    // framer so that no state carries over.
    for (std::size_t cut = 1; cut < all.size(); ++cut) {
        BraceFramer framer;
        Texts got = framer.Append(all.substr(0, cut));
        Texts rest = framer.Append(all.substr(cut));
        got.insert(got.end(), rest.begin(), rest.end());
        // A failure leaves only this helper; the caller still goes on to the next case.
        ASSERT_EQ(got, expected) << "cut at " << cut;
    }
    // One byte per read also parts every escape pair and multi-byte character.
    BraceFramer framer;
    Texts got;
    for (char ch : all) {
        Texts one = framer.Append(std::string(1, ch));
        got.insert(got.end(), one.begin(), one.end());
    }
    EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(BraceFramer, Framing, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(BraceFramer, ResetForgetsPendingText) {
    BraceFramer framer;
    // Stops inside a string within an open object, so Reset has to forget both states for kPing to
    // come out whole.
    EXPECT_TRUE(framer.Append(R"({"action":"x","data":"{)").empty());
    EXPECT_GT(framer.PendingSize(), 0u);
    framer.Reset();
    EXPECT_EQ(framer.PendingSize(), 0u);
    EXPECT_EQ(framer.Append(kPing), (Texts{kPing}));
}

TEST(BraceFramer, AnEndlessObjectIsDroppedWithAWarning) {
    testsupport::LogCapture log;
    BraceFramer framer;
    std::string chunk(1 << 20, 'x');
    framer.Append("{\"a\":");
    // Sends one chunk more than fits in MaxPending: a limit of 4 chunks would take 5. The chunks
    // hold no quote or brace, so nothing can close the object.
    for (std::size_t sent = 0; sent <= BraceFramer::MaxPending; sent += chunk.size()) framer.Append(chunk);
    EXPECT_EQ(framer.PendingSize(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "never formed an envelope"), 1);
    EXPECT_EQ(log.Errors(), 0);
    // Framing has to start afresh after the drop.
    EXPECT_EQ(framer.Append(kPing), (Texts{kPing}));
}

}  // namespace
