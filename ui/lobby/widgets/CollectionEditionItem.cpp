/*
 * Switches off its own whole object, not just this component.
 */
#include "ui/lobby/widgets/CollectionEditionItem.h"

#include "engine/core/GameObject.h"

namespace Tessary::UI {

void CollectionEditionItem::OnCreated() { GetGameObject().SetActive(false); }

}  // namespace Tessary::UI
