/*
 * Checks clip decoding, sample residency and storage by writing small audio files through
 * libsndfile, opening them again and comparing what comes back with the signal that was written.
 * Residency follows a holder count: loads add holders, unloads remove them, and samples are read
 * through an acquired view that is empty while nothing is resident. Background decodes add a
 * further step, since a finished job's samples become readable only once they are awaited. Mixer
 * voices are started where residency has to show in playback, and captured logs confirm that
 * refused input is reported by name.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioTestFiles.h"
#include "platform/core/Log.h"

namespace sb {
namespace {

constexpr int kRate = 44100;
constexpr int64_t kFrames = 22050;  // 0.5 s

// One codec to run through the decode test. The row's name also becomes part of the generated
// test's name, so it has to be unique and made of letters, digits or underscores.
struct FormatCase {
    const char* name;
    const char* extension;
    int format;
    bool lossless;       // samples match what was written
    int64_t frameSlack;  // how far a codec may pad the length
};

class AudioClipDecode : public ::testing::TestWithParam<FormatCase> {};

// Root-mean-square of one channel over the middle of the clip, away from codec start-up.
double Rms(const AudioClip& clip, int channel) {
    // The view is held for the whole loop because the raw pointer from Data() is read through it.
    const AudioClip::Samples samples = clip.Acquire();
    double sum = 0;
    int64_t count = 0;
    // With 22050 frames this covers frames 5512 to 16536, which is 11025 frames. A clip too short
    // to have a middle leaves count at 0 and the result NaN, which fails the EXPECT_NEAR in the
    // caller.
    for (int64_t f = samples.Frames() / 4; f < samples.Frames() * 3 / 4; ++f, ++count) {
        // Samples are interleaved, so frame f of a channel sits at f * channels + channel. Data()
        // exists only for clips kept as floats; a clip stored as 16-bit gives null here.
        const double v = samples.Data()[f * clip.Channels() + channel];
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(count));
}

TEST_P(AudioClipDecode, ReadsLengthChannelsAndSamples) {
    const FormatCase& c = GetParam();
    const auto path = test::ScratchPath(std::string("sine.") + c.extension);
    // Which codecs can be written depends on how libsndfile was built, so a codec it lacks skips
    // its case instead of failing it.
    if (!test::WriteSine(path, c.format, 2, kRate, kFrames))
        GTEST_SKIP() << "libsndfile cannot write " << c.name;

    const std::shared_ptr<AudioClip> clip = AudioClip::Open(path);
    ASSERT_TRUE(clip);
    // The clip's name is the file name without directory or extension.
    EXPECT_EQ(clip->Name(), "sine");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), kRate);
    // A slack of 0 demands the exact frame count. The MP3 row's 2400 accepts 19650 to 24450
    // frames.
    EXPECT_NEAR(static_cast<double>(clip->FrameCount()), static_cast<double>(kFrames),
                static_cast<double>(c.frameSlack));
    // The frame slack turned into seconds: 2400 / 44100 is about 0.054. The extra 1e-9 leaves room
    // for floating-point rounding when the slack is 0.
    EXPECT_NEAR(clip->LengthSeconds(), 0.5, static_cast<double>(c.frameSlack) / kRate + 1e-9);
    ASSERT_TRUE(clip->IsLoaded());
    // An unpadded stereo clip comes to 22050 * 2 * 4 = 176400 bytes.
    EXPECT_EQ(clip->SampleBytes(), static_cast<size_t>(clip->FrameCount()) * 2 * sizeof(float));

    // Only lossless codecs can be compared sample by sample; the lossy ones are judged by their
    // RMS level below.
    if (c.lossless) {
        const AudioClip::Samples samples = clip->Acquire();
        // The first and last frames are included because a decoder that shifts the data or drops
        // its tail would show there.
        for (int64_t frame : {int64_t{0}, int64_t{25}, int64_t{1000}, kFrames - 1}) {
            for (int ch = 0; ch < 2; ++ch) {
                // One 16-bit step is 1 / 32768, about 0.00003, so the tolerance allows roughly
                // three steps of rounding.
                EXPECT_NEAR(samples.Data()[frame * 2 + ch], test::SineSample(frame, ch, kRate, 441), 1e-4)
                    << "frame " << frame << " channel " << ch;
            }
        }
    }
    // Both channels keep their own sine at amplitude 0.5: RMS 0.5 / sqrt(2).
    EXPECT_NEAR(Rms(*clip, 0), 0.3536, 0.03);
    EXPECT_NEAR(Rms(*clip, 1), 0.3536, 0.03);
}

// The last argument names each instance after its row, so a failure reads as Wav or Mp3 and not as
// an index.
INSTANTIATE_TEST_SUITE_P(
    Formats, AudioClipDecode,
    ::testing::Values(FormatCase{"Wav", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true, 0},
                      FormatCase{"Flac", "flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, true, 0},
                      FormatCase{"OggVorbis", "ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, false, 0},
                      FormatCase{"Mp3", "mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, false, 2400}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClip, SampleDataLoadsAndUnloadsOnDemand) {
    const auto path = test::ScratchPath("ondemand.wav");
    ASSERT_TRUE(test::WriteSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate, kFrames));

    const auto clip = AudioClip::Open(path, AudioClip::Load::HeaderOnly);
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->IsLoaded());
    EXPECT_EQ(clip->SampleBytes(), 0u);
    // Generation 0 marks a clip whose samples have never been loaded.
    EXPECT_EQ(clip->Generation(), 0u);
    EXPECT_DOUBLE_EQ(clip->LengthSeconds(), 0.5);  // known from the header alone
    // Acquire does not load on demand; without resident samples it gives a view that tests false.
    EXPECT_FALSE(clip->Acquire());

    ASSERT_TRUE(clip->LoadSampleData());
    EXPECT_EQ(clip->SampleBytes(), static_cast<size_t>(kFrames) * sizeof(float));
    // Remembered to compare with the generation after the reload.
    const uint32_t first = clip->Generation();
    EXPECT_NE(first, 0u);

    clip->UnloadSampleData();
    EXPECT_FALSE(clip->IsLoaded());
    EXPECT_EQ(clip->SampleBytes(), 0u);
    // Unloading drops the samples but not what the header told, so the length stays known.
    EXPECT_DOUBLE_EQ(clip->LengthSeconds(), 0.5);

    ASSERT_TRUE(clip->LoadSampleData());
    // A reload of the same file still counts as a new generation, so whoever kept the old number
    // can tell that the sample memory was replaced.
    EXPECT_NE(clip->Generation(), first);
}

// A track's music and a preview of the same track share one clip; each holds it for itself.
TEST(AudioClip, ResidencyIsCountedPerHolder) {
    const auto path = test::ScratchPath("shared.wav");
    ASSERT_TRUE(test::WriteSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate, kFrames));
    const auto clip = AudioClip::Open(path, AudioClip::Load::HeaderOnly);
    ASSERT_TRUE(clip);
    AudioMixer mixer;

    // Each successful load adds one holder, even when the samples are already resident, and has to
    // be matched by one unload.
    ASSERT_TRUE(clip->LoadSampleData());  // the track
    ASSERT_TRUE(clip->LoadSampleData());  // the preview
    EXPECT_EQ(clip->Holders(), 2u);
    const auto music = mixer.Start(clip, 0, {.loop = true});
    const auto preview = mixer.Start(clip, 0.1, {.loop = true});

    clip->UnloadSampleData();  // the track is done
    // The count went from 2 to 1, so the samples stay and neither voice is cut, whichever holder
    // let go first.
    EXPECT_TRUE(clip->IsLoaded());
    EXPECT_TRUE(mixer.IsPlaying(music));
    EXPECT_TRUE(mixer.IsPlaying(preview));
    EXPECT_TRUE(mixer.IsPlaying(mixer.Start(clip, 0.2, {})));
    // Room for 256 interleaved stereo frames, 512 floats.
    std::vector<float> out(2 * 256);
    mixer.Render(out.data(), 256);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.0f) << "the preview still sounds";

    clip->UnloadSampleData();  // the last holder
    EXPECT_FALSE(clip->IsLoaded());
    EXPECT_EQ(clip->Holders(), 0u);
    // Nobody stopped this voice: the mixer no longer reports it as playing once the clip's samples
    // are gone.
    EXPECT_FALSE(mixer.IsPlaying(preview));
    clip->UnloadSampleData();  // one too many: nothing left to give back
    // The count is unsigned, so going below zero would show up here as a huge number.
    EXPECT_EQ(clip->Holders(), 0u);
}

// Samples that are not numbers would pass the mixer's clamp and reach the device.
TEST(AudioClip, NonFiniteSamplesPlayAsSilence) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Four of the six samples are not finite; 0.25 and -0.5 have to come through untouched.
    const std::vector<float> written = {0.25f, nan, inf, -inf, -0.5f, nan};
    const auto path = test::ScratchPath("nonfinite.wav");
    {
        SF_INFO info{};
        info.channels = 1;
        info.samplerate = 8000;
        // A float file is needed because 16-bit PCM has no way to store NaN or infinity.
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        ASSERT_TRUE(file);
        sf_writef_float(file, written.data(), static_cast<sf_count_t>(written.size()));
        sf_close(file);
    }
    // The ways a clip can get its samples. Each has to replace bad values, since a route that
    // skipped it would let them through to playback.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<AudioClip>()> make;
    };
    const Case cases[] = {
        {"decoded from a file", [&] { return AudioClip::Open(path); }},
        {"decoded again after an unload",
         [&] {
             auto clip = AudioClip::Open(path, AudioClip::Load::HeaderOnly);
             if (clip) clip->LoadSampleData();
             return clip;
         }},
        {"made in memory", [&] { return AudioClip::FromSamples("nonfinite", 1, 8000, written); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created before the clip, so that it sees the warning logged while the samples are taken
        // in, and created anew for each case so that counts don't add up.
        LogCapture log;
        const auto clip = c.make();
        ASSERT_TRUE(clip);
        // One warning for the whole clip, not one for each of the four bad samples.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "nonfinite"));
        const AudioClip::Samples samples = clip->Acquire();
        ASSERT_EQ(samples.Frames(), 6);
        const std::vector<float> read(samples.Data(), samples.Data() + 6);
        // Infinities become 0 and not full scale, so they are replaced and not clamped. NaN never
        // equals anything, so one left in place would fail this comparison too.
        EXPECT_EQ(read, (std::vector<float>{0.25f, 0, 0, 0, -0.5f, 0}));
    }
}

TEST(AudioClip, ClipsFromMemory) {
    LogCapture log;
    // A frame count needs a channel count to divide by and a length needs a rate, so zero in
    // either is refused with an error that names the clip.
    EXPECT_FALSE(AudioClip::FromSamples("bad", 0, kRate, {0.f}));
    EXPECT_FALSE(AudioClip::FromSamples("bad", 2, 0, {0.f}));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'bad'"));

    // Five samples in two channels make two whole frames.
    const auto clip = AudioClip::FromSamples("tone", 2, 8000, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->FrameCount(), 2);  // the trailing half frame is dropped
    EXPECT_DOUBLE_EQ(clip->LengthSeconds(), 2.0 / 8000);

    // Drops the hold that FromSamples gave the clip. There is no file to decode from, so the
    // samples can't be brought back and the load below has to fail.
    clip->UnloadSampleData();
    // Cleared so that the error found afterwards can only come from the failed reload.
    log.Clear();
    EXPECT_FALSE(clip->LoadSampleData());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'tone'"));
}

// Every damaged or foreign file gives no clip and an error naming it; none may crash the decoder.
TEST(AudioClip, DamagedFilesAreRefusedWithTheirName) {
    const auto wavPath = test::ScratchPath("whole.wav");
    const auto oggPath = test::ScratchPath("whole.ogg");
    ASSERT_TRUE(test::WriteSine(wavPath, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, kRate, kFrames));
    ASSERT_TRUE(test::WriteSine(oggPath, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, kRate, kFrames));
    const std::vector<char> wav = test::ReadBytes(wavPath);
    const std::vector<char> ogg = test::ReadBytes(oggPath);
    // Copies the first n bytes; n must not exceed the size of the input.
    auto head = [](const std::vector<char>& bytes, size_t n) {
        return std::vector<char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    };
    // Filled from a fixed formula and not at random, so a failure repeats on every run.
    std::vector<char> garbage(4096);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 7919u) ^ (i >> 3));
    // Keeps the first 200 bytes, so the file still starts as an Ogg stream and the decoder gets
    // past the signature before it meets the zeros.
    std::vector<char> zeroedOgg = ogg;
    std::fill(zeroedOgg.begin() + 200, zeroedOgg.end(), 0);

    struct Case {
        const char* file;
        std::vector<char> bytes;
    };
    // The cuts fall inside the headers: 30 bytes end within the WAV format chunk, before any
    // sample data, and 100 bytes end before the Vorbis headers are complete.
    const std::vector<Case> cases = {
        {"empty.wav", {}},
        {"garbage.ogg", garbage},
        {"text.wav", {'h', 'e', 'l', 'l', 'o', '\n'}},
        {"header-cut.wav", head(wav, 30)},
        {"header-cut.ogg", head(ogg, 100)},
        {"data-zeroed.ogg", zeroedOgg},
    };
    for (const Case& c : cases) {
        const auto path = test::ScratchPath(c.file);
        test::WriteBytes(path, c.bytes);
        LogCapture log;
        EXPECT_FALSE(AudioClip::Open(path)) << c.file;
        // The error has to carry the file name with its extension, so that whole.wav and
        // whole.ogg, for example, could be told apart.
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.file)) << c.file;
    }

    LogCapture log;
    EXPECT_FALSE(AudioClip::Open(test::ScratchPath("missing.flac")));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing.flac"));
}

// A file cut inside its sample data: a WAV keeps the frames it still has (its header sizes are
// advisory), a compressed stream that loses sync is refused. Neither may read past what is there.
TEST(AudioClip, FilesCutInsideTheirData) {
    struct Case {
        const char* extension;
        int format;
        bool decodes;
    };
    for (const Case& c : {Case{"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},
                          Case{"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, false},
                          Case{"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, false}}) {
        const auto whole = test::ScratchPath(std::string("cut-src.") + c.extension);
        ASSERT_TRUE(test::WriteSine(whole, c.format, 2, kRate, kFrames));
        std::vector<char> bytes = test::ReadBytes(whole);
        // Headers are small next to half a second of audio, so half the file leaves them whole and
        // cuts through the samples.
        bytes.resize(bytes.size() / 2);
        const std::string name = std::string("cut.") + c.extension;
        test::WriteBytes(test::ScratchPath(name), bytes);

        LogCapture log;
        const auto clip = AudioClip::Open(test::ScratchPath(name));
        // Fatal, because the branches below rely on the outcome being the expected one.
        ASSERT_EQ(clip != nullptr, c.decodes) << name;
        if (clip) {
            // A 16-bit stereo frame takes 4 bytes, so half of the file holds at most 11025 frames,
            // less what the header takes up.
            EXPECT_LT(clip->FrameCount(), kFrames / 2 + 1) << name;
            // The frame count has to tell what was really decoded and not what the header
            // promised, or readers would run past the end of the samples.
            EXPECT_EQ(clip->Acquire().Frames(), clip->FrameCount()) << name;
        } else {
            EXPECT_TRUE(log.Contains(LogLevel::Error, name)) << name;
        }
    }
}

// Compact storage halves what a 16-bit or lossy file takes and keeps wider files as floats; either form
// reads back as the written sine.
TEST(AudioClip, CompactStorageKeepsSixteenBitsWhereTheFileHoldsNoMore) {
    struct Case {
        const char* file;
        int format;
        AudioClip::Storage storage;
        AudioClip::SampleFormat kept;
        size_t bytesPerSample;
        float tolerance;
    };
    using S = AudioClip::Storage;
    using F = AudioClip::SampleFormat;
    // Tolerances follow the precision of the file: about three steps for 16-bit, tighter for
    // 24-bit and float, and wide for Vorbis, which is lossy. The last row repeats the 16-bit WAV
    // with float storage to show that the narrower form is used only on request.
    const Case cases[] = {
        {"compact16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, S::Compact, F::Int16, 2, 1e-4f},
        {"compact.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, S::Compact, F::Int16, 2, 1e-4f},
        {"compact.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, S::Compact, F::Int16, 2, 0.05f},
        {"compact24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, S::Compact, F::Float32, 4, 1e-6f},
        {"compactfloat.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, S::Compact, F::Float32, 4, 1e-6f},
        {"float16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, S::Float, F::Float32, 4, 1e-4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path = test::ScratchPath(c.file);
        ASSERT_TRUE(test::WriteSine(path, c.format, 2, kRate, kFrames));
        // Samples loaded at opening and samples loaded later must end up in the same form, so the
        // chosen storage has to survive until the later load.
        for (AudioClip::Load load : {AudioClip::Load::Samples, AudioClip::Load::HeaderOnly}) {
            const auto clip = AudioClip::Open(path, load, c.storage);
            ASSERT_TRUE(clip);
            if (load == AudioClip::Load::HeaderOnly) {
                ASSERT_TRUE(clip->LoadSampleData());  // decoded later, in the same form
            }
            EXPECT_EQ(clip->Format(), c.kept);
            // For 22050 stereo frames that is 88200 bytes as 16-bit and 176400 as floats.
            EXPECT_EQ(clip->SampleBytes(), static_cast<size_t>(clip->FrameCount()) * 2 * c.bytesPerSample);
            const AudioClip::Samples samples = clip->Acquire();
            ASSERT_TRUE(samples);
            EXPECT_EQ(samples.Format(), c.kept);
            // Exactly one of Data() and Shorts() is non-null, depending on the form kept. Code
            // that reads raw pointers has to check which; At() reads either.
            EXPECT_EQ(samples.Data() != nullptr, c.kept == F::Float32);
            EXPECT_EQ(samples.Shorts() != nullptr, c.kept == F::Int16);
            for (int64_t frame : {int64_t{100}, int64_t{1000}, kFrames / 2})
                for (int ch = 0; ch < 2; ++ch)
                    EXPECT_NEAR(samples.At(frame * 2 + ch), test::SineSample(frame, ch, kRate, 441),
                                c.tolerance)
                        << "frame " << frame << " channel " << ch;
        }
    }
}

// A lossy stream decodes past full scale where the music is loud; compact samples clip there and never
// wrap round to the other sign.
TEST(AudioClip, CompactSamplesClipAtFullScale) {
    const auto path = test::ScratchPath("loud.ogg");
    {
        // Written by hand because the shared sine helper stays at amplitude 0.5, well below full
        // scale.
        SF_INFO info{};
        info.channels = 1;
        info.samplerate = kRate;
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        ASSERT_TRUE(file);
        std::vector<float> loud(static_cast<size_t>(kFrames));
        for (size_t i = 0; i < loud.size(); ++i)
            loud[i] = 2.4f * test::SineSample(static_cast<int64_t>(i), 0, kRate, 441);  // peaks at 1.2
        sf_writef_float(file, loud.data(), static_cast<sf_count_t>(loud.size()));
        sf_close(file);
    }
    // The float clip keeps the peaks above 1 and serves as the reference for the compact one.
    const auto wide = AudioClip::Open(path, AudioClip::Load::Samples, AudioClip::Storage::Float);
    const auto compact = AudioClip::Open(path, AudioClip::Load::Samples, AudioClip::Storage::Compact);
    ASSERT_TRUE(wide && compact);
    const AudioClip::Samples w = wide->Acquire();
    const AudioClip::Samples c = compact->Acquire();
    ASSERT_EQ(w.Frames(), c.Frames());
    float widest = 0, worst = 0;
    // The file is mono, so a frame index is also a sample index.
    for (int64_t i = 0; i < w.Frames(); ++i) {
        widest = std::max(widest, std::fabs(w.At(i)));
        // The reference is clamped first, so correct clipping leaves almost no difference. A peak
        // of 1.2 that wrapped in 16 bits would come back near -0.8 and be off by about 1.8.
        worst = std::max(worst, std::fabs(c.At(i) - std::clamp(w.At(i), -1.0f, 1.0f)));
    }
    // Guards the premise: if the codec had flattened the peaks, the clipping check would pass
    // without testing anything. The limit is below 1.2 because a lossy codec does not keep peaks
    // exactly.
    EXPECT_GT(widest, 1.1f) << "the stream goes past full scale";
    // Allows one 16-bit step for rounding.
    EXPECT_LE(worst, 1.0f / AudioClip::kInt16Scale);
}

// A background decode: the job runs elsewhere; the samples become resident only when awaited, and are
// the same samples a decode on the spot gives.
TEST(AudioClip, DecodesInTheBackgroundAndPublishesWhenAwaited) {
    const auto path = test::ScratchPath("background.ogg");
    ASSERT_TRUE(test::WriteSine(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, kRate, kFrames));
    const auto reference = AudioClip::Open(path, AudioClip::Load::Samples, AudioClip::Storage::Compact);
    ASSERT_TRUE(reference);

    std::thread worker;
    // Stands in for a job system. The thread is kept in worker because it has to be joined before
    // that variable is destroyed.
    const auto onThread = [&](std::function<void()> job) { worker = std::thread(std::move(job)); };
    const auto clip = AudioClip::Open(path, AudioClip::Load::HeaderOnly, AudioClip::Storage::Compact);
    ASSERT_TRUE(clip);
    ASSERT_TRUE(clip->LoadSampleDataInBackground(onThread));
    EXPECT_EQ(clip->Holders(), 1u);
    // Loaded here means that a holder has claimed the samples, while resident means they can be
    // read. Between the request and the await the first is true and the second is not.
    EXPECT_TRUE(clip->IsLoaded());
    // This holds even if the worker has already finished, because a result is taken over only when
    // awaited. The checks here therefore don't depend on thread timing.
    EXPECT_TRUE(clip->IsDecoding());
    EXPECT_FALSE(clip->IsResident()) << "published on the main thread only";
    EXPECT_FALSE(clip->Acquire());
    // A second holder shares the decode in flight.
    ASSERT_TRUE(clip->LoadSampleDataInBackground([](std::function<void()>) { FAIL() << "decoded twice"; }));
    EXPECT_EQ(clip->Holders(), 2u);

    // Waits for the job's result and makes it resident. The join afterwards only ends the thread
    // itself.
    ASSERT_TRUE(clip->AwaitSampleData());
    worker.join();
    EXPECT_TRUE(clip->IsResident());
    EXPECT_FALSE(clip->IsDecoding());
    EXPECT_GE(clip->WaitedSeconds(), 0.0);
    EXPECT_EQ(clip->FrameCount(), reference->FrameCount());
    const AudioClip::Samples a = clip->Acquire();
    const AudioClip::Samples b = reference->Acquire();
    // Fatal, because the comparison below reads as many samples from the second clip as the first
    // one has.
    ASSERT_EQ(a.Frames(), b.Frames());
    // Both clips use compact storage of a Vorbis file, so the samples are 16-bit and can be
    // compared exactly.
    EXPECT_TRUE(std::equal(a.Shorts(), a.Shorts() + a.Frames() * 2, b.Shorts()));

    // Resident already: nothing is decoded again.
    ASSERT_TRUE(clip->LoadSampleDataInBackground([](std::function<void()>) { FAIL() << "decoded again"; }));
    // The call counts as a hold even though no work was started, so it needs its own unload like
    // the others.
    EXPECT_EQ(clip->Holders(), 3u);
}

// Whatever becomes of the job, nobody waits forever and nothing plays what was not decoded whole.
TEST(AudioClip, BackgroundDecodesThatDoNotLand) {
    const auto good = test::ScratchPath("landing.wav");
    ASSERT_TRUE(test::WriteSine(good, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, kRate, kFrames));
    const auto flacPath = test::ScratchPath("landing-src.flac");
    ASSERT_TRUE(test::WriteSine(flacPath, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, kRate, kFrames));
    std::vector<char> flac = test::ReadBytes(flacPath);
    flac.resize(flac.size() / 2);  // the header (and its length) reads, half the data is gone
    const auto damaged = test::ScratchPath("damaged-data.flac");
    test::WriteBytes(damaged, flac);

    // Holds a job back so that the test decides when it runs, such as after an unload or after the
    // clip is gone.
    std::function<void()> kept;
    const auto keep = [&](std::function<void()> job) { kept = std::move(job); };

    {
        SCOPED_TRACE("the runner drops the job unrun");
        const auto clip = AudioClip::Open(good, AudioClip::Load::HeaderOnly, AudioClip::Storage::Compact);
        // The request succeeds because the job was handed over. Its destruction without a run has
        // to end the wait below as a failure instead of blocking forever.
        ASSERT_TRUE(clip->LoadSampleDataInBackground([](std::function<void()>) {}));
        LogCapture log;
        EXPECT_FALSE(clip->AwaitSampleData());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "landing.wav"));
        // A failed await also ends the loaded state, so the clip does not go on claiming samples
        // that will never arrive.
        EXPECT_FALSE(clip->IsLoaded());
        AudioMixer mixer;
        EXPECT_FALSE(mixer.Start(clip, 0, {}).Valid());
        EXPECT_TRUE(clip->LoadSampleData()) << "a later load decodes it";
    }
    {
        SCOPED_TRACE("the data is damaged past the header");
        const auto clip = AudioClip::Open(damaged, AudioClip::Load::HeaderOnly, AudioClip::Storage::Compact);
        ASSERT_TRUE(clip) << "the header reads";
        // Returns true although the data is bad: a decode failure is not known to the caller here
        // but comes out when the samples are first needed.
        ASSERT_TRUE(clip->LoadSampleDataInBackground({}));  // no runner: decoded at once
        // Created after the decode has run, so the error it captures must be logged when the mixer
        // asks for the samples and not during the decode.
        LogCapture log;
        AudioMixer mixer;
        EXPECT_FALSE(mixer.Start(clip, 0, {}).Valid());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged-data.flac"));
        EXPECT_FALSE(clip->IsResident());
    }
    {
        SCOPED_TRACE("unloaded while decoding");
        const auto clip = AudioClip::Open(good, AudioClip::Load::HeaderOnly, AudioClip::Storage::Compact);
        ASSERT_TRUE(clip->LoadSampleDataInBackground(keep));
        // Takes the only hold back while the job is still waiting in kept, which abandons the
        // decode.
        clip->UnloadSampleData();
        EXPECT_FALSE(clip->IsLoaded());
        EXPECT_EQ(clip->Holders(), 0u);
        kept();  // the abandoned job runs late: its result goes nowhere
        kept = nullptr;
        EXPECT_FALSE(clip->IsResident());
        // A new request after an abandoned one starts its own decode and must not be confused by
        // the late result of the first.
        ASSERT_TRUE(clip->LoadSampleDataInBackground({}));
        EXPECT_TRUE(clip->AwaitSampleData());
    }
    {
        SCOPED_TRACE("the clip is gone before its job runs");
        auto clip = AudioClip::Open(good, AudioClip::Load::HeaderOnly, AudioClip::Storage::Compact);
        ASSERT_TRUE(clip->LoadSampleDataInBackground(keep));
        // Drops the test's only reference before the job runs, so the job must not depend on the
        // clip still being alive.
        clip.reset();
        kept();
        kept = nullptr;
    }
    {
        SCOPED_TRACE("made in memory and unloaded: no file to decode");
        const auto clip = AudioClip::FromSamples("memory", 1, kRate, std::vector<float>(100, 0.1f));
        clip->UnloadSampleData();
        LogCapture log;
        // Refused before any job is made: the runner is never called, so kept stays empty, and the
        // failed request adds no holder.
        EXPECT_FALSE(clip->LoadSampleDataInBackground(keep));
        EXPECT_FALSE(kept);
        EXPECT_EQ(clip->Holders(), 0u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "'memory'"));
    }
}

TEST(AudioClip, KnowsWhichFormatsItDecodes) {
    // Upper or lower case makes no difference, and a leading dot is accepted, so an extension can
    // be passed just as it was taken from a path.
    for (const char* ext : {"wav", "WAV", ".flac", "ogg", "oga"})
        EXPECT_TRUE(AudioClip::CanDecode(ext)) << ext;
    for (const char* ext : {"", "xyz", "json"})
        EXPECT_FALSE(AudioClip::CanDecode(ext)) << ext;
}

}  // namespace
}  // namespace sb
