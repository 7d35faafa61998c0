/*
 * Fills the dialog's two labels from its data and ties the close button to Hide; a part that was
 * not set is skipped.
 */
#include "ui/framework/DialogScreen.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "ui/framework/DialogScreenSettings.h"

namespace sb {

void DialogScreen::SetParts(Button* closeButton, Label* headerText, Label* bodyText) {
    closeButton_ = Ref<Button>(closeButton);
    headerText_ = Ref<Label>(headerText);
    bodyText_ = Ref<Label>(bodyText);
}

void DialogScreen::OnDataSet(const std::any& data) {
    // The pointer form of any_cast gives null on a mismatch instead of throwing. The type must
    // match exactly, so an empty value also ends in the log line below.
    if (const auto* d = std::any_cast<DialogScreenSettings::Data>(&data)) {
        if (Label* header = headerText_.Get()) header->SetText(d->headerText);
        if (Label* body = bodyText_.Get()) body->SetText(d->bodyText);
        return;
    }
    Log::Info("[Module.Ui] Data for " + Owner().Name() + " (DialogScreen) excepted to be as " +
              "DialogScreenSettings.Data. Please, ensure you sent correct data type");
}

void DialogScreen::InitializeButtons() {
    // Only one token is kept, so an earlier listener has to go before a new one is added.
    DeinitializeButtons();
    if (Button* close = closeButton_.Get()) closeListener_ = close->OnClick().Add(*this, [this] { Hide(); });
}

void DialogScreen::DeinitializeButtons() {
    if (Button* close = closeButton_.Get(); close && closeListener_) close->OnClick().Remove(closeListener_);
    // Zero stands for no listener, which makes repeated calls harmless.
    closeListener_ = 0;
}

}  // namespace sb
