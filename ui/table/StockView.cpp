/*
 * Passes the count to the base view before writing it into the label, and switches light and tint
 * oppositely, skipping parts not set.
 */
#include "ui/table/StockView.h"

#include "engine/ui/Text.h"

#include <string>

namespace Tessary::UI {

void StockView::Show(int count) {
    BaseTargetViewer::Show(count);
    if (engine::Text* text = tilesAmount.Get()) text->SetText(std::to_string(count));
}

void StockView::SetActivity(bool activity) {
    if (engine::GameObject* o = lighting.Get()) o->SetActive(activity);
    if (engine::GameObject* o = tint.Get()) o->SetActive(!activity);
}

}  // namespace Tessary::UI
