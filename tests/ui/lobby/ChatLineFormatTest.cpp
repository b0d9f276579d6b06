// A chat text as a chat line lays it out: whatever a player strings together from tag pieces is
// shown as typed, and only the exact emoticon tag draws its emoticon.
#include "engine/render/Sprite.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Unicode.h"
#include "engine/ui/DrawnSprites.h"
#include "ui/lobby/chat/ChatLineFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tessary::UI::ChatLineFormat;

// The laid-out characters, an emoticon as "#N" from its sprite's name.
std::string Shown(const engine::TextLayout& layout) {
    std::string out;
    for (const auto& g : layout.glyphs) {
        if (g.sprite) out += "#" + g.sprite->Name().substr(g.sprite->Name().rfind('_') + 1);
        else engine::Unicode::Append(out, g.codePoint);
    }
    return out;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(ChatLineFormatTest, EveryRunOfTagPiecesIsShownAsTypedButTheExactEmoticon) {
    engine::DrawnSprites::Register();
    engine::TextStyle style;
    style.parseEscapes = false;  // as a chat line
    const std::vector<std::string> pieces = {"<sprite=3>", "<sprite=24>", "<sprite=03>", "<SPRITE=3>", "<sprite=-1>",
                                             "</noparse>", "<noparse>",   "<b>",         "<",          "x"};
    std::vector<std::string> texts = {""};
    for (int length = 1; length <= 4; ++length) {
        std::vector<std::string> longer;
        for (const std::string& head : texts)
            for (const std::string& piece : pieces) longer.push_back(head + piece);
        texts = std::move(longer);
        for (const std::string& text : texts) {
            auto layout = engine::TextLayout::Make(ChatLineFormat::MessageText(text), style);
            ASSERT_EQ(Shown(layout), ReplaceAll(text, "<sprite=3>", "#3")) << text;
        }
    }
}

}  // namespace
