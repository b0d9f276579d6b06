#pragma once

#include "engine/core/Component.h"

#include <string>

namespace Tessary::Application {

// Opens a configured web address; Open is bound to a button. Only `url` is used.
class UrlOpenButton : public engine::Component {
public:
    std::string url;
    std::string iosUrl;
    bool platformDepends = false;

    // Asks the platform to open `url`; does nothing when it is empty.
    void Open();
};

}  // namespace Tessary::Application
