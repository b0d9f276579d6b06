// The support chat's panel on a scene of its own (the main menu takes it later): its letter
// keyboards, the language chooser, the numeric and sign keyboards, the physical keyboard, and
// sending, pressed where a player presses them.
#include "application/localization/LocalizationManager.h"
#include "engine/core/GameObject.h"
#include "engine/input/SimulatedInput.h"
#include "engine/runtime/Screenshot.h"
#include "engine/text/Unicode.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "foundation/container/ContainerManager.h"
#include "scenes/chat/SupportChatPanel.h"
#include "server/account/ApplicationManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/lobby/chat/ChatView.h"
#include "ui/lobby/chat/ChatViewData.h"
#include "ui/lobby/chat/keyboards/CharItemView.h"
#include "ui/lobby/chat/keyboards/KeyboardRowsController.h"

#include <filesystem>

namespace {

using Tessary::UI::ChatView;
using Tessary::UI::ChatViewData;

// Builds a canvas with only the support chat panel on it, shows one ChatViewData there and records
// what the chat sends. The tests share that one view: they tap objects found by path under the
// card, read the typed text back from the view's input and look in `sent` for what left the chat.
// The scene is loaded and the chat shown in the constructor, so a test starts with the panel
// already in place.
class SupportChatKeyboards : public testsupport::EngineFixture {
protected:
    SupportChatKeyboards() {
        // The manager and the texts are registered before the scene is loaded, so that they are
        // there when the panel is built. The player name set here comes back as the first half of
        // each entry in `sent`, as in "Tester|Привет, ok".
        auto manager = std::make_shared<Tessary::Application::ApplicationManager>();
        manager->PlayerAccount()->SetPlayerName("Tester");
        Container::ContainerManager::Add<Tessary::Application::ApplicationManager>(manager);
        texts = std::make_shared<Tessary::Localization::LocalizationManager>();
        Tessary::Localization::LocalizationManager::Register(texts);
        // `view` is filled in by the scene's builder, so it holds nothing until the scene has
        // loaded; the step after LoadScene comes before its first use.
        Scenes().Register("SupportChatTest", [this](engine::Scene&) {
            engine::GameObject* canvas = engine::Widgets::MakeCanvas("Canvas");
            view = engine::Ptr<ChatView>(scenes::chat::SupportChatPanel(canvas));
        });
        Scenes().LoadScene("SupportChatTest");
        Runner().Step();
        // Takes the place of a server: name and text are joined with a bar, so that one string
        // comparison checks both.
        chat = std::make_shared<ChatViewData>([this](const std::string& name, const std::string& text) {
            sent.push_back(name + "|" + text);
        });
        view->Show(chat);
        Runner().RunFrames(2);
    }
    // The container is shared by the whole program, so what the constructor registered is cleared
    // here and does not reach the next test.
    ~SupportChatKeyboards() override { Container::ContainerManager::Clear(); }

    // Shown takes a null result as not shown, and Tap by path fails the test on it. Key and
    // MarkAlpha use the result unchecked, so the paths they are given must exist.
    static engine::GameObject* At(const std::string& path) {
        return engine::GameObject::Find("Canvas")->FindChild("SupportChat/Card/" + path);
    }
    // The step before the click lets pending changes settle, so the click lands where the object
    // now is; the two frames after it let the press take effect before the caller reads anything.
    // A failed ASSERT leaves only this function, and the calling test runs on.
    void Tap(engine::GameObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->ActiveInHierarchy()) << o->Name() << " is not shown";
        Runner().Step();
        engine::SimulatedInput::ClickOn(*o);
        Runner().RunFrames(2);
    }
    void Tap(const std::string& path) {
        engine::GameObject* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        Tap(o);
    }
    // The key of `keyboard` whose label reads `label`.
    static engine::GameObject* Key(const std::string& keyboard, const std::string& label) {
        // Hidden keys are searched too, so a key on a keyboard that is not in use is found and
        // then reported by Tap as not shown. A label that no key has gives null, which Tap also
        // reports.
        for (auto* key : At("Keyboards/" + keyboard)->GetComponentsInChildren<Tessary::UI::CharItemView>(true))
            if (key->_symbolText->GetText() == label) return &key->GetGameObject();
        return nullptr;
    }
    void Press(const std::string& keyboard, const std::string& labels) {
        // The labels are split into code points, not bytes: "ЖЁЯ" is six bytes but has to give
        // three taps.
        for (char32_t cp : engine::Unicode::Decode(labels)) Tap(Key(keyboard, engine::Unicode::Encode(std::u32string(1, cp))));
    }
    std::string Typed() const { return view->currentMessage->GetText(); }
    // False both for a path that does not exist and for an object hidden by itself or by a parent.
    static bool Shown(const std::string& path) { return At(path) && At(path)->ActiveInHierarchy(); }
    // The marks are told apart by their alpha: 1 for the language in use, 0 for the others.
    static float MarkAlpha(const std::string& language) {
        return At("Keyboards/Languages/Mark" + language)->GetComponent<engine::Image>()->color.a;
    }

