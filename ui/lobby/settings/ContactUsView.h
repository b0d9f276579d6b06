#pragma once

#include "engine/core/Ptr.h"
#include "engine/ui/InputField.h"
#include "foundation/gui/BaseViewer.h"

#include <cstddef>
#include <string>

namespace Tessary::UI {

// The contact form of the settings. It has no server side: a message only reaches the log, as
// one line. Owned by its GameObject; main thread only.
class ContactUsView : public Common::GUI::BaseViewer {
public:
    // The most characters (code points) a message may have.
    static constexpr std::size_t MAX_MESSAGE_LENGTH = 1000;
    static constexpr const char* SENT_LOG = "Contact us message has been sent. Message: ";

    engine::Ptr<engine::InputField> contactUsInput;

    // Bound to the send button: logs the field's text (at most MAX_MESSAGE_LENGTH characters, line
    // breaks written as \n and \r) and empties the field. A blank text sends nothing and stays.
    void OnSend();

    // `message` as the log gets it: cut to MAX_MESSAGE_LENGTH code points, on one line.
    static std::string LogLine(const std::string& message);
};

}  // namespace Tessary::UI
