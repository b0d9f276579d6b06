/*
 * Fills the slots of a gift page and reports the gift that is clicked. A click first clears every
 * mark on the page and then sets its own, so one gift at most is marked.
 */
#include "ui/table/GiftOptionsView.h"

#include "engine/text/Unicode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tessary::UI {

void GiftOptionsView::Init() {
    BaseOptionsView::Init();
    OnWindowSelected();
}

void GiftOptionsView::OnWindowSelected() { WindowSelected.Raise(); }

bool GiftOptionsView::ShowOption(int dataIndex, int optionIndex) {
    GiftOption& slot = Options[static_cast<std::size_t>(optionIndex)];
    const GiftData& gift = Datas[static_cast<std::size_t>(dataIndex)];
    engine::Button* button = slot.Button.Get();
    // A slot without a button cannot be chosen from, so it is refused before anything in it
    // changes.
    if (!button) return false;
    if (engine::Image* icon = slot.Icon.Get()) icon->sprite = gift.Icon;
    if (engine::Text* price = slot.PriceText.Get()) price->SetText(std::to_string(gift.GiftPrice));
    if (engine::Text* name = slot.GiftNameText.Get()) name->SetText(engine::Unicode::ToUpper(Translate(gift.GiftName)));
    // The slot may have been filled before; its old handler would otherwise raise a second choice
    // for the earlier gift.
    button->OnClick.RemoveAll();
    engine::Ptr<engine::Image> mark = slot.SelectedImage;
    int price = gift.GiftPrice;
    std::string id = gift.GiftName;
    // The handler keeps its own copies of the price and the id, so it does not depend on `gift` or
    // `slot`, which are references into the lists.
    button->OnClick.Add([this, mark, price, id] {
        DeactivateAll();
        if (engine::Image* image = mark.Get()) image->sprite = SelectedSpr;
        OnGiftChoose.Raise(price, id);
    });
    if (engine::GameObject* root = slot.ButtonRoot.Get()) root->SetActive(true);
    return true;
}

void GiftOptionsView::DeactivateAll() {
    for (GiftOption& slot : Options)
        if (engine::Image* image = slot.SelectedImage.Get()) image->sprite = DeselectedSpr;
}

}  // namespace Tessary::UI
