// Web addresses the desktop may open, the attribution log (never its key), and the local services
// installed together without replacing one a test put in first.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsTestFolder.h"
#include "platform/sdk/IUrlOpener.h"
#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/LocalAttribution.h"
#include "platform/sdk/LocalSdk.h"
#include "platform/sdk/RemoteConfigFile.h"

namespace sb {
namespace {

// Exercises the address check as a plain function over a table, then the local services inside a
// World. Each service test builds its own World, installs into it, and reads state back through
// the reference that Install returned or through World::Service. Log text is inspected with a
// LogCapture that has to exist before the calls whose output matters.
TEST(IsWebAddress, OnlyHttpAndHttpsWithAHost) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://example.com", true},
        {"https://user@example.com:8443/p?q=1#x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:80/", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--new-window", false},
        {"https://ex\xc3\xa4mple.com", false},
        {"", false},
        {"ftp://example.com", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebAddress(c.url), c.ok) << c.url;
    // The prefix has 20 characters, so this address has 2120. Every character is acceptable in
    // itself, which leaves the length as the reason to refuse it.
    EXPECT_FALSE(IsWebAddress("https://example.com/" + std::string(2100, 'a')));
}

TEST(LocalAttribution, LogsItsStartButNeverTheKey) {
    World world;
    LocalAttribution& attribution = LocalAttribution::Install(world);
    LogCapture log;
    attribution.StartSdk();
    EXPECT_FALSE(attribution.IsStarted()) << "start before set-up";
    attribution.InitSdk("DEV-KEY-1234", "");
    attribution.StartSdk();
    // Switched on before the lines are scanned, so anything debug mode logs is searched too.
    attribution.SetIsDebug(true);
    EXPECT_TRUE(attribution.IsStarted());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[Attribution] started"));
    // Searches for the first part of the key only, so a key logged in shortened form fails as
    // well.
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find("DEV-KEY"), std::string::npos) << line.text;
}

TEST(LocalSdk, InstallsWhatIsMissingOnly) {
    testing::PrefsTestFolder dir;
    World world;
    // Compared by address below: a replacement built from the headless options would be another
    // object.
    AdSimulator& mine = AdSimulator::Install(world, AdSimulatorOptions::Desktop());
    InstallLocalSdk(world, {dir / "data", AdSimulatorOptions::Headless()});
    EXPECT_EQ(world.Service<IAdService>(), &mine);
    EXPECT_NE(world.Service<IAnalyticsService>(), nullptr);
    EXPECT_NE(world.Service<IRemoteConfigService>(), nullptr);
    EXPECT_NE(world.Service<IAttributionService>(), nullptr);
    // The test never creates this folder itself, so it has to come from the installation.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
}

}  // namespace
}  // namespace sb
