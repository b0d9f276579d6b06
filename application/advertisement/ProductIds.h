#pragma once

#include <string>

namespace Tessary::Application {

// The store's product ids: the application's identifier in the platform's store followed by a
// dot (a setting), then the product's own name. Process-wide (ProcessState::Reset restores the
// default); main thread only.
class ProductIds {
public:
    // The prefix setting; "com.tessary.dominoes." unless the program's settings change it.
    static std::string& Prefix();
    // The 100-coin pack the rewarded video pays.
    static std::string Coins100() { return Prefix() + "coin_100_01"; }
};

}  // namespace Tessary::Application
