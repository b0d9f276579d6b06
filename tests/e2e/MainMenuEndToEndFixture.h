#pragma once

#include "engine/core/GameObject.h"
#include "engine/input/SimulatedInput.h"
#include "engine/ui/Text.h"
#include "tests/e2e/StartUpFixture.h"

#include <string>

namespace testsupport {

// The whole client started against the test server, for tests that go on in the main menu: the
// menu's objects found by their path below its canvas, and a player's presses and typing there.
// Each test's fixture decides when the menu is ready. Main thread only.
class MainMenuEndToEndFixture : public StartUpFixture {
protected:
    static engine::GameObject* At(const std::string& path) {
        engine::GameObject* root = engine::GameObject::Find("MainMenuCanvas");
        return root ? root->FindChild(path) : nullptr;
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* o = At(path);
        return o && o->ActiveInHierarchy();
    }
    // A touch where a player would touch the object, then a few frames.
    void Tap(const std::string& path) {
        engine::GameObject* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->ActiveInHierarchy()) << path;
        Engine().Step(0.02);
        engine::SimulatedInput::ClickOn(*o);
        Engine().Step(0.02);
        Engine().Step(0.02);
    }
    // A touch on the field, then `text` typed into it.
    void TypeInto(const std::string& path, const std::string& text) {
        Tap(path);
        engine::SimulatedInput::Type(text);
        Engine().Step(0.02);
        Engine().Step(0.02);
    }
    static std::string TextAt(const std::string& path) {
        engine::GameObject* o = At(path);
        auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
};

}  // namespace testsupport
