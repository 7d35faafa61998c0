// keystore: gives a development install its own key-store key (see KeyStoreTool.h).
//   keystore [--data-dir DIR] [--assets DIR] [--store FILE] [--force]
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "keystore/KeyStoreTool.h"

// Fills the options with defaults, lets the arguments override them, and hands over to Run. The
// exit code is 0 for success or help, 1 when Run fails and 2 for a wrong command line, in which
// case Run is never called.
int main(int argc, char** argv) {
    sb::keystore::Options options;
    options.dataDirectory = sb::DefaultDataDir();
    options.assetsDirectory = std::string(SKYBEAT_SOURCE_DIR) + "/assets";
    options.plainStore = std::string(SKYBEAT_SOURCE_DIR) + "/tools/keystore/demo_keys.json";
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option as its value and moves `i` onto it, so the loop does
        // not read it again as an option. At the end of the list it returns false and leaves the
        // default untouched.
        auto next = [&](std::filesystem::path& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        bool ok = true;
        if (a == "--data-dir")
            ok = next(options.dataDirectory);
        else if (a == "--assets")
            ok = next(options.assetsDirectory);
        else if (a == "--store")
            ok = next(options.plainStore);
        else if (a == "--force")
            options.force = true;
        else if (a == "--help" || a == "-h") {
            std::puts(
                "Usage: keystore [--data-dir DIR] [--assets DIR] [--store FILE] [--force]\n"
                "Sets up the toolkit's key-store key for a development install: a random key in\n"
                "DIR/sdk_keys.json (unless one is set) and the store FILE (default: the demo store)\n"
                "encrypted with it into the assets. --force makes a new key and store.");
            // Leaves at once, so arguments after the help option are not checked.
            return 0;
        } else {
            std::fprintf(stderr, "keystore: unknown option '%s' (see --help)\n", a.c_str());
            return 2;
        }
        // `a` still refers to the option here, even when `next` has moved `i`, so the message
        // names the right one.
        if (!ok) {
            std::fprintf(stderr, "keystore: %s needs a value\n", a.c_str());
            return 2;
        }
    }
    sb::keystore::Result result = sb::keystore::Run(options);
    std::fprintf(result.ok ? stdout : stderr, "keystore: %s\n", result.message.c_str());
    return result.ok ? 0 : 1;
}
