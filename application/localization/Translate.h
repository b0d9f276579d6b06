#pragma once

#include "application/localization/TranslateHelper.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace Tessary::Localization {

// Translates a text word by word through a web translation page, one request per word. Nothing
// in the program calls it. Owns the texts in translation and their requests: destroying the
// component ends them, and their callbacks never run. A scene component; main thread.
class Translate : public engine::Component {
public:
    using WordCallback = std::function<void(const std::string& sourceWord, const std::string& translation)>;

    // The translation page's host, "host[:port]" (https unless "http://" leads it). No default:
    // while it is empty nothing is contacted.
    static std::string& TRANSLATION_HOST();

    // Starts translating `sourceText` into `targetLang`; `onTranslated` gets the whole text once
    // every word has been translated, and never when one of them fails. `sourceLang` is not used:
    // the page detects the language.
    void TranslateText(const std::string& sourceText, const std::string& sourceLang, const std::string& targetLang,
                       std::function<void(const std::string&)> onTranslated);

    // The address of the page that translates `word` into `targetLang` on `host` (a root address).
    static std::string PageUrl(const std::string& host, const std::string& word, const std::string& targetLang);
    // The translation a page shows: the text of the first "<span title=\"...\">" element, trimmed;
    // nothing when the page has none.
    static std::optional<std::string> ReadTranslation(const std::string& page);
    // `text` with every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as %XX.
    static std::string PercentEncode(const std::string& text);

private:
    // Requests the translation of one word and waits for it; `onComplete` gets the word and its
    // translation. Failures are logged as warnings.
    engine::Routine TranslateWord(std::string sourceText, std::string targetLang, WordCallback onComplete);

    std::vector<std::shared_ptr<TranslateHelper>> helpers;
    std::vector<engine::ScopedConnection> subscriptions;
};

}  // namespace Tessary::Localization
