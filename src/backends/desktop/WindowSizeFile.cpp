/*
 * Keeps the window's size between runs as a small JSON object with a width and a height. Load
 * hands back a size only when both sides are whole numbers in range; otherwise the caller gets
 * nothing and picks its own size. Neither direction throws for bad content or a failed write: the
 * trouble is logged as a warning.
 */
#include "backends/desktop/WindowSizeFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/AtomicFileWriter.h"
#include "platform/prefs/DataDirectory.h"

namespace sb {
namespace {

// The side as a whole number in range, or an empty reason.
bool ReadSide(const nlohmann::json& doc, const char* key, int& out, std::string& why) {
    const auto it = doc.find(key);
    if (it == doc.end()) return why = std::string("no \"") + key + "\"", false;
    // A number written with a fraction, even 800.0, is refused here.
    if (!it->is_number_integer()) return why = std::string("\"") + key + "\" is not a whole number", false;
    // Read as 64 bits so the range is checked before the value is narrowed to int.
    const int64_t v = it->get<int64_t>();
    if (v < WindowSizeFile::kMinSide || v > WindowSizeFile::kMaxSide)
        return why = std::string("\"") + key + "\" " + std::to_string(v) + " is not between " +
                     std::to_string(WindowSizeFile::kMinSide) + " and " +
                     std::to_string(WindowSizeFile::kMaxSide),
               false;
    out = int(v);
    return true;
}

}  // namespace

std::optional<WindowSize> WindowSizeFile::Load(const std::filesystem::path& file) {
    std::error_code ec;
    // A missing file is normal, so it gives no warning; the error code keeps exists from throwing.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    WindowSize size;
    if (!in) {
        why = "it cannot be read";
    } else {
        // With exceptions off, broken or empty text comes back as a discarded value.
        const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object())
            why = "not a JSON object";
        else if (ReadSide(doc, "width", size.width, why) && ReadSide(doc, "height", size.height, why))
            return size;
    }
    Log::Warning("window: the remembered size in " + file.string() + " is ignored (" + why + ")");
    return std::nullopt;
}

bool WindowSizeFile::Save(const std::filesystem::path& file, WindowSize size) {
    // An empty string means success in both steps, and the write is skipped when the directory
    // cannot be had.
    std::string error = DataDirectory::Ensure(file.parent_path());
    if (error.empty()) {
        const nlohmann::json doc = {{"width", size.width}, {"height", size.height}};
        error = AtomicFileWriter::Write(file, doc.dump() + "\n", 0600);
    }
    if (!error.empty()) Log::Warning("window: the window size could not be remembered: " + error);
    return error.empty();
}

}  // namespace sb
