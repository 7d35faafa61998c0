// A small, valid asset folder for validator tests, written under SKYBEAT_TEST_TMP: the template
// table, a catalogue of two tracks (every platform kind, a ride and a slide) over a 10 s clip, one
// style with its materials, and two skins with their looks. A test edits one file, then validates.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>
#include "support/TestScratch.h"

namespace sb::testing {

// Writes a complete asset folder in its constructor and then offers small file operations on it,
// each taking a path relative to the root. Write, Read and Edit work on parsed JSON, while
// WriteText stores the given bytes as they are and so can also plant malformed JSON. Track and
// Skin build the JSON of one track or skin, which a test can vary before writing it. The files
// refer to each other by path, so renaming one means changing its referrers too.
class ValidatorFixture {
public:
    // The name selects the folder and whatever is there is deleted first, so two live fixtures
    // must not share a name. The folder is left in place on destruction.
    explicit ValidatorFixture(const std::string& name) : root_(sb::test::ScratchRoot() / "validator" / name) {
        std::filesystem::remove_all(root_);
        // In these nested braces a list made up entirely of pairs that start with a string becomes
        // a JSON object, and other lists become arrays. So {{"Cost", 0}} is an object, while
        // {"Levels/A.json", "Levels/B.json"} is an array.
        Write("Resources/Level/PlatformTemplates.json",
              {{"_prefabs",
                {{{"PlatformType", "Simple"}, {"Prefab", "Templates/Platform/Simple"}},
                 {{"PlatformType", "Moved"}, {"Prefab", "Templates/Platform/Moved"}},
                 {{"PlatformType", "Slide"}, {"Prefab", "Templates/Platform/Slide"}}}},
               {"_barierTriggerPrefab", "Templates/Platform/Barrier"},
               {"_finishPrefab", "Templates/Platform/Finish"}});
        Write("Levels/LevelsCollection.json", {{"LevelDatasets", {"Levels/A.json", "Levels/B.json"}}});
        Write("Levels/A.json", Track("guid-a"));
        Write("Levels/B.json", Track("guid-b"));
        // The clip has to outlast the track: the last platform at z 48 is reached after 48 / 8 = 6
        // s, which leaves 4 s to spare.
        WriteWav("Music/Tone.wav", 10.0);
        // The materials named here are written below, but the meshes and textures are names
        // without a file in this folder.
        Write("Styles/S.json",
              {{"BaseMesh", "Meshes/Platform/Slab/Base"},
               {"EdgeMesh", "Meshes/Platform/Slab/Edge"},
               {"LineMesh", "Meshes/Platform/Slab/Line"},
               {"SourceMaterial", "Materials/Platform.json"},
               {"OffsetMaterial", {0.25, 0}},
               {"SkyBoxes",
                {"Materials/Sky0.json", "Materials/Sky1.json", "Materials/Sky2.json", "Materials/Sky3.json"}},
               {"Horizons", {"Materials/Horizon.json"}},
               {"Particles", {"Materials/Dust.json"}}});
        Write("Materials/Platform.json", {{"Shader", "Lit"},
                                          {"Colors", {{"_Color", "#80C0FF"}}},
                                          {"MainTexture", "Textures/ColorStrips"}});
        // The count matches the four SkyBoxes entries of the style, Sky0 to Sky3.
        for (int i = 0; i < 4; ++i)
            Write("Materials/Sky" + std::to_string(i) + ".json",
                  {{"Shader", "SkyGradient"}, {"Colors", {{"_Color1", "#102030"}, {"_Color2", "#A0B0C0"}}}});
        Write("Materials/Horizon.json", {{"Shader", "Unlit"}, {"Colors", {{"_Color", "#FFFFFF80"}}}});
        Write("Materials/Dust.json", {{"Shader", "Additive"},
                                      {"Colors", {{"_Color", "#FFFFFF"}}},
                                      {"MainTexture", "Textures/SoftDot"}});
        Write("Skins/SkinCollection.json", {{"SkinSettings", {"Skins/Red.json", "Skins/Blue.json"}}});
        Write("Skins/Red.json", Skin("Red", "Shop", "Coins", 0, true));
        Write("Skins/Blue.json", Skin("Blue", "WinProgress", "RWs", 3, false));
        // These names must match those given to Skin above, which builds each SkinPrefab path from
        // the name.
        for (const char* look : {"Red", "Blue"})
            Write(std::string("Skins/Looks/") + look + ".json",
                  {{"Pattern", "Stripes"}, {"PrimaryColor", "#FF0000"}, {"SecondaryColor", "#FFFFFF"}});
    }

    const std::filesystem::path& Root() const { return root_; }

