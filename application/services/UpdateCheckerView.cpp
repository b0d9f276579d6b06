/*
 * Builds the update screen hidden and drives its one way out: the button opens the store page,
 * then quits. Create makes a holder, fills it with a ShellScreen and binds the button to the view,
 * but does not register the view in the container. The store address is one process-wide setting,
 * read at the moment of the click.
 */
#include "application/services/UpdateCheckerView.h"

#include "application/services/ShellScreen.h"
#include "engine/core/ProcessState.h"
#include "foundation/container/ContainerManager.h"
#include "platform/device/Device.h"

namespace Tessary::Application {
namespace {

// The store's details page of the application's package: store host and package id as settings.
const char* const kDefaultStoreUrl = "https://play.google.com/store/apps/details?id=com.tessary.dominoes";

// Made on first use, when its reset hook is registered too, once. The hook calls this function
// again, so it must not run before this first call has returned.
std::string& StoreUrlSetting() {
    static std::string url = [] {
        engine::ProcessState::AddResetHook("UpdateCheckerView.StoreUrl", [] { StoreUrlSetting() = kDefaultStoreUrl; });
        return std::string(kDefaultStoreUrl);
    }();
    return url;
}

}  // namespace

std::string UpdateCheckerView::StoreUrl() { return StoreUrlSetting(); }

void UpdateCheckerView::SetStoreUrl(const std::string& url) { StoreUrlSetting() = url; }

UpdateCheckerView* UpdateCheckerView::Create(engine::GameObject* parent) {
    auto* holder = engine::GameObject::Create("UpdateCheckerView", parent);
    holder->Transform().Stretch();
    auto screen = ShellScreen::Create(holder, "Screen", "ID_UPDATE_TITLE", "Update needed", "ID_UPDATE_BODY",
                                      "A new version of the game is out. Please update to keep playing.",
                                      "ID_UPDATE_BUTTON", "UPDATE");
    screen.root->SetActive(false);
    auto* view = holder->AddComponent<UpdateCheckerView>();
    view->SetObjectToHide(screen.root);
    view->SetHideOnAwake(false);
    screen.button->OnClick.Add(view, &UpdateCheckerView::OnUpdateButtonClicked);
    return view;
}

void UpdateCheckerView::Show() {
    BaseViewer::Show();
    // Runs on each Show, after the base class has shown the screen.
    ShellScreen::Translate(objectToHide.Get());
}

void UpdateCheckerView::OnUpdateButtonClicked() {
    platform::Device::OpenUrl(StoreUrl());
    platform::Device::Quit();
}

void UpdateCheckerView::OnDestroyed() {
    using Container::ContainerManager;
    // Contains is asked before Get, and the pointers are compared so that a view being destroyed
    // does not unregister another one.
    if (ContainerManager::Contains<UpdateCheckerView>() && ContainerManager::Get<UpdateCheckerView>().get() == this)
        ContainerManager::Remove<UpdateCheckerView>();
    BaseViewer::OnDestroyed();
}

}  // namespace Tessary::Application
