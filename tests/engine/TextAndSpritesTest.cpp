/*
 * Covers text from its bytes to its quads, together with the sprites it draws on. The first tests
 * check Unicode helpers, rich-text tags, literal text and line wrapping by inspecting the glyphs
 * of a layout. The next ones check the sprite registry: placeholders, drawn and baked pictures,
 * lazy loading and the disk cache; then come the fonts' glyphs. The last test records a text into
 * draw lists and compares them with those of a newly made text. The sprite registry is shared
 * between tests, so those that need the drawn sprites register them first, and the disk cache test
 * puts them back at its end.
 */
#include "tests/support/EngineFixture.h"

#include "engine/render/PixelCanvas.h"
#include "engine/ui/DrawnSprites.h"
#include "tests/support/TempFolder.h"
#include "engine/text/Fonts.h"
#include "engine/text/RichText.h"
#include "engine/render/Sprites.h"
#include "engine/render/SurfaceRenderTarget.h"
#include "engine/render/DrawContext.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Text.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Unicode.h"
#include "engine/ui/Widgets.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <optional>

namespace {

using engine::Unicode;

TEST(UnicodeTest, CaseMappingCoversEveryScript) {
    struct Case {
        const char* text;
        const char* upper;
        const char* lower;
    };
    // Upper case may be longer than its source: "straße" has six letters and becomes the seven of
    // "STRASSE", so mapping cannot work in place, letter for letter. Characters without case, such
    // as the emoji and punctuation, pass through unchanged.
    const Case cases[] = {
        {"hello", "HELLO", "hello"},
        {"ПРИВЕТ", "ПРИВЕТ", "привет"},
        {"Привет, Мир", "ПРИВЕТ, МИР", "привет, мир"},
        {"ёжик", "ЁЖИК", "ёжик"},
        {"straße", "STRASSE", "straße"},
        {"a😀b", "A😀B", "a😀b"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Unicode::ToUpper(c.text), c.upper) << c.text;
        EXPECT_EQ(Unicode::ToLower(c.text), c.lower) << c.text;
    }
}

TEST(UnicodeTest, PositionsCountCodePointsAndBadBytesDoNotEscape) {
    // Five code points in eleven bytes of UTF-8: three Cyrillic letters of two bytes, an emoji of
    // four and one ASCII character. An index taken as bytes would give wrong results below.
    std::string text = "дом😀!";
    EXPECT_EQ(Unicode::Length(text), 5u);
    EXPECT_EQ(Unicode::Substring(text, 2, 2), "м😀");
    EXPECT_EQ(Unicode::Erase(text, 3, 1), "дом!");
    EXPECT_EQ(Unicode::Insert(text, 0, "ё"), "ёдом😀!");
    // The literal is split because a hex escape would otherwise swallow the following b as another
    // digit. The invalid byte becomes one replacement character and decoding resumes right after
    // it.
    EXPECT_EQ(Unicode::Decode("a\xFF" "b"), (std::u32string{U'a', 0xFFFD, U'b'}));
    // The first byte announces three bytes but only two are there; each of them gives its own
    // replacement character.
    EXPECT_EQ(Unicode::Decode("\xE2\x82"), (std::u32string{0xFFFD, 0xFFFD})) << "a cut-off sequence";
}

TEST(TextLayoutTest, RichTagsSetSizesSpritesAndColoursAndUnknownTagsStayText) {
    // The sprite tag is resolved through the registry, where number 3 is found as "Emoticon_3".
    engine::DrawnSprites::Register();
    engine::TextStyle style;
    style.fontSize = 40;
    auto layout = engine::TextLayout::Make("a<size=20>b</size><sprite=3><color=#ff0000>c</color><i>", style);
    ASSERT_EQ(layout.glyphs.size(), 7u);  // a, b, sprite, c, and "<i>" as three characters
    EXPECT_EQ(layout.glyphs[0].size, 40.0f);
    // A closed size tag affects only what it encloses, and a plain number replaces the style's 40
    // instead of scaling it.
    EXPECT_EQ(layout.glyphs[1].size, 20.0f);
    ASSERT_TRUE(layout.glyphs[2].sprite);
    EXPECT_EQ(layout.glyphs[2].sprite, engine::Sprites::Get("Emoticon_3"));
    ASSERT_TRUE(layout.glyphs[3].color.has_value());
    EXPECT_EQ(*layout.glyphs[3].color, engine::Color::Red());
    // The unknown tag is not dropped: its three characters become ordinary glyphs, starting here.
    EXPECT_EQ(layout.glyphs[4].codePoint, U'<');
    // Stripping also turns the two-character escape, a backslash and an n, into a real line break.
    EXPECT_EQ(engine::TextLayout::StripTags("x<size=50%>y</size>\\nz"), "xy\nz");
    style.richText = false;
    EXPECT_EQ(engine::TextLayout::Make("<b>", style).glyphs.size(), 3u);
}

// What a text shows: its characters with every sprite as '#'.
std::string Shown(const engine::TextLayout& layout) {
    // Flattens a layout so it can be compared as a string. A sprite and a typed '#' look the same
    // in the result, so a test whose text contains '#' has to look at the glyphs as well.
    std::string out;
    for (const auto& g : layout.glyphs) {
        if (g.sprite) out += '#';
        else Unicode::Append(out, g.codePoint);
    }
    return out;
}

TEST(TextLayoutTest, TagNamesIgnoreCaseAndNoparseRunsAreShownAsTheyAre) {
    engine::DrawnSprites::Register();
    engine::TextStyle style;
    style.fontSize = 40;
    struct Case {
        const char* text;
        const char* shown;
    };
    // Inside a noparse run neither tags nor the line-break escape are interpreted, and the run
    // ends at its closing tag in any case. An unclosed run reaches to the end of the text, and an
    // empty one shows nothing.
    const Case cases[] = {
        {"<SPRITE=3>", "#"},
        {"<Size=20>a</SIZE><B>b</b><COLOR=#00ff00>c</Color>", "abc"},
        {"<noparse><sprite=3><b>x</b>\\n</noparse><sprite=1>", "<sprite=3><b>x</b>\\n#"},
        {"<NoParse><size=9></NOPARSE>y", "<size=9>y"},
        {"<noparse>unclosed <b>", "unclosed <b>"},
        {"<noparse></noparse>", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(engine::TextLayout::Make(c.text, style)), c.shown) << c.text;
    // Stripping removes the noparse markers but keeps what they enclosed, so the first bold tag
    // survives while the one after the run is removed.
    EXPECT_EQ(engine::TextLayout::StripTags("<noparse><b></noparse><b>z"), "<b>z");
}

TEST(RichTextTest, ALiteralShowsEveryCharacterEvenAClosingNoparse) {
    engine::DrawnSprites::Register();
    engine::TextStyle style;
    // Several of these carry a closing noparse tag of their own, which would end a simple wrapper
    // early and let the sprite tag after it take effect.
    const char* texts[] = {"<size=200><color=#ff0000>X",
                           "a</noparse><sprite=3>b",
                           "</NOPARSE></noparse>",
                           "<<</noparse>>",
                           "Ёжик <b>\\n\nend",
                           "<noparse>",
                           "plain"};
    for (const char* text : texts) {
        auto layout = engine::TextLayout::Make(engine::RichText::Literal(text), style);
        std::string expected = text;
        // A real line break stays a line break; only tags and the "\\n" escape are left alone.
        EXPECT_EQ(Shown(layout), expected) << text;
        // The first text contains a real '#', which the string comparison cannot tell from a
        // sprite, so the glyphs are checked directly.
        for (const auto& g : layout.glyphs) EXPECT_FALSE(g.sprite) << text;
        // Shows that the size tag in the first text stayed mere characters. Taking the front glyph
        // relies on none of the texts being empty.
        EXPECT_EQ(layout.glyphs.front().size, style.fontSize) << text;
    }
    // An empty text comes back empty, with no wrapper around nothing.
    EXPECT_EQ(engine::RichText::Literal(""), "");
}

TEST(RichTextTest, ALiteralOfAnyRunOfTagPiecesShowsItExactly) {
    engine::DrawnSprites::Register();
    engine::TextStyle style;
    // What a player might type to break out of the literal run, every sequence of up to four.
    const std::vector<std::string> pieces = {"<",   ">", "/", "noparse", "NOPARSE", "<noparse>", "</noparse>",
                                             "</NoParse>", "<sprite=3>", "<b>", "=", "x"};
    // Starting from the empty string lets the first round produce the twelve single pieces.
    std::vector<std::string> texts = {""};
    int checked = 0;
    for (int length = 1; length <= 4; ++length) {
        std::vector<std::string> longer;
        for (const std::string& head : texts)
            for (const std::string& piece : pieces) longer.push_back(head + piece);
        // Only the latest length is kept, as the stem for the next: 12 texts grow to 144, then
        // 1728, then 20736.
        texts = std::move(longer);
        for (const std::string& text : texts) {
            auto layout = engine::TextLayout::Make(engine::RichText::Literal(text), style);
            // Stops at the first failure; carrying on could report thousands of texts broken by
            // the same cause.
            ASSERT_EQ(Shown(layout), text);
            ++checked;
        }
    }
    // Guards against loops that quietly test too little; the sum is 22620. It counts sequences,
    // not distinct texts: "<", "noparse", ">" joined reads the same as the single piece
    // "<noparse>".
    EXPECT_EQ(checked, 12 + 144 + 1728 + 20736);
}

TEST(TextLayoutTest, WithSpriteTagsOnlyOtherTagsStayAsTyped) {
    engine::DrawnSprites::Register();
    engine::TextStyle style;
    // In this mode the sprite tag still becomes a picture, while bold and size tags are shown as
    // typed and have no effect on weight or size.
    style.spriteTagsOnly = true;
    auto layout = engine::TextLayout::Make("<b>a</b><sprite=3><size=5>", style);
    std::string shown;
    int sprites = 0;
    for (const auto& glyph : layout.glyphs) {
        if (glyph.sprite) ++sprites;
        else engine::Unicode::Append(shown, glyph.codePoint);
        EXPECT_FALSE(glyph.bold);
        // Checked for the sprite's glyph too, and the size tag at the end must not alter what came
        // before it.
        EXPECT_EQ(glyph.size, style.fontSize);
    }
    EXPECT_EQ(shown, "<b>a</b><size=5>");
    EXPECT_EQ(sprites, 1);
}

TEST(TextLayoutTest, WordsWrapAtSpacesAndLongWordsBreak) {
    engine::TextStyle style;
    style.fontSize = 30;
    // Wrap widths are derived from the measured word, so the test does not depend on the font's
    // exact metrics.
    float wordWidth = engine::TextLayout::Make("word", style).size.x;
    // Room for two words and the space between them but not for three, so four words take two
    // lines.
    style.wrapWidth = wordWidth * 2.5f;
    auto layout = engine::TextLayout::Make("word word word word", style);
    EXPECT_EQ(layout.lines.size(), 2u);
    // There is no space to wrap at and the word is wider than the line, so it has to be split
    // inside.
    style.wrapWidth = wordWidth * 0.6f;
    auto broken = engine::TextLayout::Make("word", style);
    EXPECT_EQ(broken.lines.size(), 2u) << "a word longer than the line is broken";
    // The typed escape and the real line break each start a new line, which makes three.
    auto escaped = engine::TextLayout::Make("one\\ntwo\nthree", engine::TextStyle{});
    EXPECT_EQ(escaped.lines.size(), 3u);
}

TEST(SpritesTest, AMissingSpriteGivesThePlaceholderAndOneWarning) {
    // The capture is set up before the first lookup, because that is the one expected to warn; the
    // second lookup of the same name must stay silent.
    testsupport::LogCapture log;
    auto first = engine::Sprites::Get("NoSuchPicture");
    auto second = engine::Sprites::Get("NoSuchPicture");
    EXPECT_EQ(first, engine::Sprites::Placeholder());
    EXPECT_EQ(second, first);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "NoSuchPicture"), 1);
    EXPECT_EQ(log.Errors(), 0);
}

