// Colours in content files as "#RRGGBB" or "#RRGGBBAA" text: readable by hand, exact in bytes, and
// written back the same way so generated files stay byte for byte stable.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace sb {

class JsonNode;

// The colour of "#RRGGBB" (opaque) or "#RRGGBBAA"; nothing for any other text.
std::optional<Color> ParseHexColor(std::string_view text);
// "#RRGGBB" when opaque, else "#RRGGBBAA"; channels rounded to the nearest byte.
std::string HexColorText(Color color);
// Reads a hex colour at `node`, recording an error there (and returning white) when it is not one.
Color ReadHexColor(const JsonNode& node);

}  // namespace sb