    testsupport::TempDataFolder data;
    std::shared_ptr<Tessary::Localization::LocalizationManager> texts;
    engine::Ptr<ChatView> view;
    std::shared_ptr<ChatViewData> chat;
    std::vector<std::string> sent;
};

TEST_F(SupportChatKeyboards, KeysAreLabelledInUpperCaseAndTypeInTheCaseOfTheToggle) {
    EXPECT_TRUE(Shown("Keyboards/Keyboard_en"));
    EXPECT_FALSE(Shown("Keyboards/Keyboard_ru"));
    EXPECT_EQ(view->ActiveKeyboard(), 0);
    struct Case {
        const char* keyboard;
        const char* labels;
        bool upper;
        const char* typed;
    };
    // The order matters. The first case uses the keyboard the chat opens on, and the two cases of
    // a language stand together, so the chooser is gone through just twice, for Russian and for
    // Ukrainian.
    const Case cases[] = {
        {"Keyboard_en", "QWE", false, "qwe"},
        {"Keyboard_en", "ZXC", true, "ZXC"},
        {"Keyboard_ru", "ЖЁЯ", false, "жёя"},
        {"Keyboard_ru", "ЖЁЯ", true, "ЖЁЯ"},
        {"Keyboard_uk", "ЇҐЄ", false, "їґє"},
        {"Keyboard_uk", "ЇҐЄ", true, "ЇҐЄ"},
    };
    const char* languages[] = {"EN", "RU", "UK"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyboard) + " " + c.labels);
        // "Keyboard_" has nine characters, so "Keyboard_ru" leaves "ru"; the chooser names its
        // objects in upper case, hence the second form.
        std::string language = std::string(c.keyboard).substr(9);
        std::string current = language == "en" ? "EN" : language == "ru" ? "RU" : "UK";
        if (!Shown("Keyboards/" + std::string(c.keyboard))) {
            // Through the language chooser of the keyboard in use.
            for (const char* k : {"Keyboard_en", "Keyboard_ru", "Keyboard_uk"})
                if (Shown(std::string("Keyboards/") + k)) Tap(std::string("Keyboards/") + k + "/Functions/Language");
            ASSERT_TRUE(Shown("Keyboards/Languages"));
            // The language's button lies inside its mark, so Russian is at MarkRU/RU.
            Tap("Keyboards/Languages/Mark" + current + "/" + current);
            EXPECT_FALSE(Shown("Keyboards/Languages")) << "the chooser closes";
            ASSERT_TRUE(Shown("Keyboards/" + std::string(c.keyboard)));
            for (const char* other : languages)
                EXPECT_EQ(MarkAlpha(other), other == current ? 1.0f : 0.0f) << other;
        }
        // Keys add to what is already there, so each case starts from an empty input.
        view->currentMessage->SetText("");
        auto* keyboard = At("Keyboards/" + std::string(c.keyboard))->GetComponent<Tessary::UI::KeyboardRowsController>();
        // Shift is a toggle: it is pressed only when the keyboard is in the other case, since a
        // press without the check would turn a right state into a wrong one.
        if (keyboard->UpCase() != c.upper) Tap("Keyboards/" + std::string(c.keyboard) + "/Functions/Shift");
        // The labels are upper case in both states, so "QWE" finds the same keys whether "qwe" or
        // "QWE" is to come out.
        Press(c.keyboard, c.labels);
        EXPECT_EQ(Typed(), c.typed);
    }
    // Shown again, the chat starts on the first letter keyboard, its language marked.
    view->Show(chat);
    Runner().Step();
    EXPECT_TRUE(Shown("Keyboards/Keyboard_en"));
    // The last case left the Ukrainian keyboard in use, so this is the one that has to be gone.
    EXPECT_FALSE(Shown("Keyboards/Keyboard_uk"));
    EXPECT_EQ(view->ActiveKeyboard(), 0);
    EXPECT_EQ(MarkAlpha("EN"), 1.0f);
}

