/*
 * Binds a player to a seat and keeps the seat's texts in step with the score. Show fills the texts
 * and starts a watch on the score, and for a team player on the team label too; a reported change
 * goes to OnScoreChanged, which updates the label first and the seat's score after it, because
 * that score is read back from the label. Turns run apart from this: StartTurn opens the bar and
 * schedules OnUserFinishStep. The watch and the scheduled end are both held as subscriptions, so
 * replacing one drops what it was running.
 */
#include "ui/table/UserView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/text/Unicode.h"
#include "engine/ui/Text.h"
#include "ui/table/BubbleView.h"
#include "ui/table/HandView.h"
#include "ui/table/ProgressBarView.h"
#include "ui/table/UserAvatarView.h"

#include <cctype>
#include <charconv>
#include <utility>

namespace Tessary::UI {
namespace {

using ::Server::Data::Player;

std::string NameOf(const Player& player) {
    return player.user && player.user->userName ? *player.user->userName : std::string();
}

// "{score} {memory}".
std::string ScoreText(const Player& player) {
    // Without a memory score the text keeps its trailing space: score 120 and memory 0 give "120
    // ".
    return std::to_string(player.score) + " " + UserView::MemoryText(player.memoryScore);
}

void SetText(const engine::Ptr<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

// The search resumes after the inserted text, so a player name that itself contains the
// placeholder is not replaced again and the loop ends. An empty `from` would match at every
// position, hence the early return.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The first run of digits in `text` as a number; none when there is none or it is too long.
std::optional<long long> FirstNumber(const std::string& text) {
    // " 120 (15)" gives 120: the leading space is skipped and the run stops at the next one. The
    // cast is needed because isdigit is undefined for negative char values, which non-ASCII bytes
    // can have.
    std::size_t start = 0;
    while (start < text.size() && !std::isdigit(static_cast<unsigned char>(text[start]))) ++start;
    std::size_t end = start;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (start == end) return std::nullopt;
    long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, value);
    // Digits that overflow long long count as no number, which WriteTeamLabel takes as a reason to
    // write the score.
    if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
    return value;
}

}  // namespace

// The length is counted in characters, not bytes: "Alexandrina" has 11 and becomes
// "Alexandrin...", while a name of exactly 10 stays whole.
std::string UserView::CutName(const std::string& name) {
    if (engine::Unicode::Length(name) <= NAME_LENGTH) return name;
    return engine::Unicode::Substring(name, 0, NAME_LENGTH) + "...";
}

std::string UserView::MemoryText(int memoryScore) {
    return memoryScore > 0 ? "(" + std::to_string(memoryScore) + ")" : std::string();
}

// The test is for a substring, so "Bot" also selects a seat named with "Bottom". Renaming the seat
// objects in the scene changes which placeholder they fill.
std::string UserView::SeatPlaceholder() const {
    const std::string& name = GetGameObject().Name();
    return name.find("Bot") != std::string::npos || name.find("Left") != std::string::npos ? "$0$" : "$1$";
}

void UserView::Show(std::shared_ptr<Player> player) {
    if (!player || !player->user) {
        engine::Log::Error(player ? "A seat was shown with a player without a user" : "A seat was shown with no player");
        return;
    }
    userId = player->user->id;
    // The former player's watch and turn end go before the new player is bound, so neither can act
    // on the seat afterwards. A refused call returns above and leaves both running.
    scoreUpdater = engine::Subscription();
    timerUpdater = engine::Subscription();
    BaseTargetViewer::Show(player);

    const std::string name = NameOf(*player);
    SetText(userName, CutName(name));
    SetText(userScore, ScoreText(*player));
    SetText(userTotalScore, std::to_string(player->totalScore));
    if (UI::HandView* hand = handView.Get()) hand->Show(player->hand);

    if (engine::Text* line = stats.Get()) {
        line->GetGameObject().SetActive(true);
        if (player->team < 0) {
            line->SetText(name + ": " + ScoreText(*player));
        } else {
            line->SetText("");
            // The score is written whatever the label showed before, so a higher number left there
            // does not survive the binding.
            WriteTeamLabel(*player, false);
        }
        if (engine::Engine* running = engine::Engine::Current()) {
            // A team's score lives on one of its players, so a team seat also follows its label,
            // which the partner's seat may write.
            std::shared_ptr<Player> watched = player;
            // Outside a team game the label stays empty here, and the watched pair then changes
            // with the score alone.
            engine::Ptr<engine::Text> label = player->team < 0 ? engine::Ptr<engine::Text>() : teamStats;
            scoreUpdater = running->GetScheduler().ObserveChanges<std::pair<int, std::string>>(
                [watched, label] {
                    return std::pair<int, std::string>(watched->score, label ? label->GetText() : std::string());
                },
                [this, watched](const std::pair<int, std::string>&) { OnScoreChanged(*watched); });
        }
    }
    if (UserAvatarView* avatar = userAvatarView.Get()) avatar->Show(engine::SpriteHandle());
}

// With "$0$ & $1$: 40", the "$0$" seat of Ann with score 55 and memory 5 leaves "Ann & $1$: 55
// (5)". The other placeholder waits for the partner's seat. The last ':' is taken because a name
// may contain one too; a label without any gets one appended.
void UserView::WriteTeamLabel(const Player& player, bool onlyWhenHigher) {
    engine::Text* label = teamStats.Get();
    if (!label) return;
    label->GetGameObject().SetActive(true);
    std::string text = label->GetText();
    ReplaceAll(text, SeatPlaceholder(), NameOf(player));
    std::size_t colon = text.rfind(':');
    std::string shown = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    auto number = FirstNumber(shown);
    // The partner's lower or equal score must not overwrite the number that carries the team's
    // score. This also settles the watch: once the label shows the score, a further pass writes
    // the same text back.
    bool write = !onlyWhenHigher || !number || *number < player.score;
    if (write) text = (colon == std::string::npos ? text + ":" : text.substr(0, colon + 1)) + " " + ScoreText(player);
    label->SetText(text);
}

void UserView::OnScoreChanged(const Player& player) {
    const std::string name = NameOf(player);
    SetText(stats, name + ": " + ScoreText(player) + "\n" + "TOTAL: " + std::to_string(player.totalScore));
    // The line with "TOTAL: " remains just on seats without a score text; the others replace it at
    // once.
    if (userScore) {
        if (player.team < 0) {
            SetText(stats, name + ": " + ScoreText(player));
        } else {
            SetText(stats, "");
            WriteTeamLabel(player, true);
        }
    }
    SetText(userTotalScore, std::to_string(player.totalScore));
    // This must follow WriteTeamLabel, since SeatScoreText reads the label that call has just
    // updated.
    SetText(userScore, SeatScoreText(player));
}

std::string UserView::SeatScoreText(const Player& player) const {
    engine::Text* label = teamStats.Get();
    if (player.team < 0 || !label) return ScoreText(player);
    const std::string& text = label->GetText();
    std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) return ScoreText(player);
    // The label writes " {score} {memory}" after its last ':'.
    std::string shown = text.substr(colon + 1);
    // "Ann & Bob: 55 (5)" gives "55 (5)": one leading space is dropped, the one WriteTeamLabel
    // puts after the ':'.
    return shown.starts_with(' ') ? shown.substr(1) : shown;
}

