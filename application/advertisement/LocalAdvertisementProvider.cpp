/*
 * Plays the part of an advertising service with placeholder views and timed reports. Each unit
 * moves between idle, ready and showing: a load makes it ready, showing opens a view, and closing
 * or finishing returns it to idle, or to ready for a banner. Reports go through Later, which puts
 * them on the engine's scheduler so that a caller is never called back from inside its own
 * request. Units read the provider's shared state at each load, so one created before Initialize
 * still works after it.
 */
#include "application/advertisement/LocalAdvertisementProvider.h"

#include "foundation/database/records/AdvertisementRecord.h"
#include "application/advertisement/LocalAdvertisementView.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace Tessary::Application {
namespace {

// One placeholder unit: fetches, shows and takes down one advert of one kind.
class LocalAdvertisementUnit : public IAdvertisementUnit {
public:
    // Copies the type, id and size out of the record, so the record is not used after
    // construction.
    LocalAdvertisementUnit(std::shared_ptr<const LocalAdvertisementProvider::State> provider, const Data::Records::AdvertisementRecord& record,
                           AdvertisementReports reports)
        : provider(std::move(provider)), type(record.advertisementType), adsId(record.adsId),
          size(record.adSize.width, record.adSize.height), reports(std::move(reports)) {}

    ~LocalAdvertisementUnit() override { CloseView(); }

    void Load() override {
        // The outcome is fixed at the time of the request, not when the answer is delivered, and
        // the first reason that applies is the one reported.
        std::string failure;
        if (!provider->initialized)
            failure = "The advertising provider is not initialised";
        else if (!provider->settings.available)
            failure = "Advertising is not available";
        else if (!provider->settings.fill)
            failure = "No fill";
        // A second load before the answer replaces the first, so two quick requests get one
        // answer.
        Later(loadAnswer, 0.0, [this, failure] {
            bool filled = failure.empty();
            // The phase changes before the report, so a loaded callback may call Show at once. A
            // load answered during a showing leaves that showing alone, while a failed one takes a
            // ready unit back to idle.
            if (phase != Phase::Showing) phase = filled ? Phase::Ready : Phase::Idle;
            if (type == AdvertisementTypes::Video) {
                if (reports.rewardedVideoAvailabilityChanged) reports.rewardedVideoAvailabilityChanged(filled);
            } else if (filled) {
                if (reports.loaded) reports.loaded(engine::Format("{0} loaded", adsId));
            } else if (reports.failedToLoad) {
                reports.failedToLoad(failure, AdronaError{});
            }
        });
    }

    void Show() override {
        if (phase == Phase::Showing) return;
        // A hidden banner is ready again and can be shown without a new load; a finished
        // full-screen advert is idle and needs one.
        if (phase != Phase::Ready) {
            engine::Log::Warning(engine::Format("Advertisement {0}: nothing is loaded to show", adsId));
            return;
        }
        phase = Phase::Showing;
        switch (type) {
            case AdvertisementTypes::Banner:
                view = LocalAdvertisementView::Banner(size);
                break;
            case AdvertisementTypes::Interstitial:
                // The view may outlive this unit until the end of the frame.
                view = LocalAdvertisementView::Interstitial([this, guard = std::weak_ptr<bool>(alive)] {
                    if (!guard.expired()) Close();
                });
                Opened();
                break;
            case AdvertisementTypes::Video: {
                // A negative setting counts as zero, which makes Later deliver the ending on the
                // next frame.
                double seconds = std::max(0.0, provider->settings.rewardedVideoSeconds);
                view = LocalAdvertisementView::RewardedVideo(seconds);
                Opened();
                Later(ending, seconds, [this] {
                    // The view and phase are settled before the reports, so a callback finds the
                    // unit idle and may load again. Completion comes first, then the reward, then
                    // the close.
                    CloseView();
                    phase = Phase::Idle;
                    Deliver({[this] { if (reports.completed) reports.completed(); },
                             [this] { if (reports.rewarded) reports.rewarded(AdronaPlacement{}); },
                             [this] { if (reports.closed) reports.closed(); }});
                });
                break;
            }
        }
    }

