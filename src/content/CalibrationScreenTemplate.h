// The calibration screen's template, "Screens/Calibration", built from the screen kit.
#pragma once

namespace sb {

class ScreenTemplateRegistry;

void RegisterCalibrationScreen(ScreenTemplateRegistry& registry);

}  // namespace sb
