/*
 * Connects the choice made on the gift pages with a single send button. A page's OnGiftChoose
 * stores price and id and enables the button; a click on it passes both to OnTableSelected, and
 * the answer decides whether the button is disabled or the refusal animation plays. Changing tabs
 * drops the choice, so what is sent comes from the page on view.
 */
#include "ui/table/GiftTableView.h"

#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "server/account/EconomicsHelper.h"
#include "ui/table/GiftOptionsView.h"

namespace Tessary::UI {

namespace {

void Look(const TableItem& tab, const engine::SpriteHandle& sprite, const GiftTableView::Gradient& gradient) {
    if (engine::Image* image = tab.ButtonImg.Get()) image->sprite = sprite;
    if (engine::Text* caption = tab.ButtonText.Get()) {
        caption->enableGradient = true;
        caption->gradient = gradient;
    }
}

}  // namespace

void GiftTableView::OnCreated() {
    BaseViewer::OnCreated();
    SetSendEnabled(false);
    for (std::size_t i = 0; i < _tableItems.size(); ++i) {
        const TableItem& tab = _tableItems[i];
        if (GiftOptionsView* page = tab.GiftOptionsView.Get())
            connections.emplace_back(page->OnGiftChoose.Add(this, &GiftTableView::OnGiftChosen));
        if (engine::Button* button = tab.TableButton.Get()) {
            button->OnClick.RemoveAll();
            // Captures the index and looks the tab up at click time, because a reference into the
            // vector would dangle if the list were reallocated.
            button->OnClick.Add([this, i] {
                if (GiftOptionsView* page = _tableItems[i].GiftOptionsView.Get()) page->Init();
                // Clearing comes after the page has been filled again, so the tab opens with no
                // gift marked and the send button disabled.
                ClearChoice();
                SelectTab(i);
            });
        }
    }
    if (engine::Button* send = _sendButton.Get()) {
        send->OnClick.RemoveAll();
        send->OnClick.Add([this] { Send(); });
    }
}

void GiftTableView::OnDestroyed() {
    // Disconnects the pages first, so none can report a choice to a panel that is being taken
    // down.
    connections.clear();
    BaseViewer::OnDestroyed();
}

void GiftTableView::Show() {
    Common::Economics::EconomicsHelper::UpdateCurrency();
    BaseViewer::Show();
    SetSendEnabled(false);
    if (_tableItems.empty()) return;
    // Marks on the other pages are cleared by ClearChoice when their tabs are clicked.
    if (GiftOptionsView* page = _tableItems.front().GiftOptionsView.Get()) page->DeactivateAll();
    SelectTab(0);
    if (GiftOptionsView* page = _tableItems.front().GiftOptionsView.Get()) page->Init();
}

void GiftTableView::SelectTab(std::size_t index) {
    // One page shows at a time: the chosen tab's.
    for (std::size_t i = 0; i < _tableItems.size(); ++i) {
        const TableItem& tab = _tableItems[i];
        Look(tab, _deselectedSpr, _normalGradient);
        if (GiftOptionsView* page = tab.GiftOptionsView.Get()) page->GetGameObject().SetActive(i == index);
    }
    // The index must name an existing tab, as it is not checked here. Every tab has just been
    // given the normal look, so this one stands out alone.
    Look(_tableItems[index], _selectedSpr, _pressedGradient);
}

void GiftTableView::OnGiftChosen(int price, const std::string& name) {
    _bet = price;
    _giftType = name;
    SetSendEnabled(true);
}

void GiftTableView::ClearChoice() {
    _bet = -1;
    _giftType.clear();
    for (const TableItem& tab : _tableItems)
        if (GiftOptionsView* page = tab.GiftOptionsView.Get()) page->DeactivateAll();
    SetSendEnabled(false);
}

void GiftTableView::Send() {
    // An empty callback counts as a refusal.
    bool sent = OnTableSelected ? OnTableSelected(_bet, _giftType) : false;
    if (!sent) {
        if (engine::TweenAnimation* refused = _enoughtMoneyTween.Get()) refused->Restart();
        return;
    }
    // Price and id stay stored after a send, but the button waits for a new choice.
    SetSendEnabled(false);
    Common::Economics::EconomicsHelper::UpdateCurrency();
}

void GiftTableView::SetSendEnabled(bool enabled) {
    if (engine::Button* send = _sendButton.Get()) send->interactable = enabled;
}

}  // namespace Tessary::UI
