#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "foundation/gui/BaseViewer.h"
#include "ui/table/TableItem.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class TweenAnimation;
}  // namespace engine

namespace Tessary::UI {

// The gift panel: tabs of gift categories, each a page of gifts; choosing a gift enables the
// send button, and sending asks OnTableSelected (the table controller) to pay and send it. A
// refused send (too few coins) keeps the panel and the choice and replays the not-enough-money
// animation. The choice survives hiding. Names the scene objects of its tabs; main thread only.
class GiftTableView : public Common::GUI::BaseViewer {
public:
    using Gradient = std::array<engine::Color, 4>;

    // The send request with the price and id of the chosen gift; whether it was sent. Answers
    // false until the table controller sets it.
    std::function<bool(int priceAmount, const std::string& type)> OnTableSelected = DeclineAll;

    // Scene setup. The first tab is the one Show opens.
    std::vector<TableItem> _tableItems;
    engine::SpriteHandle _selectedSpr;
    engine::SpriteHandle _deselectedSpr;
    engine::Ptr<engine::Button> _sendButton;
    engine::Ptr<engine::TweenAnimation> _enoughtMoneyTween;
    Gradient _normalGradient{};
    Gradient _pressedGradient{};

    // Fresh balances asked for; the panel opens on the first tab with nothing marked and the
    // send button disabled.
    void Show() override;
    // Scene buttons: both close the panel.
    void OnClosePressed() { Hide(); }
    void OnSendPressed() { Hide(); }

    // The price (-1 for none) and id of the chosen gift.
    int Bet() const { return _bet; }
    const std::string& GiftType() const { return _giftType; }

    // What OnTableSelected answers until it is set.
    static bool DeclineAll(int, const std::string&) { return false; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnGiftChosen(int price, const std::string& name);
    void ClearChoice();
    void SelectTab(std::size_t index);
    void Send();
    void SetSendEnabled(bool enabled);

    int _bet = -1;
    std::string _giftType;
    std::vector<engine::ScopedConnection> connections;
};

}  // namespace Tessary::UI
