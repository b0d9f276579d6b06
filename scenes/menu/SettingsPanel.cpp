/*
 * Builds the settings panel as a tree of objects and ties its buttons to the views that do the
 * work. SettingsPanel makes the frame, then the sub-pages, then the buttons page, because the
 * buttons capture pointers to pages that must already exist. The finished buttons page is then
 * handed back to the statistics page and to the panel's own view. Navigation runs through the
 * views' Show and Hide and the panel's header text, so no page is created or destroyed when it
 * opens. The click handlers hold plain pointers, so the views have to live as long as the buttons
 * that call them.
 */
#include "application/localization/LocalizedText.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Widgets.h"
#include "scenes/menu/LobbyWidgets.h"
#include "scenes/menu/SettingsPages.h"
#include "scenes/menu/SettingsPanels.h"
#include "ui/lobby/settings/SettingsButtonsView.h"
#include "ui/lobby/settings/SettingsSprites.h"
#include "ui/lobby/statistics/StatisticsAccountViewButton.h"

namespace scenes::menu {

using engine::GameObject;
using engine::Widgets;
using Tessary::UI::SettingsView;

namespace {

// The pale backing of the secondary buttons, such as sign out and "No", which sets them apart from
// the ones in LobbyLook::DANGER.
const engine::Color LIGHT = engine::Color::Bytes(230, 230, 230);

// The buttons page: a button per sub-page, each opening its page in the buttons' place.
Tessary::UI::SettingsButtonsView* ButtonsPage(GameObject* card, SettingsView* settings, Tessary::UI::AccountView* account,
                                              Tessary::UI::LocalizationView* language, Tessary::UI::StatisticsView* statistics,
                                              Tessary::UI::ContactUsView* contact, Tessary::UI::DifficultyView* difficulty) {
    // The same size and offset as SettingsPage gives a page, so a page opens exactly where the
    // buttons were.
    GameObject* root = Node(card, "Buttons", SETTINGS_PAGE_SIZE, {0, -50});
    auto* view = root->AddComponent<Tessary::UI::SettingsButtonsView>();
    // Here the view hides its own object. The pages made by SettingsPage hide a child instead and
    // leave the view's object active.
    view->SetObjectToHide(root);
    view->settingsView = engine::Ptr<SettingsView>(settings);
    // Makes the click handler for one page. It captures by value, as the handler outlives this
    // function, and `header` stays a bare pointer, so pass string literals or other text that
    // lasts as long as the button. The buttons go first, then the page appears and the header
    // takes its title.
    auto open = [settings, view](Common::GUI::BaseViewer* page, const char* header) {
        return [settings, view, page, header] {
            view->Hide();
            page->Show();
            settings->SetHeaderText(header);
        };
    };
    glm::vec2 size{500, 150};
    // Buttons 500 wide stand 560 apart, which leaves gaps of 60. The second row, at -280 and 280,
    // is centred under those gaps.
    TextButton(root, "Account", "ID_ACCOUNT", size, {-560, 170}, open(account, "ID_ACCOUNT"));
    TextButton(root, "Language", "ID_LANGUAGE", size, {0, 170}, open(language, "ID_LANGUAGE"));
    // Unlike its neighbours, this handler neither hides the buttons nor sets the header. It just
    // calls Show on the statistics view, which SettingsPanel gives pointers to the buttons and
    // account pages.
    engine::Button* stats =
        TextButton(root, "Statistics", "ID_STATISTICS", size, {560, 170}, [statistics] { statistics->Show(); });
    stats->GetGameObject().AddComponent<Tessary::UI::StatisticsAccountViewButton>();
    TextButton(root, "ContactUs", "ID_CONTACT_US", size, {-280, -40}, open(contact, "ID_CONTACT_US"));
    TextButton(root, "Difficulty", "ID_DIFFICULTY", size, {280, -40}, open(difficulty, "ID_DIFFICULTY"));
    return view;
}

// One line of the account page: its title on the left, the value the view fills on the right.
engine::Text* AccountLine(GameObject* parent, const std::string& name, const std::string& titleId, float y) {
    // The title is right-aligned and ends at -330 + 280 = -50, while the value is left-aligned
    // from 360 - 380 = -20. The two therefore meet around a gap of 30, whatever their lengths.
    Label(parent, name + "Title", titleId, 44, {560, 70}, {-330, y}, LobbyLook::GOLD, engine::TextAlignment::Right);
    return Caption(parent, name, 44, {760, 70}, {360, y}, LobbyLook::CREAM, engine::TextAlignment::Left);
}

}  // namespace

Tessary::UI::AccountView* AccountPage(GameObject* card, Tessary::UI::MainMenuView* menu) {
    // SettingsPage takes this pointer by reference, deduces the view's type from it and fills it
    // in, so it is usable only after that call.
    Tessary::UI::AccountView* view = nullptr;
    GameObject* content = SettingsPage(card, "AccountPage", view);
    view->mainMenuView = engine::Ptr<Tessary::UI::MainMenuView>(menu);
    view->userNmame = engine::Ptr<engine::Text>(AccountLine(content, "UserName", "ID_USER_NAME", 250));
    view->email = engine::Ptr<engine::Text>(AccountLine(content, "Email", "ID_EMAIL", 150));
    view->password = engine::Ptr<engine::Text>(AccountLine(content, "Password", "ID_PASSWORD", 50));

    // The view gets the button's whole object, so it can switch the button on and off. Sign in
    // spans -260 to 260 in the same row as sign out (-520 to -40) and delete (40 to 520), so it
    // must not be shown together with them.
    view->authontificateButton = engine::Ptr<GameObject>(&TextButton(content, "SignIn", "ID_SIGN_IN", {520, 120}, {0, -170},
                                                                     [view] { view->OnAuthentificateButtonClicked(); })
                                                              ->GetGameObject());
    view->logoutButton = engine::Ptr<GameObject>(
        &TextButton(content, "SignOut", "ID_SIGN_OUT", {480, 120}, {-280, -170}, [view] { view->OnLogoutButtonClicked(); }, LIGHT)
             ->GetGameObject());
    view->deleteButon = engine::Ptr<GameObject>(&TextButton(content, "DeleteAccount", "ID_DELETE_ACCOUNT", {480, 120},
                                                            {280, -170}, [view] { view->OnDeleteButtonClicked(); },
                                                            LobbyLook::DANGER)
                                                     ->GetGameObject());

    // The question before a deletion, over the page.
    GameObject* confirm = Node(content, "DeleteConfirmation", LobbyLook::PANEL_SIZE, {0, 50});
    // The confirmation node has the panel's full size and is raised by 50, which cancels the
    // page's offset of -50. Stretched over it, the shade covers the header and its buttons as well
    // as the page.
    Widgets::MakeImage(confirm, "Shade", "", {0, 0}, LobbyLook::SHADE)->Transform().Stretch();
    engine::Image* box = Widgets::MakeImage(confirm, "Box", "Lobby_Panel", {1100, 460});
    GameObject* question = &box->GetGameObject();
    engine::Text* text = Label(question, "Question", "ID_DELETE_CONFIRM", 44, {960, 200}, {0, 80});
    text->alignment = engine::TextAlignment::Center;
    // Deletion takes two steps: the page's delete button calls OnDeleteButtonClicked, and
    // OnDeleteConfirmed is reached from here.
    TextButton(question, "Yes", "ID_YES", {320, 110}, {-200, -130}, [view] { view->OnDeleteConfirmed(); }, LobbyLook::DANGER);
    TextButton(question, "No", "ID_NO", {320, 110}, {200, -130}, [view] { view->OnDeleteCancelled(); }, LIGHT);
    view->deleteConfirmation = engine::Ptr<GameObject>(confirm);
    // The question starts switched off; the view holds the object and can activate it.
    confirm->SetActive(false);
    return view;
}

Tessary::UI::ContactUsView* ContactPage(GameObject* card) {
    Tessary::UI::ContactUsView* view = nullptr;
    GameObject* content = SettingsPage(card, "ContactPage", view);
    engine::Text* hint = Label(content, "Hint", "ID_CONTACT_HINT", 38, {1400, 110}, {0, 310});
    hint->alignment = engine::TextAlignment::Top;
    engine::InputField* field = Widgets::MakeInputField(content, "Message", TextOf("ID_CONTACT_PLACEHOLDER"), {1400, 420});
    field->Transform().anchoredPosition = {0, 30};
    field->lineType = engine::InputField::LineType::MultiLineNewline;
    // The limit comes from the view's own constant, so the field and the view agree on the longest
    // message. The cast is there because the field counts in int.
    field->characterLimit = static_cast<int>(Tessary::UI::ContactUsView::MAX_MESSAGE_LENGTH);
    // The typed text and the placeholder get the same size and alignment, so the first typed
    // character appears where the hint began.
    for (const char* part : {"Text Area/Text", "Text Area/Placeholder"})
        if (auto* text = field->GetGameObject().FindChild(part)->GetComponent<engine::Text>()) {
            text->fontSize = 38;
            text->alignment = engine::TextAlignment::TopLeft;
        }
    // TextOf gave the placeholder its words once, at building. This component keeps the text id
    // with it, so that the hint can follow the interface language.
    if (GameObject* placeholder = field->GetGameObject().FindChild("Text Area/Placeholder"))
        placeholder->AddComponent<Tessary::Localization::LocalizedText>()->textId = "ID_CONTACT_PLACEHOLDER";
    view->contactUsInput = engine::Ptr<engine::InputField>(field);
    TextButton(content, "Send", "ID_SEND", {420, 110}, {0, -280}, [view] { view->OnSend(); });
    return view;
}

Tessary::UI::DifficultyView* DifficultyPage(GameObject* card) {
    Tessary::UI::DifficultyView* view = nullptr;
    GameObject* content = SettingsPage(card, "DifficultyPage", view);
    GameObject* group = Node(content, "Toggles", {700, 420}, {0, 40});
    auto* toggles = group->AddComponent<engine::ToggleGroup>();
    // These three arrays run in parallel, and the index is also the number passed to
    // OnDifficultyChoose: 0 for easy, 1 for medium, 2 for hard. Reordering one array alone would
    // attach a choice to the wrong label or field.
    engine::Ptr<engine::Toggle>* fields[] = {&view->easyToggle, &view->mediumToggle, &view->hardToggle};
    const char* names[] = {"Easy", "Medium", "Hard"};
    const char* ids[] = {"ID_EASY", "ID_MEDIUM", "ID_HARD"};
    for (int i = 0; i < 3; ++i) {
        // Medium (i == 1) starts switched on. The toggles stand at y = 140, 0 and -140.
        engine::Toggle* toggle = Widgets::MakeToggle(group, names[i], TextOf(ids[i]), {560, 90}, i == 1);
        toggle->Transform().anchoredPosition = {0, 140 - 140.0f * i};
        toggle->SetGroup(toggles);
        if (GameObject* label = toggle->GetGameObject().FindChild("Label")) {
            label->GetComponent<engine::Text>()->color = LobbyLook::CREAM;
            label->AddComponent<Tessary::Localization::LocalizedText>()->textId = ids[i];
        }
        // Added after the starting state and the group are set, so building the page reports no
        // choice. Moving from medium to hard changes two toggles; the one going off is ignored and
        // OnDifficultyChoose(2) is called.
        toggle->OnValueChanged.Add([view, i](bool on) {
            if (on) view->OnDifficultyChoose(i);
        });
        *fields[i] = engine::Ptr<engine::Toggle>(toggle);
    }
    return view;
}

SettingsView* SettingsPanel(GameObject* parent, Tessary::UI::MainMenuView* menu) {
    // SettingsButton makes this call too, so the sprites are registered whichever of the two is
    // built first.
    Tessary::UI::SettingsSprites::Register();
    // The view's own object stays active, so that its back-key watch runs from the start.
    GameObject* root = GameObject::Create("Settings", parent);
    root->Transform().Stretch();
    auto* view = root->AddComponent<SettingsView>();
    GameObject* panel = GameObject::Create("Panel", root);
    view->SetObjectToHide(panel);
    GameObject* card = ModalPanel(panel);
    // Half the panel's extents: positions are measured from the card's centre, so the header line
    // keeps its distance from the edges if PANEL_SIZE changes.
    float top = LobbyLook::PANEL_SIZE.y / 2, side = LobbyLook::PANEL_SIZE.x / 2;
    view->headerText = engine::Ptr<engine::Text>(Caption(card, "Header", 60, {1100, 90}, {0, top - 70}));
    // Back leaves the decision to the view, which may have a sub-page open, while the close button
    // below hides the whole panel at once.
    TextButton(card, "Back", "ID_BACK", {220, 84}, {-side + 150, top - 70}, [view] { view->OnBackButtonPressed(); });
    engine::Button* close = Widgets::MakeButton(card, "Close", "X", {84, 84}, [view] { view->Hide(); });
    close->Transform().anchoredPosition = {side - 80, top - 70};

    auto* account = AccountPage(card, menu);
    auto* language = LanguagePage(card, view);
    auto* statistics = StatisticsPage(card, view);
    auto* contact = ContactPage(card);
    auto* difficulty = DifficultyPage(card);
    auto* buttons = ButtonsPage(card, view, account, language, statistics, contact, difficulty);
    // The statistics page is built before the buttons page, so this pointer can be set only now.
    statistics->settingsButtonView = engine::Ptr<Tessary::UI::SettingsButtonsView>(buttons);
    statistics->accountButtonView = engine::Ptr<Tessary::UI::AccountView>(account);

    // The same buttons page is stored twice, once as a plain viewer and once under its own type.
    view->buttonsViewer = engine::Ptr<Common::GUI::BaseViewer>(buttons);
    view->settingsButtonsView = engine::Ptr<Tessary::UI::SettingsButtonsView>(buttons);
    view->accountView = engine::Ptr<Tessary::UI::AccountView>(account);
    // Only the sub-pages go in this list; the buttons page is kept apart from them. The list's
    // type is spelled out because the pages have different classes and must convert to their
    // common base.
    for (Common::GUI::BaseViewer* page : std::initializer_list<Common::GUI::BaseViewer*>{account, language, statistics, contact, difficulty})
        view->settingsViewers.emplace_back(page);
    return view;
}

engine::Button* SettingsButton(GameObject* menu, SettingsView* settings) {
    Tessary::UI::SettingsSprites::Register();
    engine::Image* gear = Widgets::MakeImage(menu, "Settings", "Settings_Gear", {150, 150});
    // Anchored to the upper right corner, so the cog stays there when the menu's size changes.
    gear->Transform().Place({1.0f, 1.0f}, {150, 150}, {-120, -120});
    auto* button = gear->GetGameObject().AddComponent<engine::Button>();
    button->targetGraphic = engine::Ptr<engine::Graphic>(gear);
    button->OnClick.Add([settings] { settings->Show(); });
    return button;
}

}  // namespace scenes::menu
