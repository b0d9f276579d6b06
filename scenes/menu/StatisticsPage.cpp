/*
 * Builds the statistics page: the player's own results on the left, the best players on the right,
 * and a mode picker above that opens a list over the whole panel. The builders create texts and
 * images and store pointers to them in updater components, which are there to fill in the figures.
 * The two cards are linked, because the player's own place is drawn on the right card but belongs
 * to the left card's updater; the left one must therefore be built first. StatisticsPage hands the
 * updaters, the picker and the offline server component to the page's view.
 */
#include "application/localization/LocalizedText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "scenes/menu/SettingsPages.h"
#include "server/offline/OfflineServerManager.h"
#include "ui/lobby/statistics/GameModesButtonData.h"
#include "ui/lobby/statistics/GameModesView.h"
#include "ui/lobby/statistics/GamePointsTextReferences.h"
#include "ui/lobby/statistics/PlayerStatisticsUpdater.h"
#include "ui/lobby/statistics/TopPlayersStatisticsUpdater.h"

#include <array>

namespace scenes::menu {

using engine::GameObject;
using engine::Widgets;
using ::Server::Data::FilterType;
using Tessary::Localization::LocalizedTextWithValue;
using Tessary::UI::PlayerStatisticsTextsReferences;

namespace {

// Cards 820 wide at -430 and 430 cover -840 to -20 and 20 to 840, which leaves 10 at the sides of
// the 1700-wide page. They reach from -400 up to 260, below the mode button, whose lower edge is
// at 305.
constexpr glm::vec2 CARD_SIZE{820, 660};
constexpr float CARD_X = 430;
constexpr float CARD_Y = -70;
const engine::Color WIN = engine::Color::Bytes(80, 200, 110);
const engine::TextAlignment LEFT = engine::TextAlignment::Left;

// Both cards share one size, so only the position is passed.
GameObject* Card(GameObject* parent, const std::string& name, glm::vec2 position) {
    engine::Image* card = Widgets::MakePanel(parent, name, LobbyLook::CARD, CARD_SIZE);
    card->Transform().anchoredPosition = position;
    return &card->GetGameObject();
}

// A line of the table of players: the place in a medal, the name, the score and the ratio.
PlayerStatisticsTextsReferences PlayerLine(GameObject* parent, const std::string& name, float y, const engine::Color& medal) {
    // Everything in a line is placed from the line's centre, so moving a line takes a change of
    // `y` alone.
    GameObject* line = Node(parent, name, {760, 96}, {0, y});
    Widgets::MakeImage(line, "Medal", "Circle", {84, 84}, medal)->Transform().anchoredPosition = {-330, 0};
    PlayerStatisticsTextsReferences texts;
    // The place number has the medal's centre and is created after it, so it is drawn on top; the
    // dark colour keeps it readable on the bright medals.
    texts.playerPosition = engine::Ptr<engine::Text>(Caption(line, "Position", 36, {84, 60}, {-330, 0}, engine::Color::Bytes(30, 30, 30)));
    texts.playerName = engine::Ptr<engine::Text>(Caption(line, "Name", 40, {330, 60}, {-95, 0}, LobbyLook::CREAM, LEFT));
    texts.score = engine::Ptr<LocalizedTextWithValue>(ValueLabel(line, "Score", "ID_STAT_SCORE", 30, {240, 44}, {225, 20}));
    texts.winLoseRatio =
        engine::Ptr<LocalizedTextWithValue>(ValueLabel(line, "Ratio", "ID_STAT_RATIO_SHORT", 30, {240, 44}, {225, -22}));
    // A plain bundle of pointers returned by value: the objects belong to the tree, and the caller
    // chooses which updater gets the references.
    return texts;
}

Tessary::UI::PlayerStatisticsUpdater* PlayerCard(GameObject* content) {
    GameObject* card = Card(content, "Player", {-CARD_X, CARD_Y});
    auto* player = card->AddComponent<Tessary::UI::PlayerStatisticsUpdater>();
    // The ring below uses the same colour, so a won game's icon and the ring's winning share
    // match.
    player->winStateIconColor = WIN;
    Label(card, "Title", "ID_STAT_YOUR_RESULTS", 46, {760, 70}, {0, 280}, LobbyLook::GOLD);

    // The dark track has the ring's size and centre and is made first, so it shows wherever the
    // ring is not filled.
    Widgets::MakeImage(card, "RingTrack", "Statistics_RingTrack", {270, 270}, engine::Color::Bytes(16, 50, 38))
        ->Transform()
        .anchoredPosition = {-215, 100};
    engine::Image* ring = Widgets::MakeImage(card, "Ring", "Statistics_Ring", {270, 270}, WIN);
    ring->Transform().anchoredPosition = {-215, 100};
    // The ring is drawn as a part of a circle set by fillAmount. It starts at 0.5, half a circle,
    // and the updater holds the image so that it can set the real share.
    ring->type = engine::Image::Type::Filled;
    ring->fillMethod = engine::Image::FillMethod::Radial360;
    ring->fillAmount = 0.5f;
    player->greenCircleImage = engine::Ptr<engine::Image>(ring);
    // Centred on the ring; at 196 wide it fits within the 270 of the circle.
    player->winLoseRatio = engine::Ptr<LocalizedTextWithValue>(
        ValueLabel(card, "RingRatio", "ID_STAT_RATIO_RING", 50, {196, 150}, {-215, 100}, LobbyLook::CREAM,
                   engine::TextAlignment::Center));

    // The four totals stand 60 apart, from y = 190 down to 10, and are 56 high, so they nearly
    // touch.
    player->playerGameAmount = engine::Ptr<LocalizedTextWithValue>(ValueLabel(card, "Games", "ID_STAT_GAMES", 38, {420, 56}, {170, 190}));
    player->winAmount = engine::Ptr<LocalizedTextWithValue>(ValueLabel(card, "Wins", "ID_STAT_WINS", 38, {420, 56}, {170, 130}));
    player->loseAmount = engine::Ptr<LocalizedTextWithValue>(ValueLabel(card, "Losses", "ID_STAT_LOSSES", 38, {420, 56}, {170, 70}));
    player->score = engine::Ptr<LocalizedTextWithValue>(ValueLabel(card, "Score", "ID_STAT_SCORE", 38, {420, 56}, {170, 10}));

    Label(card, "LastGamesTitle", "ID_STAT_LAST_GAMES", 38, {700, 56}, {0, -85}, LobbyLook::GOLD, LEFT);
    for (int i = 0; i < 3; ++i) {
        // The rows are at y = -150, -215 and -280. The last one ends at -310, just inside the
        // card's lower edge at -330, so a fourth row would not fit.
        GameObject* row = Node(card, "LastGame" + std::to_string(i), {700, 60}, {0, -150 - 65.0f * i});
        auto* game = row->AddComponent<Tessary::UI::GamePointsTextReferences>();
        engine::Image* icon = Widgets::MakeImage(row, "WinState", "Circle", {36, 36});
        icon->Transform().anchoredPosition = {-330, 0};
        game->winStateIcon = engine::Ptr<engine::Image>(icon);
        game->gameID = engine::Ptr<LocalizedTextWithValue>(ValueLabel(row, "GameId", "ID_STAT_GAME", 34, {420, 50}, {-80, 0}));
        game->scoreCount = engine::Ptr<engine::Text>(
            Caption(row, "Points", 34, {200, 50}, {240, 0}, LobbyLook::CREAM, engine::TextAlignment::Right));
        // A row starts hidden, so no blank game is seen before there are figures for it.
        row->SetActive(false);
        // The updater gets the rows from top to bottom, so index 0 is the upper line.
        player->gamePointTexts.emplace_back(game);
    }
    return player;
}

// Takes the player's updater as well, because this card also holds the line with the player's own
// place.
Tessary::UI::TopPlayersStatisticsUpdater* TopPlayersCard(GameObject* content, Tessary::UI::PlayerStatisticsUpdater* player) {
    GameObject* card = Card(content, "TopPlayers", {CARD_X, CARD_Y});
    auto* top = card->AddComponent<Tessary::UI::TopPlayersStatisticsUpdater>();
    Label(card, "Title", "ID_STAT_TOP_PLAYERS", 46, {760, 70}, {0, 280}, LobbyLook::GOLD);
    // Gold, silver and bronze, in the order of the places: index 0 is the first line.
    const std::array<engine::Color, 3> medals{engine::Color::Bytes(255, 206, 70), engine::Color::Bytes(206, 212, 222),
                                              engine::Color::Bytes(214, 148, 90)};
    // The lines stand at y = 180, 70 and -40. The last ends at -88, above the divider at -110. The
    // updater's list keeps the same order as the medals.
    for (int i = 0; i < 3; ++i)
        top->playersStatistics.push_back(PlayerLine(card, "Top" + std::to_string(i), 180 - 110.0f * i, medals[i]));
    Widgets::MakeImage(card, "Divider", "", {720, 4}, LobbyLook::PANEL_EDGE.WithAlpha(0.6f))->Transform().anchoredPosition = {0, -110};
    Label(card, "YouTitle", "ID_STAT_YOUR_PLACE", 34, {720, 50}, {0, -150}, LobbyLook::GOLD, LEFT);
    // Built with the same helper as the top three but stored in the other card's updater, which
    // fills it along with the player's totals.
    player->playerStatisticsTexts = PlayerLine(card, "You", -225, engine::Color::Bytes(120, 200, 255));
    return top;
}

// The mode picker: the button that shows the chosen mode, and the list it opens over the page.
Tessary::UI::GameModesView* ModePicker(GameObject* content) {
    // Starts with the name of the first mode in the table below. The handler is left empty because
    // the view it has to show does not exist yet; it is added further down.
    engine::Button* open = TextButton(content, "ModeButton", "ID_MODE_101_2P", {640, 90}, {0, 350}, nullptr, engine::Color::Bytes(230, 230, 230));
    Widgets::MakeImage(&open->GetGameObject(), "Arrow", "DropdownArrow", {40, 40}, engine::Color::Bytes(40, 40, 40))
        ->Transform()
        .anchoredPosition = {280, 0};

    // Over the whole card, header and buttons included, until a mode is chosen.
    GameObject* root = Node(content, "GameModes", LobbyLook::PANEL_SIZE, {0, 50});
    auto* view = root->AddComponent<Tessary::UI::GameModesView>();
    view->SetObjectToHide(root);
    // The view gets the text inside the button, so it can put the chosen mode's name there.
    view->gameModeButton = engine::Ptr<engine::Text>(open->GetGameObject().FindChild("Text")->GetComponent<engine::Text>());
    open->OnClick.Add([view] { view->Show(); });
    Widgets::MakeImage(root, "Shade", "", {0, 0}, LobbyLook::SHADE)->Transform().Stretch();
    engine::Image* list = Widgets::MakeImage(root, "List", "Lobby_Panel", {1140, 520});
    list->Transform().anchoredPosition = {0, 10};
    struct Mode {
        FilterType filter;
        const char* id;
    };
    // The order sets the layout: the first three fill the left column and the last three the
    // right, so the player counts line up across the rows.
    const Mode modes[] = {{FilterType::Type_101_2p, "ID_MODE_101_2P"},
                          {FilterType::Type_101_3p, "ID_MODE_101_3P"},
                          {FilterType::Type_101_4p, "ID_MODE_101_4P"},
                          {FilterType::Type_TELEPHONE_2p, "ID_MODE_TELEPHONE_2P"},
                          {FilterType::Type_TELEPHONE_3p, "ID_MODE_TELEPHONE_3P"},
                          {FilterType::Type_TELEPHONE_4p, "ID_MODE_TELEPHONE_4P"}};
    for (int i = 0; i < 6; ++i) {
        // The column comes from i < 3 and the row from i % 3. For i = 4, the telephone game with
        // three players, that gives x = 280 and y = 150 - 150 * 1 = 0.
        glm::vec2 at{i < 3 ? -280.0f : 280.0f, 150 - 150.0f * (i % 3)};
        // No handler is given here. The data component bundles the button, its label and its
        // filter, and the view receives it through buttonDatas.
        engine::Button* button = TextButton(&list->GetGameObject(), "Mode" + std::to_string(i), modes[i].id, {520, 120}, at, nullptr);
        auto* data = button->GetGameObject().AddComponent<Tessary::UI::GameModesButtonData>();
        data->gameModeButton = engine::Ptr<engine::Button>(button);
        // TextButton puts the localized text on its "Text" child. The component is passed on
        // rather than the plain text, so the mode's text id stays within reach.
        data->gameModeText = engine::Ptr<Tessary::Localization::LocalizedText>(
            button->GetGameObject().FindChild("Text")->GetComponent<Tessary::Localization::LocalizedText>());
        data->filter = modes[i].filter;
        view->buttonDatas.emplace_back(data);
    }
    return view;
}

}  // namespace

// Made from a Caption, since the words depend on a value that is not known yet. The caller gets
// the component and not the text, because the value has to go through it to be set into the
// localized sentence.
LocalizedTextWithValue* ValueLabel(GameObject* parent, const std::string& name, const std::string& textId, float fontSize,
                                   glm::vec2 size, glm::vec2 position, const engine::Color& color,
                                   engine::TextAlignment alignment) {
    engine::Text* text = Caption(parent, name, fontSize, size, position, color, alignment);
    auto* label = text->GetGameObject().AddComponent<LocalizedTextWithValue>();
    label->LocalizationID = textId;
    // Comes after the id is set, and gives the component the text it writes to.
    label->Init(text);
    return label;
}

Tessary::UI::StatisticsView* StatisticsPage(GameObject* card, Tessary::UI::SettingsView* settings) {
    Tessary::UI::StatisticsView* view = nullptr;
    GameObject* content = SettingsPage(card, "StatisticsPage", view);
    view->settingsView = engine::Ptr<Tessary::UI::SettingsView>(settings);
    using OfflineServer::OfflineServerManager;
    // The shipped figures are read only when the program asks the offline server.
    auto* offline = content->AddComponent<OfflineServerManager>(
        OfflineServerManager::STATS_SOURCE() == OfflineServer::StatsSource::offline ? OfflineServerManager::LoadAssets()
                                                                                  : OfflineServerManager::Assets{});
    // The component is added in either case, with empty assets when the statistics come from
    // elsewhere, so the view's pointer is set whichever source is in use.
    view->offlineServerManager = engine::Ptr<OfflineServerManager>(offline);
    // Must come before TopPlayersCard, which writes the player's own line into this updater.
    auto* player = PlayerCard(content);
    view->playerStatistics = engine::Ptr<Tessary::UI::PlayerStatisticsUpdater>(player);
    view->topPlayersStatistics = engine::Ptr<Tessary::UI::TopPlayersStatisticsUpdater>(TopPlayersCard(content, player));
    // Built last, so that the open list and its shade lie over both cards.
    view->gameModesView = engine::Ptr<Tessary::UI::GameModesView>(ModePicker(content));
    return view;
}

}  // namespace scenes::menu
