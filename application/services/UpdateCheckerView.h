#pragma once

#include "foundation/container/IContainerItem.h"
#include "foundation/gui/BaseViewer.h"

#include <string>

namespace Tessary::Application {

// The forced-update screen: shown by start-up when the server's current version is newer than
// the application; its one action opens the application's store page and quits. Created once per
// process with the loading overlay, kept across scene loads and registered in the container under
// its own class (a non-owning alias it removes when destroyed). Owned by its GameObject; main
// thread only.
class UpdateCheckerView : public Common::GUI::BaseViewer, public Container::IContainerItem {
public:
    // Builds the screen (hidden) under `parent` and returns the view.
    static UpdateCheckerView* Create(engine::GameObject* parent);

    // The address of the application's store page (a setting).
    static std::string StoreUrl();
    static void SetStoreUrl(const std::string& url);

    void Show() override;
    // Opens StoreUrl, then quits the application.
    void OnUpdateButtonClicked();

    std::type_index ItemType() const override { return typeid(UpdateCheckerView); }
    void Dispose() override {}

protected:
    void OnDestroyed() override;
};

}  // namespace Tessary::Application
