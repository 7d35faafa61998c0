// The browser build decodes sounds without libsndfile: its decoder must give the clips the desktop gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/web/shim/sndfile.h"
#include "platform/audio/AudioClip.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

// The samples are interleaved, so their number is the frames read times the channels. A file that
// could not be opened leaves `opened` false and `samples` empty.
struct Decoded {
    SF_INFO info{};
    std::vector<float> samples;
    bool opened = false;
};

Decoded DecodeForTheBrowser(const fs::path& path) {
    Decoded d;
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &d.info);
    if (!f) return d;
    d.opened = true;
    std::vector<float> chunk(4096 * size_t(d.info.channels));
    // sf_readf_float counts in frames, not single samples, so `got` is multiplied by the channels
    // before it is used as a length. The last chunk may be shorter than 4096, and a result of 0
    // ends the loop.
    for (sf_count_t got; (got = sf_readf_float(f, chunk.data(), 4096)) > 0;)
        d.samples.insert(d.samples.end(), chunk.begin(), chunk.begin() + got * d.info.channels);
    sf_close(f);
    return d;
}

fs::path Assets() {
    return fs::path(SKYBEAT_TEST_ASSETS);
}

TEST(WebSoundFile, DecodesTheShippedSoundsAsTheDesktopDoes) {
    struct Case {
        fs::path file;
        float tolerance;  // two Vorbis decoders differ in rounding only
    };
    // Each .wav in the folder is compared, but just one .ogg song.
    std::vector<Case> cases;
    for (const auto& e : fs::directory_iterator(Assets() / "Sounds"))
        if (e.path().extension() == ".wav") cases.push_back({e.path(), 1e-6f});
    std::vector<fs::path> songs;
    for (const auto& e : fs::directory_iterator(Assets() / "Music"))
        if (e.path().extension() == ".ogg") songs.push_back(e.path());
    ASSERT_FALSE(songs.empty());
    // A directory is listed in no fixed order; sorting makes each run pick the same song.
    std::sort(songs.begin(), songs.end());
    cases.push_back({songs.front(), 2e-3f});
    // One entry is the song, so a second proves that at least one .wav was found and the loop does
    // not pass without it.
    ASSERT_GE(cases.size(), 2u);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        auto clip = AudioClip::Open(c.file);
        ASSERT_TRUE(clip);
        const Decoded web = DecodeForTheBrowser(c.file);
        ASSERT_TRUE(web.opened) << sf_strerror(nullptr);
        EXPECT_EQ(web.info.channels, clip->Channels());
        EXPECT_EQ(web.info.samplerate, clip->SampleRate());
        EXPECT_EQ(web.info.frames, clip->FrameCount());
        AudioClip::Samples desk = clip->Acquire();
        // This must stop the test on a mismatch, because the loop below reads both buffers with
        // one index.
        ASSERT_EQ(int64_t(web.samples.size()), desk.Frames() * clip->Channels());
        // Keeping only the largest difference gives one result per file instead of one per sample.
        float worst = 0;
        for (size_t i = 0; i < web.samples.size(); ++i)
            worst = std::max(worst, std::fabs(web.samples[i] - desk.Data()[i]));
        EXPECT_LE(worst, c.tolerance);
    }
}

// Small files written by the test: what a header claims is checked before it is used.
TEST(WebSoundFile, RefusesWhatItCannotReadAndComesUpShortOnATruncatedFile) {
    const fs::path dir = fs::path(SKYBEAT_TEST_TMP) / "web-sound";
    fs::create_directories(dir);
    // Appends the low `bytes` bytes of v, lowest first, as WAV headers store numbers: 400 in four
    // bytes becomes 90 01 00 00 in hex.
    auto le = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            s += char((v >> (8 * i)) & 0xFF);
    };
    // Builds a WAV with a 44-byte header. `dataBytes` is the size the header claims and `present`
    // the number of bytes that really follow, so the two can be made to disagree.
    auto wav = [&](int format, int channels, int rate, int bits, uint32_t dataBytes, size_t present) {
        std::string s = "RIFF";
        // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the data. With
        // 0xFFFFFFF0 data bytes the 32-bit sum wraps round to 20.
        le(s, 36 + dataBytes, 4);
        s += "WAVEfmt ";
        le(s, 16, 4);
        le(s, uint32_t(format), 2);
        le(s, uint32_t(channels), 2);
        le(s, uint32_t(rate), 4);
        le(s, uint32_t(rate * channels * bits / 8), 4);
        le(s, uint32_t(channels * bits / 8), 2);
        le(s, uint32_t(bits), 2);
        s += "data";
        le(s, dataBytes, 4);
        s += std::string(present, '\x10');
        return s;
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool opens;
        sf_count_t declared, readable;
    };
    // In 16-bit stereo a frame takes 4 bytes, so 400 bytes are 100 frames, and a header claiming
    // 4000 declares 1000 though 100 can be read. In 8-bit mono a byte is a frame, so the huge size
    // is also the declared frame count.
    const Case cases[] = {
        {"not a sound", "hello, this is text", false, 0, 0},
        {"empty", "", false, 0, 0},
        {"no channels", wav(1, 0, 44100, 16, 400, 400), false, 0, 0},
        {"compressed WAV", wav(2, 2, 44100, 4, 400, 400), false, 0, 0},
        {"a RIFF that is no WAVE", "RIFF\x04\0\0\0AVI ", false, 0, 0},
        {"whole", wav(1, 2, 44100, 16, 400, 400), true, 100, 100},
        {"truncated", wav(1, 2, 44100, 16, 4000, 400), true, 1000, 100},
        {"huge declared size", wav(1, 1, 8000, 8, 0xFFFFFFF0u, 10), true, 0xFFFFFFF0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "case.wav";
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the decoder opens the file.
        std::ofstream(file, std::ios::binary) << c.bytes;
        const Decoded d = DecodeForTheBrowser(file);
        EXPECT_EQ(d.opened, c.opens);
        if (!c.opens) {
            EXPECT_STRNE(sf_strerror(nullptr), "");
            continue;
        }
        EXPECT_EQ(d.info.frames, c.declared);
        // Refused files have left the loop body by now, so the division by the channel count is
        // reached only for files that opened.
        EXPECT_EQ(sf_count_t(d.samples.size()) / d.info.channels, c.readable);
    }
}

}  // namespace
}  // namespace sb
