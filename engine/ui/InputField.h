#pragma once

#include "engine/render/Color.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/core/Signal.h"

#include <string>

namespace engine {

class Text;

// A text the player types into. A press gives it the keyboard focus (and puts the caret where it
// landed); typing inserts at the caret or replaces the selection; arrows move the caret (with
// Shift they select), Home and End jump, Backspace and Delete remove, Ctrl+A selects all, Ctrl+C,
// Ctrl+X and Ctrl+V use the clipboard. Editing works on whole code points. Return ends a
// single-line edit; Escape ends it and restores the text it began with. The text shows in its
// text component (masked for passwords and PINs), the placeholder while empty. OnValueChanged
// is raised whenever the text changes (also from code), OnEndEdit when editing ends. While
// focused it asks for the device keyboard unless that is suppressed. Owned by its GameObject;
// main thread only.
class InputField : public Selectable, public IPointerClickHandler, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    Ptr<Text> textComponent;
    Ptr<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    // Most code points the text may hold (0: no limit).
    int characterLimit = 0;
    char32_t asteriskChar = U'*';
    bool readOnly = false;
    // Keeps the device's own keyboard away (the game draws its own).
    bool hideDeviceKeyboard = false;
    bool onFocusSelectAll = false;
    Color caretColor = Color::Bytes(40, 40, 40);
    Color selectionColor = Color::Bytes(168, 206, 255, 192);
    float caretWidth = 3.0f;

    Signal<const std::string&> OnValueChanged;
    Signal<const std::string&> OnEndEdit;

    const std::string& GetText() const { return text; }
    // Sets the text (cut to the limit), raising OnValueChanged when it changes.
    void SetText(std::string value) { SetTextInternal(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { SetTextInternal(std::move(value), false); }

    bool IsFocused() const { return focused; }
    // Takes the keyboard focus (selects the field).
    void ActivateInputField();
    // Gives the focus up, ending the edit.
    void DeactivateInputField();
    // Caret and selection, in code points; the selection is between the anchor and the caret.
    std::size_t CaretPosition() const { return caret; }
    void SetCaretPosition(std::size_t position);
    std::size_t SelectionAnchor() const { return anchor; }
    void SelectAll();
    bool HasSelection() const { return anchor != caret; }
    // The text as shown (masked for passwords).
    std::string DisplayText() const;
    // Whether the caret is drawn now (blinking while focused).
    bool CaretVisible() const;

    bool OnPointerDown(PointerEventData& data) override;
    bool OnPointerClick(PointerEventData& data) override;
    bool OnInitializePotentialDrag(PointerEventData& data) override;
    bool OnDrag(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnCreated() override;
    void OnUpdate() override;
    void OnDisabled() override;

private:
    void SetTextInternal(std::string value, bool notify);
    void Insert(const std::string& typed);
    void DeleteSelection();
    void Backspace();
    void DeleteForward();
    void EndEdit(bool restore);
    bool Accepts(char32_t cp, std::size_t at) const;
    void UpdateLabel();
    std::size_t IndexAt(glm::vec2 world) const;
    bool IsMasked() const { return contentType == ContentType::Password || contentType == ContentType::Pin; }

    std::string text;
    std::string originalText;
    std::size_t caret = 0;
    std::size_t anchor = 0;
    bool focused = false;
    double blinkStart = 0.0;
    Ptr<GameObject> caretObject;
};

// Draws an input field's selection and caret over its text (made by the field itself).
class InputCaret : public Graphic {
public:
    Ptr<InputField> field;
    void Draw(const DrawContext& context, const Rect& rect) const override;
};

}  // namespace engine