TEST(SpritesTest, EveryTileFaceHasItsPipsWhereTheyBelong) {
    engine::DrawnSprites::Register();
    // Goes through the 49 combinations of upper and lower value in each set, with both orders of a
    // pair as separate names.
    for (int set = 1; set <= engine::DrawnSprites::TILE_SETS; ++set)
        for (int up = 0; up <= 6; ++up)
            for (int down = 0; down <= 6; ++down) {
                SCOPED_TRACE(engine::DrawnSprites::TileName(set, up, down));
                auto sprite = engine::Sprites::Find(engine::DrawnSprites::TileName(set, up, down));
                ASSERT_TRUE(sprite);
                ASSERT_EQ(sprite->Width(), engine::DrawnSprites::TILE_WIDTH);
                engine::Color32 pip = engine::Color32::From(engine::DrawnSprites::TilePipColor(set));
                engine::Color32 face = engine::Color32::From(engine::DrawnSprites::TileFaceColor(set));
                // The sum of the differences in the three colour channels; alpha plays no part.
                auto distance = [](engine::Color32 a, engine::Color32 b) {
                    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                };
                // The face is shaded top to bottom: a point is "pip" when it is nearer the pip
                // colour than the face colour.
                auto near = [&](engine::Color32 a, engine::Color32 b) {
                    // Whichever of the two reference colours is not being asked about becomes the
                    // rival, so one helper serves both the pip and the face checks.
                    engine::Color32 other = b == pip ? face : pip;
                    return distance(a, b) < distance(a, other);
                };
                // Each pip centre (a little off the highlight) has the pip colour...
                for (glm::vec2 p : engine::DrawnSprites::PipCenters(up, down))
                    EXPECT_TRUE(near(sprite->PixelAt(static_cast<int>(p.x + 4), static_cast<int>(p.y + 4)), pip));
                // ...and every empty pip place has the face colour.
                for (int half = 0; half < 2; ++half) {
                    // Half 0 is the top of the tile and shows the upper value, half 1 the bottom
                    // with the lower one.
                    int value = half == 0 ? up : down;
                    auto used = engine::DrawnSprites::PipLayout(value);
                    for (int col = 0; col < 3; ++col)
                        for (int row = 0; row < 3; ++row) {
                            // Places form a 3 by 3 grid at 0.25, 0.5 and 0.75 of the half. These
                            // fractions are exact in floating point, so the search below may
                            // compare for equality.
                            glm::vec2 at{0.25f + 0.25f * col, 0.25f + 0.25f * row};
                            bool taken = std::find(used.begin(), used.end(), at) != used.end();
                            if (taken) continue;
                            int x = static_cast<int>(at.x * engine::DrawnSprites::TILE_WIDTH);
                            // Positions are relative to a half, so the half's index is added
                            // before scaling: the middle row of the bottom half gives 1.5 times
                            // half the height, three quarters of the way down.
                            int y = static_cast<int>((half + at.y) * engine::DrawnSprites::TILE_HEIGHT / 2.0f);
                            EXPECT_TRUE(near(sprite->PixelAt(x, y), face)) << "no pip at " << col << "," << row;
                        }
                }
            }
}

