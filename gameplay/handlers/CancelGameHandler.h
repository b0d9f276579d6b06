#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "gameplay/CancelStatus.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"
#include "gameplay/WatchingStatus.h"

#include <string>
#include <utility>
#include <vector>

namespace Tessary::Gameplay::Handlers {

// The table's handler of confirmCancelGame and cancelGame. Made with the views (confirmCancelGame)
// it opens the vote: the question with yes and no, and a 30 s countdown that sends the held
// answer when nobody answered; it also holds the vote's summaries, which no message opens. Made
// with nothing (cancelGame) it only loads the main menu. Made once per scene by the table
// controller; main thread only.
class CancelGameHandler : public IServerEventHandler {
public:
    // Seconds of the vote, of the summary of a refused cancel, and of the agreed one.
    static constexpr int VOTE_SECONDS = 30;
    static constexpr int DISCARD_SECONDS = 5;
    static constexpr int AGREED_SECONDS = 3;
    // What the summary's body starts with.
    static constexpr const char* SUMMARY_STYLE = "<i><color=#ff4040><font=\"ArialRegular\">";

    CancelGameHandler() = default;
    CancelGameHandler(IGameplayContext& gameplayContext, engine::Ptr<UI::WarningPopupView> warningPopupView,
                      engine::Ptr<UI::CancelPopupView> cancelPopupView,
                      engine::Ptr<UI::NavigateButtonsView> navigateButtonsView, engine::Ptr<UI::StockView> stockView,
                      engine::Ptr<engine::GameObject> statsView)
        : gameplayContext(&gameplayContext),
          warningPopupView(warningPopupView),
          cancelPopupView(cancelPopupView),
          navigateButtonsView(navigateButtonsView),
          stockView(stockView),
          statsView(statsView),
          full(true) {}

    // The vote (with views) or the main menu (without); the data is not read.
    void Handle(const std::string& data) override;
    void Dispose() override {}

    // Every seated player's answer becomes Unknown when nobody's is known yet.
    void InitList();
    // The answers of the seated players, one "name : answer" line each, in the order they came.
    std::string SummaryText() const;
    // The warning popup over the summary of a refused cancel, for 5 s on green; then the answers
    // are forgotten.
    void ShowDiscardWindow();
    // The warning popup over the summary; unless `skipTimer`, a 30 s red countdown beside it.
    void ShowInfoPopup(bool skipTimer);
    // The agreed cancel: 3 s, then the table is cleared, accept sent and the game scene loaded
    // again.
    void ShowCancelAgreedPopup();

    // A player's answer by user id, in the order the answers came.
    std::vector<std::pair<int, CancelStatus>> statuses;
    WatchingStatus watchingStatus = WatchingStatus::None;
    // Records `status` for `userId` (in place when the player answered before).
    void SetStatus(int userId, CancelStatus status);

private:
    void OpenVote();
    void Answer(bool yes);
    std::string SummaryBody() const;

    IGameplayContext* gameplayContext = nullptr;
    engine::Ptr<UI::WarningPopupView> warningPopupView;
    engine::Ptr<UI::CancelPopupView> cancelPopupView;
    engine::Ptr<UI::NavigateButtonsView> navigateButtonsView;
    engine::Ptr<UI::StockView> stockView;
    engine::Ptr<engine::GameObject> statsView;
    bool full = false;
};

}  // namespace Tessary::Gameplay::Handlers
