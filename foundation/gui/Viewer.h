#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"

namespace Common::GUI {

// The base of both view kinds: a component that shows and hides `objectToHide` (its own object
// unless the scene sets another, such as a panel below it). Owned by its GameObject; main thread.
class Viewer : public engine::Component {
public:
    // Scene setup: the object shown and hidden, and whether the views controller hides the view
    // while registering it.
    void SetObjectToHide(engine::GameObject* object) { objectToHide = engine::Ptr<engine::GameObject>(object); }
    engine::GameObject* ObjectToHide() const { return objectToHide.Get(); }
    void SetHideOnAwake(bool value) { hideOnAwake = value; }

protected:
    // Resolves objectToHide; an override that does not call it leaves the scene's value.
    void OnCreated() override;
    // Marks the view destroyed; an override that does not call it leaves the flag unset.
    void OnDestroyed() override;
    // When not destroyed and objectToHide is not a live object, makes it the view's own object.
    void CheckObjectToHide();

    engine::Ptr<engine::GameObject> objectToHide;
    bool hideOnAwake = true;

private:
    bool isDestroyed = false;
};

}  // namespace Common::GUI
