#include "engine/text/RichText.h"

namespace engine {
namespace {

bool IsCloseAt(std::string_view text, std::size_t i) {
    if (text.size() - i < RichText::NOPARSE_CLOSE.size()) return false;
    for (std::size_t k = 0; k < RichText::NOPARSE_CLOSE.size(); ++k) {
        char c = text[i + k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != RichText::NOPARSE_CLOSE[k]) return false;
    }
    return true;
}

}  // namespace

std::string RichText::Literal(std::string_view text) {
    if (text.empty()) return {};
    std::string out(NOPARSE_OPEN);
    out.reserve(text.size() + NOPARSE_OPEN.size() + NOPARSE_CLOSE.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<' && IsCloseAt(text, i)) {
            // A '<' that would end the run is kept in a run of its own: "<" then the closing tag,
            // and the rest of the tag's letters open the next run.
            out += '<';
            out += NOPARSE_CLOSE;
            out += NOPARSE_OPEN;
            continue;
        }
        out += text[i];
    }
    out += NOPARSE_CLOSE;
    return out;
}

}  // namespace engine
