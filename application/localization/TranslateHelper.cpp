/*
 * Splits a text into words with an ICU regular expression and swaps the words for their
 * translations as they arrive. The constructor fixes the word list; each ChangeWord call then
 * edits the text and counts one word, and the call that brings the count to the size of the list
 * raises Translated.
 */
#include "application/localization/TranslateHelper.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

namespace Tessary::Localization {
namespace {

// ICU's "\W": everything but letters, marks, decimal digits, connector punctuation and the
// zero-width joiners, in every script.
const icu::RegexPattern* NonWordRuns() {
    // Compiled once, on first use, and shared by later calls. A failed compilation leaves null,
    // for which SplitWords returns no words.
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexPattern> compiled(
            icu::RegexPattern::compile(icu::UnicodeString::fromUTF8("\\W+"), 0, status));
        return U_SUCCESS(status) ? std::move(compiled) : nullptr;
    }();
    return pattern.get();
}

void AddPiece(std::vector<std::string>& words, const icu::UnicodeString& text, int32_t start, int32_t end) {
    // Punctuation at the start or end of a text gives an empty range, which must not become a
    // word.
    if (end <= start) return;
    std::string piece;
    icu::UnicodeString(text, start, end - start).toUTF8String(piece);
    words.push_back(std::move(piece));
}

}  // namespace

// The parameter has been moved from by the time the words are split, hence "this->". This relies
// on sourceText being declared before wordsToTranslate.
TranslateHelper::TranslateHelper(std::string sourceText)
    : sourceText(std::move(sourceText)), wordsToTranslate(SplitWords(this->sourceText)) {}

std::vector<std::string> TranslateHelper::SplitWords(const std::string& text) {
    std::vector<std::string> words;
    const auto* pattern = NonWordRuns();
    if (!pattern) return words;
    auto unicode = icu::UnicodeString::fromUTF8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(unicode, status));
    if (U_FAILURE(status)) return words;
    // In "one, two" the match covers 3 to 5, which gives "one" from 0 to 3; the rest from 5 is
    // added after the loop as "two".
    int32_t start = 0;
    while (matcher->find()) {
        AddPiece(words, unicode, start, matcher->start(status));
        start = matcher->end(status);
    }
    AddPiece(words, unicode, start, unicode.length());
    return words;
}

void TranslateHelper::ChangeWord(const std::string& sourceWord, const std::string& translatedWord) {
    // An empty word would be found at every position without moving forward, so the loop below
    // would not end.
    if (!sourceWord.empty()) {
        std::string result;
        std::size_t at = 0;
        // The search goes on behind each match in the old text, so a translation that contains the
        // word is not replaced again: "a" to "aa" ends.
        for (std::size_t found; (found = sourceText.find(sourceWord, at)) != std::string::npos;
             at = found + sourceWord.size())
            result.append(sourceText, at, found - at).append(translatedWord);
        result.append(sourceText, at, std::string::npos);
        sourceText = std::move(result);
    }
    // Counts calls, not replacements. For "no no" the first call already turns both into "nein";
    // the second finds nothing but brings the count to 2 and raises the text.
    ++translatedWordsCount;
    if (translatedWordsCount == static_cast<int>(wordsToTranslate.size())) Translated.Raise(sourceText);
}

}  // namespace Tessary::Localization
