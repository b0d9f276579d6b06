/*
 * Moves the balance by whole amounts; Changed is raised after the update, so listeners read the
 * new balance.
 */
#include "foundation/economics/Currency.h"

namespace Common::Economics {

void Currency::Increase(int increaseValue) {
    current += static_cast<float>(increaseValue);
    changed.Raise();
}

void Currency::Decrease(int decreaseValue) {
    current -= static_cast<float>(decreaseValue);
    changed.Raise();
}

}  // namespace Common::Economics
