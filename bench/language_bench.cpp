// A switch of the interface language with the whole main menu loaded: every panel and settings page
// has been shown once (so every text of the menu follows the language), the settings panel is open
// on its language page, and a switch refreshes every text and lays the frame out again.
#include "application/localization/LocalizationManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/runtime/UiSystems.h"
#include "engine/ui/Text.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/gui/IDisplayer.h"
#include "platform/files/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "scenes/SceneRegistry.h"
#include "server/account/ApplicationManager.h"
#include "server/signin/AuthorizationState.h"
#include "ui/lobby/settings/MultiplayerSettingsView.h"
#include "ui/lobby/settings/SettingsView.h"
#include "ui/lobby/settings/SingleplayerSettingsView.h"
#include "ui/lobby/signin/AuthorizationViewData.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Container::ContainerManager;

struct WholeMenu {
    // `base`: where the data folder (and so the key-value store the language is stored in) lives.
    explicit WholeMenu(const std::filesystem::path& base) {
        engine::Log::SetQuiet(true);
        folder = base / ("language-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        platform::DataFolder::SetPath(folder);
        platform::KeyValueStore::OpenCurrent(folder);
        engine::Screen::SetSize(1920, 1080);
        engine::InstallUiSystems(engine);
        texts = std::make_shared<Tessary::Localization::LocalizationManager>();
        ContainerManager::Add<Tessary::Localization::LocalizationManager>(texts);
        auto manager = std::make_shared<Tessary::Application::ApplicationManager>();
        manager->PlayerAccount()->Authenticated = true;
        manager->PlayerAccount()->IsGuest = true;
        ContainerManager::Add<Tessary::Application::ApplicationManager>(manager);
        scenes::RegisterScenes(engine.Scenes());
        engine.Scenes().LoadScene("MainMenu");
        engine.Step(1.0 / 60);

        // Every panel and page shown once, as a player going through the menu would.
        auto* root = engine::GameObject::Find("MainMenuCanvas");
        auto* single = root->GetComponentInChildren<Tessary::UI::SingleplayerSettingsView>(true);
        auto* multi = root->GetComponentInChildren<Tessary::UI::MultiplayerSettingsView>(true);
        settings = root->GetComponentInChildren<Tessary::UI::SettingsView>(true);
        single->Show();
        Step();
        single->Hide();
        multi->Show();
        for (auto step : {&Tessary::UI::MultiplayerSettingsView::OnPublicRoomClicked,
                          &Tessary::UI::MultiplayerSettingsView::OnPrivateRoomClicked})
            (multi->*step)();
        Step();
        multi->Hide();
        auto data = std::make_shared<Tessary::UI::AuthorizationViewData>(
            std::make_shared<Tessary::Application::Install::States::AuthorizationState>(nullptr));
        ContainerManager::Get<Common::GUI::IDisplayer>()->Display(data);
        Step();
        ContainerManager::Get<Common::GUI::IDisplayer>()->HideTarget(data);
        settings->Show();
        for (const auto& page : settings->settingsViewers) {
            page->Show();
            Step();
            page->Hide();
        }
        settings->settingsViewers[1]->Show();
        Step();
        for (auto* text : root->GetComponentsInChildren<engine::Text>(true)) {
            all.emplace_back(text);
            texts_ += !text->GetText().empty();
        }
    }
    ~WholeMenu() {
        engine.Scenes().DestroyAll();
        ContainerManager::Clear();
        platform::KeyValueStore::CloseCurrent();
        std::filesystem::remove_all(folder);
    }
    void Step() { engine.Step(1.0 / 60); }

    std::filesystem::path folder;
    engine::Engine engine;
    std::shared_ptr<Tessary::Localization::LocalizationManager> texts;
    Tessary::UI::SettingsView* settings = nullptr;
    // Every text of the menu, shown or not.
    std::vector<engine::Ptr<engine::Text>> all;
    int texts_ = 0;
};

// Arg 0: the data folder in the temporary folder, on disk (the store's commit waits for it); arg 1:
// in memory (/dev/shm), which leaves the refresh and the layout.
void BM_LanguageSwitchWithTheWholeMenu(benchmark::State& state) {
    std::filesystem::path base = std::filesystem::temp_directory_path();
    if (state.range(0) == 1) {
        if (!std::filesystem::is_directory("/dev/shm")) {
            state.SkipWithError("no /dev/shm");
            return;
        }
        base = "/dev/shm";
    }
    WholeMenu menu(base);
    const char* languages[] = {"ru", "uk", "en"};
    int next = 0;
    for (auto _ : state) {
        menu.texts->ChangeLanguage(languages[next++ % 3]);
        // The frame that lays the shown texts out, and the layout of the hidden ones too.
        menu.Step();
        float width = 0;
        for (const auto& text : menu.all)
            if (auto* t = text.Get()) width += t->Layout().size.x;
        benchmark::DoNotOptimize(width);
    }
    state.counters["texts"] = menu.texts_;
    state.counters["target_ms"] = 50;
}
BENCHMARK(BM_LanguageSwitchWithTheWholeMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
