#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Subscription.h"
#include "engine/tween/Sequence.h"
#include "foundation/gui/BaseViewer.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Button;
class Text;
}  // namespace engine

namespace Tessary::UI {

// A seat's speech bubble: chat and voice messages, a move's points and passes. It pops up, stays
// for the time it was given and shrinks away; a new message while one is up collapses the old
// one first. A voice message adds a play button for its clip. A long message is set smaller, down
// to a smallest size, and cut with an ellipsis past that, so that it stays in the bubble. It owns
// its stay timer and its animation. Owned by its GameObject; main thread only.
class BubbleView : public Common::GUI::BaseViewer {
public:
    engine::Ptr<engine::Text> _text;
    // Seconds the bubble stays (set by each message).
    float _viewDuration = 0.0f;
    // The overshoot scale of the pop-up, and the lengths of the pop-up and of the shrink.
    float _scaleInFactor = 1.2f;
    float _scaleInDuration = 0.25f;
    float _scaleOutDuration = 0.15f;
    engine::Ptr<engine::Button> _playButton;
    engine::Ptr<engine::AudioSource> _audioSouce;
    // The font size below which a long message is cut rather than shrunk further.
    static constexpr float SMALLEST_TEXT_SIZE = 18.0f;

    // Shows `text` ("" for none) for `delay` seconds; voice bytes add a play button for them.
    void ShowBubble(const std::optional<std::string>& text, float delay, const std::vector<std::uint8_t>& voice = {});
    // The shown text of the current message.
    const std::string& Message() const { return _message; }
    // Whether a message is up and waiting out its time.
    bool IsUp() const { return _timer.has_value(); }

protected:
    void OnDestroyed() override;

private:
    void StartBubble();
    void Appear(std::function<void()> done);
    void Collapse(std::function<void()> done);
    void Break();
    void SetPlayButtonShown(bool shown);
    // Puts the text in the template's box, widened over the play button's place when the message
    // has no voice.
    void PlaceText(engine::Text& text);

    std::optional<engine::Subscription> _timer;
    std::optional<engine::Sequence> _seq;
    std::string _message;
    bool _hasVoice = false;
    // The text's box and size as the template made it: the box beside the play button, and the
    // size a short message is shown at.
    struct TextPlace {
        glm::vec2 position;
        glm::vec2 size;
        float fontSize;
    };
    std::optional<TextPlace> _textPlace;
};

}  // namespace Tessary::UI
