#pragma once

#include <string>
#include <string_view>

namespace engine {

// The escape of the text layout's rich-text tags: a text that must be shown as it is (a player's
// name or message) goes between "<noparse>" and "</noparse>", where no tag and no "\n" escape is
// read. Stateless; thread-safe.
class RichText {
public:
    static constexpr std::string_view NOPARSE_OPEN = "<noparse>";
    static constexpr std::string_view NOPARSE_CLOSE = "</noparse>";
    // The tags' names as the layout compares them (lower case, without the brackets).
    static constexpr std::string_view NOPARSE_OPEN_NAME = "noparse";
    static constexpr std::string_view NOPARSE_CLOSE_NAME = "/noparse";

    // `text` wrapped so that the layout draws every character of it, a closing "</noparse>"
    // inside it (in any case) included; an empty text stays empty.
    static std::string Literal(std::string_view text);
};

}  // namespace engine