TEST_F(SupportChatKeyboards, BackspaceTakesOneWholeLetterAndSpaceAndSignsType) {
    struct Case {
        const char* before;
        const char* after;
    };
    // Two-byte Cyrillic, a three-byte sign and a four-byte emoji each go whole.
    const Case cases[] = {{"дом", "до"}, {"ёж", "ё"}, {"5€", "5"}, {"hi😀", "hi"}, {"я", ""}, {"", ""}};
    // The last two cases end empty: "я" loses its only letter, and backspace on an empty input
    // changes nothing.
    for (const Case& c : cases) {
        view->currentMessage->SetText(c.before);
        Tap("Keyboards/Keyboard_en/Functions/Backspace");
        EXPECT_EQ(Typed(), c.after) << c.before;
    }
    view->currentMessage->SetText("");
    // The text grows over three keyboards without being cleared: "hi", a space, "42!" and "€<".
    // The comparison at the end therefore also proves that changing keyboards keeps what was
    // typed.
    Press("Keyboard_en", "HI");
    Tap("Keyboards/Keyboard_en/Functions/Space");
    Tap("Keyboards/Keyboard_en/Functions/Numbers");
    EXPECT_FALSE(Shown("Keyboards/Keyboard_en"));
    EXPECT_TRUE(Shown("Keyboards/Keyboard_123"));
    Press("Keyboard_123", "42!");
    Tap("Keyboards/Keyboard_123/Functions/Signs");
    EXPECT_TRUE(Shown("Keyboards/Keyboard_signs"));
    EXPECT_FALSE(Shown("Keyboards/Keyboard_123"));
    Press("Keyboard_signs", "€<");
    Tap("Keyboards/Keyboard_signs/Functions/Letters");
    EXPECT_TRUE(Shown("Keyboards/Keyboard_en"));
    EXPECT_FALSE(Shown("Keyboards/Keyboard_signs"));
    EXPECT_EQ(Typed(), "hi 42!€<");
}

TEST_F(SupportChatKeyboards, TheInputTakesThePhysicalKeyboardAndSendingEmptiesIt) {
    Tap("Send");
    EXPECT_TRUE(sent.empty()) << "an empty input is not sent";
    // The tap gives the input the focus, which the simulated typing needs. The keys of the panel
    // then add to the same text.
    Tap("Message");
    engine::SimulatedInput::Type("Привет, ");
    Runner().Step();
    Press("Keyboard_en", "OK");
    EXPECT_EQ(Typed(), "Привет, ok");
    Tap("Send");
    EXPECT_EQ(sent, std::vector<std::string>{"Tester|Привет, ok"});
    EXPECT_EQ(Typed(), "");
}

TEST_F(SupportChatKeyboards, ARefreshShowsTheChatWhenOpenAndLightsTheMarkWhenClosed) {
    auto support = std::make_shared<Server::Data::ChatMesaageData>();
    support->messageText = "12: How can we help?";
    chat->AddMessage(support);
    Runner().Step();
    ASSERT_EQ(view->Lines().size(), 2u) << "the new line and the first, still empty";
    // The message has no user name, so nothing stands before the " : ". The tags are stripped
    // because the line's own text carries markup around the message.
    EXPECT_EQ(engine::TextLayout::StripTags(view->Lines()[0]->GetText()), " : 12: How can we help?");
    EXPECT_EQ(view->Lines()[0]->alignment, engine::TextAlignment::TopLeft);
    // The same data is passed here and again after Hide, so the only difference between the two
    // results is whether the chat is open.
    view->OnMessageGot(chat);
    EXPECT_FALSE(engine::GameObject::Find("Canvas")->FindChild("SupportChatIndicator")->ActiveSelf());
    auto folder = std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots";
    for (const char* language : {"en", "ru", "uk"}) {
        // The language changes while the chat is open, and the step lets its texts follow before
        // the picture is saved.
        texts->ChangeLanguage(language);
        Runner().Step();
        EXPECT_TRUE(engine::Screenshot::Save(Engine(), folder / (std::string("support-chat-") + language + ".png")));
    }
    view->Hide();
    view->OnMessageGot(chat);
    EXPECT_TRUE(engine::GameObject::Find("Canvas")->FindChild("SupportChatIndicator")->ActiveSelf());
}

}  // namespace
