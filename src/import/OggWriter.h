// Writes interleaved float audio as an Ogg Vorbis file through libsndfile: the copy of an imported
// song that the game plays.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace sb::import {

// Returns an empty string on success, otherwise what failed (a partial file is removed).
std::string WriteOgg(const std::filesystem::path& file, const std::vector<float>& interleaved, int channels,
                     int sampleRate);

}  // namespace sb::import
