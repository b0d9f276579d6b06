/*
 * Builds the loading overlay in code and switches its parts according to the loading mode. Create
 * makes the widgets and stores pointers to those that Show changes later; Show hides everything,
 * then turns on what the mode needs. The exit button leaves the room and loads the main menu.
 * OnDestroyed takes the view out of the container if it is the one registered there.
 */
#include "application/scenes/SceneLoadingView.h"

#include "application/localization/BuiltInTexts.h"
#include "application/localization/LocalizationManager.h"
#include "application/localization/TranslationFit.h"
#include "application/scenes/ScenesLoader.h"
#include "engine/ui/Button.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/container/ContainerManager.h"
#include "server/link/ServerBase.h"

namespace Tessary::Application {

using Container::ContainerManager;

// Returned by reference, so the function can be replaced. The default asks the registered manager
// and gives an empty text for an unknown id; without a manager it uses the built-in texts and
// falls back to the id itself.
std::function<std::string(const std::string&)>& SceneLoadingView::Translator() {
    static std::function<std::string(const std::string&)> translate = [](const std::string& id) {
        if (auto texts = Localization::LocalizationManager::Registered()) return texts->GetTranslate(id).value_or(std::string());
        return Localization::BuiltInTexts::Translate(id).value_or(id);
    };
    return translate;
}

// Every part is switched off and the text emptied first, so going from the game mode to another
// leaves no button, dots or message behind. Simple takes the same path as Default; only GameScene
// adds the extras.
void SceneLoadingView::Show(LoadingType target) {
    // The parts are filled in by Create, so an unset one is skipped rather than followed.
    auto setActive = [](const engine::Ptr<engine::GameObject>& o, bool value) {
        if (o) o->SetActive(value);
    };
    setActive(fullScreenLoadingRoot, false);
    setActive(simpleLoadingRoot, false);
    if (loadingText) loadingText->SetText("");
    setActive(buttons, false);
    setActive(dots, false);
    BaseTargetViewer::Show(target);
    setActive(fullScreenLoadingRoot, true);
    if (target == LoadingType::GameScene) {
        // Translated at each showing, so the text is in the language of that moment; with an empty
        // Translator the bare id is shown.
        if (loadingText) loadingText->SetText(Translator() ? Translator()("ID_MATCHING_PLAYERS") : "ID_MATCHING_PLAYERS");
        if (exitLabel) exitLabel->SetText(Translator() ? Translator()(EXIT_TEXT_ID) : EXIT_TEXT_ID);
        setActive(buttons, true);
        setActive(dots, true);
    }
}

// Leaves the room before the menu starts to load. Without a registered server that step is skipped
// and the menu loads all the same.
void SceneLoadingView::OnExitButtonClicked() {
    if (ContainerManager::Contains<Server::ServerBase>())
        if (auto server = ContainerManager::Get<Server::ServerBase>()) server->LeaveRoom();
    ScenesLoader::LoadScene(ApplicationScenes::MainMenu, LoadingType::Default, true);
}

// The comparison with this view matters when another one has been registered in its place: that
// entry has to stay when the old view goes.
void SceneLoadingView::OnDestroyed() {
    // The container holds this view through a non-owning alias: it must not outlive the view.
    if (ContainerManager::Contains<SceneLoadingView>() &&
        ContainerManager::Get<SceneLoadingView>().get() == this)
        ContainerManager::Remove<SceneLoadingView>();
    BaseTargetViewer::OnDestroyed();
}

// Builds the overlay under the parent, or on a canvas of its own when there is none. It neither
// registers the view in the container nor shows it; both are left to the caller, and users such as
// GameSceneRecovery find the view only through the container.
SceneLoadingView* SceneLoadingView::Create(engine::GameObject* parent) {
    using engine::Color;
    using engine::Widgets;
    engine::GameObject* root = parent ? engine::GameObject::Create("SceneLoadingView", parent)
                                      : Widgets::MakeCanvas("SceneLoadingView", 1000);
    root->Transform().Stretch();
    auto* view = root->AddComponent<SceneLoadingView>();
    view->SetObjectToHide(root);

    engine::GameObject* full = engine::GameObject::Create("FullScreenLoading", root);
    full->Transform().Stretch();
    engine::Image* background = Widgets::MakeImage(full, "Background", "Table_1", {0, 0});
    background->Transform().Stretch();
    auto* shade = Widgets::MakeImage(full, "Shade", "", {0, 0}, Color::Bytes(0, 0, 0, 110));
    shade->Transform().Stretch();
    auto* logo = Widgets::MakeImage(full, "Logo", "Tile_1_66", {128, 256});
    logo->Transform().anchoredPosition = {-80, 120};
    logo->Transform().localRotation = 12;
    // Mirrors the first tile about the centre, with x at 80 against -80 and the tilt at -12
    // against 12, so the two should be changed together.
    auto* logo2 = Widgets::MakeImage(full, "Logo2", "Tile_1_55", {128, 256});
    logo2->Transform().anchoredPosition = {80, 120};
    logo2->Transform().localRotation = -12;
    auto* title = Widgets::MakeText(full, "Title", "DOMINOES", 96, {1400, 130}, Color::Bytes(248, 240, 214));
    title->Transform().anchoredPosition = {0, -95};
    engine::Text* text = Widgets::MakeText(full, "LoadingText", "", 56, {1400, 90});
    text->Transform().anchoredPosition = {0, -200};

    engine::GameObject* dotsRoot = engine::GameObject::Create("Dots", full);
    dotsRoot->Transform().Place({0.5f, 0.5f}, {200, 40}, {0, -280});
    // The centres fall at -60, 0 and 60, which leaves 32 between dots 28 wide.
    for (int i = 0; i < 3; ++i) {
        auto* dot = Widgets::MakeImage(dotsRoot, "Dot", "Circle", {28, 28});
        dot->Transform().anchoredPosition = {-60.0f + 60.0f * i, 0};
    }
    engine::GameObject* buttonsRoot = engine::GameObject::Create("Buttons", full);
    buttonsRoot->Transform().Place({0.5f, 0.0f}, {420, 110}, {0, 140});
    // "EXIT" is only the first label; Show replaces it with the translation in the game mode.
    engine::Button* exit = Widgets::MakeButton(buttonsRoot, "ExitButton", "EXIT", {420, 110});
    exit->OnClick.Add(view, &SceneLoadingView::OnExitButtonClicked);
    // Needs the finished button, since it measures with the button's label. Fitting for all
    // languages now means the button need not be resized when Show changes the text.
    Localization::FitButtonToTranslations(*exit, EXIT_TEXT_ID, 48, 1000);
    // The button may have grown beyond 420, so its parent takes over the new width.
    buttonsRoot->Transform().sizeDelta.x = exit->Transform().sizeDelta.x;
    // If the label is not found, exitLabel stays unset and Show leaves the button's text as it is.
    if (auto* label = exit->GetGameObject().FindChild("Text")) view->exitLabel = engine::Ptr<engine::Text>(label->GetComponent<engine::Text>());

    engine::GameObject* simple = engine::GameObject::Create("SimpleLoading", root);
    simple->Transform().Stretch();
    Widgets::MakeImage(simple, "Shade", "", {0, 0}, Color::Bytes(0, 0, 0, 140))->Transform().Stretch();

    view->loadingBackground = engine::Ptr<engine::Image>(background);
    view->loadingText = engine::Ptr<engine::Text>(text);
    view->fullScreenLoadingRoot = engine::Ptr<engine::GameObject>(full);
    view->simpleLoadingRoot = engine::Ptr<engine::GameObject>(simple);
    view->buttons = engine::Ptr<engine::GameObject>(buttonsRoot);
    view->dots = engine::Ptr<engine::GameObject>(dotsRoot);
    return view;
}

}  // namespace Tessary::Application
