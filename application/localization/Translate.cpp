/*
 * Translates a text by fetching a web page for each of its words and putting the results back into
 * the text. TranslateText makes a TranslateHelper, which splits the text, and starts one
 * TranslateWord routine per word. Each routine builds the page address, waits for the response,
 * cuts the translation out of the page and passes it to the helper. The helper counts the words
 * and raises the finished text.
 */
#include "application/localization/Translate.h"

#include "application/localization/ServiceAddress.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "platform/net/HttpClient.h"

#include <optional>

namespace Tessary::Localization {
namespace {

std::string Trim(std::string_view text) {
    constexpr std::string_view space = " \t\r\n\f\v";
    auto begin = text.find_first_not_of(space);
    // A blank text has no first character to keep, so it ends here, before the length is worked
    // out from two positions.
    if (begin == std::string_view::npos) return "";
    auto end = text.find_last_not_of(space);
    return std::string(text.substr(begin, end - begin + 1));
}

}  // namespace

// The reset hook is registered along with the first use and clears the host, so a reset leaves no
// host set.
std::string& Translate::TRANSLATION_HOST() {
    static std::string host = [] {
        engine::ProcessState::AddResetHook("Translate", [] { TRANSLATION_HOST().clear(); });
        return std::string();
    }();
    return host;
}

std::string Translate::PercentEncode(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned so that both hex indexes stay within 0 to 15; a negative char
    // would index outside the table. "é" in UTF-8 is C3 A9 and becomes "%C3%A9".
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

// The word is encoded so that characters such as "&" or "#" in it cannot end the query value:
// "R&D" is sent as "text=R%26D".
std::string Translate::PageUrl(const std::string& host, const std::string& word, const std::string& targetLang) {
    return host + "/translate_t?hl=en&ie=UTF8&text=" + PercentEncode(word) + "#auto/" + PercentEncode(targetLang);
}

// Each search starts behind the previous find: the opening tag, the quote that starts its title,
// the end of the tag, then the closing tag. A miss at any step gives nothing.
std::optional<std::string> Translate::ReadTranslation(const std::string& page) {
    static constexpr std::string_view opening = "<span title=";
    auto at = page.find(opening);
    if (at == std::string::npos) return std::nullopt;
    at = page.find('"', at + opening.size());
    if (at == std::string::npos) return std::nullopt;
    at = page.find('>', at + 1);
    if (at == std::string::npos) return std::nullopt;
    auto end = page.find("</span>", at + 1);
    if (end == std::string::npos) return std::nullopt;
    return Trim(std::string_view(page).substr(at + 1, end - at - 1));
}

void Translate::TranslateText(const std::string& sourceText, const std::string& /*sourceLang*/,
                              const std::string& targetLang, std::function<void(const std::string&)> onTranslated) {
    // The handler is connected before the first routine starts, so the finished text cannot be
    // raised unheard. The helper is stored in the component because the routines do not keep it
    // alive.
    auto helper = std::make_shared<TranslateHelper>(sourceText);
    if (onTranslated) subscriptions.emplace_back(helper->Translated.Add(std::move(onTranslated)));
    helpers.push_back(helper);
    // The routines hold the helper weakly, so a result that arrives after the helper has gone is
    // dropped.
    std::weak_ptr<TranslateHelper> weak = helper;
    for (const auto& word : helper->GetWords()) {
        StartRoutine(TranslateWord(word, targetLang, [weak](const std::string& source, const std::string& translation) {
            if (auto live = weak.lock()) live->ChangeWord(source, translation);
        }));
    }
}

// The arguments are taken by value because the routine runs on after its caller has returned;
// references would dangle once it has waited.
engine::Routine Translate::TranslateWord(std::string sourceText, std::string targetLang, WordCallback onComplete) {
    auto host = ServiceAddress::Root(TRANSLATION_HOST(), "https");
    if (!host) {
        engine::Log::Warning(TRANSLATION_HOST().empty()
                                 ? std::string("Translate: no translation host is set")
                                 : engine::Format("Translate: the host \"{0}\" is no host[:port]", TRANSLATION_HOST()));
        co_return;
    }
    // Declared before the request, which is therefore destroyed first: the callback's reference to
    // this variable stays valid as long as the request exists.
    std::optional<platform::HttpResponse> response;
    // Owned by this routine: ending the routine cancels the request.
    auto request = platform::HttpClient::GetAsync(PageUrl(*host, sourceText, targetLang),
                                                  [&response](const platform::HttpResponse& r) { response = r; });
    co_await engine::WaitUntil([&response] { return response.has_value(); });

    // Leaving without calling onComplete keeps the helper's count one short, which is what holds
    // back the whole text after a failure.
    if (!response->error.empty() || response->status < 200 || response->status > 299) {
        engine::Log::Warning(engine::Format("Translate: \"{0}\" failed: {1}", sourceText,
                                            response->error.empty() ? "status " + std::to_string(response->status)
                                                                    : response->error));
        co_return;
    }
    auto translation = ReadTranslation(response->body);
    if (!translation) {
        engine::Log::Warning(engine::Format("Translate: the page for \"{0}\" holds no translation", sourceText));
        co_return;
    }
    onComplete(sourceText, *translation);
    engine::Log::Info(*translation);
}

}  // namespace Tessary::Localization
