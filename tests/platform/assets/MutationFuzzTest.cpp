// Robustness of every loader: valid files of every format are mutated at random (fields deleted,
// values replaced by other types and extremes, bytes flipped, inserted and cut, files truncated) and
// fed to every reader. A reader must return a record or an error naming its file, never crash (the
// ASan build runs this too), and a record it accepts must write back and read again unchanged.
// Bounded by a time budget of about two seconds; the seed is fixed, so a failure reproduces.
#include <chrono>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "AssetTestData.h"
#include "economy/SkinCollection.h"
#include "economy/SkinSettings.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/LevelsCollection.h"
#include "gameplay/StyleSettings.h"
#include "platform/assets/JsonReader.h"
#include "services/FxSettings.h"
#include "services/SoundSettings.h"
#include "toolkit/Keys.h"
#include "toolkit/SDKSettings.h"
#include "ui/framework/DialogScreenSettings.h"
#include "ui/framework/ViewsStorage.h"

namespace sb {
namespace {

using Json = nlohmann::json;

// Reads `doc` with one format; returns false (with a message) if the reader misbehaved.
using Check = std::function<bool(const Json& doc, std::string& why)>;

// Wraps one record type as a Check, so that unrelated types fit in one list. T needs FromJson,
// ToJson and an equality operator. A refusal counts as good behaviour as long as its error names
// the file and says something; an accepted record must then survive being written and read again.
template <class T>
Check CheckOf() {
    return [](const Json& doc, std::string& why) {
        AssetSource src{"fuzz.json", "fuzz"};
        auto r = T::FromJson(doc, src);
        if (!r.Ok()) {
            if (r.Error().file != "fuzz.json" || r.Error().what.empty()) {
                why = "error without file or expectation: " + r.Error().Message();
                return false;
            }
            return true;
        }
        // Goes through text instead of handing the JSON tree straight back, so whatever is lost or
        // altered in printing, such as a float's digits, is part of the comparison.
        auto again = T::FromJson(Json::parse(r->ToJson().dump()), src);
        if (!again.Ok() || !(again.Value() == r.Value())) {
            // When the second read succeeds but differs, the input document is reported; when it
            // fails, its own error says more.
            why =
                "accepted record does not round-trip: " + (again.Ok() ? doc.dump() : again.Error().Message());
            return false;
        }
        return true;
    };
}

// Built on the first call and reused in every round. Each document goes to all of these readers,
// whatever format it came from, so a reader also meets well-formed files meant for another one. A
// new record format joins the fuzzing by being added here and to the fixtures.
const std::vector<Check>& Checks() {
    static const std::vector<Check> checks = {CheckOf<LevelDataset>(),         CheckOf<LevelsCollection>(),
                                              CheckOf<StyleSettings>(),        CheckOf<SkinSettings>(),
                                              CheckOf<SkinCollection>(),       CheckOf<ViewsStorage>(),
                                              CheckOf<DialogScreenSettings>(), CheckOf<SDKSettings>(),
                                              CheckOf<FxSettings>(),           CheckOf<SoundSettings>()};
    return checks;
}

// Paths are relative to the test data folder. The key store's file is included although it has no
// entry in Checks, because Keys::Parse is called separately on every text.
const char* const kFixtures[] = {"Tracks/Dawn.json",
                                 "Tracks/Catalogue.json",
                                 "Styles/Neon.json",
                                 "Skins/Red.json",
                                 "Skins/Catalogue.json",
                                 "Services/Fx.json",
                                 "Services/Sounds.json",
                                 "Keys/Decrypted.json",
                                 "Resources/Module.Ui/ViewsStorage.json",
                                 "Resources/Module.Ui/DialogScreenSettings.json",
                                 "Resources/TarnGames/SdkKeySettings.json"};

// Makes random changes at two levels. Tree changes keep the document valid JSON and so reach the
// record readers, while text changes mostly exercise the parser. Both draw from one generator, so
// adding or removing a draw shifts everything that follows for a given seed.
class Mutator {
public:
    explicit Mutator(uint64_t seed) : rng_(seed) {}

    // Gives a number from 0 to n - 1, or 0 when n is 0, which avoids a division by zero. It takes
    // the remainder of the raw output because the standard fixes the sequence of mt19937_64 but
    // not the results of its distributions.
    uint64_t Below(uint64_t n) { return n ? rng_() % n : 0; }

    // A structural change somewhere in the document.
    void MutateTree(Json& doc) {
        // The list is collected again for each change, since an earlier one may have removed or
        // replaced nodes. It holds at least the root, so the pick below has something to choose
        // from.
        std::vector<Json::json_pointer> nodes;
        Collect(doc, Json::json_pointer(), nodes);
        Json::json_pointer at = nodes[Below(nodes.size())];
        switch (Below(5)) {
            case 0:  // delete it
                // The root has no parent to be erased from, so picking it here leaves the document
                // as it was.
                if (!at.empty()) {
                    Json& parent = doc[at.parent_pointer()];
                    // A pointer's last part is text. For an array it has to become an index,
                    // because erasing by key works on objects only.
                    if (parent.is_array())
                        parent.erase(std::stoul(at.back()));
                    else
                        parent.erase(at.back());
                }
                break;
            case 1:  // another type or an extreme value
                // The root can be picked too, and then the whole document becomes a single odd
                // value.
                doc[at] = OddValue();
                break;
            case 2:  // duplicate or reverse an array
                if (doc[at].is_array() && !doc[at].empty()) {
                    if (Below(2))
                        doc[at].push_back(doc[at][Below(doc[at].size())]);
                    else
                        std::reverse(doc[at].begin(), doc[at].end());
                }
                break;
            case 3:  // an unexpected field
                if (doc[at].is_object()) doc[at]["extra"] = OddValue();
                break;
            default:  // nudge a number
                // Flips the sign and steps past zero, so 3 becomes -4 and 0 becomes -1. The result
                // is stored as a floating-point number, which also tests integer fields with
                // integral floats.
                if (doc[at].is_number()) doc[at] = doc[at].get<double>() * -1.0 - 1.0;
                break;
        }
    }