TEST(SpritesTest, TheBakedFilesHoldTheDrawnPixelsAndAreReadOnlyWhenDrawn) {
    // Without baked files there is nothing to compare, so the test is skipped, not failed.
    if (!std::filesystem::exists(engine::DrawnSprites::Directory() / "Tile_1_00.png"))
        GTEST_SKIP() << "the sprites were not baked into " << engine::DrawnSprites::Directory();
    for (const char* name : {"Tile_1_36", "TileBack_2", "Table_3", "Gift_4", "Emoticon_7", "Button", "Frame"}) {
        SCOPED_TRACE(name);
        // One handle comes from running the drawing code and the other from the file, both under
        // the same name, so a baked file that is out of date shows up as differing pixels.
        auto drawn = engine::DrawnSprites::Draw(name);
        auto baked = engine::DrawnSprites::LoadBaked(name);
        ASSERT_TRUE(drawn && baked);
        // Size and border come from the file's header and the catalogue, before any pixel is read.
        EXPECT_EQ(baked->Width(), drawn->Width());
        EXPECT_EQ(baked->Height(), drawn->Height());
        EXPECT_EQ(baked->Border(), drawn->Border());
        // Counted and checked once, so a stale picture gives one failure with its extent instead
        // of one for each pixel.
        int different = 0;
        for (int y = 0; y < drawn->Height(); ++y)
            for (int x = 0; x < drawn->Width(); ++x) different += baked->PixelAt(x, y) == drawn->PixelAt(x, y) ? 0 : 1;
        EXPECT_EQ(different, 0);
    }
    // Ties the catalogue's size to its constants; of the 50 names per tile set, 49 are the faces,
    // 7 by 7. Adding a kind of sprite means changing this sum.
    EXPECT_EQ(engine::DrawnSprites::Names().size(),
              static_cast<std::size_t>(engine::DrawnSprites::TILE_SETS * 50 + engine::DrawnSprites::TABLE_SKINS +
                                       engine::DrawnSprites::GIFTS + engine::DrawnSprites::EMOTICON_COUNT + 7));
}

