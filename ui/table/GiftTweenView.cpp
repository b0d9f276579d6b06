/*
 * Finds the picture of a sent gift by walking the gift records until an id matches. If the icon,
 * the gift's id, the database, its table or a matching record is missing, the picture stays as it
 * was.
 */
#include "ui/table/GiftTweenView.h"

#include "engine/ui/Image.h"
#include "foundation/database/Database.h"
#include "foundation/database/records/GiftRecord.h"
#include "foundation/tweens/TweenElement.h"

namespace Tessary::UI {

void GiftTweenView::Show(std::shared_ptr<::Server::Data::GiftSendData> data) {
    BaseTargetViewer::Show(data);
    engine::Image* icon = giftIcon.Get();
    if (!icon || !data || !data->giftId) return;
    auto database = Vantel::KilnDatabase::Database::RuntimeInstance();
    auto gifts = database ? database->GetTable<Data::Records::GiftRecord>() : nullptr;
    if (!gifts) return;
    for (const auto& record : gifts->Records()) {
        if (!record || record->GiftId() != *data->giftId) continue;
        icon->sprite = record->GiftSprite();
        return;
    }
}

}  // namespace Tessary::UI
