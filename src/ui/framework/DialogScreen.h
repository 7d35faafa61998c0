// The module's message dialog ("Dialog"): a header and a body text from a DialogScreenSettings entry
// given as its data, and a close button that hides it. Data of any other kind is reported and leaves
// the template's texts as they are.
#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/framework/AnimatedScreen.h"
#include "ui/framework/ModuleScreenKey.h"

namespace sb {

class DialogScreen final : public AnimatedScreen {
public:
    // Template configuration.
    void SetParts(Button* closeButton, Label* headerText, Label* bodyText);
    Button* CloseButton() const { return closeButton_.Get(); }
    Label* HeaderText() const { return headerText_.Get(); }
    Label* BodyText() const { return bodyText_.Get(); }

    std::string_view ScreenKey() const override { return ModuleScreenKey::Dialog; }
    std::string_view TypeName() const override { return "DialogScreen"; }

protected:
    void OnDataSet(const std::any& data) override;
    void InitializeButtons() override;
    void DeinitializeButtons() override;

private:
    Ref<Button> closeButton_;
    Ref<Label> headerText_;
    Ref<Label> bodyText_;
    ListenerToken closeListener_ = 0;
};

}  // namespace sb
