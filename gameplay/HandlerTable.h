#pragma once

#include "gameplay/IServerEventHandler.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tessary::Gameplay {

// The table's server-event handlers by action name, kept in the order they were added (the
// order they are disposed in). Owned by the table controller; main thread only.
class HandlerTable {
public:
    using Entry = std::pair<std::string, std::shared_ptr<IServerEventHandler>>;

    // Adds the handler under `key`, or replaces the handler of a key already there (in place).
    void Set(const std::string& key, std::shared_ptr<IServerEventHandler> handler) {
        for (auto& entry : entries)
            if (entry.first == key) {
                entry.second = std::move(handler);
                return;
            }
        entries.emplace_back(key, std::move(handler));
    }
    // The handler of `key`, or null.
    IServerEventHandler* Find(const std::string& key) const {
        for (const auto& entry : entries)
            if (entry.first == key) return entry.second.get();
        return nullptr;
    }
    const std::vector<Entry>& Entries() const { return entries; }
    std::size_t Size() const { return entries.size(); }

private:
    std::vector<Entry> entries;
};

}  // namespace Tessary::Gameplay
