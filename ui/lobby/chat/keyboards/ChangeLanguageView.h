#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "ui/lobby/chat/keyboards/ChangeButton.h"

#include <vector>

namespace Tessary::UI {

// The letter keyboards' language chooser: one button per keyboard language; the language in use
// has its picture shown white, the others fully transparent. Names its buttons; main thread only.
class ChangeLanguageView : public engine::Component {
public:
    // Raised with the keyboard id of a pressed button.
    engine::Signal<int> OnPressedLanguage;

    std::vector<ChangeButton> buttonHolders;

    // Marks `activeButtonId` as the language in use.
    void Init(int activeButtonId) { SetActiveButton(activeButtonId); }
    // Every picture transparent, then the first holder of `id` white (an unknown id marks none).
    void SetActiveButton(int id);
    int ActiveButtonId() const { return activeButtonId; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    virtual void OnOnPressedLanguage(int id);

private:
    int activeButtonId = 0;
    std::vector<engine::ScopedConnection> clicks;
};

}  // namespace Tessary::UI
