/*
 * Reads a track description into a TrackPlan, collecting problems in one JsonReader that is asked
 * for its verdict at the end, so the caller gets either a complete plan or an error.
 */
#include "content/layout/TrackPlan.h"

#include "platform/assets/JsonReader.h"

namespace sb::layout {

LoadResult<TrackPlan> TrackPlan::FromJson(const nlohmann::json& json, const AssetSource& source) {
    JsonReader reader(source.file);
    JsonNode root = reader.Root(json);
    TrackPlan p;
    p.name = source.name;
    if (root.ExpectObject({"music", "songName", "difficulty", "speedScale", "paymentMode", "cost", "style",
                           "cover", "seed"})) {
        p.music = root["music"].String();
        // Judged only if nothing has failed yet, as a failed read leaves no stem to check. "Theme"
        // passes; "Music/Theme" and "Theme.json" do not.
        if (!reader.Failed())
            root["music"].Check(!p.music.empty() && p.music.find_first_of("/\\.") == std::string::npos,
                                "expected the music's file stem, without folder or extension");
        p.songName = root["songName"].StringOr("");
        p.difficulty = root["difficulty"].Enum(SongDifficultyNames());
        p.speedScale = root["speedScale"].Int({.min = 1, .max = 64});
        p.paymentMode = root["paymentMode"].Enum(PaymentModeNames());
        p.cost = root["cost"].Int({.min = 0, .max = 1000000});
        p.style = root["style"].Ref();
        p.cover = root["cover"].RefOrNone();
        // The minimum of 0 means the cast to unsigned cannot turn a negative seed into a huge one.
        p.seed = static_cast<uint32_t>(root["seed"].IntOr(0, {.min = 0}));
    }
    // The name comes from the source, not the JSON, so it is checked even when the root is not the
    // expected object.
    if (p.name.empty()) reader.Fail("", "expected a file name: a track is named after its description");
    if (reader.Failed()) return reader.Error();
    return p;
}

}  // namespace sb::layout
