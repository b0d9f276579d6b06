/*
 * Copies a toggle's state out of the store on enabling and back into it on a change; without a
 * toggle, neither touches the store.
 */
#include "ui/lobby/widgets/CachedStateToggle.h"

#include "foundation/serialization/SaverAndLoader.h"

namespace Tessary::UI {

using Common::Serialization::SaverAndLoader;

void CachedStateToggle::OnEnabled() {
    if (engine::Toggle* shown = toggle.Get()) shown->SetIsOn(SaverAndLoader::Load(key, 1) == 1);
}

void CachedStateToggle::OnStateChanged() {
    if (engine::Toggle* shown = toggle.Get()) SaverAndLoader::Save(key, shown->IsOn() ? 1 : 0);
}

}  // namespace Tessary::UI
