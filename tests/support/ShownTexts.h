#pragma once

#include <string>
#include <vector>

namespace engine {
class Text;
}  // namespace engine

namespace testsupport {

// What a player reads on a screen: the active texts under a canvas found by its name (none when
// there is no such canvas). Main thread only.

// The shown texts under `canvas`.
std::vector<engine::Text*> ShownTexts(const std::string& canvas);
// Whether a shown text under `canvas` reads exactly `value`.
bool ShowsText(const std::string& canvas, const std::string& value);
// The shown, non-empty texts under `canvas` whose set lines overflow their boxes (by more than
// 2 units either way), as "name: text".
std::vector<std::string> TextsThatDoNotFit(const std::string& canvas);

}  // namespace testsupport
