/*
 * Fills the slots of the tile-skin pager from the scene's entries, which hold the prices, and the
 * database's tile sets, which hold the pictures. A set carries its own table of tiles, so
 * ShowOption goes one level deeper to find the two pictures of a slot. Each button gets the shared
 * purchase and a callback to UpdateAll, which refreshes the whole pager.
 */
#include "ui/lobby/store/TilesOptionsView.h"

#include "foundation/database/Database.h"
#include "foundation/database/records/TileSetRecord.h"
#include "ui/lobby/currency/CurrencyView.h"
#include "ui/lobby/store/PurchasesReply.h"
#include "ui/lobby/store/SkinPrices.h"
#include "ui/lobby/store/StoreKeys.h"

namespace Tessary::UI {

namespace {

// The face of a set every slot shows in front of the back.
constexpr const char* FRONT_TILE = "6|6";

}  // namespace

void TilesOptionsView::OnCreated() {
    BaseOptionsView::OnCreated();
    Store::StoreKeys::EnsureDefaultChoice(Store::StoreKeys::ACTIVE_TILE, Store::StoreKeys::TILE_1);
}

bool TilesOptionsView::ShowOption(int dataIndex, int optionIndex) {
    auto database = Vantel::KilnDatabase::Database::RuntimeInstance();
    auto sets = database ? database->GetTable<Data::Records::TileSetRecord>() : nullptr;
    if (!sets) return false;
    const std::string& id = Datas[dataIndex].Id;
    std::shared_ptr<Data::Records::TileSetRecord> record;
    for (const auto& r : sets->Records())
        if (r && r->SetId() == id) {
            record = r;
            break;
        }
    // An entry without a matching set leaves the slot untouched.
    if (!record) return false;
    float price = 0.0f;
    for (const auto& entry : Datas)
        if (entry.Id == record->SetId()) {
            price = entry.Price;
            break;
        }
    Store::TileOption& option = Options[optionIndex];
    option.Id = record->SetId();
    // Unlike the table slots' word, this one is not translated.
    if (engine::Text* text = option.PriceText.Get()) text->SetText(Store::PlainPrice(price) + " coins");
    // A set without a tile table is still offered: the slot keeps whatever pictures it had, while
    // price and button are set as usual.
    if (const auto& tiles = record->GetTilesTable()) {
        const auto& faces = tiles->Records();
        // The back is taken by position, as the set's last record, so the order of the records
        // matters. The front is found by its id and may stand anywhere.
        if (engine::Image* back = option.BackIcon.Get(); back && !faces.empty() && faces.back())
            back->sprite = faces.back()->TileSprite();
        if (engine::Image* front = option.FrontIcon.Get())
            for (const auto& face : faces)
                if (face && face->TileId() == FRONT_TILE) {
                    front->sprite = face->TileSprite();
                    break;
                }
    }
    TileSkinButton* button = option.Button.Get();
    if (!button) return false;
    button->purchase = purchase;
    // The callback holds a bare `this`, so the view must outlive the button's use of it.
    button->Init(record->SetId(), CurrencyView::WholeCoins(price), [this] { UpdateAll(); });
    return true;
}

void TilesOptionsView::UpdateAll() {
    for (auto& option : Options)
        if (TileSkinButton* button = option.Button.Get()) button->UpdateButton();
}

void TilesOptionsView::OnPurchasesReplied() {
    // Settled first, because the refresh that follows should see the purchase after the reply.
    if (purchase) Store::ResolveWithAccount(*purchase);
    UpdateAll();
}

}  // namespace Tessary::UI
