// The asset database: loading by reference with a shared cache, built-in resources by path,
// asynchronous loads completing on the pumping thread, guards that drop callbacks of departed owners,
// start-up, and audio clips through the audio module.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include <gtest/gtest.h>

#include "AssetTestData.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/StyleSettings.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "ui/framework/DialogScreenSettings.h"
#include "ui/framework/ViewsStorage.h"

// Counts heap allocations made by this thread while counting is on. Sanitizer builds keep their own
// allocator (replacing it there mismatches allocation and release), so the count is skipped there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SKYBEAT_COUNT_ALLOCATIONS 0
#else
// The value is also read by the allocation test, which skips itself when it is 0. Otherwise it
// would pass on a counter that nothing increases.
#define SKYBEAT_COUNT_ALLOCATIONS 1
#endif
namespace {
// Both variables are per thread, so allocations by the loading thread stay out of the count and no
// locking is needed inside operator new.
thread_local bool tCounting = false;
thread_local size_t tAllocations = 0;
}  // namespace
#if SKYBEAT_COUNT_ALLOCATIONS
// GCC's -Wmismatched-new-delete cannot see that the replaced new and delete pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
    // The default array form of new forwards to this one, so arrays are counted too. Outside a
    // counting section the replacement only passes the request on.
    if (tCounting) ++tAllocations;
    // malloc may return null for a size of 0, but operator new has to return a usable pointer or
    // throw, so an empty request asks for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may call this form when it knows the size. It has to be replaced together with the
// other one, so that memory from malloc goes back through free on both routes.
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
#endif

