/*
 * Builds the settings page on which the player picks the interface language, and hands its parts
 * to the view that runs it. The page is made of plain objects first: a hint, an empty vertical
 * list with a toggle group, and a row prefab. No language is added here; the view receives the
 * list, the group and the prefab through its fields. The prefab carries its own view, whose fields
 * are wired to the badge, name, toggle and blocker as a row is built. One inactive row is also
 * made from it as a template.
 */
#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Widgets.h"
#include "scenes/menu/SettingsPages.h"
#include "ui/lobby/language/LanguageSelectView.h"

namespace scenes::menu {

using engine::GameObject;
using engine::Widgets;

namespace {

constexpr glm::vec2 ROW_SIZE{960, 130};

// One language: its badge, its name in itself and a check on the right; the whole row is the
// toggle that chooses it.
engine::Prefab LanguageRowPrefab() {
    // The builder captures nothing and reaches everything through `row`, so rows made from the
    // prefab share no objects and can outlive this call.
    return engine::Prefab{"LanguageRow", [](GameObject& row) {
                              row.Transform().sizeDelta = ROW_SIZE;
                              auto* background = row.AddComponent<engine::Image>();
                              background->sprite = engine::Sprites::Get("Panel");
                              background->type = engine::Image::Type::Sliced;
                              background->color = LobbyLook::CARD;
                              // Minimum and preferred heights are equal, so the list's layout
                              // group neither squeezes the row below 130 nor asks for more.
                              auto* layout = row.AddComponent<engine::LayoutElement>();
                              layout->preferredHeight = ROW_SIZE.y;
                              layout->minHeight = ROW_SIZE.y;
                              auto* view = row.AddComponent<Tessary::UI::LanguageSelectView>();

                              engine::Image* flag = Widgets::MakeImage(&row, "Flag", "", {100, 100});
                              // Offsets run from the row's centre. With a width of 960 the badge
                              // sits at -480 + 80 = -400 and the check box at 480 - 80 = 400; the
                              // name, 620 wide around -20, spans -330 to 290 and clears both.
                              flag->Transform().anchoredPosition = {-ROW_SIZE.x / 2 + 80, 0};
                              flag->preserveAspect = true;
                              // The badge and the check box let touches through, so a press on
                              // them still reaches the row's background and its toggle.
                              flag->raycastTarget = false;
                              view->FlagImage = engine::Ptr<engine::Image>(flag);
                              engine::Text* name = Caption(&row, "Name", 50, {620, 80}, {-20, 0}, LobbyLook::CREAM,
                                                           engine::TextAlignment::Left);
                              view->FullNameText = engine::Ptr<engine::Text>(name);

                              engine::Image* box = Widgets::MakeImage(&row, "CheckBox", "Circle", {80, 80},
                                                                      engine::Color::Bytes(16, 50, 38));
                              box->Transform().anchoredPosition = {ROW_SIZE.x / 2 - 80, 0};
                              box->raycastTarget = false;
                              engine::Image* check = Widgets::MakeImage(&box->GetGameObject(), "Checkmark", "Checkmark",
                                                                        {60, 60}, LobbyLook::GOLD);
                              check->raycastTarget = false;
                              // The toggle shows `graphic` while it is on, so the check mark needs
                              // no code of its own; the box around it stays visible either way.
                              auto* toggle = row.AddComponent<engine::Toggle>();
                              toggle->targetGraphic = engine::Ptr<engine::Graphic>(background);
                              toggle->graphic = engine::Ptr<engine::Graphic>(check);
                              view->SelectToggle = engine::Ptr<engine::Toggle>(toggle);

                              GameObject* blocker = GameObject::Create("Blocker", &row);
                              blocker->Transform().Stretch();
                              blocker->SetActive(false);
                              view->Blocker = engine::Ptr<GameObject>(blocker);
                          }};
}

}  // namespace

Tessary::UI::LocalizationView* LanguagePage(GameObject* card, Tessary::UI::SettingsView* settings) {
    Tessary::UI::LocalizationView* view = nullptr;
    // SettingsPage sets `view` through its reference; the next line dereferences it, so nothing
    // may use the view before this call.
    GameObject* content = SettingsPage(card, "LanguagePage", view);
    view->settingsView = engine::Ptr<Tessary::UI::SettingsView>(settings);
    Label(content, "Hint", "ID_LANGUAGE_HINT", 40, {1200, 70}, {0, 330});

    GameObject* rows = Node(content, "Languages", {ROW_SIZE.x, 620}, {0, -30});
    auto* layout = rows->AddComponent<engine::VerticalLayoutGroup>();
    // Four rows need 4 * 130 + 3 * 26 = 598 of the list's 620, while a fifth would bring that to
    // 754 and run past the bottom edge.
    layout->spacing = 26;
    layout->childForceExpandHeight = false;
    layout->childAlignment = engine::ChildAlignment::UpperCenter;
    auto* group = rows->AddComponent<engine::ToggleGroup>();
    view->languagesRoot = engine::Ptr<GameObject>(rows);
    view->toggleGroup = engine::Ptr<engine::ToggleGroup>(group);
    view->languageSelectPrefab = LanguageRowPrefab();

    // The row as the scene holds it, kept out of the list.
    GameObject* model = GameObject::Instantiate(view->languageSelectPrefab, content);
    // The template's parent is `content`, not `rows`, so it takes no place in the layout group,
    // and being inactive it isn't drawn.
    model->SetActive(false);
    view->languageSelectTemplate = engine::Ptr<GameObject>(model);
    return view;
}

}  // namespace scenes::menu
