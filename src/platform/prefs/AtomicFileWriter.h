// Replaces a file's contents all at once: the bytes go to a fresh temporary file in the same folder,
// are flushed to disk, and the temporary file is renamed over the target, after which the folder itself
// is flushed. A reader (or a crash at any moment) sees either the old file or the new one, whole.
#pragma once
#include <sys/types.h>
#include <filesystem>
#include <string>
#include <string_view>

namespace sb {

class AtomicFileWriter {
public:
    // Temporary files are named "<target name><kTempInfix>XXXXXX" next to the target.
    static constexpr std::string_view kTempInfix = ".tmp-";

    // Writes `contents` to `target` with permission bits `mode`. Returns an empty string on success,
    // otherwise what failed. No temporary file is left behind, and on any failure up to the rename the
    // previous file is untouched; if only the final folder flush fails the new file is already in
    // place but might not survive a power cut, which is reported as a failure too.
    static std::string Write(const std::filesystem::path& target, std::string_view contents, mode_t mode);

    // Removes temporary files that an interrupted Write left next to `target`; returns how many.
    static int RemoveLeftovers(const std::filesystem::path& target);
};

}  // namespace sb
