/*
 * Checks the typed message, turns it into a single log line and clears the field afterwards.
 */
#include "ui/lobby/settings/ContactUsView.h"

#include "engine/core/Log.h"
#include "engine/text/Unicode.h"

#include <algorithm>

namespace Tessary::UI {

namespace {

// True for an empty text as well, since all_of holds over no characters. The range from '\t' to
// '\r' also takes in line feed, vertical tab and form feed.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

}  // namespace

std::string ContactUsView::LogLine(const std::string& message) {
    // Cut before escaping, so the limit counts the message's own characters: 1000 line feeds pass
    // whole and become 2000 characters in the log.
    std::string cut = engine::Unicode::Substring(message, 0, MAX_MESSAGE_LENGTH);
    std::string line;
    line.reserve(cut.size());
    for (char c : cut) {
        if (c == '\n') line += "\\n";
        else if (c == '\r') line += "\\r";
        else line += c;
    }
    return SENT_LOG + line;
}

void ContactUsView::OnSend() {
    engine::InputField* field = contactUsInput.Get();
    if (!field || Blank(field->GetText())) return;
    engine::Log::Info(LogLine(field->GetText()));
    field->SetText("");
}

}  // namespace Tessary::UI