TEST(SpritesTest, ASpriteWithALoaderReadsItsPixelsOnceAndOnlyWhenAsked) {
    int loads = 0;
    // The counter is captured by reference, so it shows the moment the loader runs. The size and
    // border are given up front and need no pixels.
    engine::Sprite sprite("Later", 8, 4, {1, 1, 1, 1}, [&loads] {
        ++loads;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
        return s;
    });
    EXPECT_EQ(sprite.Width(), 8);
    EXPECT_EQ(sprite.Height(), 4);
    EXPECT_EQ(loads, 0) << "naming and sizing a sprite reads no pixel";
    // The first question about a pixel triggers the load; the opacity and surface queries after it
    // reuse the result, so the count ends at one.
    EXPECT_EQ(sprite.PixelAt(3, 2), (engine::Color32{10, 20, 30, 255}));
    EXPECT_TRUE(sprite.Opaque());
    ASSERT_NE(sprite.Surface(), nullptr);
    EXPECT_EQ(loads, 1);
}

// Finding what an opaque draw hides asks each big draw whether it is opaque; a sprite its maker
// called see-through (a glyph, with its clear border) answers without its pixels being made.
TEST(SpritesTest, ASeeThroughSpriteHidesNothingAndIsNotReadToTellSo) {
    // The corners name the outermost covered pixels, so 10 to 309 is 300 pixels wide and 10 to 209
    // is 200 high, the sprite's own size.
    const std::array<engine::Vertex, 4> corners{{{{10, 209}, {255, 255, 255, 255}, {0, 1}},
                                                 {{10, 10}, {255, 255, 255, 255}, {0, 0}},
                                                 {{309, 10}, {255, 255, 255, 255}, {1, 0}},
                                                 {{309, 209}, {255, 255, 255, 255}, {1, 1}}}};
    for (bool opaque : {false, true}) {
        SCOPED_TRACE(opaque ? "opaque" : "see-through");
        int loads = 0;
        auto sprite = std::make_shared<engine::Sprite>(
            "Made", 300, 200, glm::vec4(0.0f),
            [&loads, opaque] {
                ++loads;
                SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 300, 200, 32, SDL_PIXELFORMAT_RGBA32);
                // The pixels agree with the opacity given to the constructor, so the answer is the
                // same whether it comes from that flag or from the picture.
                SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, opaque ? 255 : 100));
                return s;
            },
            opaque);
        engine::SurfaceRenderTarget target(400, 300);
        // Nothing has been drawn on this target, so any load or cached texture found afterwards
        // was caused by this question alone.
        std::optional<engine::PixelRect> hidden = target.OpaqueArea(sprite, corners);
        if (opaque) {
            EXPECT_EQ(hidden, (engine::PixelRect{10, 10, 300, 200}));
        } else {
            EXPECT_FALSE(hidden);
            EXPECT_EQ(loads, 0);
            // The see-through case must also leave no texture behind, as making one would need the
            // pixels.
            EXPECT_EQ(target.CachedTextures(), 0u);
        }
    }
}

