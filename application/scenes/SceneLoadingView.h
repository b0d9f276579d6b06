#pragma once

#include "application/scenes/LoadingType.h"
#include "engine/ui/Image.h"
#include "engine/core/Ptr.h"
#include "engine/ui/Text.h"
#include "foundation/container/IContainerItem.h"
#include "foundation/gui/BaseTargetViewer.h"

#include <functional>
#include <string>

namespace Tessary::Application {

// The loading overlay: covers the screen while a scene loads and around other waits. Shown in a
// mode; GameScene adds the "matching players" text, an exit button and waiting dots. Created once
// per process by the launcher, kept across scene loads and registered in the container under its
// own class (through a non-owning alias; it removes itself when destroyed). Owned by its
// GameObject; main thread only.
class SceneLoadingView : public Common::GUI::BaseTargetViewer<LoadingType>, public Container::IContainerItem {
public:
    using LoadingType = Application::LoadingType;

    // Scene references (see Create for the look the program uses).
    engine::Ptr<engine::Image> loadingBackground;
    engine::Ptr<engine::Text> loadingText;
    float animtionDuration = 1.0f;
    engine::Ptr<engine::GameObject> fullScreenLoadingRoot;
    engine::Ptr<engine::GameObject> simpleLoadingRoot;
    engine::Ptr<engine::GameObject> buttons;
    engine::Ptr<engine::GameObject> dots;
    // The exit button's label, set to the translation of EXIT_TEXT_ID in GameScene mode.
    engine::Ptr<engine::Text> exitLabel;

    static constexpr const char* EXIT_TEXT_ID = "ID_MATCHING_EXIT";

    // Builds the overlay's objects (a canvas on top of every scene) under `parent`, or at a
    // scene root without one, and returns its view. The exit button calls OnExitButtonClicked.
    static SceneLoadingView* Create(engine::GameObject* parent = nullptr);

    // How a text id is turned into the shown text; the translation of the registered
    // LocalizationManager by default, before one is registered the built-in table's (the id
    // itself when that has none).
    static std::function<std::string(const std::string&)>& Translator();

    using BaseTargetViewer::Show;
    // Shows the overlay in `target` mode.
    void Show(LoadingType target) override;
    // Leaves the room on the server, then loads the main menu asynchronously with the Default
    // overlay.
    void OnExitButtonClicked();

    std::type_index ItemType() const override { return typeid(SceneLoadingView); }
    void Dispose() override {}

protected:
    void OnDestroyed() override;
};

}  // namespace Tessary::Application
