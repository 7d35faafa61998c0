// What a screen does when the desktop player presses Space or Enter: the action of its main button
// (start the run, continue, resume). ScreenShortcuts gives the key to the top-most screen that has one.
#pragma once

namespace sb {

class MainAction {
public:
    virtual ~MainAction() = default;
    // Runs the screen's main action; false when it has none to offer right now.
    virtual bool PressMainAction() = 0;
};

}  // namespace sb