TEST(SpritesTest, GeneratedSpritesAreKeptOnDiskAndReadBackInsteadOfDrawnAgain) {
    testsupport::TempFolder folder;
    int draws = 0;
    // Both generators raise the same counter, so the totals below show which of them ran again.
    auto generator = [&draws] {
        ++draws;
        auto sprite = engine::Sprite::Blank("Dotted", 12, 6, {2, 1, 2, 1});
        engine::PixelCanvas(*sprite).FillCircle({6, 3}, 2.5f, engine::Color::Bytes(200, 40, 90));
        return engine::SpriteHandle(sprite);
    };
    // Registered with false as the last argument, which keeps its result out of the disk cache.
    auto untouched = [&draws] {
        ++draws;
        return engine::SpriteHandle(engine::Sprite::Blank("FromAFile", 4, 4));
    };
    engine::Sprites::SetDiskCache(folder.Path());
    engine::Sprites::AddGenerator("Dotted", generator);
    engine::Sprites::AddGenerator("FromAFile", untouched, false);
    // This handle is kept across the clearing below, so the original pixels remain available for
    // comparison with those read back.
    auto drawn = engine::Sprites::Find("Dotted");
    ASSERT_TRUE(engine::Sprites::Find("FromAFile"));
    EXPECT_EQ(draws, 2);

    // A later run of the same build: the file is read, lazily, and the generator never runs.
    engine::Sprites::Clear();
    engine::Sprites::SetDiskCache(folder.Path());
    engine::Sprites::AddGenerator("Dotted", generator);
    engine::Sprites::AddGenerator("FromAFile", untouched, false);
    auto read = engine::Sprites::Find("Dotted");
    ASSERT_TRUE(read);
    // Still two draws: this sprite came from the file, and its size and border came back with it.
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(read->Width(), 12);
    EXPECT_EQ(read->Border(), glm::vec4(2, 1, 2, 1));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(read->PixelAt(x, y), drawn->PixelAt(x, y)) << x << "," << y;
    engine::Sprites::Find("FromAFile");
    EXPECT_EQ(draws, 3) << "a generator that reads files is not cached again";

    // The registry outlives this test, so the cache is switched off before the temporary folder
    // goes, the test's own generators are dropped, and the drawn sprites are registered again for
    // the tests that follow.
    engine::Sprites::SetDiskCache({});
    engine::Sprites::Clear();
    engine::DrawnSprites::Register();
}

