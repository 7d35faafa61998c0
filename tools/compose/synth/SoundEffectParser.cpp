/*
 * Turns the JSON of one sound effect into a SoundEffect in a single pass and throws at the first
 * problem. LoadSoundEffect reads a file's bytes and passes them to ParseSoundEffect, which checks
 * the root fields and then calls ReadLayer once per entry of 'layers'. The effect's duration has
 * to be read before the layers, since it bounds their start and length. One Context goes through
 * all of it, carrying the source label that prefixes its error messages.
 */
#include "compose/synth/SoundEffectParser.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "compose/synth/ComposeError.h"
#include "compose/synth/InstrumentCatalog.h"
#include "compose/synth/Notes.h"
#include "compose/synth/TrackParser.h"

namespace sb::compose {
namespace {

using Json = nlohmann::ordered_json;

struct Context {
    std::string source;
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw ComposeError(source + ": " + where + ": " + what);
    }
    // A missing key returns the fallback without a range check, so a fallback may lie outside
    // min..max: sweepTo uses 0, below its minimum of 20, to mean no sweep. A present value must be
    // within the bounds, both ends included.
    double Number(const Json& object, const char* key, const std::string& where, double min, double max,
                  double fallback) const {
        if (!object.contains(key)) return fallback;
        const Json& v = object[key];
        const std::string at = where.empty() ? key : where + "." + key;
        if (!v.is_number()) Fail(at, "expected a number, got " + v.dump());
        const double x = v.get<double>();
        if (!std::isfinite(x) || x < min || x > max) {
            std::ostringstream msg;
            msg << "must be between " << min << " and " << max << ", got " << v.dump();
            Fail(at, msg.str());
        }
        return x;
    }
    void OnlyKeys(const Json& object, const std::string& where,
                  std::initializer_list<std::string_view> keys) const {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (std::string_view k : keys)
                known = known || k == it.key();
            // At the root, where is empty, so the message is placed at the offending key itself.
            if (!known) Fail(where.empty() ? it.key() : where, "unknown field '" + it.key() + "'");
        }
    }
};

SoundLayer ReadLayer(const Context& c, const Json& body, const std::string& where, double duration) {
    if (!body.is_object()) c.Fail(where, "expected an object");
    c.OnlyKeys(body, where,
               {"wave", "start", "length", "volume", "pan", "pulseWidth", "attack", "decay", "release",
                "cutoff", "notes", "noteLength", "frequency", "sweepTo"});
    SoundLayer layer;
    // The contains test has to come first, because operator[] on a const Json must not be given an
    // absent key.
    if (!body.contains("wave") || !body["wave"].is_string()) c.Fail(where, "missing field 'wave' (a string)");
    const auto wave = ParseWave(body["wave"].get<std::string>());
    if (!wave)
        c.Fail(where + ".wave",
               "unknown wave " + body["wave"].dump() + " (known: sine, triangle, saw, square, pulse, noise)");
    layer.wave = *wave;
    layer.start = c.Number(body, "start", where, 0, duration, 0);
    // Start is read first because it sets both the limit and the default here: with a duration of
    // 0.5 and a start of 0.2, length may be at most 0.3 and is 0.3 when left out.
    layer.length = c.Number(body, "length", where, 0.001, duration - layer.start, duration - layer.start);
    layer.volume = static_cast<float>(c.Number(body, "volume", where, 0, 2, layer.volume));
    layer.pan = static_cast<float>(c.Number(body, "pan", where, -1, 1, 0));
    layer.pulseWidth = static_cast<float>(c.Number(body, "pulseWidth", where, 0.05, 0.95, 0.5));
    layer.attack = c.Number(body, "attack", where, 0.0005, 2, layer.attack);
    layer.decay = c.Number(body, "decay", where, 0.001, 10, layer.decay);
    layer.release = c.Number(body, "release", where, 0.001, 2, layer.release);
    layer.cutoff = c.Number(body, "cutoff", where, 40, 20000, layer.cutoff);
    const bool hasNotes = body.contains("notes");
    const bool hasTone = body.contains("frequency");
    // Equal flags mean that both fields are present or neither is, and both cases are refused.
    if (hasNotes == hasTone) c.Fail(where, "give either 'notes' or 'frequency'");
    if (hasNotes) {
        const Json& notes = body["notes"];
        if (!notes.is_array() || notes.empty())
            c.Fail(where + ".notes", "expected a non-empty array of note names");
        for (const Json& n : notes) {
            // An entry that is not a string becomes nullopt, so it fails with the same message as
            // a misspelt note.
            const auto midi = n.is_string() ? ParseNoteName(n.get<std::string>()) : std::nullopt;
            if (!midi) c.Fail(where + ".notes", n.dump() + " is not a note (write e.g. A4, C#5, Eb6)");
            layer.notes.push_back(*midi);
        }
        // By default the notes share the layer evenly: 3 notes in 0.3 s get 0.1 s each. The array
        // was checked to be non-empty, so the divisor is at least 1.
        layer.noteLength =
            c.Number(body, "noteLength", where, 0.005, layer.length, layer.length / notes.size());
    } else {
        layer.frequency = c.Number(body, "frequency", where, 20, 20000, 440);
        layer.sweepTo = c.Number(body, "sweepTo", where, 20, 20000, 0);
    }
    return layer;
}

}  // namespace

SoundEffect ParseSoundEffect(std::string_view jsonText, const std::string& source) {
    Context c{source};
    Json root;
    try {
        root = Json::parse(jsonText);
    } catch (const Json::parse_error& e) {
        throw ComposeError(source + ": not valid JSON: " + e.what());
    }
    if (!root.is_object()) throw ComposeError(source + ": expected an object");
    c.OnlyKeys(root, "", {"name", "duration", "loudness", "layers"});
    SoundEffect effect;
    if (!root.contains("name") || !root["name"].is_string())
        c.Fail("name", "missing field 'name' (a string)");
    effect.name = root["name"].get<std::string>();
    if (!IsSafeName(effect.name)) c.Fail("name", "a sound name is 1 to 64 letters, digits, '_' or '-'");
    effect.duration = c.Number(root, "duration", "", 0.01, kMaxSoundSeconds, 0.5);
    effect.loudness = c.Number(root, "loudness", "", -30, -10, effect.loudness);
    if (!root.contains("layers") || !root["layers"].is_array() || root["layers"].empty())
        c.Fail("layers", "expected a non-empty array of layers");
    for (size_t i = 0; i < root["layers"].size(); ++i)
        effect.layers.push_back(
            ReadLayer(c, root["layers"][i], "layers[" + std::to_string(i) + "]", effect.duration));
    return effect;
}

SoundEffect LoadSoundEffect(const std::filesystem::path& file) {
    // Binary mode hands the parser the file's bytes without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ComposeError(file.string() + ": cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseSoundEffect(text.str(), file.string());
}

}  // namespace sb::compose
