/*
 * Runs one bubble through pop-up, stay and collapse. ShowBubble stores the message and wires the
 * voice clip, then goes to StartBubble, at once or after collapsing the bubble that is up.
 * StartBubble fits the text and calls Appear, whose end starts the stay timer, and the timer's end
 * collapses the bubble again. _timer is set only during the stay, so it also tells ShowBubble
 * which way to go. Callbacks hold a Ptr and check it, since the bubble may be gone when they run.
 */
#include "ui/table/BubbleView.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/chat/VoiceMessage.h"
#include "ui/table/TextFitting.h"

#include <algorithm>

namespace Tessary::UI {

void BubbleView::ShowBubble(const std::optional<std::string>& text, float delay, const std::vector<std::uint8_t>& voice) {
    _viewDuration = delay;
    _message = text.value_or(std::string());
    // The last message's listener is dropped even when the new one has no voice; otherwise a press
    // would play once for each voice message so far.
    if (engine::Button* button = _playButton.Get()) button->OnClick.RemoveAll();
    _hasVoice = !voice.empty();
    if (_hasVoice) {
        SetPlayButtonShown(true);
        if (engine::AudioSource* source = _audioSouce.Get()) {
            source->playOnStart = false;
            source->loop = false;
            source->Stop();
            source->SetClip(Common::Chat::VoiceMessage::ToPlayableClip(voice));
        }
        if (engine::Button* button = _playButton.Get())
            button->OnClick.Add([source = _audioSouce] {
                if (engine::AudioSource* s = source.Get()) s->Play();
            });
    }
    // No timer also covers a pop-up still running: the new message then restarts it through
    // Appear, which kills the old sequence.
    if (!_timer) {
        StartBubble();
        return;
    }
    // Break comes before Collapse because it clears _seq, which must go on holding the collapse
    // started next.
    Break();
    engine::Ptr<BubbleView> self(this);
    Collapse([self] {
        if (BubbleView* bubble = self.Get()) bubble->StartBubble();
    });
}

void BubbleView::SetPlayButtonShown(bool shown) {
    if (engine::Button* button = _playButton.Get()) button->GetGameObject().SetActive(shown);
}

void BubbleView::PlaceText(engine::Text& text) {
    engine::RectTransform& rect = text.Transform();
    // Saved on the first call only, as later calls would read a box already widened and a font
    // already shrunk.
    if (!_textPlace) _textPlace = TextPlace{rect.anchoredPosition, rect.sizeDelta, text.fontSize};
    rect.anchoredPosition = _textPlace->position;
    rect.sizeDelta = _textPlace->size;
    engine::GameObject* bubble = objectToHide.Get();
    if (_hasVoice || !bubble) return;
    // Without a play button the text takes the bubble's whole width, with the margin the
    // template leaves at the text's outer side on both sides.
    const float width = bubble->Transform().sizeDelta.x;
    // For a bubble 300 wide and a text 200 wide at x = -40, the margin is 150 - (100 + 40) = 10
    // and the text becomes 300 - 20 = 280 wide, centred.
    const float margin = width / 2.0f - (_textPlace->size.x / 2.0f - _textPlace->position.x);
    rect.anchoredPosition = {0.0f, _textPlace->position.y};
    rect.sizeDelta = {std::max(_textPlace->size.x, width - 2.0f * margin), _textPlace->size.y};
}

void BubbleView::StartBubble() {
    if (engine::Text* text = _text.Get()) {
        PlaceText(*text);
        // The bubble keeps its size: a long message is set smaller, and cut when even that fails.
        TextFitting::Fit(*text, _message, _textPlace->fontSize, std::min(_textPlace->fontSize, SMALLEST_TEXT_SIZE));
    }
    // The collapse of the message before hid the button; a voice message needs it back.
    SetPlayButtonShown(_hasVoice);
    engine::Ptr<BubbleView> self(this);
    Appear([self] {
        BubbleView* bubble = self.Get();
        engine::Engine* running = engine::Engine::Current();
        if (!bubble || !running) return;
        // The stay counts from the end of the pop-up, 0.25 + 0.05 = 0.3 s at the default lengths.
        // Break ends the timer after its first tick.
        bubble->_timer = running->GetScheduler().Interval(bubble->_viewDuration, [self] {
            BubbleView* shown = self.Get();
            if (!shown) return;
            shown->Collapse(nullptr);
            shown->Break();
        });
    });
}

void BubbleView::Appear(std::function<void()> done) {
    if (_seq) _seq->Kill();
    engine::GameObject* bubble = objectToHide.Get();
    if (!bubble) return;
    bubble->Transform().localScale = glm::vec3(0.0f);
    engine::Sequence seq = engine::Sequence::Create();
    seq.Append(engine::Tweens::Scale(*bubble, glm::vec3(_scaleInFactor), _scaleInDuration).SetEase(engine::Ease::OutExpo));
    seq.Append(engine::Tweens::Scale(*bubble, glm::vec3(1.0f), _scaleInDuration * 0.2).SetEase(engine::Ease::OutExpo));
    if (done) seq.OnComplete(std::move(done));
    _seq = seq;
}

void BubbleView::Collapse(std::function<void()> done) {
    if (_seq) _seq->Kill();
    engine::GameObject* bubble = objectToHide.Get();
    if (!bubble) return;
    bubble->Transform().localScale = glm::vec3(0.0f);
    SetPlayButtonShown(false);
    engine::Sequence seq = engine::Sequence::Create();
    seq.Append(engine::Tweens::Scale(*bubble, glm::vec3(0.0f), _scaleOutDuration).SetEase(engine::Ease::OutExpo));
    if (done) seq.OnComplete(std::move(done));
    _seq = seq;
}

void BubbleView::Break() {
    _timer.reset();
    // The running animation plays on; the bubble only stops holding it.
    _seq.reset();
}

void BubbleView::OnDestroyed() {
    _timer.reset();
    // Unlike Break, this stops the animation, as its target is going away.
    if (_seq) _seq->Kill();
    _seq.reset();
    BaseViewer::OnDestroyed();
}

}  // namespace Tessary::UI