namespace sb {
namespace {

using namespace std::chrono_literals;
using test::DataDir;

// Upper limit for PumpUntilIdle, so that a load which never completes fails its test instead of
// hanging the run.
constexpr auto kWait = 5000ms;

// A 16-bit mono PCM WAV of `frames` frames of a ramp.
std::string WavBytes(int frames, int rate = 8000) {
    // Appends the lowest byte first, as WAV requires, whatever the byte order of the machine: 8000
    // is 0x1F40 and is written as 40 1F 00 00.
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [](std::string& s, uint16_t v) {
        s += static_cast<char>(v & 0xff);
        s += static_cast<char>(v >> 8);
    };
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk,
    // 8 for the data header, then 2 bytes per frame. 800 frames give 1636.
    u32(s, 36 + frames * 2);
    s += "WAVEfmt ";
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes. Adding a field means
    // changing this number and the 36 above.
    u32(s, 16);
    u16(s, 1);
    u16(s, 1);
    u32(s, rate);
    // Bytes per second, which for one channel of 2-byte samples is twice the rate: 8000 gives
    // 16000. It has to agree with the block size and sample width written next.
    u32(s, rate * 2);
    u16(s, 2);
    u16(s, 16);
    s += "data";
    u32(s, frames * 2);
    // Frame i holds i * 16, so frame 1 is 16, a value that a later test reads back. 800 frames
    // peak at 12784. From frame 2048 on the 16 bits read as negative, and at frame 4096 the ramp
    // starts again at 0.
    for (int i = 0; i < frames; ++i)
        u16(s, static_cast<uint16_t>(i * 16));
    return s;
}

// Tests on this fixture run once for each worker mode, so they may rely only on what holds both
// with a loading thread and with inline loads.
class AssetDatabaseModes : public testing::TestWithParam<AssetWorker::Mode> {
protected:
    // Built anew for each test, so the cache and the pending loads start out empty.
    AssetDatabase db{DataDir(), {.mode = GetParam()}};
};

// The cache hands out one shared object per reference. Unloading makes the cache forget it but
// does not destroy it while somebody still holds it.
TEST(AssetDatabase, LoadsOnceAndSharesTheRecord) {
    AssetDatabase db(DataDir());
    auto a = db.Load<LevelDataset>(AssetRef("Tracks/Dawn.json"));
    ASSERT_TRUE(a.Ok()) << a.Error().Message();
    auto b = db.Load<LevelDataset>(AssetRef("Tracks/Dawn.json"));
    ASSERT_TRUE(b.Ok());
    // Compares addresses, not contents: two separately parsed copies would be equal in content but
    // would not be shared.
    EXPECT_EQ(a.Value().get(), b.Value().get());
    EXPECT_EQ(db.CachedCount(), 1u);

    // The track's style is a reference, loaded separately by whoever needs it.
    auto style = db.Load<StyleSettings>(a.Value()->StyleSettings);
    ASSERT_TRUE(style.Ok()) << style.Error().Message();

    db.Unload(AssetRef("Tracks/Dawn.json"));
    auto c = db.Load<LevelDataset>(AssetRef("Tracks/Dawn.json"));
    ASSERT_TRUE(c.Ok());
    // The first object is still held by a, so its address cannot have been used again and a
    // different pointer proves a new load.
    EXPECT_NE(c.Value().get(), a.Value().get());
    EXPECT_EQ(a.Value()->SongName, "Dawn Patrol");  // the old holder keeps its object
}

// Each kind of failure has to name the asset and its cause. The files are prepared so that one
// reason alone applies to each path.
TEST(AssetDatabase, LoadFailuresNameTheFile) {
    auto root = test::FreshDir("load-failures");
    test::WriteText(root / "Tracks/Broken.json", R"({"SongName": )");
    test::WriteText(root / "Tracks/Wrong.json", R"({"SongName": 5})");
    std::filesystem::create_directories(root / "Tracks/Folder.json");
    // 64 spaces and two braces make 66 bytes, above the limit of 32 set below. The text is still
    // valid JSON, so only its size can be the reason for refusal.
    test::WriteText(root / "Big.json", std::string(64, ' ') + "{}");
    // A real file is placed next to the assets folder, so the refusal has to come from the path
    // leading outside and not from a missing file.
    test::WriteText(root.parent_path() / "outside.json", "{}");
    // The two bad JSON files are 14 and 15 bytes long and stay under this limit, so they reach the
    // parser and fail there.
    AssetDatabase db(root, {.maxFileBytes = 32});
    // The file field is the name expected in the error. It equals the requested path except for an
    // empty reference, which is reported under a placeholder name.
    struct Case {
        const char* path;
        const char* file;
        const char* what;
    };
    for (auto c : {Case{"Tracks/Missing.json", "Tracks/Missing.json", "file not found"},
                   Case{"Tracks/Broken.json", "Tracks/Broken.json", "not valid JSON"},
                   Case{"Tracks/Wrong.json", "Tracks/Wrong.json", "expected a string, found a number"},
                   Case{"Tracks/Folder.json", "Tracks/Folder.json", "found a folder"},
                   Case{"Big.json", "Big.json", "larger than 32 bytes"},
                   Case{"../outside.json", "../outside.json", "inside the assets folder"},
                   Case{"", "(no asset)", "non-empty"}}) {
        auto r = db.Load<LevelDataset>(AssetRef(c.path));
        // Has to end the test if the load succeeded, because there would be no error to read
        // below.
        ASSERT_FALSE(r.Ok()) << c.path;
        EXPECT_EQ(r.Error().file, c.file);
        EXPECT_NE(r.Error().what.find(c.what), std::string::npos) << r.Error().Message();
    }
    EXPECT_EQ(db.CachedCount(), 0u);  // failures are not cached: a fixed file loads next time
}

// Symbolic links inside the assets folder may point around inside it, never out of it.
TEST(AssetDatabase, SymbolicLinksCannotLeadOutsideTheAssetsFolder) {
    const auto base = test::FreshDir("symlinks");
    const auto root = base / "assets";
    const auto outside = base / "outside";
    // The targets outside really exist, so following a link would succeed. A refusal therefore
    // comes from where the link leads.
    test::WriteText(outside / "hostname", "secret-host");
    test::WriteText(outside / "track.json", "{}");
    test::WriteText(root / "Texts/Inside.txt", "inside");
    std::filesystem::create_directory_symlink(outside, root / "Etc");
    std::filesystem::create_symlink(outside / "track.json", root / "Texts/Linked.json");
    // This link stays inside the assets folder and has to keep working, so refusing links
    // altogether would fail the test.
    std::filesystem::create_directory_symlink(root / "Texts", root / "Alias");
    // Taken by itself the link text points to a place inside the assets folder. It leaves only
    // through Etc, which is a link too, so the whole chain has to be resolved before the location
    // is judged.
    std::filesystem::create_symlink("../Etc/hostname", root / "Texts/Hop.txt");
    AssetDatabase db(root);
    struct Case {
        const char* path;
        const char* contents;  // nullptr: refused
    };
    // Alias/Hop.txt is the longest chain: Alias leads to Texts, Hop.txt to Etc/hostname, and Etc
    // out of the folder. Alias/Inside.txt takes the same first step and is allowed, since it ends
    // inside.
    for (auto c : {Case{"Etc/hostname", nullptr}, Case{"Texts/Linked.json", nullptr},
                   Case{"Alias/Hop.txt", nullptr}, Case{"Texts/Hop.txt", nullptr},
                   Case{"Alias/Inside.txt", "inside"}, Case{"Texts/Inside.txt", "inside"}}) {
        SCOPED_TRACE(c.path);
        auto text = db.ReadText(AssetRef(c.path));
        if (c.contents) {
            ASSERT_TRUE(text.Ok()) << text.Error().Message();
            EXPECT_EQ(text.Value(), c.contents);
            continue;
        }
        ASSERT_FALSE(text.Ok());
        // The error carries the path that was asked for, not the place the links resolve to.
        EXPECT_EQ(text.Error().file, c.path);
        EXPECT_NE(text.Error().what.find("outside the assets folder"), std::string::npos)
            << text.Error().Message();
        // The typed load is tried as well as the plain text read, so that both ways into the
        // database apply the same rule.
        EXPECT_FALSE(db.Load<LevelDataset>(AssetRef(c.path)).Ok());
    }
}

// A resource path has neither folder nor extension: the database adds "Resources/" in front and
// ".json" behind. Failures return null and are logged, where Load would return an error to its
// caller.
TEST(AssetDatabase, ResourcesByPath) {
    AssetDatabase db(DataDir());
    LogCapture log;
    auto views = db.LoadResource<ViewsStorage>(ViewsStorage::AssetPath);
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->animatorScreens.size(), 2u);
    EXPECT_EQ(db.LoadResource<ViewsStorage>("Module.Ui/ViewsStorage"), views);  // cached
    EXPECT_TRUE(log.Lines().empty());

