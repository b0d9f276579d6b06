#pragma once

#include "engine/core/Signal.h"

#include <string>
#include <vector>

namespace Tessary::Localization {

// One text being translated word by word: its words, and the text as translated so far. Raises
// Translated once every word has come back. Main thread.
class TranslateHelper {
public:
    // The whole translated text, when the last word has been changed.
    engine::Signal<const std::string&> Translated;

    // Keeps `sourceText` and cuts it into words at every run of non-word characters (Unicode word
    // characters: letters of every script, marks, digits and connectors stay inside a word).
    explicit TranslateHelper(std::string sourceText);

    // The words, in order, repeats included.
    const std::vector<std::string>& GetWords() const { return wordsToTranslate; }
    // Replaces every occurrence of `sourceWord` in the text by `translatedWord` and counts one word.
    void ChangeWord(const std::string& sourceWord, const std::string& translatedWord);

    int TranslatedWordsCount() const { return translatedWordsCount; }
    const std::string& SourceText() const { return sourceText; }

    // The non-empty pieces of `text` between runs of non-word characters ("\W+").
    static std::vector<std::string> SplitWords(const std::string& text);

private:
    int translatedWordsCount = 0;
    std::string sourceText;
    std::vector<std::string> wordsToTranslate;
};

}  // namespace Tessary::Localization
