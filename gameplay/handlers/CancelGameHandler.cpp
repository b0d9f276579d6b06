/*
 * Runs the table's vote on cancelling a game, or just loads the main menu when built without
 * views. A vote pairs a question in the warning popup with a countdown in the cancel popup, and
 * the buttons or the countdown's action send the answer. The summaries draw on `statuses`, which
 * SetStatus and InitList fill and the closing countdowns clear. The popup callbacks capture this
 * handler and look up each view again when they run, so a view that has gone is skipped but the
 * handler itself has to be alive.
 */
#include "gameplay/handlers/CancelGameHandler.h"

#include "application/localization/LocalizationManager.h"
#include "application/scenes/ScenesLoader.h"
#include "foundation/serialization/JsonSerializer.h"
#include "gameplay/handlers/HandlerSupport.h"
#include "gameplay/handlers/LoadingOverlayRelease.h"
#include "server/account/ApplicationManager.h"
#include "server/data/CancelGameData.h"
#include "server/data/Player.h"
#include "server/data/User.h"
#include "server/link/ServerBase.h"
#include "ui/table/NavigateButtonsView.h"
#include "ui/table/StockView.h"
#include "ui/table/UserView.h"
#include "ui/table/popups/CancelModel.h"
#include "ui/table/popups/CancelPopupView.h"
#include "ui/table/popups/PopupModel.h"
#include "ui/table/popups/WarningPopupView.h"

