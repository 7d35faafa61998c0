// The toolkit's consent window: a panel (MakeUserConsentTemplate) with a continue button, which calls
// the callback given to SetUp and removes the window, and a privacy-policy button, which opens the
// address given to SetUp in the user's browser (only an http or https address, through the desktop's
// opener; anything else is refused with a warning) and keeps the window. The window survives scene
// loads. Start-up does not show it: the advert adapter records consent directly.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace sb {

class Button;

class UserConsentUI final : public Component {
public:
    void SetButtons(Button* continueButton, Button* privacyPolicy);
    void SetUp(std::string link, std::function<void()> callback);

    void OnContinuePressed();
    void OnPrivacyPolicyPressed();

    const std::string& link() const { return _link; }
    std::string_view TypeName() const override { return "UserConsentUI"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RemoveListeners();

    Ref<Button> _continue;
    Ref<Button> _privacyPolicy;
    std::string _link;
    std::function<void()> _callback;
    ListenerToken continueToken_ = 0;
    ListenerToken privacyToken_ = 0;
};

// The consent window: a full-screen canvas (above the game's screens) with a title, a short text and
// the two buttons, named "Continue" and "PrivacyPolicy", and a UserConsentUI on its root.
TemplatePtr MakeUserConsentTemplate();

}  // namespace sb
