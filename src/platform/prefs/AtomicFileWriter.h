// Replaces a file's contents all at once: the bytes go to a fresh temporary file in the same folder,
// are flushed to disk, and the temporary file is renamed over the target, after which the folder itself
// is flushed. A reader (or a crash at any moment) sees either the old file or the new one, whole.
#pragma once
#include <sys/types.h>
#include <filesystem>
#include <functional>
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

    // The same for contents made in pieces: `produce` hands each piece to the sink it is given (which
    // says false once a write failed) and says whether the whole file was made; a false from it
    // abandons the file as a failure ("the file could not be made").
    using Sink = std::function<bool(std::string_view)>;
    using Producer = std::function<bool(const Sink&)>;
    static std::string WriteWith(const std::filesystem::path& target, mode_t mode, const Producer& produce);

    // Removes temporary files that an interrupted Write left next to `target`; returns how many.
    static int RemoveLeftovers(const std::filesystem::path& target);
};

}  // namespace sb
