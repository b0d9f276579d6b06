/*
 * Keeps a chosen index within the options and builds the popup list for it on demand. Every change
 * of choice goes through Set, which clamps, updates the caption and then raises the event. Show
 * creates two objects under the topmost ancestor, a full-size blocker and the list panel, and Hide
 * destroys both; disabling or destroying the dropdown also hides them, because their buttons call
 * back into it.
 */
#include "engine/ui/Dropdown.h"

#include "engine/ui/Button.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

void Dropdown::OnCreated() {
    Selectable::OnCreated();
    RefreshShownValue();
}

void Dropdown::OnDisabled() {
    Selectable::OnDisabled();
    Hide();
}

void Dropdown::OnDestroyed() { Hide(); }

// The index is clamped, so with three options a request for 7 selects 2. Asking for the current
// index raises nothing but still redraws the caption, since the option's text may have changed.
void Dropdown::Set(int v, bool notify) {
    int count = static_cast<int>(options.size());
    int next = count == 0 ? 0 : std::clamp(v, 0, count - 1);
    if (next == value) {
        RefreshShownValue();
        return;
    }
    value = next;
    RefreshShownValue();
    if (notify) OnValueChanged.Raise(value);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

// Puts the index back to 0 without raising OnValueChanged.
void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const OptionData* option = value >= 0 && value < static_cast<int>(options.size()) ? &options[value] : nullptr;
    if (Text* caption = captionText.Get()) caption->SetText(option ? option->text : "");
    if (Image* image = captionImage.Get()) {
        image->sprite = option ? option->image : nullptr;
        image->SetEnabled(option && option->image);
    }
}

std::vector<GameObject*> Dropdown::ListItems() const {
    std::vector<GameObject*> out;
    for (const auto& item : items)
        if (item) out.push_back(item.Get());
    return out;
}

bool Dropdown::OnPointerClick(PointerEventData&) {
    // Returns true even when the click does nothing, which keeps it from bubbling to an ancestor.
    if (!IsActiveAndEnabled() || !IsInteractable()) return true;
    if (IsExpanded()) Hide();
    else Show();
    return true;
}

void Dropdown::Show() {
    if (IsExpanded() || options.empty()) return;
    // The list goes on top of the root the dropdown lives under, so nothing covers it.
    GameObject* root = &GetGameObject();
    while (root->Parent()) root = root->Parent();

    GameObject* block = GameObject::Create("Blocker", root);
    block->Transform().Stretch();
    auto* blockImage = block->AddComponent<Image>();
    // Invisible, but still a graphic for the hit test to find, so a click beside the list reaches
    // the blocker's button.
    blockImage->color = Color::Clear();
    auto* blockButton = block->AddComponent<Button>();
    blockButton->OnClick.Add([this] { Hide(); });
    blocker = Ptr<GameObject>(block);

    Rect bounds = Transform().WorldBounds();
    GameObject* panel = GameObject::Create("Dropdown List", root);
    RectTransform& t = panel->Transform();
    t.anchorMin = t.anchorMax = {0.0f, 0.0f};
    t.pivot = {0.0f, 1.0f};
    // The extra 8 is the layout's padding, 4 above and 4 below: three items of 64 give 200.
    float height = itemHeight * static_cast<float>(options.size()) + 8.0f;
    t.sizeDelta = {bounds.Width(), height};
    // The pivot is the panel's upper-left corner, so this is where its top goes. With the dropdown
    // spanning y 150 to 210 and a height of 200, the list would end at -50, so its top moves to
    // 410 and its bottom rests on 210.
    glm::vec2 top{bounds.min.x, bounds.min.y};
    // Opens upwards when there is no room below.
    if (top.y - height < 0.0f) top.y = bounds.max.y + height;
    t.SetPosition(top);
    auto* background = panel->AddComponent<Image>();
    background->sprite = Sprites::Get("Panel");
    background->type = Image::Type::Sliced;
    background->color = listColor;
    auto* layout = panel->AddComponent<VerticalLayoutGroup>();
    layout->padding = {4, 4, 4, 4};
    layout->childForceExpandHeight = false;
    list = Ptr<GameObject>(panel);

    items.clear();
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i) + ": " + options[i].text, panel);
        auto* element = item->AddComponent<LayoutElement>();
        element->preferredHeight = itemHeight;
        auto* highlight = item->AddComponent<Image>();
        highlight->color = i == value ? checkedItemColor : Color::Clear();
        auto* button = item->AddComponent<Button>();
        // The list closes before the value changes, so listeners of OnValueChanged find the
        // dropdown collapsed.
        button->OnClick.Add([this, i] {
            Hide();
            SetValue(i);
        });
        GameObject* label = GameObject::Create("Item Label", item);
        label->Transform().SetAnchors({0, 0}, {1, 1}, {16, 0}, {-16, 0});
        auto* text = label->AddComponent<Text>();
        text->raycastTarget = false;
        text->fontSize = itemFontSize;
        text->color = itemTextColor;
        text->alignment = TextAlignment::Left;
        text->SetText(options[i].text);
        items.emplace_back(item);
    }
}

void Dropdown::Hide() {
    if (GameObject* l = list.Get()) GameObject::Destroy(l);
    if (GameObject* b = blocker.Get()) GameObject::Destroy(b);
    // IsExpanded reads this handle, so clearing it lets Show build a new list right away.
    list.Reset();
    blocker.Reset();
    items.clear();
}

}  // namespace engine
