/*
 * Opens one of two panels for a team round and closes it when the time is up. Show picks the panel
 * and starts a one-second interval on `counter`; at 0 it calls Hide, while the start button sends
 * accept first and then hides too.
 */
#include "ui/table/confirmation/TeamRoundConfirmationView.h"

#include "engine/core/Engine.h"
#include "foundation/container/ContainerManager.h"
#include "server/link/ServerBase.h"

namespace Tessary::UI {

void TeamRoundConfirmationView::Show(std::shared_ptr<TeamRoundConfirmationViewData> data) {
    if (!data) return;
    BaseTargetViewer::Show(data);
    // Both panels are set on every showing, so the one left from an earlier round is switched off.
    if (auto* panel = teamPanel.Get()) panel->SetActive(data->IsMine);
    if (auto* panel = opponentPanel.Get()) panel->SetActive(!data->IsMine);
    counter = data->RamainTime;
    SetTimerText(counter);
    // A countdown still running would lower the same `counter` and make the time go twice as fast.
    disposable.Cancel();
    if (auto* engine = engine::Engine::Current())
        disposable = engine->GetScheduler().Interval(1.0, [this] {
            --counter;
            SetTimerText(counter);
            if (counter > 0) return;
            SetTimerText(0);
            disposable.Cancel();
            Hide();
        });
}

void TeamRoundConfirmationView::SetTimerText(int seconds) {
    if (auto* text = timerText.Get()) text->SetText(std::to_string(seconds));
}

void TeamRoundConfirmationView::Hide() {
    disposable.Cancel();
    BaseTargetViewer::Hide();
}

void TeamRoundConfirmationView::OnStartButtonClicked() {
    if (Container::ContainerManager::Contains<Server::ServerBase>())
        Container::ContainerManager::Get<Server::ServerBase>()->Send(Server::RequestCode::accept, "");
    Hide();
}

void TeamRoundConfirmationView::OnDestroyed() {
    disposable.Cancel();
    BaseTargetViewer::OnDestroyed();
}

}  // namespace Tessary::UI
