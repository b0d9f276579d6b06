#pragma once

#include "engine/core/Ptr.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "foundation/database/BaseRecord.h"
#include "foundation/database/SpriteJson.h"
#include "foundation/database/records/LanguageCode.h"

#include <map>
#include <string>

namespace Tessary::Localization {

// One interface language as the language picker lists it: its code, its name written in that
// language, and its flag. Read-only content; shared by reference; main thread only.
class LocalizationRecord : public Vantel::KilnDatabase::Records::BaseRecord {
public:
    // Kept for the record's shape; nothing binds or reads it, and it is not content.
    engine::Ptr<engine::Text> textComponent;
    LanguageCode languageCode = LanguageCode::uk;
    std::string originalText;
    engine::SpriteHandle icon;
    // Kept for the record's shape; starts empty, nothing fills it, and it is not content.
    std::map<LanguageCode, std::string> translatedWorls;

    // Looks `code` up among translatedWorls; nothing uses the result.
    void SwitchLanguage(LanguageCode code) const { (void)translatedWorls.find(code); }

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<LocalizationRecord, BaseRecord>(Field("languageCode", &LocalizationRecord::languageCode),
                                                       Field("originalText", &LocalizationRecord::originalText),
                                                       Field("icon", &LocalizationRecord::icon));
    }
};

}  // namespace Tessary::Localization