TEST(FontsTest, TheShippedFontsDrawLatinCyrillicAndEmoji) {
    // Stops here with the directory in the message, instead of failing separately for each
    // character.
    ASSERT_TRUE(engine::Fonts::Available()) << engine::Fonts::Directory();
    for (char32_t cp : {U'A', U'Ж', U'😀'}) {
        const engine::Glyph* glyph = engine::Fonts::GetGlyph(engine::Fonts::REGULAR, 32, cp);
        ASSERT_NE(glyph, nullptr);
        EXPECT_TRUE(glyph->sprite);
        EXPECT_GT(glyph->advance, 0.0f);
        // Only the emoji carries its own colours; the Latin and Cyrillic letters do not.
        EXPECT_EQ(glyph->coloured, cp == U'😀');
        // Compares pointers: asking again for the same font, size and character must return the
        // very same glyph, not an equal one.
        EXPECT_EQ(engine::Fonts::GetGlyph(engine::Fonts::REGULAR, 32, cp), glyph) << "cached";
    }
}

// Text is laid out from its glyphs' sizes before any is drawn (a button fits its label in every
// language): the size a glyph gives before its pixels are rendered must be the rendered one's.
TEST(FontsTest, AGlyphsSizeBeforeItIsRenderedIsTheRenderedPictures) {
    ASSERT_TRUE(engine::Fonts::Available()) << engine::Fonts::Directory();
    // Mixes descenders, accents, wide and narrow shapes and punctuation, whose outlines differ
    // most in extent. The final space is there on purpose as the character without a picture.
    const std::u32string text = U"AgjWQ@%_.,!?1470ÅéßЖщЁЇїґ«»—€ ";
    for (std::string_view font : {engine::Fonts::REGULAR, engine::Fonts::BOLD})
        for (int size : {9, 24, 56, 96})
            for (char32_t cp : text) {
                // The size is written before the stream switches to hexadecimal, so only the code
                // point appears in hex.
                SCOPED_TRACE(testing::Message() << font << " " << size << " U+" << std::hex << static_cast<unsigned>(cp));
                const engine::Glyph* glyph = engine::Fonts::GetGlyph(font, size, cp);
                ASSERT_NE(glyph, nullptr);
                // A space has no picture to measure, so the remaining checks would have nothing to
                // work on.
                if (cp == U' ') {
                    EXPECT_FALSE(glyph->sprite);
                    continue;
                }
                ASSERT_TRUE(glyph->sprite);
                // These must be read before the surface is requested: that request renders the
                // pixels, and afterwards the early size could no longer be told from the final
                // one.
                const int width = glyph->sprite->Width(), height = glyph->sprite->Height();
                SDL_Surface* pixels = glyph->sprite->Surface();
                ASSERT_NE(pixels, nullptr);
                EXPECT_EQ(pixels->w, width);
                EXPECT_EQ(pixels->h, height);
                // The picture has the padding on both sides, while the glyph's own measures leave
                // it out; hence twice the padding in each direction.
                EXPECT_EQ(glyph->width, width - 2 * engine::Glyph::PADDING);
                EXPECT_EQ(glyph->height, height - 2 * engine::Glyph::PADDING);
                EXPECT_FALSE(glyph->sprite->Opaque()) << "coverage in the alpha, a clear border around";
            }
}

