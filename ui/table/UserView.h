#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/core/Subscription.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "server/data/Player.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace Tessary::UI {

class BubbleView;
class HandView;
class ProgressBarView;
class UserAvatarView;

// One seat at the table: the player's name, score with memory score, total, the statistics line
// or the team label, the hand, the turn timer, the avatar, the gifts sent to the player and the
// speech bubble. The seat whose object name holds "Bottom" is the local player's. It owns its
// watch of the player's score and the scheduled end of the turn (in real time). Owned by its
// GameObject; main thread only.
class UserView : public Common::GUI::BaseTargetViewer<std::shared_ptr<::Server::Data::Player>> {
public:
    // Names longer than this many characters are cut and end in "...".
    static constexpr std::size_t NAME_LENGTH = 10;

    engine::Ptr<engine::Text> userName;
    // "{score} {memory}": the player's, and in a game of teams the team's, as its label shows it.
    engine::Ptr<engine::Text> userScore;
    engine::Ptr<engine::Text> userTotalScore;
    // The player's statistics line (emptied for a team player).
    engine::Ptr<engine::Text> stats;
    // The team label, shared by the two seats of a team: its text holds "$0$" and "$1$" (each
    // seat fills the one its name selects) and ends in ':' and the team's score.
    engine::Ptr<engine::Text> teamStats;
    engine::Ptr<UI::HandView> handView;
    engine::Ptr<ProgressBarView> stepProgressView;
    engine::Ptr<UserAvatarView> userAvatarView;
    // Parent of the gifts sent to this player.
    engine::Ptr<engine::GameObject> giftsHolder;
    engine::Ptr<BubbleView> bubleView;
    // The seat is the local player's (a template setting).
    bool isMine = false;
    // This seat's turn runs.
    bool StepInProgress = false;

    int UserId() const { return userId; }
    UI::HandView* HandView() const { return handView.Get(); }

    using BaseTargetViewer::Show;
    // Binds a player: name, scores, statistics or team label, hand and avatar. A null player or
    // one without a user is refused with an error line.
    void Show(std::shared_ptr<::Server::Data::Player> player) override;
    // Reset, then hidden.
    void Hide() override;
    // Clears the seat for the next round: statistics empty, score watch ended, timer bar, hand
    // and avatar hidden.
    void Reset();
    // Hides the timer bar.
    void ResetProgress();
    // Shows `message` for `delay` seconds in the bubble (the local player's seat shows only
    // "PASSED").
    void ShowMessageBubble(const std::optional<std::string>& message, float delay,
                           const std::vector<std::uint8_t>& voice = {});
    // Puts a gift under the gifts holder, at its origin and unit scale.
    void FitGift(engine::GameObject& gift);
    // A turn starts: the hand becomes playable, a green bar runs from `left` of `stepDuration`
    // seconds, and the turn ends `stepDuration` seconds of real time later.
    void OnUserStartStep(float stepDuration, float left);
    // Extra time starts: a red bar from `left` of three times `stepDuration`, and the turn ends
    // `left` seconds of real time later.
    void OnAdditionalTimer(float stepDuration, float left);
    // The turn ends: the scheduled end is cancelled and the bar hidden.
    void OnUserFinishStep();

    // `name` cut to NAME_LENGTH characters followed by "...", when longer.
    static std::string CutName(const std::string& name);
    // "({memoryScore})" when above 0, else "".
    static std::string MemoryText(int memoryScore);

protected:
    void OnDestroyed() override;

private:
    void StartTurn(float amount, float left, float endAfter, bool extraTime);
    void OnScoreChanged(const ::Server::Data::Player& player);
    // "$0$" for the seats whose name holds "Bot" or "Left", "$1$" for the others.
    std::string SeatPlaceholder() const;
    // Puts the player's name in the team label, and the score after its last ':' (always, or
    // only when the shown number is below it).
    void WriteTeamLabel(const ::Server::Data::Player& player, bool onlyWhenHigher);
    // The seat's score as the score watch shows it: the player's own, or in a game of teams the
    // team's as its label shows it.
    std::string SeatScoreText(const ::Server::Data::Player& player) const;

    engine::Subscription scoreUpdater;
    engine::Subscription timerUpdater;
    int userId = 0;
};

}  // namespace Tessary::UI