    // An absent resource is only a warning, whereas a malformed or refused one is logged as an
    // error. Callers get null in both cases, so the level is what tells them apart.
    EXPECT_EQ(db.LoadResource<ViewsStorage>("Module.Ui/Nothing"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(
        log.Contains("Resource not found: Module.Ui/Nothing (looked for Resources/Module.Ui/Nothing.json)"));

    // The same file read as another record type is malformed for it: none and one error line.
    log.Clear();
    // The file is already cached as a ViewsStorage at this point. Asking for another type must not
    // hand out that object, so it is read as the new type and fails on the first field unknown to
    // it.
    EXPECT_EQ(db.LoadResource<StyleSettings>(ViewsStorage::AssetPath), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("Resources/Module.Ui/ViewsStorage.json: animatorScreens: unknown field"));

    log.Clear();
    // Other tests load Tracks/Dawn.json from this same data folder, so the file exists and the
    // error is about leaving the Resources folder.
    EXPECT_EQ(db.LoadResource<ViewsStorage>("../Tracks/Dawn"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    db.UnloadResource(ViewsStorage::AssetPath);
    // The old object is still held by views, so a new load has to have a different address.
    EXPECT_NE(db.LoadResource<ViewsStorage>(ViewsStorage::AssetPath), views);
}

TEST(AssetDatabase, RegisteredResourcesAreTyped) {
    // A type without a file format, so the registry is the only place it can come from.
    struct Template {
        int id = 7;
    };
    AssetDatabase db(DataDir());
    auto t = std::make_shared<const Template>();
    db.RegisterResource<Template>("CheatMenuCanvas", t);
    EXPECT_EQ(db.LoadResource<Template>("CheatMenuCanvas"), t);

    LogCapture log;
    // The name is registered, but for another type. The stored type is checked and the result is
    // null with an error, not the object under a wrong type.
    EXPECT_EQ(db.LoadResource<ViewsStorage>("CheatMenuCanvas"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CheatMenuCanvas is not of the requested type"));
    log.Clear();
    EXPECT_EQ(db.LoadResource<Template>("Unregistered"), nullptr);  // not a file type: only the registry
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// Reads the game's own assets instead of the test data, so it fails when a resource that the code
// relies on is removed or renamed.
TEST(AssetDatabase, GameResourcesShipWithTheGame) {
    AssetDatabase db(SKYBEAT_TEST_ASSETS);
    auto dialogs = db.LoadResource<DialogScreenSettings>(DialogScreenSettings::AssetPath);
    ASSERT_NE(dialogs, nullptr);
    for (const auto& [type, name] : kDialogScreenTypeNames) {
        // Matches are counted instead of stopping at the first, so a dialog type listed twice
        // fails just like one that is missing.
        int found = 0;
        for (const auto& d : dialogs->dialogSettings)
            if (d.type == type) {
                ++found;
                EXPECT_FALSE(d.headerText.empty()) << name;
                EXPECT_FALSE(d.bodyText.empty()) << name;
            }
        EXPECT_EQ(found, 1) << name;
    }
    auto views = db.LoadResource<ViewsStorage>(ViewsStorage::AssetPath);
    ASSERT_NE(views, nullptr);
    std::vector<std::string> names;
    for (const auto& r : views->animatorScreens)
        names.emplace_back(r.Name());
    // Tests for presence only: further screens may be added to the storage, but these keys have to
    // stay.
    for (const char* key : {"Ingame", "MainMenu", "Lose", "Win", "PauseScreen", "Lucky", "Character", "Shop",
                            "Tracks", "7Days", "Dialog", "Loading"})
        EXPECT_NE(std::find(names.begin(), names.end(), key), names.end()) << key;
}

// Follows one asynchronous load from request to delivery. The callback runs from the pump, on the
// thread that pumps, in both modes.
TEST_P(AssetDatabaseModes, AsyncLoadCompletesOnThePumpingThread) {
    std::thread::id calledOn;
    std::shared_ptr<const LevelDataset> got;
    int calls = 0;
    auto handle = db.LoadAsync<LevelDataset>(AssetRef("Tracks/Dawn.json"), CompletionGuard::Always(),
                                             [&](std::shared_ptr<const LevelDataset> d) {
                                                 ++calls;
                                                 calledOn = std::this_thread::get_id();
                                                 got = std::move(d);
                                             });
    // Holds with inline loads too: completion is tied to the pump, so a caller can finish storing
    // the handle and its own state before the callback runs.
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(calls, 0);  // never called from inside the request
    EXPECT_EQ(db.PendingLoads(), 1u);
    ASSERT_TRUE(db.PumpUntilIdle(kWait));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->SongName, "Dawn Patrol");
    EXPECT_TRUE(handle.IsDone());
    EXPECT_TRUE(handle.Succeeded());
    // A normal load afterwards returns the same object, so both ways of loading share one cache.
    EXPECT_EQ(db.Load<LevelDataset>(AssetRef("Tracks/Dawn.json")).Value(), got);  // same cached object
}

TEST_P(AssetDatabaseModes, FailedAsyncLoadCompletesWithNone) {
    LogCapture log;
    bool called = false;
    // Starts out non-null, so finding null later proves that the callback delivered it.
    std::shared_ptr<const LevelDataset> got = std::make_shared<const LevelDataset>();
    auto handle = db.LoadAsync<LevelDataset>(AssetRef("Tracks/Missing.json"), CompletionGuard::Always(),
                                             [&](std::shared_ptr<const LevelDataset> d) {
                                                 called = true;
                                                 got = std::move(d);
                                             });
    ASSERT_TRUE(db.PumpUntilIdle(kWait));
    EXPECT_TRUE(called);
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_FALSE(handle.Succeeded());
    // Exactly one line: the load logs its failure once and the callback does not add a second.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Tracks/Missing.json: file not found"));
}

// Covers both kinds of guard, one tied to the life of an object and one asking a predicate. A
// guard suppresses the callback but does not cancel the load.
TEST_P(AssetDatabaseModes, CallbackOfADepartedOwnerIsDropped) {
    auto owner = std::make_shared<int>(0);
    bool ownerCalled = false, predicateCalled = false;
    bool stillWanted = true;
    auto h1 = db.LoadAsync<LevelDataset>(AssetRef("Tracks/Dawn.json"), CompletionGuard(owner),
                                         [&](auto) { ownerCalled = true; });
    auto h2 = db.LoadAsync<StyleSettings>(AssetRef("Styles/Neon.json"),
                                          CompletionGuard(std::function<bool()>([&] { return stillWanted; })),
                                          [&](auto) { predicateCalled = true; });
    // This is the last owning pointer, so the guard must not keep the object alive itself. Both
    // conditions change after the request and before the pump, which shows that guards are
    // consulted at delivery and not when the load is requested.
    owner.reset();
    stillWanted = false;
    ASSERT_TRUE(db.PumpUntilIdle(kWait));
    EXPECT_FALSE(ownerCalled);
    EXPECT_FALSE(predicateCalled);
    EXPECT_TRUE(h1.IsDone());  // the load itself finished
    EXPECT_TRUE(h2.Succeeded());
}

// A callback may request further loads while the pump is delivering. PumpUntilIdle has to keep
// going until these have arrived as well, or inner would still be 0.
TEST_P(AssetDatabaseModes, LoadsRequestedFromACallbackArriveInALaterPump) {
    int outer = 0, inner = 0;
    db.LoadAsync<LevelDataset>(AssetRef("Tracks/Dawn.json"), CompletionGuard::Always(), [&](auto track) {
        ++outer;
        // The style comes from the reference held by the track that was just delivered, so this
        // request cannot be made before the outer load completes.
        db.LoadAsync<StyleSettings>(track->StyleSettings, CompletionGuard::Always(),
                                    [&](auto style) { inner += style != nullptr; });
    });
    ASSERT_TRUE(db.PumpUntilIdle(kWait));
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
}

// The result of starting also arrives through the pump, so right after the request there is no
// value yet, not even false.
TEST_P(AssetDatabaseModes, StartReportsWhetherTheFolderExists) {
    std::optional<bool> started;
    db.StartAsync(CompletionGuard::Always(), [&](bool ok) { started = ok; });
    EXPECT_FALSE(started.has_value());
    ASSERT_TRUE(db.PumpUntilIdle(kWait));
    EXPECT_EQ(started, true);
    EXPECT_TRUE(db.IsStarted());

    // Constructing a database on a missing folder is allowed. The log capture begins after the
    // constructor, so the expected error has to come from starting it.
    AssetDatabase missing(DataDir() / "NoSuchFolder", {.mode = GetParam()});
    LogCapture log;
    std::optional<bool> result;
    missing.StartAsync(CompletionGuard::Always(), [&](bool ok) { result = ok; });
    ASSERT_TRUE(missing.PumpUntilIdle(kWait));
    EXPECT_EQ(result, false);
    EXPECT_FALSE(missing.IsStarted());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "assets folder not found"));
}

// Runs the tests of the fixture in both modes. The lambda supplies a readable suffix for the test
// names, which may contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, AssetDatabaseModes,
                         testing::Values(AssetWorker::Mode::Thread, AssetWorker::Mode::Inline),
                         [](const auto& info) {
                             return std::string(info.param == AssetWorker::Mode::Thread ? "Thread"
                                                                                        : "Inline");
                         });

TEST(AssetDatabase, InlineLoadsCompleteInTheNextPump) {
    AssetDatabase db(DataDir(), {.mode = AssetWorker::Mode::Inline});
    int calls = 0;
    db.LoadAsync<LevelDataset>(AssetRef("Tracks/Dawn.json"), CompletionGuard::Always(),
                               [&](auto) { ++calls; });
    EXPECT_EQ(calls, 0);
    // One pump is enough with inline loads, with no waiting and no second thread. The return value
    // is the number of completions handled.
    EXPECT_EQ(db.PumpCompletions(), 1u);
    EXPECT_EQ(calls, 1);
}

TEST_P(AssetDatabaseModes, AnIdlePumpAllocatesNothing) {
    if (!SKYBEAT_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocation counting is off in sanitizer builds";
    // One real load goes first, so that setting up the queue or growing its buffers is over before
    // counting begins.
    db.LoadAsync<LevelDataset>(AssetRef("Tracks/Dawn.json"), CompletionGuard::Always(), [](auto) {});
    ASSERT_TRUE(db.PumpUntilIdle(kWait));
    tAllocations = 0;
    tCounting = true;
    // A pump that runs every frame should cost nothing when there is no work. Repeating it 100
    // times also catches an allocation made only now and then.
    for (int frame = 0; frame < 100; ++frame)
        db.PumpCompletions();
    // Counting ends before the check, so nothing the test framework allocates is included.
    tCounting = false;
    EXPECT_EQ(tAllocations, 0u);
}

// Destroying the database drops loads that are queued, running or finished but not yet delivered.
// Since no pump takes place, no callback may run.
TEST(AssetDatabase, DestroyedWithLoadsInFlightCallsNothing) {
    // Declared outside the inner scope so that it outlives the database, and atomic so that a
    // callback coming wrongly from another thread would still be counted properly.
    std::atomic<int> calls = 0;
    {
        AssetDatabase db(DataDir());
        // Alternates between an existing and a missing file, 25 of each, so both successful and
        // failed results are under way when the scope ends.
        for (int i = 0; i < 50; ++i)
            db.LoadAsync<LevelDataset>(AssetRef(i % 2 ? "Tracks/Dawn.json" : "Tracks/Missing.json"),
                                       CompletionGuard::Always(), [&](auto) { ++calls; });
    }
    EXPECT_EQ(calls, 0);
}

// Checks that clips follow the cache and pump rules of other assets, with one difference: a cached
// clip can lose its samples, and the database has to restore them before handing it out again.
TEST(AssetDatabase, AudioClipsLoadThroughTheAudioModule) {
    auto root = test::FreshDir("clips");
    test::WriteText(root / "Sounds/Ramp.wav", WavBytes(800));
    test::WriteText(root / "Sounds/Garbage.wav", "this is not a sound file at all, just text");
    // Refused for its extension, before decoding is tried, so its error differs from that of the
    // garbage WAV file.
    test::WriteText(root / "Sounds/Notes.txt", "text");
    AssetDatabase db(root);

    auto clip = db.LoadClip(AssetRef("Sounds/Ramp.wav"));
    ASSERT_TRUE(clip.Ok()) << clip.Error().Message();
    EXPECT_EQ(clip.Value()->FrameCount(), 800);
    EXPECT_EQ(clip.Value()->Name(), "Ramp");
    EXPECT_TRUE(clip.Value()->IsLoaded());

    std::shared_ptr<AudioClip> async;
    std::thread::id calledOn;
    auto handle = db.LoadClipAsync(AssetRef("Sounds/Ramp.wav"), CompletionGuard::Always(), [&](auto c) {
        async = std::move(c);
        calledOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(db.PumpUntilIdle(kWait));
    EXPECT_EQ(async, clip.Value());  // one shared clip
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_TRUE(handle.Succeeded());

    // A holder that unloads the shared clip leaves the cache handing out a playable one, on either path.
    ASSERT_TRUE(clip.Value()->LoadSampleData());
    // A single unload drops the samples, although the clip had been loaded both by LoadClip and by
    // the call above. The clip object and its cache entry stay.
    clip.Value()->UnloadSampleData();
    ASSERT_FALSE(clip.Value()->IsLoaded());
    auto again = db.LoadClip(AssetRef("Sounds/Ramp.wav"));
    ASSERT_TRUE(again.Ok());
    EXPECT_EQ(again.Value(), clip.Value());
    EXPECT_TRUE(again.Value()->IsLoaded());
    AudioMixer mixer;
    // Goes a step beyond IsLoaded: a mixer has to accept the reloaded clip and report it as
    // playing.
    EXPECT_TRUE(mixer.IsPlaying(mixer.Start(again.Value(), 0, {})));
    clip.Value()->UnloadSampleData();
    // Cleared so that the assertion after the pump cannot pass on the pointer left from the first
    // asynchronous load.
    async.reset();
    db.LoadClipAsync(AssetRef("Sounds/Ramp.wav"), CompletionGuard::Always(),
                     [&](auto c) { async = std::move(c); });
    ASSERT_TRUE(db.PumpUntilIdle(kWait));
    ASSERT_TRUE(async);
    EXPECT_TRUE(async->IsLoaded());

    LogCapture log;
    struct Case {
        const char* path;
        const char* what;
    };
    // Each bad file goes through both paths: the direct load returns an error with its cause, the
    // asynchronous one delivers null and a handle that did not succeed.
    for (auto c : {Case{"Sounds/Missing.ogg", "file not found"}, Case{"Sounds/Garbage.wav", "cannot decode"},
                   Case{"Sounds/Notes.txt", "expected an audio file"}}) {
        auto r = db.LoadClip(AssetRef(c.path));
        ASSERT_FALSE(r.Ok()) << c.path;
        EXPECT_NE(r.Error().what.find(c.what), std::string::npos) << r.Error().Message();

        bool called = false;
        // Begins as a valid clip, so the null seen afterwards must have come from the callback.
        std::shared_ptr<AudioClip> got = clip.Value();
        auto h = db.LoadClipAsync(AssetRef(c.path), CompletionGuard::Always(), [&](auto x) {
            called = true;
            got = std::move(x);
        });
        ASSERT_TRUE(db.PumpUntilIdle(kWait));
        EXPECT_TRUE(called);
        EXPECT_EQ(got, nullptr) << c.path;
        EXPECT_FALSE(h.Succeeded());
    }
}

// Music asked for by its header arrives at once and decodes on the decoding thread, also where loads
// run inline (headless); the one cached clip is what a decoded load of the same path hands out.
TEST(AssetDatabase, ClipsLoadedByTheirHeaderDecodeInTheBackground) {
    auto root = test::FreshDir("background-clips");
    test::WriteText(root / "Music/Ramp.wav", WavBytes(8000));
    test::WriteText(root / "Music/Garbage.wav", "not a sound");
    // Decoding in the background must not depend on how loads run, so both modes go through the
    // same steps, each with a new database and an empty cache.
    for (AssetWorker::Mode mode : {AssetWorker::Mode::Inline, AssetWorker::Mode::Thread}) {
        SCOPED_TRACE(mode == AssetWorker::Mode::Inline ? "inline loads" : "loading thread");
        AssetDatabase db(root, {.mode = mode});
        std::shared_ptr<AudioClip> header;
        db.LoadClipAsync(
            AssetRef("Music/Ramp.wav"), CompletionGuard::Always(), [&](auto c) { header = std::move(c); },
            AssetDatabase::ClipData::Header);
        ASSERT_TRUE(db.PumpUntilIdle(kWait));
        ASSERT_TRUE(header);
        // The header gives the length and sample format, while no samples have been decoded yet.
        EXPECT_FALSE(header->IsLoaded());
        EXPECT_EQ(header->FrameCount(), 8000);
        EXPECT_EQ(header->Format(), AudioClip::SampleFormat::Int16) << "a 16-bit file is kept compact";

        ASSERT_TRUE(db.LoadSampleDataInBackground(header));
        // True as soon as the decoding has been requested, so it does not mean that the samples
        // can be read already. That is what AwaitSampleData is for.
        EXPECT_TRUE(header->IsLoaded());
        EXPECT_EQ(header->Holders(), 1u);
        // Waits for the decoding thread. The size and sample checks below depend on it, since they
        // read the decoded data.
        ASSERT_TRUE(header->AwaitSampleData());
        // 8000 frames of one 2-byte sample each make 16000 bytes, so the samples stay 16-bit in
        // memory and are not widened to floats.
        EXPECT_EQ(header->SampleBytes(), 8000u * sizeof(int16_t));
        // The ramp stores 16 in frame 1, and reading it scales the integer down to a float.
        EXPECT_EQ(header->Acquire().At(1), 16.0f / AudioClip::kInt16Scale);

        std::shared_ptr<AudioClip> decoded;
        db.LoadClipAsync(AssetRef("Music/Ramp.wav"), CompletionGuard::Always(),
                         [&](auto c) { decoded = std::move(c); });
        ASSERT_TRUE(db.PumpUntilIdle(kWait));
        // The full load finds the clip that was cached by its header and returns that same object,
        // not a second decoded copy.
        EXPECT_EQ(decoded, header);

        LogCapture log;
        std::shared_ptr<AudioClip> garbage = header;
        db.LoadClipAsync(
            AssetRef("Music/Garbage.wav"), CompletionGuard::Always(), [&](auto c) { garbage = std::move(c); },
            AssetDatabase::ClipData::Header);
        ASSERT_TRUE(db.PumpUntilIdle(kWait));
        // An undecodable file already fails when its header is read, so the caller gets null here
        // and never holds a clip that would fail later in the background.
        EXPECT_EQ(garbage, nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Garbage.wav"));
        // A null clip is answered with false, so the result of a failed load can be passed
        // straight on.
        EXPECT_FALSE(db.LoadSampleDataInBackground(nullptr));
    }
}

}  // namespace
}  // namespace sb
