/*
 * Fills the slots of the table-skin pager by joining two sources on the skin's id: the scene's
 * entries give the price, the database's records give the picture. ShowOption does this for one
 * slot and hands its button the shared purchase and a callback to UpdateAll, so that a change made
 * through one button can redraw them all.
 */
#include "ui/lobby/store/TablesOptionsView.h"

#include "foundation/database/Database.h"
#include "foundation/database/records/TableSkinRecord.h"
#include "ui/lobby/LobbyTexts.h"
#include "ui/lobby/currency/CurrencyView.h"
#include "ui/lobby/store/PurchasesReply.h"
#include "ui/lobby/store/SkinPrices.h"
#include "ui/lobby/store/StoreKeys.h"

namespace Tessary::UI {

void TablesOptionsView::OnCreated() {
    BaseOptionsView::OnCreated();
    Store::StoreKeys::EnsureDefaultChoice(Store::StoreKeys::ACTIVE_TABLE, Store::StoreKeys::TABLE_1);
}

bool TablesOptionsView::ShowOption(int dataIndex, int optionIndex) {
    auto database = Vantel::KilnDatabase::Database::RuntimeInstance();
    auto skins = database ? database->GetTable<Data::Records::TableSkinRecord>() : nullptr;
    if (!skins) return false;
    const std::string& id = Datas[dataIndex].Id;
    std::shared_ptr<Data::Records::TableSkinRecord> record;
    // Null records are skipped, and the first one with the id wins.
    for (const auto& r : skins->Records())
        if (r && r->SkinId() == id) {
            record = r;
            break;
        }
    if (!record) return false;
    float price = 0.0f;
    // The price is looked up by id, not taken from dataIndex: if two entries share an id, both
    // show the first one's price.
    for (const auto& entry : Datas)
        if (entry.Id == record->SkinId()) {
            price = entry.Price;
            break;
        }
    Store::TableOption& option = Options[optionIndex];
    option.Id = record->SkinId();
    if (engine::Text* text = option.PriceText.Get()) text->SetText(Store::PlainPrice(price) + " " + Translate("ID_COINS"));
    if (engine::Image* icon = option.Icon.Get()) icon->sprite = record->SkinSprite();
    TableSkinButton* button = option.Button.Get();
    // Unlike the earlier exits, this one comes after the slot's id, price and picture were already
    // written.
    if (!button) return false;
    button->purchase = purchase;
    button->Init(record->SkinId(), CurrencyView::WholeCoins(price), [this] { UpdateAll(); });
    return true;
}

void TablesOptionsView::UpdateAll() {
    for (auto& option : Options)
        if (TableSkinButton* button = option.Button.Get()) button->UpdateButton();
}

void TablesOptionsView::OnPurchasesReplied() {
    // The wait ends before the redraw, so that the buttons are refreshed against the settled
    // purchase.
    if (purchase) Store::ResolveWithAccount(*purchase);
    UpdateAll();
}

}  // namespace Tessary::UI
