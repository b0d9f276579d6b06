/*
 * Builds widgets as small object trees: a helper creates a sized child, images and texts go on it,
 * and the behaviour component is added last and given handles to the parts it drives. Larger
 * builders reuse the smaller ones, so a scroll view contains a MakeScrollbar result and the labels
 * come from MakeText. Proportions mostly derive from the requested height, so a widget scales with
 * size.y. The returned component sits on the widget's root object, which is the one to move or
 * restyle.
 */
#include "engine/ui/Widgets.h"

#include "engine/ui/Button.h"
#include "engine/render/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/render/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

const Color DARK_TEXT = Color::Bytes(34, 34, 34);

// The size goes into sizeDelta, which is the real size only while the anchors coincide; builders
// that stretch a part pass zero and set its anchors afterwards.
GameObject* Child(GameObject* parent, const std::string& name, glm::vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->Transform().sizeDelta = size;
    return o;
}

}  // namespace

GameObject* Widgets::MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    root->Transform().Stretch();
    return root;
}

Image* Widgets::MakeImage(GameObject* parent, const std::string& name, SpriteHandle sprite, glm::vec2 size,
                          const Color& color) {
    GameObject* o = Child(parent, name, size);
    auto* image = o->AddComponent<Image>();
    // Has to read the border before the handle is moved into the image on the next line.
    if (sprite && sprite->Border() != glm::vec4(0.0f)) image->type = Image::Type::Sliced;
    image->sprite = std::move(sprite);
    image->color = color;
    return image;
}

Image* Widgets::MakeImage(GameObject* parent, const std::string& name, const std::string& sprite, glm::vec2 size,
                          const Color& color) {
    return MakeImage(parent, name, sprite.empty() ? nullptr : Sprites::Get(sprite), size, color);
}

Image* Widgets::MakePanel(GameObject* parent, const std::string& name, const Color& color, glm::vec2 size) {
    Image* image = MakeImage(parent, name, "Panel", size, color);
    // A zero size would otherwise give an invisible panel, so it is taken as a request to fill the
    // parent.
    if (size == glm::vec2(0.0f)) image->Transform().Stretch();
    return image;
}

Text* Widgets::MakeText(GameObject* parent, const std::string& name, const std::string& value, float fontSize,
                        glm::vec2 size, const Color& color, TextAlignment alignment) {
    GameObject* o = Child(parent, name, size);
    auto* text = o->AddComponent<Text>();
    text->fontSize = fontSize;
    text->color = color;
    text->alignment = alignment;
    // Labels stay out of raycasts, so a press on the text reaches the graphic behind it.
    text->raycastTarget = false;
    text->SetText(value);
    return text;
}

Button* Widgets::MakeButton(GameObject* parent, const std::string& name, const std::string& label, glm::vec2 size,
                            std::function<void()> onClick) {
    Image* background = MakeImage(parent, name, "Button", size, Color::Bytes(255, 196, 64));
    auto* button = background->GetGameObject().AddComponent<Button>();
    button->targetGraphic = Ptr<Graphic>(background);
    // The label's font follows the button's height: 80 units high gives size 36.
    Text* text = MakeText(&background->GetGameObject(), "Text", label, size.y * 0.45f, {0, 0}, DARK_TEXT);
    text->Transform().Stretch();
    // An empty std::function would throw when called, so it is not added as a listener.
    if (onClick) button->OnClick.Add(std::move(onClick));
    return button;
}

Toggle* Widgets::MakeToggle(GameObject* parent, const std::string& name, const std::string& label, glm::vec2 size,
                            bool isOn) {
    GameObject* root = Child(parent, name, size);
    // The whole row, label included, takes the press.
    root->AddComponent<Image>()->color = Color::Clear();
    float box = size.y;
    Image* background = MakeImage(root, "Background", "InputBackground", {box, box});
    // Anchored at the middle of the left edge and shifted by half its width, so the box sits
    // inside the row. A 40-unit row gives a 40 by 40 box, a 32-unit check mark and a label
    // starting at 52.
    background->Transform().Place({0.0f, 0.5f}, {box, box}, {box * 0.5f, 0.0f});
    Image* check = MakeImage(&background->GetGameObject(), "Checkmark", "Checkmark", {box * 0.8f, box * 0.8f},
                             Color::Bytes(40, 150, 60));
    // The check mark lies over the box, so it is kept from taking the press.
    check->raycastTarget = false;
    Text* text = MakeText(root, "Label", label, size.y * 0.6f, {0, 0}, Color::White(), TextAlignment::Left);
    text->Transform().SetAnchors({0, 0}, {1, 1}, {box + 12.0f, 0}, {0, 0});
    auto* toggle = root->AddComponent<Toggle>();
    toggle->targetGraphic = Ptr<Graphic>(background);
    toggle->graphic = Ptr<Graphic>(check);
    toggle->SetIsOnWithoutNotify(isOn);
    return toggle;
}

