/*
 * Builds keys from a template and funnels their presses into one signal. Creation runs the virtual
 * CreateRows, which calls CreateItem for each item; a press then passes through ItemOnCharPressed
 * and the virtual OnOnPressedItem to reach OnPressedItem. A subclass with other items can override
 * CreateRows alone and keep this path.
 */
#include "ui/lobby/chat/keyboards/BaseKeyboardRowsController.h"

#include "engine/core/Log.h"
#include "engine/text/Unicode.h"
#include "ui/lobby/chat/keyboards/CharItemView.h"

namespace Tessary::UI {

void BaseKeyboardRowsController::OnCreated() {
    BaseViewer::OnCreated();
    CreateRows();
}

void BaseKeyboardRowsController::CreateRows() {
    for (const KeyboardRow& row : Rows)
        for (char32_t cp : engine::Unicode::Decode(row.StringRow))
            CreateItem(engine::Unicode::Encode(std::u32string(1, cp)), row.Parent.Get());
}

CharItemView* BaseKeyboardRowsController::CreateItem(const std::string& text, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Instantiate(_charItemTemplate, parent);
    auto* key = object ? object->GetComponent<CharItemView>() : nullptr;
    if (!key) {
        engine::Log::Warning("The key template of a keyboard has no CharItemView");
        return nullptr;
    }
    key->Init(text);
    // The connection is kept in a member because a ScopedConnection ends its subscription when it
    // is destroyed; as a temporary it would leave the key silent.
    keyConnections.emplace_back(key->CharPressed.Add(this, &BaseKeyboardRowsController::ItemOnCharPressed));
    keys.emplace_back(key);
    return key;
}

void BaseKeyboardRowsController::ItemOnCharPressed(const std::string& text) { OnOnPressedItem(text); }

void BaseKeyboardRowsController::OnOnPressedItem(const std::string& text) { OnPressedItem.Raise(text); }

}  // namespace Tessary::UI
