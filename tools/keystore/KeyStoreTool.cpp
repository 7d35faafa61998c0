/*
 * Sets up the cipher pair of a development install and encrypts a plain key store with it. Run
 * first resolves where the store goes and parses the plain store, so bad input stops it before
 * anything is written. It then settles on one pair, from the environment, the data folder or
 * RandomAlphanumeric, and writes the encrypted store last. Without `force`, a store that already
 * opens with the current pair ends the run early.
 */
#include "keystore/KeyStoreTool.h"

#include <openssl/rand.h>

#include <fstream>
#include <sstream>

#include "platform/assets/AssetDatabase.h"
#include "platform/prefs/AtomicFileWriter.h"
#include "platform/prefs/DataDirectory.h"
#include "toolkit/Keys.h"
#include "toolkit/SDKSettings.h"

namespace sb::keystore {
namespace {

Result Fail(std::string message) {
    return {false, std::move(message)};
}

// False means the file could not be opened. An empty file gives true and an empty text, and binary
// mode keeps the bytes unchanged.
bool ReadWhole(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

}  // namespace

// Draws one byte at a time and rejects those past the last full multiple of the alphabet. Of the
// 248 values kept, exactly four lead to each character: 0, 62, 124 and 186 all give 'A', and 150
// gives 'a' (150 % 62 = 26).
std::string RandomAlphanumeric(std::size_t length) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr unsigned kSize = sizeof(kAlphabet) - 1;  // 62
    std::string text;
    while (text.size() < length) {
        unsigned char byte = 0;
        // A failed draw discards what was gathered, so the caller gets an empty text and not a
        // shorter key.
        if (RAND_bytes(&byte, 1) != 1) return {};
        if (byte >= 248) continue;  // 248 = 4 * 62: no bias
        text += kAlphabet[byte % kSize];
    }
    return text;
}

Result Run(const Options& options) {
    namespace fs = std::filesystem;
    // The store goes where the settings asset says.
    AssetDatabase assets(options.assetsDirectory);
    auto settings = assets.LoadResource<SDKSettings>(SDKSettings::ResourcePath);
    if (!settings)
        return Fail("the toolkit settings could not be read from " + options.assetsDirectory.string());
    if (settings->textKeys().Empty()) return Fail("the toolkit settings name no key store");
    auto target = assets.Resolve(settings->textKeys());
    if (!target) return Fail("the key store reference is unusable: " + target.Error().Message());

    std::string plain;
    if (!ReadWhole(options.plainStore, plain)) return Fail("cannot read " + options.plainStore.string());
    auto keys = Keys::Parse(plain);
    if (!keys) return Fail(options.plainStore.string() + " is not a key store: " + keys.Error().what);

    // The pair: the environment's when set (it wins in the game too), else the local file's, unless a
    // new one is asked for; a new one goes to the local file.
    const bool fromEnvironment =
        options.environment && (options.environment(EncryptionKeySource::kKeyVariable) ||
                                options.environment(EncryptionKeySource::kIvVariable));
    EncryptionKeySource::Result current =
        EncryptionKeySource::Load(options.dataDirectory, options.environment);
    // Falling back to a new local pair would be no help here, because the environment's setting
    // would still win over it.
    if (fromEnvironment && !current.encryption) return Fail(current.error);
    std::string done;
    std::optional<Encryption> cipher;
    // An environment pair is kept even with `force`, which then only makes the store be written
    // again. A new pair is made when `force` is given without an environment pair, or when no
    // local pair could be loaded.
    if (current.encryption && (fromEnvironment || !options.force)) {
        // A store written for another data folder's key is written again for this one.
        std::string existing;
        if (!options.force && ReadWhole(target.Value(), existing)) {
            // The store is written below with a newline at its end, which is not part of the
            // cipher text.
            while (!existing.empty() && (existing.back() == '\n' || existing.back() == '\r'))
                existing.pop_back();
            auto plainStore = current.encryption->AESDecryption(existing);
            // Decrypting is not proof enough, so the result must also parse as a key store. Its
            // keys are not compared with the plain store: after editing that one, `force` is
            // needed to bring the change into the assets.
            if (plainStore && Keys::Parse(plainStore.Value()))
                return {true, "already set up: the key is set and the store opens with it"};
        }
        cipher = std::move(current.encryption);
        done = fromEnvironment ? "used the environment's key" : "kept the key already set";
    } else {
        std::string error;
        cipher = Encryption::Make(RandomAlphanumeric(Encryption::kKeyLength),
                                  RandomAlphanumeric(Encryption::kIvLength), error);
        if (!cipher) return Fail("could not generate a key: " + error);
        if (std::string dirError = DataDirectory::Ensure(options.dataDirectory); !dirError.empty())
            return Fail(dirError);
        // The pair is saved before the store is encrypted. If a later step fails, the next run
        // finds this pair, sees that the store does not open with it and encrypts again.
        if (std::string writeError = EncryptionKeySource::Write(options.dataDirectory, *cipher);
            !writeError.empty())
            return Fail(writeError);
        done =
            "wrote a new random key to " + (options.dataDirectory / EncryptionKeySource::kFileName).string();
    }

    // Encrypts the parsed keys written out again as JSON, not the file's own bytes, so its layout
    // is not carried over.
    auto encrypted = cipher->AESEncryption(keys.Value().ToJson().dump());
    if (!encrypted) return Fail("could not encrypt the store: " + encrypted.Error());
    if (std::string writeError = AtomicFileWriter::Write(target.Value(), encrypted.Value() + "\n", 0644);
        !writeError.empty())
        return Fail(writeError);
    return {true, done + "; encrypted " + std::to_string(keys.Value().keys.size()) + " keys into " +
                      target.Value().string()};
}

}  // namespace sb::keystore
