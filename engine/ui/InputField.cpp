/*
 * Edits a string through the keyboard, the clipboard and the pointer while the field has the
 * focus. Focus comes and goes with the EventSystem's selection: OnSelect begins an edit, and
 * EndEdit finishes it and raises OnEndEdit. The caret and the anchor are character indices, not
 * bytes, and the text between them is the selection; they are equal when nothing is selected.
 * Editing methods set the caret first and then store the text, and SetTextInternal applies the
 * limits and refreshes the label. InputCaret draws the selection and the caret from that state.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/EventSystem.h"
#include "engine/core/GameObject.h"
#include "engine/input/Clipboard.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/core/Time.h"
#include "engine/text/Unicode.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
// Besides A to Z, counts every code point from 0xC0 up as a letter, except the multiplication and
// division signs. Accented and non-Latin letters pass, but so do symbols in that range.
bool IsLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool Ctrl() { return Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl); }
bool Shift() { return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift); }

}  // namespace

void InputField::OnCreated() {
    Selectable::OnCreated();
    if (Text* label = textComponent.Get()) {
        // What the player typed is shown as typed: no tags, no escapes.
        label->richText = false;
        label->parseEscapes = false;
        label->wordWrap = lineType != LineType::SingleLine;
        // The caret is a child of the label with the same rectangle and pivot, because InputCaret
        // draws at positions given in the label's own coordinates. Stretch is applied again once
        // the pivot has changed.
        GameObject* c = GameObject::Create("Caret", &label->GetGameObject());
        c->Transform().Stretch();
        c->Transform().pivot = label->Transform().pivot;
        c->Transform().Stretch();
        auto* graphic = c->AddComponent<InputCaret>();
        // Keeps the caret from taking pointer hits meant for the field.
        graphic->raycastTarget = false;
        graphic->field = Ptr<InputField>(this);
        caretObject = Ptr<GameObject>(c);
    }
    UpdateLabel();
}

void InputField::OnDisabled() {
    Selectable::OnDisabled();
    if (focused) EndEdit(false);
}

// Cleans first and compares afterwards, so a value that differs just in what gets removed counts
// as unchanged. On a single line with a limit of 5, "ab\ncdef" becomes "abcdef" and then "abcde".
void InputField::SetTextInternal(std::string value, bool notify) {
    if (lineType == LineType::SingleLine) std::erase_if(value, [](char c) { return c == '\n' || c == '\r'; });
    if (characterLimit > 0 && Unicode::Length(value) > static_cast<std::size_t>(characterLimit))
        value = Unicode::Substring(value, 0, static_cast<std::size_t>(characterLimit));
    std::size_t length = Unicode::Length(value);
    // Both ends are pulled inside the new text before listeners hear of it, since a shorter text
    // could leave them past its end.
    caret = std::min(caret, length);
    anchor = std::min(anchor, length);
    if (value == text) {
        UpdateLabel();
        return;
    }
    text = std::move(value);
    UpdateLabel();
    if (notify) OnValueChanged.Raise(text);
}

std::string InputField::DisplayText() const {
    if (!IsMasked()) return text;
    // One mask character per character of text, so caret indices mean the same in the label and in
    // the text.
    std::u32string mask(Unicode::Length(text), asteriskChar);
    return Unicode::Encode(mask);
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.Get()) label->SetText(DisplayText());
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::ActivateInputField() {
    // Going through the selection makes the previously selected object lose its focus. Without an
    // event system the field just starts its own edit.
    if (auto* events = EventSystem::Current()) events->SetSelected(&GetGameObject());
    else OnSelect();
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    auto* events = EventSystem::Current();
    // Clearing the selection calls OnDeselect, which ends the edit, so EndEdit is called directly
    // just when the field is not the selected object.
    if (events && events->Selected() == &GetGameObject()) events->SetSelected(nullptr);
    else EndEdit(false);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    if (focused || !IsInteractable()) return;
    focused = true;
    // Kept so that Escape can bring it back.
    originalText = text;
    std::size_t length = Unicode::Length(text);
    caret = length;
    anchor = onFocusSelectAll ? 0 : length;
    blinkStart = Time::RealNow();
    if (!hideDeviceKeyboard) Input::SetTextInputWanted(true);
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    if (focused) EndEdit(false);
}

void InputField::EndEdit(bool restore) {
    if (!focused) return;
    // Cleared before anything else, so a listener that ends the edit again returns at the top and
    // OnEndEdit is raised once per edit.
    focused = false;
    anchor = caret;
    if (!hideDeviceKeyboard) Input::SetTextInputWanted(false);
    if (restore) SetText(originalText);
    OnEndEdit.Raise(text);
}

void InputField::SetCaretPosition(std::size_t position) {
    caret = std::min(position, Unicode::Length(text));
    anchor = caret;
    blinkStart = Time::RealNow();
}

void InputField::SelectAll() {
    anchor = 0;
    caret = Unicode::Length(text);
}

bool InputField::CaretVisible() const {
    if (!focused) return false;
    // Each second the caret shows for 0.6 and hides for 0.4: 2.7 seconds after blinkStart the
    // phase is 0.7, so it is hidden. Typing and moving reset blinkStart, which keeps the caret
    // visible meanwhile.
    double phase = std::fmod(Time::RealNow() - blinkStart, 1.0);
    return phase < 0.6;
}

std::size_t InputField::IndexAt(glm::vec2 world) const {
    Text* label = textComponent.Get();
    if (!label) return Unicode::Length(text);
    return std::min(label->IndexAt(label->Transform().InverseTransformPoint(world)), Unicode::Length(text));
}

bool InputField::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (focused) SetCaretPosition(IndexAt(data.position));
    return true;
}

bool InputField::OnPointerClick(PointerEventData& data) {
    // A selection is left alone, because the click also arrives after a drag that selected text,
    // and after a press that gave the focus and selected everything.
    if (focused && !HasSelection()) SetCaretPosition(IndexAt(data.position));
    return true;
}

bool InputField::OnInitializePotentialDrag(PointerEventData&) { return true; }

bool InputField::OnDrag(PointerEventData& data) {
    if (!focused) return true;
    // Moves the caret and leaves the anchor where the press put it, which is what makes the
    // selection grow.
    caret = IndexAt(data.position);
    return true;
}

// `at` is the index the character would take in the text, which the number types need to allow a
// minus sign at the start alone. Control characters such as tab are refused for every type; a
// newline passes this first test just in MultiLineNewline fields.
bool InputField::Accepts(char32_t cp, std::size_t at) const {
    if (cp < 0x20 && cp != U'\n') return false;
    if (cp == U'\n' && lineType != LineType::MultiLineNewline) return false;
    switch (contentType) {
        case ContentType::IntegerNumber: return IsDigit(cp) || (cp == U'-' && at == 0 && text.find('-') == std::string::npos);
        case ContentType::DecimalNumber:
            // Point and comma are both decimal separators, and either one blocks the other: with
            // "1.5" in the field a comma is refused.
            return IsDigit(cp) || (cp == U'-' && at == 0 && text.find('-') == std::string::npos) ||
                   ((cp == U'.' || cp == U',') && text.find_first_of(".,") == std::string::npos);
        case ContentType::Pin: return IsDigit(cp);
        case ContentType::Alphanumeric: return IsDigit(cp) || IsLetter(cp);
        case ContentType::Name: return IsLetter(cp) || cp == U' ' || cp == U'\'' || cp == U'-';
        case ContentType::EmailAddress: return cp > U' ' && cp != U'\n';
        default: return true;
    }
}

void InputField::DeleteSelection() {
    if (!HasSelection()) return;
    // The anchor may lie on either side of the caret. In "hello" with anchor 4 and caret 1, three
    // characters go, leaving "ho" with the caret at 1.
    std::size_t from = std::min(anchor, caret), to = std::max(anchor, caret);
    std::string next = Unicode::Erase(text, from, to - from);
    caret = anchor = from;
    SetText(std::move(next));
}

void InputField::Insert(const std::string& typed) {
    std::u32string accepted;
    std::size_t at = std::min(anchor, caret);
    for (char32_t cp : Unicode::Decode(typed)) {
        // Dropped so that a pasted Windows line ending becomes a single newline.
        if (cp == U'\r') continue;
        if (Accepts(cp, at + accepted.size())) accepted.push_back(cp);
    }
    if (accepted.empty()) return;
    // Replacing the selection and inserting is one change for the listeners.
    std::size_t from = std::min(anchor, caret), to = std::max(anchor, caret);
    std::string base = Unicode::Erase(text, from, to - from);
    if (characterLimit > 0) {
        // Room is counted after the selection is removed: with a limit of 5 and "cd" selected in
        // "abcd", three characters fit. The min keeps the unsigned subtraction from wrapping when
        // the text is already over the limit.
        std::size_t room = static_cast<std::size_t>(characterLimit) - std::min<std::size_t>(characterLimit, Unicode::Length(base));
        if (accepted.size() > room) accepted.resize(room);
        if (accepted.empty() && to == from) return;
    }
    std::string next = Unicode::Insert(base, from, Unicode::Encode(accepted));
    caret = anchor = from + accepted.size();
    SetText(std::move(next));
}

void InputField::Backspace() {
    if (HasSelection()) return DeleteSelection();
    if (caret == 0) return;
    std::string next = Unicode::Erase(text, caret - 1, 1);
    // Moved before the text is stored, so listeners see the caret in its final place.
    caret = anchor = caret - 1;
    SetText(std::move(next));
}

void InputField::DeleteForward() {
    if (HasSelection()) return DeleteSelection();
    if (caret >= Unicode::Length(text)) return;
    SetText(Unicode::Erase(text, caret, 1));
}

void InputField::OnUpdate() {
    Selectable::OnUpdate();
    if (!focused) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // A listener called for one key may destroy the field or end the edit; the check at the top of
    // the loop then drops the frame's remaining keys.
    Ptr<InputField> self(this);
    for (const KeyInput& key : Input::FrameKeys()) {
        if (!self || !focused) return;
        std::size_t length = Unicode::Length(text);
        // An entry without a key code carries typed text.
        if (key.key == KeyCode::None) {
            if (!readOnly) Insert(key.text);
            continue;
        }
        bool moved = true;
        switch (key.key) {
            case KeyCode::LeftArrow:
                if (caret > 0) --caret;
                break;
            case KeyCode::RightArrow:
                if (caret < length) ++caret;
                break;
            case KeyCode::Home: caret = 0; break;
            case KeyCode::End: caret = length; break;
            default: moved = false; break;
        }
        if (moved) {
            // With Shift the anchor stays and the selection stretches; without it the selection
            // collapses at the new caret.
            if (!Shift()) anchor = caret;
            blinkStart = Time::RealNow();
            continue;
        }
        switch (key.key) {
            case KeyCode::Backspace:
                if (!readOnly) Backspace();
                break;
            case KeyCode::Delete:
                if (!readOnly) DeleteForward();
                break;
            case KeyCode::A:
                if (Ctrl()) SelectAll();
                break;
            case KeyCode::C:
            case KeyCode::X:
                // A masked field copies nothing, so hidden text does not reach the clipboard. In a
                // read-only field, cut works as copy.
                if (Ctrl() && HasSelection() && !IsMasked()) {
                    std::size_t from = std::min(anchor, caret), to = std::max(anchor, caret);
                    Clipboard::SetText(Unicode::Substring(text, from, to - from));
                    if (key.key == KeyCode::X && !readOnly) DeleteSelection();
                }
                break;
            case KeyCode::V:
                // Pasted text takes the same path as typing, so the content type and the character
                // limit apply to it.
                if (Ctrl() && !readOnly && Clipboard::HasText()) Insert(Clipboard::GetText());
                break;
            case KeyCode::Return:
            case KeyCode::KeypadEnter:
                if (lineType == LineType::MultiLineNewline) {
                    if (!readOnly) Insert("\n");
                } else {
                    DeactivateInputField();
                }
                break;
            case KeyCode::Escape:
                // Must come before the selection is cleared: OnDeselect would end the edit with
                // the typed text kept, but finds the field no longer focused.
                EndEdit(true);
                if (auto* events = EventSystem::Current(); events && events->Selected() == &GetGameObject())
                    events->SetSelected(nullptr);
                break;
            default: break;
        }
        blinkStart = Time::RealNow();
    }
}

void InputCaret::Draw(const DrawContext& context, const Rect&) const {
    InputField* f = field.Get();
    if (!f || !f->IsFocused()) return;
    Text* label = f->textComponent.Get();
    if (!label) return;
    if (f->HasSelection()) {
        std::size_t from = std::min(f->SelectionAnchor(), f->CaretPosition());
        std::size_t to = std::max(f->SelectionAnchor(), f->CaretPosition());
        // One rectangle per line the selection touches.
        glm::vec3 start = label->CaretGeometry(from);
        // Walks the selection character by character and closes a rectangle when the next index
        // lies on another line or the selection ends. In the geometry, y is the top of the line
        // and z its height.
        for (std::size_t i = from; i < to; ++i) {
            glm::vec3 a = label->CaretGeometry(i);
            glm::vec3 b = label->CaretGeometry(i + 1);
            if (b.y != a.y || i + 1 == to) {
                // At a line break the rectangle runs 8 units past the last position, so a selected
                // break or empty line still shows.
                float right = b.y == a.y ? b.x : a.x + 8.0f;
                context.Quad(nullptr, {start.x, start.y - start.z}, {right, start.y}, f->selectionColor);
                start = b;
            }
        }
    }
    if (f->CaretVisible()) {
        glm::vec3 c = label->CaretGeometry(f->CaretPosition());
        // The bar is centred on the caret position: a width of 2 covers one unit on each side.
        context.Quad(nullptr, {c.x - f->caretWidth * 0.5f, c.y - c.z}, {c.x + f->caretWidth * 0.5f, c.y}, f->caretColor);
    }
}

}  // namespace engine
