/*
 * Builds the placeholder adverts out of engine widgets, each on its own canvas that stays above
 * the game and survives scene loads. Each builder returns the canvas root, and the caller must
 * destroy it, as nothing here takes a view down. The close button and the countdown only signal or
 * display; phases, rewards and reports are left to the caller.
 */
#include "application/advertisement/LocalAdvertisementView.h"

#include "engine/ui/Button.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/core/Time.h"
#include "engine/ui/Widgets.h"

#include <cmath>
#include <utility>

namespace Tessary::Application {
namespace {

// Above every interface of the game.
constexpr int ADVERT_SORTING_ORDER = 1000;
constexpr glm::vec2 DEFAULT_BANNER_SIZE{960.0f, 120.0f};
const engine::Color BACKDROP = engine::Color::Bytes(16, 20, 28, 240);
const engine::Color BANNER = engine::Color::Bytes(38, 50, 72);
const engine::Color LABEL = engine::Color::Bytes(235, 235, 235);

// Counts the seconds left until the reward on its text, in real time.
class RewardCountdown : public engine::Component {
public:
    // Keeps an absolute end time instead of subtracting frame times, so uneven frames add no
    // drift.
    RewardCountdown(engine::Text* text, double seconds) : text(text), endsAt(engine::Time::RealNow() + seconds) {}

protected:
    void OnCreated() override { Refresh(); }
    void OnUpdate() override { Refresh(); }

private:
    void Refresh() {
        auto* label = text.Get();
        if (!label) return;
        // Rounded up, so 4.2 seconds left reads 5 and 0 appears only once the time is over; the
        // clamp keeps late frames from going negative.
        int left = static_cast<int>(std::ceil(std::max(0.0, endsAt - engine::Time::RealNow())));
        std::string value = engine::Format("Reward in {0} s", left);
        // The text is set only when it differs, about once a second rather than each frame.
        if (label->GetText() != value) label->SetText(std::move(value));
    }

    engine::Ptr<engine::Text> text;
    double endsAt;
};

// A canvas of its own, above the scene and kept across scene loads.
engine::GameObject* Root(const char* name) {
    auto* root = engine::Widgets::MakeCanvas(name, ADVERT_SORTING_ORDER);
    engine::GameObject::DontDestroyOnLoad(root);
    return root;
}

// A backdrop covering the screen that takes every touch, so the game below cannot be played.
engine::GameObject* FullScreen(engine::GameObject* root) {
    auto* backdrop = engine::Widgets::MakeImage(root, "Backdrop", "", {0.0f, 0.0f}, BACKDROP);
    backdrop->Transform().Stretch();
    engine::Widgets::MakeText(&backdrop->GetGameObject(), "Title", "Advertisement", 72.0f, {1200.0f, 120.0f}, LABEL);
    return &backdrop->GetGameObject();
}

}  // namespace

engine::Ptr<engine::GameObject> LocalAdvertisementView::Banner(glm::vec2 size) {
    auto* root = Root("AdvertisementBanner");
    // Both sides must be positive: a size of 320 by 0 falls back to the whole default, 960 by 120,
    // not just its height.
    glm::vec2 bar = (size.x > 0.0f && size.y > 0.0f) ? size : DEFAULT_BANNER_SIZE;
    auto* panel = engine::Widgets::MakeImage(root, "Banner", "", bar, BANNER);
    // Anchors and pivot share the bottom centre, so a zero position rests the bar on the screen's
    // lower edge.
    panel->Transform().anchorMin = panel->Transform().anchorMax = {0.5f, 0.0f};
    panel->Transform().pivot = {0.5f, 0.0f};
    panel->Transform().anchoredPosition = {0.0f, 0.0f};
    engine::Widgets::MakeText(&panel->GetGameObject(), "Text", "Advertisement", bar.y * 0.4f, bar, LABEL);
    return root;
}

engine::Ptr<engine::GameObject> LocalAdvertisementView::Interstitial(std::function<void()> closed) {
    auto* root = Root("AdvertisementInterstitial");
    auto* backdrop = FullScreen(root);
    // The button only runs the given callback, which has to take the canvas down itself.
    auto* close = engine::Widgets::MakeButton(backdrop, "CloseButton", "Close", {260.0f, 110.0f}, std::move(closed));
    auto& t = close->Transform();
    // With anchors and pivot all in the top right corner, the offset of -40 on both axes moves the
    // button inwards.
    t.anchorMin = t.anchorMax = t.pivot = {1.0f, 1.0f};
    t.anchoredPosition = {-40.0f, -40.0f};
    return root;
}

engine::Ptr<engine::GameObject> LocalAdvertisementView::RewardedVideo(double seconds) {
    auto* root = Root("AdvertisementRewardedVideo");
    auto* backdrop = FullScreen(root);
    auto* countdown = engine::Widgets::MakeText(backdrop, "Countdown", "", 48.0f, {1200.0f, 80.0f}, LABEL);
    countdown->Transform().anchoredPosition = {0.0f, -140.0f};
    // The countdown is display only; the reward comes from the caller's own timer, so both must be
    // given the same seconds.
    backdrop->AddComponent<RewardCountdown>(countdown, seconds);
    return root;
}

}  // namespace Tessary::Application