// A text keeps the quads of its last draw and gives them again while nothing it is drawn from
// changed: after unchanged draws, each kind of change must draw what a new text with the same
// look draws.
class TextRedraw : public testsupport::EngineFixture {
protected:
    TextRedraw() { canvas = engine::Widgets::MakeCanvas("Canvas"); }

    // The conditions a text is drawn under, apart from its own properties. The defaults are an
    // identity transform, full alpha and a 400 by 80 rectangle centred on the origin.
    struct Draw {
        glm::mat3 localToPixels{1.0f};
        float alpha = 1.0f;
        engine::Rect rect{{-200.0f, -40.0f}, {200.0f, 40.0f}};
    };

    static void Record(const engine::Text& text, const Draw& draw, engine::DrawList& into) {
        // Starting from an empty list puts the text's item at index 0, where the comparisons look
        // for it.
        into.Reset({1920, 1080});
        engine::DrawContext context(into, draw.localToPixels, draw.alpha, 1.0f);
        // What the text draws between these two calls is gathered in one item, so a whole text can
        // be compared at once.
        into.BeginItem(std::nullopt);
        text.Draw(context, draw.rect);
        into.EndItem();
    }

    // Each call yields a text with identical words, size and place, so two of them differ only in
    // what a test does to them.
    engine::Text* MakeText(const std::string& name) {
        engine::Text* text = engine::Widgets::MakeText(canvas, name, "Redrawn text", 32, {400, 80});
        text->Transform().anchoredPosition = {0, 0};
        return text;
    }