    // A change to the bytes of the text.
    void MutateText(std::string& text) {
        if (text.empty()) return;
        switch (Below(4)) {
            case 0:
                // Flips a single bit, so the byte is certain to change. Flipping bit 5 of '{'
                // (0x7B), for instance, gives '[' (0x5B).
                text[Below(text.size())] ^= static_cast<char>(1 << Below(8));
                break;
            case 1:
                // The new length is below the old one, so this cuts at least one byte and may
                // leave the text empty. The check at the top covers a further change after that.
                text.resize(Below(text.size()));
                break;
            case 2:
                // The literal has 14 characters, and index 14 is its terminating NUL, so a zero
                // byte can be inserted as well. The others are JSON punctuation, parts of numbers
                // and two bytes that are not valid UTF-8 by themselves.
                text.insert(Below(text.size()), 1, "{}[]\",:0-e.\\\x80\xff"[Below(15)]);
                break;
            default:
                // Removes up to 7 bytes; erase stops at the end of the text when fewer remain.
                text.erase(Below(text.size()), Below(8));
                break;
        }
    }

private:
    // Lists a pointer to every node, parents before children. For {"a": [1]} it gives the root, /a
    // and /a/0.
    static void Collect(const Json& j, const Json::json_pointer& at, std::vector<Json::json_pointer>& out) {
        out.push_back(at);
        if (j.is_object())
            for (auto it = j.begin(); it != j.end(); ++it)
                Collect(*it, at / it.key(), out);
        else if (j.is_array())
            for (size_t i = 0; i < j.size(); ++i)
                Collect(j[i], at / i, out);
    }

    // The integers sit on and just past the 32-bit limits and at the top of unsigned 64 bits. 1e39
    // fits a double but not a float. The strings include unusable paths and real enum names, and
    // the arrays of two and three numbers have the shape of vectors.
    Json OddValue() {
        static const Json values[] = {nullptr,
                                      true,
                                      false,
                                      0,
                                      -1,
                                      2147483647,
                                      2147483648LL,
                                      -2147483649LL,
                                      18446744073709551615ULL,
                                      0.5,
                                      -0.0,
                                      1e39,
                                      -1e308,
                                      "",
                                      "x",
                                      "../../etc",
                                      "/abs",
                                      "Simple",
                                      "Finish",
                                      Json::array(),
                                      Json::array({1, 2}),
                                      Json::object(),
                                      Json::array({nullptr}),
                                      Json::array({1, 2, 3})};
        return values[Below(std::size(values))];
    }

    std::mt19937_64 rng_;
};

TEST(MutationFuzz, LoadersReturnARecordOrAnErrorOnAnyInput) {
    std::vector<std::string> texts;
    for (const char* f : kFixtures)
        texts.push_back(test::ReadText(test::DataDir() / f));

    Mutator m(20240607);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    size_t rounds = 0, parsed = 0;
    std::string why;
    // Time normally ends the loop and the round count caps it on a fast machine. A slower machine
    // runs fewer rounds of the same sequence.
    while (std::chrono::steady_clock::now() < deadline && rounds < 200000) {
        ++rounds;
        // A copy, so each round starts again from an intact fixture and damage does not pile up
        // between rounds.
        std::string text = texts[m.Below(texts.size())];
        if (m.Below(2)) {
            Json doc = Json::parse(text);
            for (uint64_t n = 1 + m.Below(3); n > 0; --n)
                m.MutateTree(doc);
            // Printed back to text so that both kinds of mutation take the same path through the
            // key reader and ParseJson.
            text = doc.dump();
        } else {
            for (uint64_t n = 1 + m.Below(3); n > 0; --n)
                m.MutateText(text);
        }
        // The key store reader takes text.
        auto keys = Keys::Parse(text);
        if (!keys.Ok()) {
            ASSERT_FALSE(keys.Error().what.empty());
        }

        auto doc = ParseJson(text, "fuzz.json");
        if (!doc.Ok()) {
            ASSERT_EQ(doc.Error().file, "fuzz.json");
            continue;
        }
        ++parsed;
        for (const auto& check : Checks())
            ASSERT_TRUE(check(doc.Value(), why)) << why << "\ninput: " << text;
    }
    // Guards against a run that proves nothing: if nearly every text failed to parse, the record
    // readers would hardly have been called.
    EXPECT_GT(parsed, 100u);
    std::printf("mutation rounds: %zu (%zu parsed as JSON)\n", rounds, parsed);
}

}  // namespace
}  // namespace sb
