/*
 * Turns chat messages into rich-text strings in which only exact emoticon tags stay live. TextLine
 * and VoiceLine build whole lines and pass the sender's name through Name; TextLine also passes
 * the body through MessageText, which cuts it and then makes the rest literal.
 */
#include "ui/lobby/chat/ChatLineFormat.h"

#include "engine/text/RichText.h"
#include "engine/text/Unicode.h"

namespace Tessary::UI {
namespace {

constexpr std::string_view SPRITE_OPEN = "<sprite=";

// The length of an exact emoticon tag at the start of `text`, 0 when there is none.
std::size_t EmoticonTagAt(std::string_view text) {
    // "<sprite=23>" gives 8 + 2 + 1 = 11, while "<sprite=24>" and "<sprite=07>" give 0. Reading at
    // most three digits keeps the value from overflowing; a fourth digit fails the test for '>'.
    if (!text.starts_with(SPRITE_OPEN)) return 0;
    std::size_t i = SPRITE_OPEN.size();
    std::size_t digits = 0;
    int value = 0;
    while (i + digits < text.size() && digits < 3 && text[i + digits] >= '0' && text[i + digits] <= '9')
        value = value * 10 + (text[i + digits++] - '0');
    if (digits == 0 || i + digits >= text.size() || text[i + digits] != '>') return 0;
    // One spelling per emoticon: no leading zeros.
    if (digits > 1 && text[i] == '0') return 0;
    if (value >= ChatLineFormat::EMOTICON_COUNT) return 0;
    return i + digits + 1;
}

}  // namespace

std::string ChatLineFormat::Cut(std::string_view text) {
    if (engine::Unicode::Length(text) <= MAX_TEXT_CODE_POINTS) return std::string(text);
    return engine::Unicode::Substring(text, 0, MAX_TEXT_CODE_POINTS) + std::string(ELLIPSIS);
}

std::string ChatLineFormat::MessageText(std::string_view text) {
    // Cutting comes first, so a tag split at the limit has lost its '>' and is drawn as plain
    // text.
    std::string cut = Cut(text);
    std::string_view rest = cut;
    std::string out;
    std::size_t plain = 0;
    // `plain` marks where the text not yet copied starts. For "hi <sprite=3>!" the tag is found at
    // 3 with length 10: "hi " goes out literal, the tag unchanged, and "!" follows after the loop.
    for (std::size_t i = 0; i < rest.size();) {
        std::size_t tag = rest[i] == '<' ? EmoticonTagAt(rest.substr(i)) : 0;
        if (tag == 0) {
            ++i;
            continue;
        }
        out += engine::RichText::Literal(rest.substr(plain, i - plain));
        out += rest.substr(i, tag);
        i += tag;
        plain = i;
    }
    out += engine::RichText::Literal(rest.substr(plain));
    return out;
}

std::string ChatLineFormat::Name(std::string_view name) { return engine::RichText::Literal(name); }

bool ChatLineFormat::IsOwn(const ::Server::Data::ChatMesaageData& message, const std::string& playerName, int playerId) {
    if (!message.userName || *message.userName != playerName) return false;
    // An id of 0 counts as no id, so the name alone decides then.
    return message.userId == playerId || message.userId == 0;
}

std::string ChatLineFormat::TextLine(const ::Server::Data::ChatMesaageData& message, bool own) {
    std::string text = MessageText(message.messageText.value_or(""));
    if (own) return text;
    return Name(message.userName.value_or("")) + " : " + text;
}

std::string ChatLineFormat::VoiceLine(const ::Server::Data::ChatMesaageData& message) {
    return Name(message.userName.value_or("")) + " : \n\n";
}

}  // namespace Tessary::UI
