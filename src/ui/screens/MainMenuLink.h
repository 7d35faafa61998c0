// What the shop and the daily rewards ask of the main menu that opened them (the menu passes itself as
// the screen's data): bring its body back into place when the shop closes, and refresh its daily
// rewards button and alert after a claim. The main menu screen implements it.
#pragma once

namespace sb {

class MainMenuLink {
public:
    virtual ~MainMenuLink() = default;
    virtual void DoNormalPosition() = 0;
    virtual void Check7Days() = 0;
};

}  // namespace sb
