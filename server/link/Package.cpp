/*
 * Builds an outgoing envelope by turning a request code into its action name.
 */
#include "server/link/Package.h"

#include <stdexcept>

namespace Tessary::Server {

Package::Package(RequestCode requestCode, std::string data) : data(std::move(data)) {
    auto name = Common::Serialization::EnumNameOf(requestCode);
    // A code without a name is refused here, before `name` is dereferenced.
    if (!name || requestCode == RequestCode::unused45)
        throw std::invalid_argument("request code " + Common::Serialization::EnumToString(requestCode) +
                                    " is not an action the client sends");
    action.assign(*name);
}

}  // namespace Tessary::Server
