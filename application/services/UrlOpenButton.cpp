/*
 * Passes `url` to the device layer; iosUrl and platformDepends play no part.
 */
#include "application/services/UrlOpenButton.h"

#include "platform/device/Device.h"

namespace Tessary::Application {

void UrlOpenButton::Open() {
    if (url.empty()) return;
    platform::Device::OpenUrl(url);
}

}  // namespace Tessary::Application
