#pragma once

#include "engine/render/Color.h"
#include "engine/ui/Selectable.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Image;
class Text;

// A choice among options: its caption shows the chosen option; a click opens a list of every
// option over the rest of the canvas, where a click picks one (and a click elsewhere closes it).
// OnValueChanged is raised with the index when the choice changes, from the list or from code.
// The list is built from code with the fields below. Owned by its GameObject; main thread only.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        SpriteHandle image;
    };

    std::vector<OptionData> options;
    Ptr<Text> captionText;
    Ptr<Image> captionImage;
    Signal<int> OnValueChanged;
    // The look of the list.
    float itemHeight = 64.0f;
    float itemFontSize = 32.0f;
    Color listColor = Color::White();
    Color itemTextColor = Color::Bytes(30, 30, 30);
    Color checkedItemColor = Color::Bytes(220, 235, 255);

    int Value() const { return value; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    // Shows the chosen option in the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list); }
    // The open list's item objects, in option order (empty when closed).
    std::vector<GameObject*> ListItems() const;

    bool OnPointerClick(PointerEventData& data) override;

protected:
    void OnCreated() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void Set(int v, bool notify);

    int value = 0;
    Ptr<GameObject> list;
    Ptr<GameObject> blocker;
    std::vector<Ptr<GameObject>> items;
};

}  // namespace engine