namespace Tessary::Gameplay::Handlers {
namespace {

using UI::Popups::WarningPopup::CancelModel;
using UI::Popups::WarningPopup::PopupModel;
using UI::Popups::WarningPopup::TimerColor;

// The translation of `textId`; the id itself without a localization manager or a text.
std::string Translation(const std::string& textId) {
    // Three cases fall back to the id: no manager, no translation, and an empty translation. A
    // popup therefore shows the raw id rather than a blank label.
    auto texts = Localization::LocalizationManager::Registered();
    auto text = texts ? texts->GetTranslate(textId) : std::nullopt;
    return text && !text->empty() ? *text : textId;
}

// Without a registered server the request is dropped silently. Accept and decline go with empty
// data; only the held answer carries a record.
void Send(Server::RequestCode code, const std::string& data = "") {
    if (auto server = Registered<Server::ServerBase>()) server->Send(code, data);
}

// Packs the time, colour and action for cancelPopupView. What follows a countdown is decided
// wholly by the action given here.
std::shared_ptr<CancelModel> Countdown(int seconds, TimerColor color, std::function<void()> action) {
    auto model = std::make_shared<CancelModel>();
    model->TimerValue = seconds;
    model->TimerColor = color;
    model->Action = std::move(action);
    return model;
}

// Only a definite yes or no gets a word. The other three states share the dots, so the summary
// does not tell a held answer from one still awaited.
std::string AnswerText(CancelStatus status) {
    switch (status) {
        case CancelStatus::Yes: return Translation("ID_YES");
        case CancelStatus::No: return Translation("ID_NO");
        case CancelStatus::Unknown:
        case CancelStatus::Holded:
        case CancelStatus::Watching: return "...";
    }
    // Reached only by a value outside the enumerators, for instance one cast from an int.
    return "...";
}

}  // namespace

void CancelGameHandler::Handle(const std::string&) {
    // A default-built handler has a null gameplayContext, and the vote's callbacks dereference it
    // without a check, so this branch has to return before OpenVote.
    if (!full) {
        Application::ScenesLoader::LoadScene(Application::ApplicationScenes::MainMenu,
                                             Application::LoadingType::Default, true);
        return;
    }
    OpenVote();
}

void CancelGameHandler::OpenVote() {
    auto question = std::make_shared<PopupModel>();
    question->TitleText = Translation("ID_CANCEL_PLAYER_TITLE");
    question->BodyText = Translation("ID_CANCEL_PLAYER_BODY");
    question->CancelButtonText = Translation("ID_NO");
    question->ConfirmButtonText = Translation("ID_YES");
    question->ConfirmPressed = [this] { Answer(true); };
    question->CancelPressed = [this] { Answer(false); };
    if (auto* popup = warningPopupView.Get()) popup->Show(question);

    // Nobody answered in time: the server hears that this player held its answer. Answering yes
    // leaves the countdown running.
    auto timeOut = [this] {
        if (auto* countdown = cancelPopupView.Get()) countdown->Hide();
        ::InternalAssets::Scripts::Server::Data::CancelGameData held;
        held.userId = gameplayContext->UserId();
        held.cancelGame = true;
        held.holded = true;
        held.approved = false;
        Send(Server::RequestCode::confirmCancelGame, Common::Serialization::JsonSerializer::Serialize(held));
    };
    if (auto* countdown = cancelPopupView.Get()) countdown->Show(Countdown(VOTE_SECONDS, TimerColor::Red, timeOut));
}

// Shared by both buttons of the question. The answer is sent before the overlay goes up, and the
// overlay's release is arranged last so that it covers the one just shown.
void CancelGameHandler::Answer(bool yes) {
    if (!yes)
        if (auto* countdown = cancelPopupView.Get()) countdown->Hide();
    Send(yes ? Server::RequestCode::accept : Server::RequestCode::decline);
    ShowLoadingOverlay();
    // The server may answer nothing while play simply goes on: the overlay goes with its next
    // message or after a second.
    ReleaseOverlayWithNextMessage(*gameplayContext);
}

// A linear search keeps the order of first entry. With 7 and 9 listed, a new status for 9 changes
// the second pair in place, while one for 12 is appended third.
void CancelGameHandler::SetStatus(int userId, CancelStatus status) {
    for (auto& [id, answer] : statuses)
        if (id == userId) {
            answer = status;
            return;
        }
    statuses.emplace_back(userId, status);
}

void CancelGameHandler::InitList() {
    // A list that already has entries is left alone, so a repeated call cannot turn a recorded Yes
    // back into Unknown. Seeding works again once a closing countdown has cleared the list.
    if (!gameplayContext || !statuses.empty()) return;
    PlayerList users = gameplayContext->Users();
    if (!users) return;
    for (const auto& player : *users)
        if (auto id = IdOf(player.get())) SetStatus(*id, CancelStatus::Unknown);
}

std::string CancelGameHandler::SummaryText() const {
    std::string text;
    PlayerList users = gameplayContext ? gameplayContext->Users() : nullptr;
    for (const auto& [id, status] : statuses) {
        // The names come from the current seats, not from the list. Someone who answered and is no
        // longer found among the users gets no line, though the entry stays in `statuses`.
        auto player = FindPlayer(users, id);
        if (!player) continue;
        text += player->user->userName.value_or("") + " : " + AnswerText(status) + "\n";
    }
    return text;
}

std::string CancelGameHandler::SummaryBody() const { return SUMMARY_STYLE + SummaryText(); }

void CancelGameHandler::ShowDiscardWindow() {
    if (!gameplayContext) return;
    // The player whose id equals the room manager's watches as host, everyone else as player. The
    // value lasts until the green countdown ends.
    watchingStatus = gameplayContext->UserId() == gameplayContext->RoomManagerId() ? WatchingStatus::HostWatchingDiscard
                                                                                    : WatchingStatus::PlayerWatchingDiscard;
    // The vote's red countdown may still be up, since a yes does not hide it. It is hidden before
    // the same view is given the new one.
    if (auto* countdown = cancelPopupView.Get()) countdown->Hide();
    auto summary = std::make_shared<PopupModel>();
    summary->TitleText = Translation("ID_CANCEL_DISCARD_TITLE");
    summary->BodyText = SummaryBody();
    if (auto* popup = warningPopupView.Get()) popup->Show(summary);
    if (auto* countdown = cancelPopupView.Get())
        countdown->Show(Countdown(DISCARD_SECONDS, TimerColor::Green, [this] {
            // Forgetting the answers here lets the next InitList seed a fresh vote; without it the
            // old answers would appear in the next summary.
            statuses.clear();
            watchingStatus = WatchingStatus::None;
            if (auto* popup = warningPopupView.Get()) popup->Hide();
            if (auto* shown = cancelPopupView.Get()) shown->Hide();
        }));
}

void CancelGameHandler::ShowInfoPopup(bool skipTimer) {
    auto summary = std::make_shared<PopupModel>();
    summary->TitleText = Translation("ID_CANCEL_INFO_TITLE");
    summary->BodyText = SummaryBody();
    if (auto* popup = warningPopupView.Get()) popup->Show(summary);
    if (skipTimer) return;
    // When this countdown ends only the countdown view is hidden. The summary stays up and the
    // answers are kept, unlike at the end of the discard window.
    if (auto* countdown = cancelPopupView.Get())
        countdown->Show(Countdown(VOTE_SECONDS, TimerColor::Red, [this] {
            if (auto* shown = cancelPopupView.Get()) shown->Hide();
        }));
}

void CancelGameHandler::ShowCancelAgreedPopup() {
    if (!gameplayContext) return;
    auto agreed = std::make_shared<PopupModel>();
    agreed->TitleText = Translation("ID_CANCEL_AGREE_TITLE");
    agreed->BodyText = Translation("ID_CANCEL_AGREE_BODY");
    if (auto* popup = warningPopupView.Get()) popup->Show(agreed);
    // The clean-up, the accept and the scene change all sit in this action, so none of them
    // happens before the countdown runs it. The context needs no check inside, as it was checked
    // above and is set only by the constructor.
    if (auto* countdown = cancelPopupView.Get())
        countdown->Show(Countdown(AGREED_SECONDS, TimerColor::None, [this] {
            if (auto* popup = warningPopupView.Get()) popup->Hide();
            statuses.clear();
            if (auto* navigation = navigateButtonsView.Get()) navigation->Hide();
            // The table is emptied and its seats hidden before accept goes out and the scene
            // loads, so the old round is not left on show during the change.
            gameplayContext->Reset();
            gameplayContext->ResetTable();
            if (auto* stock = stockView.Get()) stock->Show(0);
            SetActive(statsView, false);
            for (const auto& seat : gameplayContext->UsersView())
                if (UI::UserView* view = seat.Get()) view->Hide();
            Send(Server::RequestCode::accept);
            auto manager = Registered<Application::ApplicationManager>();
            // Only a multiplayer game outside a private room loads with the GameScene screen. A
            // private room, a game that is not multiplayer or a missing manager gives Default.
            const bool publicMultiplayer = manager && manager->IsMultiplayer && !manager->PrivateRoom;
            Application::ScenesLoader::LoadScene(Application::ApplicationScenes::Game,
                                                 publicMultiplayer ? Application::LoadingType::GameScene
                                                                   : Application::LoadingType::Default,
                                                 true);
        }));
}

}  // namespace Tessary::Gameplay::Handlers