    void Hide() override {
        // Full-screen adverts end by themselves or by the player's close; only a banner comes down.
        if (type != AdvertisementTypes::Banner || phase != Phase::Showing) return;
        CloseView();
        phase = Phase::Ready;
    }

private:
    enum class Phase { Idle, Ready, Showing };

    void Opened() {
        Later(opening, 0.0, [this] {
            Deliver({[this] { if (reports.opened) reports.opened(); },
                     [this] { if (reports.started) reports.started(); }});
        });
    }

    void Close() {
        // A second press on the close button finds the phase already idle and does nothing, so the
        // close is reported once.
        if (phase != Phase::Showing) return;
        CloseView();
        phase = Phase::Idle;
        Later(closing, 0.0, [this] {
            if (reports.closed) reports.closed();
        });
    }

    // The interstitial gets here from its own button's handler, so with an engine running the
    // object is destroyed by the deferred call. Resetting the pointer makes a repeated call
    // harmless.
    void CloseView() {
        if (auto* object = view.Get()) {
            if (engine::Engine::Current())
                engine::GameObject::Destroy(object);
            else
                engine::GameObject::DestroyImmediate(object);
        }
        view.Reset();
    }

    // Runs reports in order, stopping when one of them ended this unit.
    void Deliver(std::initializer_list<std::function<void()>> steps) {
        // The member alive holds the only strong reference, so the guard expires with the unit. A
        // callback may therefore destroy the unit, and the remaining steps, which use its members,
        // are skipped.
        std::weak_ptr<bool> guard = alive;
        for (const auto& step : steps) {
            if (guard.expired()) return;
            step();
        }
    }

    // Runs `work` as a report on a later frame (the next one for no delay), in real time (an
    // advert plays on while the game is paused); `slot` owns it, and a new report replaces the
    // one waiting there.
    static void Later(engine::Subscription& slot, double seconds, std::function<void()> work) {
        auto* running = engine::Engine::Current();
        if (!running) {
            engine::Log::Warning("LocalAdvertisementProvider: no engine is running; the report is dropped");
            // Clearing the slot also drops a report already waiting there; the request then goes
            // unanswered.
            slot = {};
            return;
        }
        if (seconds > 0.0) {
            slot = running->GetScheduler().After(seconds, std::move(work), engine::Clock::Real);
            return;
        }
        // The frame stream starts on the next frame, whatever phase asks.
        slot = running->GetScheduler().EveryFrame([&slot, work = std::move(work)] {
            // Cancelled first because the stream would otherwise repeat the report each frame. It
            // must also precede the work: a loaded callback that calls Load again refills this
            // same slot, and a later cancel would drop the new answer.
            slot.Cancel();
            work();
        });
    }

    std::shared_ptr<const LocalAdvertisementProvider::State> provider;
    AdvertisementTypes type;
    std::string adsId;
    glm::vec2 size;
    AdvertisementReports reports;
    Phase phase = Phase::Idle;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    engine::Ptr<engine::GameObject> view;
    // One slot per kind of report, so a load requested during a video does not replace the timer
    // that ends it.
    engine::Subscription loadAnswer;
    engine::Subscription opening;
    engine::Subscription ending;
    engine::Subscription closing;
};

}  // namespace

// Changes here reach only providers made afterwards, since the constructor keeps its own copy.
LocalAdvertisementSettings& LocalAdvertisementProvider::Settings() {
    static LocalAdvertisementSettings settings;
    static const bool hooked = [] {
        engine::ProcessState::AddResetHook("LocalAdvertisementProvider", [] { settings = {}; });
        return true;
    }();
    (void)hooked;
    return settings;
}

LocalAdvertisementProvider::LocalAdvertisementProvider(LocalAdvertisementSettings settings)
    : state(std::make_shared<State>()) {
    state->settings = settings;
}

void LocalAdvertisementProvider::Initialize(const std::string& appKey, const std::map<std::string, std::string>& settings) {
    state->initialized = true;
    state->appKey = appKey;
    state->initializationSettings = settings;
}

std::unique_ptr<IAdvertisementUnit> LocalAdvertisementProvider::CreateUnit(const Data::Records::AdvertisementRecord& record,
                                                                           AdvertisementReports reports) {
    return std::make_unique<LocalAdvertisementUnit>(state, record, std::move(reports));
}

}  // namespace Tessary::Application