Slider* Widgets::MakeSlider(GameObject* parent, const std::string& name, glm::vec2 size, float min, float max,
                            float value) {
    GameObject* root = Child(parent, name, size);
    Image* background = MakeImage(root, "Background", "Panel", {0, 0}, Color::Bytes(60, 60, 60));
    // The track covers the middle half of the height, while the handle uses the full height.
    background->Transform().SetAnchors({0, 0.25f}, {1, 0.75f});
    GameObject* fillArea = Child(root, "Fill Area", {0, 0});
    // The inset here and the fill's overhang below cancel out. At height 40 the area starts 10
    // units in and the fill reaches 10 units past its anchors, so it begins at the slider's left
    // edge.
    fillArea->Transform().SetAnchors({0, 0.25f}, {1, 0.75f}, {size.y * 0.25f, 0}, {-size.y * 0.25f, 0});
    Image* fill = MakeImage(fillArea, "Fill", "Panel", {0, 0}, Color::Bytes(80, 180, 255));
    fill->Transform().SetAnchors({0, 0}, {0, 1}, {-size.y * 0.25f, 0}, {size.y * 0.25f, 0});
    GameObject* slideArea = Child(root, "Handle Slide Area", {0, 0});
    // Inset by half the handle's width, so the handle stays within the slider at both ends: at
    // height 40 the area is inset by 20 and the handle reaches 20 to each side of its anchor.
    slideArea->Transform().SetAnchors({0, 0}, {1, 1}, {size.y * 0.5f, 0}, {-size.y * 0.5f, 0});
    Image* handle = MakeImage(slideArea, "Handle", "Circle", {size.y, 0});
    handle->Transform().SetAnchors({0, 0}, {0, 1}, {-size.y * 0.5f, 0}, {size.y * 0.5f, 0});
    auto* slider = root->AddComponent<Slider>();
    slider->targetGraphic = Ptr<Graphic>(handle);
    slider->fillRect = Ptr<GameObject>(&fill->GetGameObject());
    slider->handleRect = Ptr<GameObject>(&handle->GetGameObject());
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    // Set after the range, because values are clamped: 5 in a range of 0 to 10 would become 1
    // under the default maximum.
    slider->SetValueWithoutNotify(value);
    return slider;
}

Scrollbar* Widgets::MakeScrollbar(GameObject* parent, const std::string& name, glm::vec2 size) {
    Image* background = MakeImage(parent, name, "Panel", size, Color::Bytes(0, 0, 0, 90));
    GameObject* area = Child(&background->GetGameObject(), "Sliding Area", {0, 0});
    area->Transform().Stretch();
    Image* handle = MakeImage(area, "Handle", "Panel", {0, 0}, Color::Bytes(230, 230, 230, 220));
    // The handle starts as the bottom fifth of the sliding area, matching the bottom-to-top
    // direction set below.
    handle->Transform().SetAnchors({0, 0}, {1, 0.2f});
    auto* scrollbar = background->GetGameObject().AddComponent<Scrollbar>();
    scrollbar->targetGraphic = Ptr<Graphic>(handle);
    scrollbar->handleRect = Ptr<GameObject>(&handle->GetGameObject());
    scrollbar->direction = Scrollbar::Direction::BottomToTop;
    return scrollbar;
}

