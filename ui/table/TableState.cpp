/*
 * Copies the state field by field, so that a ghost's or spinner set-up's mark stays behind; a new
 * field that should persist must be added here.
 */
#include "ui/table/TableState.h"

namespace Tessary::UI {

TableState TableState::Clone() const {
    TableState state;
    state.currentPosition = currentPosition;
    state.maxPosition = maxPosition;
    state.horizontalDirection = horizontalDirection;
    state.direction = direction;
    state.wasDouble = wasDouble;
    state.wasVertical = wasVertical;
    state.timeToTurn = timeToTurn;
    return state;
}

}  // namespace Tessary::UI
