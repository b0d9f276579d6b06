#pragma once

#include "foundation/database/BaseTable.h"
#include "foundation/database/records/LocalizationRecord.h"
#include "foundation/serialization/JsonSerializer.h"

namespace Tessary::Localization {

// The interface languages, in the order the language picker lists them.
class LocalizationTable : public Vantel::KilnDatabase::Tables::BaseTable<LocalizationRecord> {
public:
    // The content's default language; nothing reads it.
    LanguageCode languageCode = LanguageCode::en;

    LanguageCode DefaultLanguageCode() const { return languageCode; }

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<LocalizationTable, Vantel::KilnDatabase::Tables::BaseTable<LocalizationRecord>>(
            Field("languageCode", &LocalizationTable::languageCode));
    }
};

inline const Common::Serialization::JsonType<LocalizationTable, Vantel::KilnDatabase::Tables::AssetTable>
    localizationTableJsonType{"Tessary.Localization.LocalizationTable"};

}  // namespace Tessary::Localization
