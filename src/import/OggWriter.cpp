/*
 * Encodes interleaved float samples into an Ogg Vorbis file in blocks, keeping the first error as
 * text while the handle is still closed and the incomplete file deleted.
 */
#include "import/OggWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <system_error>

namespace sb::import {

std::string WriteOgg(const std::filesystem::path& file, const std::vector<float>& interleaved, int channels,
                     int sampleRate) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    if (!sf_format_check(&info)) return "Ogg Vorbis cannot hold this audio";
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!out) return std::string("cannot write ") + file.string() + ": " + sf_strerror(nullptr);
    double quality = 0.6;  // libsndfile's Vorbis quality, 0 (smallest) .. 1 (best)
    // Has to come before the first write, after which libsndfile no longer accepts a new quality.
    sf_command(out, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    const auto frames = static_cast<sf_count_t>(interleaved.size() / static_cast<size_t>(channels));
    // In blocks: the Vorbis encoder behind libsndfile fails on very large single writes.
    constexpr sf_count_t kBlock = 4096;
    sf_count_t written = 0;
    while (written < frames) {
        const sf_count_t n = std::min(kBlock, frames - written);
        // Counts are in frames, so the sample pointer advances by `written * channels`.
        const sf_count_t done = sf_writef_float(out, interleaved.data() + written * channels, n);
        if (done != n) break;
        written += n;
    }
    std::string error;
    // The error text is read while `out` is still open, since sf_close ends the handle; closing
    // also writes the stream's end, so it can fail by itself.
    if (written != frames) error = std::string("cannot write ") + file.string() + ": " + sf_strerror(out);
    if (sf_close(out) != 0 && error.empty()) error = "cannot finish " + file.string();
    if (!error.empty()) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
    return error;
}

}  // namespace sb::import
