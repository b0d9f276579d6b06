/*
 * Looks up a canvas by name and checks the texts beneath it, with ShownTexts supplying the list
 * that the exact match and the overflow check both walk.
 */
#include "tests/support/ShownTexts.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Text.h"

namespace testsupport {

std::vector<engine::Text*> ShownTexts(const std::string& canvas) {
    engine::GameObject* root = engine::GameObject::Find(canvas);
    return root ? root->GetComponentsInChildren<engine::Text>(false) : std::vector<engine::Text*>{};
}

bool ShowsText(const std::string& canvas, const std::string& value) {
    for (engine::Text* text : ShownTexts(canvas))
        if (text->GetText() == value) return true;
    return false;
}

std::vector<std::string> TextsThatDoNotFit(const std::string& canvas) {
    std::vector<std::string> out;
    for (engine::Text* text : ShownTexts(canvas)) {
        if (text->GetText().empty()) continue;
        glm::vec2 box = text->Transform().GetRect().Size();
        glm::vec2 used = text->Layout().size;
        // The 2 units are allowed on each axis separately: a box of 100 by 20 accepts 102 by 22,
        // while 102.5 by 20 is reported.
        if (used.x > box.x + 2.0f || used.y > box.y + 2.0f) out.push_back(text->GetGameObject().Name() + ": " + text->GetText());
    }
    return out;
}

}  // namespace testsupport
