// The screen keys the UI module itself knows by name. Game screens carry their own keys; these are the
// ones other layers pass to the screen manager for the module's screens and the common views.
#pragma once
#include <string_view>

namespace sb {

struct ModuleScreenKey {
    static constexpr std::string_view None = "None";
    static constexpr std::string_view MainMenu = "MainMenu";
    static constexpr std::string_view Ingame = "Ingame";
    static constexpr std::string_view Result = "Result";
    static constexpr std::string_view Transition = "Transition";
    static constexpr std::string_view Settings = "Settings";
    static constexpr std::string_view PauseScreen = "PauseScreen";
    static constexpr std::string_view Dialog = "Dialog";
    static constexpr std::string_view RateUs = "RateUs";
    static constexpr std::string_view Loading = "Loading";
};

}  // namespace sb
