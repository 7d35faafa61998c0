// Reading an asset file's bytes from disk, with a size limit so a damaged or hostile file cannot
// exhaust memory. Safe to call from the loading worker thread.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/assets/LoadResult.h"

namespace sb {

// Default limit of one asset file (tracks and catalogues are a few hundred kilobytes at most; music
// clips are decoded by the audio module, which streams them).
constexpr size_t kMaxAssetFileBytes = size_t{64} << 20;

// The whole file as bytes. `shownName` is the name used in error messages (the relative path).
LoadResult<std::string> ReadAssetFile(const std::filesystem::path& file, const std::string& shownName,
                                      size_t maxBytes = kMaxAssetFileBytes);

}  // namespace sb
