#pragma once

#include "engine/core/Prefab.h"
#include "engine/core/Signal.h"
#include "foundation/gui/BaseViewer.h"
#include "ui/lobby/chat/keyboards/KeyboardRow.h"

#include <string>
#include <vector>

namespace Tessary::UI {

class CharItemView;

// A quick-item keyboard: its keys, made once when it is created from the key template, each
// stand for a whole item (here one character of a row); a pressed key reports its item.
// Owns its keys (children of the rows' holders); main thread only.
class BaseKeyboardRowsController : public Common::GUI::BaseViewer {
public:
    // Raised with the item of a pressed key.
    engine::Signal<const std::string&> OnPressedItem;

    // Scene setup: the rows and the key template (a CharItemView at its root).
    std::vector<KeyboardRow> Rows;
    engine::Prefab _charItemTemplate;

    // The keys made so far, in the order they were made.
    const std::vector<engine::Ptr<CharItemView>>& Keys() const { return keys; }

protected:
    void OnCreated() override;
    // One key per code point of every row, under the row's holder.
    virtual void CreateRows();
    // A key for `text` under `parent`, reporting to ItemOnCharPressed.
    CharItemView* CreateItem(const std::string& text, engine::GameObject* parent);
    void ItemOnCharPressed(const std::string& text);
    virtual void OnOnPressedItem(const std::string& text);

private:
    std::vector<engine::Ptr<CharItemView>> keys;
    std::vector<engine::ScopedConnection> keyConnections;
};

}  // namespace Tessary::UI
