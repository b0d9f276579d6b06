#pragma once

#include "server/data/ChatMesaageData.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Tessary::UI {

// How a chat message reads in a chat line and in a seat's bubble. Players' names and texts are
// shown exactly as typed, never read as rich-text tags; the one exception is an emoticon, sent as
// exactly "<sprite=N>" with N from 0 to 23. A text longer than 500 code points is cut with "…".
// Stateless.
class ChatLineFormat {
public:
    static constexpr std::size_t MAX_TEXT_CODE_POINTS = 500;
    static constexpr int EMOTICON_COUNT = 24;
    static constexpr std::string_view ELLIPSIS = "…";

    // The message text as the chat draws it: cut, then every character literal except the exact
    // emoticon tags.
    static std::string MessageText(std::string_view text);
    // A name (or any text) drawn literally.
    static std::string Name(std::string_view name);
    // `text` cut to its first 500 code points and "…" when it is longer.
    static std::string Cut(std::string_view text);

    // Whether a message is the local player's own: the same name and the local id (or none).
    static bool IsOwn(const ::Server::Data::ChatMesaageData& message, const std::string& playerName, int playerId);
    // The line of a text message: the text alone for an own line, else "name : text".
    static std::string TextLine(const ::Server::Data::ChatMesaageData& message, bool own);
    // The line of a voice message: "name : " and two line breaks (room for its play button).
    static std::string VoiceLine(const ::Server::Data::ChatMesaageData& message);
};

}  // namespace Tessary::UI