ScrollRect* Widgets::MakeScrollView(GameObject* parent, const std::string& name, glm::vec2 size) {
    Image* background = MakeImage(parent, name, "Panel", size, Color::Bytes(0, 0, 0, 60));
    GameObject* root = &background->GetGameObject();
    const float bar = 24.0f;
    GameObject* viewport = Child(root, "Viewport", {0, 0});
    // Leaves a strip as wide as the scrollbar free on the right, so the bar does not cover
    // content.
    viewport->Transform().SetAnchors({0, 0}, {1, 1}, {0, 0}, {-bar, 0});
    viewport->AddComponent<RectMask2D>();
    // A transparent image gives the viewport a surface for raycasts where the content leaves gaps.
    auto* hit = viewport->AddComponent<Image>();
    hit->color = Color::Clear();
    GameObject* content = Child(viewport, "Content", {0, 0});
    RectTransform& ct = content->Transform();
    // Both anchors and the pivot lie on the viewport's top edge, so the content grows downwards as
    // its height changes. The zero sizeDelta makes it as wide as the viewport.
    ct.anchorMin = {0, 1};
    ct.anchorMax = {1, 1};
    ct.pivot = {0.5f, 1.0f};
    ct.sizeDelta = {0, 0};
    ct.anchoredPosition = {0, 0};
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->childForceExpandHeight = false;
    layout->spacing = 8.0f;
    layout->padding = {8, 8, 8, 8};
    // The fitter sets the height from what the layout group asks for. With padding and spacing of
    // 8, two children 50 high need 8 + 50 + 8 + 50 + 8 = 124 units.
    auto* fitter = content->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::Fit::PreferredSize;
    Scrollbar* scrollbar = MakeScrollbar(root, "Scrollbar Vertical", {bar, 0});
    // Replaces the size passed above: the bar takes the full height of the right edge, in the
    // strip the viewport left free.
    scrollbar->Transform().SetAnchors({1, 0}, {1, 1}, {-bar, 0}, {0, 0});
    auto* scroll = root->AddComponent<ScrollRect>();
    scroll->content = Ptr<GameObject>(content);
    scroll->viewport = Ptr<GameObject>(viewport);
    // The content is as wide as the viewport, so there is nothing to scroll sideways.
    scroll->horizontal = false;
    scroll->SetVerticalScrollbar(scrollbar);
    return scroll;
}

Dropdown* Widgets::MakeDropdown(GameObject* parent, const std::string& name, const std::vector<std::string>& options,
                                glm::vec2 size) {
    Image* background = MakeImage(parent, name, "Button", size, Color::White());
    GameObject* root = &background->GetGameObject();
    Text* caption = MakeText(root, "Label", "", size.y * 0.5f, {0, 0}, DARK_TEXT, TextAlignment::Left);
    // Stops short of the right edge by the control's height to leave room for the arrow. At height
    // 60 the arrow is 30 wide and centred 30 from the edge, so it ends 15 units before the
    // caption's area.
    caption->Transform().SetAnchors({0, 0}, {1, 1}, {16, 0}, {-size.y, 0});
    Image* arrow = MakeImage(root, "Arrow", "DropdownArrow", {size.y * 0.5f, size.y * 0.5f}, DARK_TEXT);
    arrow->Transform().Place({1, 0.5f}, {size.y * 0.5f, size.y * 0.5f}, {-size.y * 0.5f, 0});
    arrow->raycastTarget = false;
    auto* dropdown = root->AddComponent<Dropdown>();
    dropdown->targetGraphic = Ptr<Graphic>(background);
    dropdown->captionText = Ptr<Text>(caption);
    // Rows in the list match the closed control: height 60 gives rows of 60 with text of size 30.
    dropdown->itemHeight = size.y;
    dropdown->itemFontSize = size.y * 0.5f;
    dropdown->AddOptions(options);
    return dropdown;
}

InputField* Widgets::MakeInputField(GameObject* parent, const std::string& name, const std::string& placeholder,
                                    glm::vec2 size) {
    Image* background = MakeImage(parent, name, "InputBackground", size, Color::White());
    GameObject* root = &background->GetGameObject();
    GameObject* area = Child(root, "Text Area", {0, 0});
    area->Transform().SetAnchors({0, 0}, {1, 1}, {16, 6}, {-16, -6});
    // Text overflows its rectangle when it does not fit, so the mask keeps long input inside the
    // field's margins.
    area->AddComponent<RectMask2D>();
    Text* hint = MakeText(area, "Placeholder", placeholder, size.y * 0.45f, {0, 0}, Color::Bytes(150, 150, 150),
                          TextAlignment::Left);
    hint->Transform().Stretch();
    // Uses the same area, size and alignment as the placeholder, so typed text appears where the
    // hint stood. At height 60 both are size 27.
    Text* text = MakeText(area, "Text", "", size.y * 0.45f, {0, 0}, DARK_TEXT, TextAlignment::Left);
    text->Transform().Stretch();
    auto* field = root->AddComponent<InputField>();
    field->targetGraphic = Ptr<Graphic>(background);
    field->textComponent = Ptr<Text>(text);
    field->placeholder = Ptr<Graphic>(hint);
    return field;
}

}  // namespace engine