void UserView::Hide() {
    Reset();
    BaseTargetViewer::Hide();
}

void UserView::Reset() {
    SetText(stats, "");
    // With the watch ended, a later score change cannot refill the line just emptied.
    scoreUpdater = engine::Subscription();
    if (ProgressBarView* bar = stepProgressView.Get()) bar->Hide();
    if (UI::HandView* hand = handView.Get()) hand->Hide();
    if (UserAvatarView* avatar = userAvatarView.Get()) avatar->Hide();
}

void UserView::ResetProgress() {
    if (ProgressBarView* bar = stepProgressView.Get()) bar->Hide();
}

void UserView::ShowMessageBubble(const std::optional<std::string>& message, float delay,
                                 const std::vector<std::uint8_t>& voice) {
    BubbleView* bubble = bubleView.Get();
    if (!bubble) return;
    // A missing message counts as empty text, so on the local player's seat it is dropped together
    // with its voice data.
    if (isMine && message.value_or(std::string()) != "PASSED") return;
    bubble->ShowBubble(message, delay, voice);
}

void UserView::FitGift(engine::GameObject& gift) {
    // The parent is set first because the position and scale below are relative to it.
    gift.SetParent(giftsHolder.Get());
    gift.Transform().SetLocalPosition({0.0f, 0.0f});
    gift.Transform().localZ = 0.0f;
    gift.Transform().localScale = glm::vec3(1.0f);
}

void UserView::StartTurn(float amount, float left, float endAfter, bool extraTime) {
    if (UI::HandView* hand = handView.Get()) hand->OnActivityChanged(true);
    StepInProgress = true;
    if (ProgressBarView* bar = stepProgressView.Get())
        bar->Show(std::make_shared<ProgressBarViewData>(amount, left,
                                                        extraTime ? engine::Color::Red() : engine::Color::Green()));
    // The earlier scheduled end has to go, or it would cut the new turn short when extra time
    // follows a normal step.
    timerUpdater = engine::Subscription();
    if (engine::Engine* running = engine::Engine::Current())
        timerUpdater = running->GetScheduler().After(
            endAfter, [self = engine::Ptr<UserView>(this)] {
                if (UserView* seat = self.Get()) seat->OnUserFinishStep();
            },
            engine::Clock::Real);
}

void UserView::OnUserStartStep(float stepDuration, float left) { StartTurn(stepDuration, left, stepDuration, false); }

// With a step of 20 and 45 seconds left, the red bar starts at 45 of 60 and the turn ends 45
// seconds later.
void UserView::OnAdditionalTimer(float stepDuration, float left) { StartTurn(3.0f * stepDuration, left, left, true); }

void UserView::OnUserFinishStep() {
    StepInProgress = false;
    timerUpdater = engine::Subscription();
    if (ProgressBarView* bar = stepProgressView.Get()) bar->Hide();
}

void UserView::OnDestroyed() {
    // The score watch calls back through a plain `this`, so it must end before the seat is gone.
    scoreUpdater = engine::Subscription();
    timerUpdater = engine::Subscription();
    BaseTargetViewer::OnDestroyed();
}

}  // namespace Tessary::UI
