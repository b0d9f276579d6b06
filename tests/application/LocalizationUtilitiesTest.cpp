/*
 * Tests the helpers around localization: a semicolon-separated table parser, a word splitter and
 * reassembler, a translation client and a country lookup. The first tests call the text functions
 * directly. The WebServices tests send real HTTP requests to a loopback server whose replies are
 * set per path, and run frames until the result or the expected warning appears. A translation is
 * split into words, each word is requested by itself, and the callback fires once all of them are
 * back.
 */
#include "application/localization/CSVUtility.h"
#include "application/localization/LocationDetector.h"
#include "application/localization/Translate.h"
#include "application/localization/TranslateHelper.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoopbackHttpServer.h"

#include <optional>

namespace {

using namespace std::chrono_literals;
using Tessary::Localization::CSVUtility;
using Tessary::Localization::LocationDetector;
using Tessary::Localization::Translate;
using Tessary::Localization::TranslateHelper;
using testsupport::CannedReply;
using testsupport::LoopbackHttpServer;

using Texts = std::vector<std::pair<std::string, std::string>>;

// Entries are listed in row order, and the texts of an entry in the order they should come out.
struct TableCase {
    const char* name;
    const char* table;
    std::vector<std::pair<std::string, Texts>> entries;
};

// Cells are split at semicolons here, so commas are plain text, unlike in the tables
// LocalizationManager reads. Blank lines are dropped, while a row with an id but no texts stays as
// an entry with an empty list. A repeated code keeps its first position but takes the last
// non-empty text: "One" becomes "Uno" ahead of ru, while "Two" survives the missing last cell.
TEST(CSVUtility, ParseTableReadsIdsAndTextsByLanguage) {
    const TableCase cases[] = {
        {"a plain table", "id;en;ru\nID_YES;Yes;Да\nID_NO;No;Нет\n",
         {{"ID_YES", {{"en", "Yes"}, {"ru", "Да"}}}, {"ID_NO", {{"en", "No"}, {"ru", "Нет"}}}}},
        {"empty cells give no text", "id;en;ru;uk\nID_A;;Один;\nID_B;;;\n",
         {{"ID_A", {{"ru", "Один"}}}, {"ID_B", {}}}},
        {"a repeated code keeps its last text", "id;en;ru;en\nID_A;One;Один;Uno\nID_B;Two;Два;\n",
         {{"ID_A", {{"en", "Uno"}, {"ru", "Один"}}}, {"ID_B", {{"en", "Two"}, {"ru", "Два"}}}}},
        {"CRLF line ends and empty lines", "id;en\r\nID_A;One\r\n\r\n\nID_B;Two\r\n",
         {{"ID_A", {{"en", "One"}}}, {"ID_B", {{"en", "Two"}}}}},
        {"cells beyond the languages are ignored", "id;en\nID_A;One;Extra;More\n", {{"ID_A", {{"en", "One"}}}}},
        {"a row shorter than the header", "id;en;ru\nID_A;One\nID_B\n", {{"ID_A", {{"en", "One"}}}, {"ID_B", {}}}},
        {"commas are text", "id;en\nID_A;One, two\n", {{"ID_A", {{"en", "One, two"}}}}},
        {"a header alone", "id;en;ru\r\n", {}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto models = CSVUtility::ParseTable(c.table);
        // Fatal, because the loop below indexes both lists with the same index.
        ASSERT_EQ(models.size(), c.entries.size());
        for (std::size_t i = 0; i < models.size(); ++i) {
            EXPECT_EQ(models[i].textId, c.entries[i].first);
            EXPECT_EQ(models[i].translate, c.entries[i].second);
        }
    }
}

TEST(CSVUtility, ThePathIsTheDataFolderResources) {
    EXPECT_TRUE(CSVUtility::GetPath().ends_with("/Resources"));
    EXPECT_FALSE(CSVUtility::onComplete());
}

struct SplitCase {
    const char* text;
    std::vector<std::string> words;
};

// Letters of any script, digits and the underscore belong to a word, so hello_world stays whole
// while 42-й splits in two. Repeats are kept, and text without words gives an empty list.
TEST(TranslateHelper, SplitsAtRunsOfNonWordCharactersOnly) {
    const SplitCase cases[] = {
        {"Привет, мир!", {"Привет", "мир"}},
        {"Доброго ранку, світе", {"Доброго", "ранку", "світе"}},
        {"  hello_world 42-й ", {"hello_world", "42", "й"}},
        {"cafe\xCC\x81 naïve", {"cafe\xCC\x81", "naïve"}},  // a combining accent stays in its word
        {"...!?", {}},
        {"", {}},
        {"one one", {"one", "one"}},
    };
    for (const auto& c : cases) EXPECT_EQ(TranslateHelper::SplitWords(c.text), c.words) << c.text;
}

// The helper counts answers per listed word, repeats included. The text has four words, so three
// answers raise nothing, although by then no original word is left, and the fourth raises the text
// once.
TEST(TranslateHelper, RaisesTheWholeTextOnceEveryWordIsBack) {
    TranslateHelper helper("мир и мир, друг");
    EXPECT_EQ(helper.GetWords(), (std::vector<std::string>{"мир", "и", "мир", "друг"}));
    std::vector<std::string> raised;
    auto c = helper.Translated.Add([&](const std::string& text) { raised.push_back(text); });
    helper.ChangeWord("мир", "world");
    helper.ChangeWord("друг", "friend");
    // The letter и also occurs inside мир, but both of those are already "world" by now, so only
    // the separate word is left to replace.
    helper.ChangeWord("и", "and");
    EXPECT_TRUE(raised.empty());
    helper.ChangeWord("мир", "world");  // the repeat: already replaced everywhere
    EXPECT_EQ(raised, std::vector<std::string>{"world and world, friend"});
}

// Encoding works on UTF-8 bytes, not characters: the three letters of мир become six escapes. A
// space gives %20 and not a plus sign, and a literal plus is escaped as well.
TEST(Translate, PercentEncodesEverythingButUnreservedBytes) {
    EXPECT_EQ(Translate::PercentEncode("Az09-._~"), "Az09-._~");
    EXPECT_EQ(Translate::PercentEncode("a b&c=d#e/f?g+h%"), "a%20b%26c%3Dd%23e%2Ff%3Fg%2Bh%25");
    EXPECT_EQ(Translate::PercentEncode("мир"), "%D0%BC%D0%B8%D1%80");
    // The target language stands behind the #. HTTP clients do not send that part, which is why
    // the routes set further down end at the text.
    EXPECT_EQ(Translate::PageUrl("http://h:1", "a&b", "ru"), "http://h:1/translate_t?hl=en&ie=UTF8&text=a%26b#auto/ru");
}

TEST(Translate, ReadsTheFirstTitledSpan) {
    // The span runs over a line break, and the white space around its text is trimmed. The later
    // titled span is ignored.
    EXPECT_EQ(Translate::ReadTranslation(R"(<p><span title="мир" class="t">  world
</span></p><span title="x">later</span>)"),
              "world");
    EXPECT_EQ(Translate::ReadTranslation("<span>no title</span>"), std::nullopt);
    // A titled span without its closing tag gives no translation rather than the rest of the page.
    EXPECT_EQ(Translate::ReadTranslation(R"(<span title="x">never closed)"), std::nullopt);
}

// The web services on loopback, plain HTTP.
class WebServices : public testsupport::EngineFixture {
protected:
    std::string Address() const { return "127.0.0.1:" + std::to_string(http.Port()); }

    // The game object owns the component, so the returned pointer is valid only until that object
    // is destroyed.
    Translate* MakeTranslate() {
        auto* object = engine::GameObject::Create("Translate");
        return object->AddComponent<Translate>();
    }

    // The title attribute is what ReadTranslation looks for; without it the page would count as
    // having no translation.
    static std::string Page(const std::string& translation) {
        return "<html><body><span title=\"source\" class=\"short\">" + translation + "</span></body></html>";
    }

    LoopbackHttpServer http{LoopbackHttpServer::Options{}};
};

// The second call is answered from the first one's data, so the server sees a single request. The
// address has no scheme here, which is accepted too.
TEST_F(WebServices, CountryCodeAsksOnceAndCachesTheAnswer) {
    http.Reply("/", {200, R"({"ip":"203.0.113.7","city":"Kyiv","country":"UA","org":"AS1 Example"})", {}, {}, false});
    LocationDetector::LOCATION_SERVICE_URL() = Address();
    EXPECT_EQ(LocationDetector::CountryCode(), "UA");
    EXPECT_EQ(LocationDetector::CountryCode(), "UA");
    EXPECT_EQ(http.Requests().size(), 1u);
    ASSERT_TRUE(LocationDetector::locationData());
    EXPECT_EQ(LocationDetector::locationData()->city, "Kyiv");
    EXPECT_EQ(log.Errors(), 0);
}

// Failures are not cached: the 500 and the unreadable body each log one warning and give an empty
// code, and the next call asks again, making three requests for three calls.
TEST_F(WebServices, AFailedLookUpIsAWarningAndIsTriedAgain) {
    http.Reply("/", {500, "down", {}, {}, false});
    LocationDetector::LOCATION_SERVICE_URL() = "http://" + Address();
    EXPECT_EQ(LocationDetector::CountryCode(), "");
    http.Reply("/", {200, "not json", {}, {}, false});
    EXPECT_EQ(LocationDetector::CountryCode(), "");
    http.Reply("/", {200, R"({"country":"PL"})", {}, {}, false});
    EXPECT_EQ(LocationDetector::CountryCode(), "PL");
    EXPECT_EQ(http.Requests().size(), 3u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Location"), 2);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(WebServices, NoAddressContactsNothing) {
    EXPECT_EQ(LocationDetector::CountryCode(), "");
    LocationDetector::LOCATION_SERVICE_URL() = Address() + "/path?q=1";
    EXPECT_EQ(LocationDetector::CountryCode(), "") << "an address may name a host and port only";
    auto* translate = MakeTranslate();
    bool translated = false;
    translate->TranslateText("hello", "en", "ru", [&](const std::string&) { translated = true; });
    // Gives a request that should not exist a few frames to show itself before the checks.
    Runner().RunFrames(5);
    EXPECT_FALSE(translated);
    // Counts connections rather than requests, so even an attempt that sent nothing would be
    // noticed.
    EXPECT_EQ(http.Connections(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no translation host"), 1);
    EXPECT_EQ(log.Errors(), 0);
}

// Two words mean two requests, each with its own percent-encoded route. The comma, the space and
// the exclamation mark are not sent; they stay in place in the final text.
TEST_F(WebServices, TranslatesWordByWordAndLogsEachTranslationAtInfo) {
    http.Reply("/translate_t?hl=en&ie=UTF8&text=%D0%BC%D0%B8%D1%80", {200, Page(" world "), {}, {}, false});
    http.Reply("/translate_t?hl=en&ie=UTF8&text=%D0%B4%D1%80%D1%83%D0%B3", {200, Page("friend"), {}, {}, false});
    Translate::TRANSLATION_HOST() = "http://" + Address();
    auto* translate = MakeTranslate();
    std::optional<std::string> result;
    translate->TranslateText("мир, друг!", "ru", "en", [&](const std::string& text) { result = text; });
    // Replies arrive in real time over the socket, so this waits on the real clock, for at most 10
    // s.
    ASSERT_TRUE(Runner().RunUntilReal([&] { return result.has_value(); }, 10s));
    EXPECT_EQ(*result, "world, friend!");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "world"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "friend"), 1);
    EXPECT_EQ(log.Errors(), 0);
}

// One of three words succeeds. The whole text needs an answer for each word, so the callback must
// stay silent and no partly translated text is handed out.
TEST_F(WebServices, AWordThatFailsIsAWarningAndTheTextIsNeverRaised) {
    http.Reply("/translate_t?hl=en&ie=UTF8&text=one", {200, Page("один"), {}, {}, false});
    http.Reply("/translate_t?hl=en&ie=UTF8&text=two", {200, "<html>no translation here</html>", {}, {}, false});
    // "three" has no route: 404.
    Translate::TRANSLATION_HOST() = "http://" + Address();
    auto* translate = MakeTranslate();
    bool translated = false;
    translate->TranslateText("one two three", "en", "ru", [&](const std::string&) { translated = true; });
    // One warning comes from the page without a titled span and one from the 404; seeing both
    // means the two failures have been handled.
    ASSERT_TRUE(Runner().RunUntilReal([&] { return log.Count(engine::LogLevel::Warning, "Translate") == 2; }, 10s));
    // Leaves time for a late callback that would wrongly set the flag.
    Runner().RunReal(50ms);
    EXPECT_FALSE(translated);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "один"), 1);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(WebServices, DestroyingTheComponentEndsItsRequests) {
    // The last field keeps the server from answering, so the request is still open when the
    // component goes.
    http.Reply("/translate_t?hl=en&ie=UTF8&text=slow", {200, "", {}, {}, true});
    Translate::TRANSLATION_HOST() = "http://" + Address();
    auto* translate = MakeTranslate();
    bool translated = false;
    translate->TranslateText("slow", "en", "ru", [&](const std::string&) { translated = true; });
    // Waits until the request has reached the server; destroying earlier could end it before it
    // was sent.
    ASSERT_TRUE(Runner().RunUntilReal([&] { return http.Requests().size() == 1; }, 10s));
    engine::GameObject::Destroy(&translate->GetGameObject());
    Runner().RunFrames(3);
    EXPECT_FALSE(translated);
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
