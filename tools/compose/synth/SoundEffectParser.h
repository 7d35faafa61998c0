// Reads a sound effect description (JSON) into a SoundEffect, refusing unknown fields, unknown waves,
// bad note names and impossible times. Throws ComposeError naming the file and the field.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "compose/synth/SoundEffect.h"

namespace sb::compose {

SoundEffect ParseSoundEffect(std::string_view jsonText, const std::string& source);
SoundEffect LoadSoundEffect(const std::filesystem::path& file);

}  // namespace sb::compose
