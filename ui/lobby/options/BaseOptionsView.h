#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/gui/BaseViewer.h"
#include "ui/lobby/LobbyTexts.h"
#include "ui/lobby/options/IOption.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

namespace Tessary::UI {

// A picker that shows its entries (T1) through a fixed set of slots (T2, each an IOption), one
// page at a time, with a left and a right arrow. A concrete picker says how an entry is drawn
// into a slot and what a click on it raises. Every Show starts on the first page. Owns its slot
// descriptions (the scene objects they name belong to the scene); main thread only.
template <typename T1, typename T2>
class BaseOptionsView : public Common::GUI::BaseViewer {
    static_assert(std::is_base_of_v<IOption, T2>, "the slots of a picker are options");

public:
    // Scene setup: the entries, the slots, the arrows, the header and its text id.
    std::vector<T1> Datas;
    std::vector<T2> Options;
    engine::Ptr<engine::Button> LeftArrow;
    engine::Ptr<engine::Button> RightArrow;
    engine::Ptr<engine::Text> HeaderText;
    std::string Label;

    // The page size: one entry per slot.
    int MaxOptions() const { return static_cast<int>(Options.size()); }
    // The index in Datas of the entry in the first slot.
    int DisplayedIndex() const { return CurrentDisplayedIndex; }

    // Shows the picker on its first page.
    void Show() override {
        BaseViewer::Show();
        Init();
    }
    void Hide() override {
        Deinit();
        BaseViewer::Hide();
    }

    // Translates the header, binds the arrows (once each) and draws the first page.
    virtual void Init() {
        if (engine::Text* header = HeaderText.Get()) header->SetText(Translate(Label));
        leftClick.Disconnect();
        rightClick.Disconnect();
        if (engine::Button* left = LeftArrow.Get()) leftClick = left->OnClick.Add(this, &BaseOptionsView::OnLeftButtonClicked);
        if (engine::Button* right = RightArrow.Get())
            rightClick = right->OnClick.Add(this, &BaseOptionsView::OnRightButtonClicked);
        CurrentDisplayedIndex = 0;
        SetupOptions();
    }
    // Unbinds the arrows and goes back to the first page.
    virtual void Deinit() {
        leftClick.Disconnect();
        rightClick.Disconnect();
        CurrentDisplayedIndex = 0;
    }
    // The page before.
    virtual void OnLeftButtonClicked() {
        CurrentDisplayedIndex -= MaxOptions();
        SetupOptions();
    }
    // The page after.
    virtual void OnRightButtonClicked() {
        CurrentDisplayedIndex += MaxOptions();
        SetupOptions();
    }
    // Draws the page that starts at CurrentDisplayedIndex: every slot off, the arrows that lead
    // somewhere on, then each entry of the page in its slot, which is switched on only when the
    // entry was drawn. Without entries or slots it logs an error and changes nothing.
    virtual void SetupOptions() {
        if (Datas.empty() || Options.empty()) {
            engine::Log::Error("Incorrect options or options views array size");
            return;
        }
        for (auto& option : Options) option.SetActive(false);
        int count = static_cast<int>(Datas.size());
        int start = std::clamp(CurrentDisplayedIndex, 0, count - 1);
        int last = std::clamp(CurrentDisplayedIndex + MaxOptions() - 1, 0, count - 1);
        SetArrowActive(LeftArrow, start != 0);
        SetArrowActive(RightArrow, last + 1 != count);
        for (int k = start; k <= last; ++k) {
            int slot = k - start;
            if (ShowOption(k, slot)) Options[slot].SetActive(true);
        }
    }
    // Draws entry `dataIndex` into slot `optionIndex`; whether it was drawn (a slot whose entry
    // cannot be drawn stays hidden).
    virtual bool ShowOption(int dataIndex, int optionIndex) = 0;

protected:
    int CurrentDisplayedIndex = 0;

private:
    static void SetArrowActive(const engine::Ptr<engine::Button>& arrow, bool active) {
        if (engine::Button* button = arrow.Get()) button->GetGameObject().SetActive(active);
    }

    engine::ScopedConnection leftClick;
    engine::ScopedConnection rightClick;
};

}  // namespace Tessary::UI