    engine::GameObject* canvas = nullptr;
};

TEST_F(TextRedraw, EachChangeAfterUnchangedDrawsDrawsWhatANewTextDraws) {
    // A change may touch the text or the way it is drawn, so it receives both. The setup is
    // optional and gives the starting look; "gradient off", for one, needs a gradient to remove.
    struct Case {
        const char* what;
        std::function<void(engine::Text&, Draw&)> change;
        std::function<void(engine::Text&)> setup;
    };
    auto withGradient = [](engine::Text& t) {
        t.enableGradient = true;
        t.gradient[0] = engine::Color::Bytes(255, 200, 0);
    };
    const Case cases[] = {
        {"colour", [](engine::Text& t, Draw&) { t.color = engine::Color::Bytes(200, 40, 40); }},
        {"state tint", [](engine::Text& t, Draw&) { t.stateTint = engine::Color(0.5f, 0.5f, 0.5f, 1.0f); }},
        {"words", [](engine::Text& t, Draw&) { t.SetText("Other words"); }},
        {"alignment", [](engine::Text& t, Draw&) { t.alignment = engine::TextAlignment::TopRight; }},
        {"font size", [](engine::Text& t, Draw&) { t.fontSize = 20; }},
        {"gradient on", [&](engine::Text& t, Draw&) { withGradient(t); }},
        {"gradient off", [](engine::Text& t, Draw&) { t.enableGradient = false; }, withGradient},
        {"gradient colour", [](engine::Text& t, Draw&) { t.gradient[2] = engine::Color::Bytes(0, 0, 255); }, withGradient},
        {"moved", [](engine::Text&, Draw& d) { d.localToPixels[2][0] += 3.5f; }},
        {"scaled", [](engine::Text&, Draw& d) { d.localToPixels[0][0] = 1.5f; }},
        {"faded", [](engine::Text&, Draw& d) { d.alpha = 0.5f; }},
        {"narrower", [](engine::Text&, Draw& d) { d.rect.max.x = 60.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Text* text = MakeText("Drawn");
        // Runs before the first draw, so the look it gives belongs to the unchanged state.
        if (c.setup) c.setup(*text);
        Draw draw;
        engine::DrawList first, again;
        Record(*text, draw, first);
        // The second recording is the one that can reuse kept quads; it must equal the first
        // before the change is applied.
        Record(*text, draw, again);
        // The comparisons below read item 0, so an empty list has to stop the test here.
        ASSERT_FALSE(first.Items().empty());
        EXPECT_TRUE(again.SameItem(0, first, 0)) << "drawn again unchanged";

        c.change(*text, draw);
        engine::DrawList changed;
        Record(*text, draw, changed);
        // This text has never been drawn and has no quads to reuse, which makes its output the
        // reference for the changed one.
        engine::Text* fresh = MakeText("Fresh");
        // A separate set of conditions, since a change may accumulate: "moved" adds 3.5 to the
        // horizontal offset, and applying it twice to one object would give 7.
        Draw freshDraw;
        if (c.setup) c.setup(*fresh);
        c.change(*fresh, freshDraw);
        engine::DrawList expected;
        Record(*fresh, freshDraw, expected);
        ASSERT_EQ(changed.Items().size(), expected.Items().size());
        // If the changed look draws nothing, equal counts are all there is to compare, and index 0
        // would not exist.
        if (!expected.Items().empty()) {
            EXPECT_TRUE(changed.SameItem(0, expected, 0));
            // Without this, a change ignored by both texts would pass, because they would still
            // agree with each other.
            EXPECT_FALSE(changed.SameItem(0, first, 0)) << "the change shows";
        }
        // Removed at once, so texts from finished cases do not pile up on the shared canvas.
        engine::GameObject::DestroyImmediate(&text->GetGameObject());
        engine::GameObject::DestroyImmediate(&fresh->GetGameObject());
    }
}

}  // namespace