    void Write(const std::string& file, const nlohmann::json& json) const { WriteText(file, json.dump(2)); }
    void WriteText(const std::string& file, const std::string& text) const {
        // An output stream does not create folders, so the parents are made first.
        std::filesystem::create_directories((root_ / file).parent_path());
        // Binary mode keeps the WAV bytes unchanged on platforms that translate line ends. The
        // temporary stream closes at the end of the statement, so the file is complete when this
        // returns.
        std::ofstream(root_ / file, std::ios::binary) << text;
    }
    nlohmann::json Read(const std::string& file) const {
        std::ifstream in(root_ / file);
        // Parsing throws on malformed or absent content, so Edit cannot be used on a file that
        // WriteText has filled with broken JSON.
        return nlohmann::json::parse(in);
    }
    void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& edit) const {
        nlohmann::json j = Read(file);
        edit(j);
        Write(file, j);
    }
    // Removing a file that does not exist is no error.
    void Remove(const std::string& file) const { std::filesystem::remove(root_ / file); }

    // Speed 8 (120 BPM, 4 units per beat): a plain jump, a swaying ride to its barrier at 24, a
    // jump, a slide to 44 and a last jump, all within easy reach and within the 10 s clip.
    static nlohmann::json Track(const std::string& guid) {
        // The explicit array() is needed for an empty list, which empty braces would not give.
        nlohmann::json none = {{"keys", nlohmann::json::array()}};
        nlohmann::json sway = {
            {"keys",
             {{{"time", 0}, {"value", 0}}, {{"time", 0.5}, {"value", 0.5}}, {{"time", 1}, {"value", 0}}}}};
        auto platform = [&](const char* type, double x, double z, double length,
                            const nlohmann::json& curve) {
            return nlohmann::json{{"Type", type},
                                  {"X", x},
                                  {"Z", z},
                                  {"Length", length},
                                  {"IsScored", false},
                                  {"IsPuffed", false},
                                  {"CurveMovement", curve}};
        };
        // Platforms and ride ends sit on multiples of 4 units, that is on whole beats: the barrier
        // at 16 + 8 = 24 is beat 6 and the jump to 28 is beat 7. Two tracks built here differ in
        // SongName and GUID alone.
        return {{"SongName", "Song " + guid},
                {"AudioClipRef", "Music/Tone.wav"},
                {"SongDifficulty", "Easy"},
                {"Sprite", "Sprites/Cover/S"},
                {"BPM", 120},
                {"SpeedScale", 4},
                {"StyleSettings", "Styles/S.json"},
                {"PaymentMode", "Coins"},
                {"Cost", 0},
                {"PlatformSettings",
                 {platform("Simple", 0, 0, 0, none), platform("Simple", 0.5, 8, 0, none),
                  platform("Moved", 0, 16, 8, sway), platform("Simple", -0.5, 28, 0, none),
                  platform("Slide", 0, 36, 8, none), platform("Simple", 0.5, 48, 0, none)}},
                {"ScoreBalls", {{0, 1, 4}, {0, 0.3, 40}}},
                {"GUID", guid}};
    }

    static nlohmann::json Skin(const std::string& name, const char* place, const char* mode, int cost,
                               bool open) {
        return {{"_boostPercent", 10},
                {"_paymentMode", mode},
                {"_cost", cost},
                {"_placeClaim", place},
                {"_isOpen", open},
                {"SpriteTransparent", "Sprites/SkinSilhouette/" + name},
                {"Sprite", "Sprites/SkinIcon/" + name},
                {"SkinPrefab", "Skins/Looks/" + name + ".json"},
                {"_rwCounter", 0}};
    }

    // A silent mono 16-bit PCM WAV file.
    void WriteWav(const std::string& file, double seconds) const {
        // Two bytes per frame: 10 s gives 80000 frames and 160000 bytes. A fraction of a frame is
        // cut off.
        const uint32_t rate = 8000, frames = static_cast<uint32_t>(seconds * rate), bytes = frames * 2;
        std::string wav;
        // Writes the low byte first whatever the host's byte order, so 8000 (0x1F40) becomes 40 1F
        // 00 00.
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                wav += static_cast<char>((v >> (8 * i)) & 0xff);
        };
        auto u16 = [&](uint16_t v) {
            for (int i = 0; i < 2; ++i)
                wav += static_cast<char>((v >> (8 * i)) & 0xff);
        };
        wav += "RIFF";
        // The size covers what follows this field: 4 bytes of WAVE, 8 + 16 of the format chunk, 8
        // of the data header, then the samples.
        u32(36 + bytes);
        wav += "WAVEfmt ";
        // In order: chunk length, PCM, one channel, frames per second, bytes per second, bytes per
        // frame, bits per sample.
        u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
        wav += "data";
        u32(bytes);
        wav.append(bytes, '\0');
        WriteText(file, wav);
    }

private:
    std::filesystem::path root_;
};

}  // namespace sb::testing
