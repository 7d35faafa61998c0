// The consent window: continue calls the callback once and removes the window; the privacy-policy
// button opens the address (twice when pressed twice) and keeps the window; an address that is not
// http or https is never handed to the opener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/IUrlOpener.h"
#include "platform/ui/Button.h"
#include "toolkit/UserConsentUI.h"

namespace sb {
namespace {

class RecordingOpener final : public IUrlOpener {
public:
    bool OpenUrl(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

struct ConsentWindow {
    ConsentWindow() : opener(world.InstallService<IUrlOpener>(std::make_unique<RecordingOpener>())) {
        root = &world.Spawn(MakeUserConsentTemplate());
        ui = root->Find<UserConsentUI>();
        std::vector<Button*> buttons;
        root->FindAllInChildren<Button>(buttons);
        for (Button* b : buttons)
            (b->Owner().Name() == "Continue" ? accept : privacy) = b;
    }
    World world;
    IUrlOpener& opener;
    GameObject* root = nullptr;
    UserConsentUI* ui = nullptr;
    Button* accept = nullptr;
    Button* privacy = nullptr;
    std::vector<std::string>& Opened() { return static_cast<RecordingOpener&>(opener).opened; }
};

TEST(UserConsentUI, PrivacyPolicyOpensTheAddressAndContinueCloses) {
    ConsentWindow w;
    ASSERT_NE(w.ui, nullptr);
    ASSERT_NE(w.accept, nullptr);
    ASSERT_NE(w.privacy, nullptr);
    EXPECT_TRUE(w.root->KeptAcrossScenes());
    int accepted = 0;
    w.ui->SetUp("https://skybeat.example.org/privacy", [&] { ++accepted; });
    w.privacy->Press();
    w.privacy->Press();
    w.world.StepFrames(1);
    EXPECT_EQ(w.Opened(), (std::vector<std::string>{"https://skybeat.example.org/privacy",
                                                    "https://skybeat.example.org/privacy"}));
    EXPECT_FALSE(w.root->IsDestroyPending());
    Ref<GameObject> root(w.root);
    w.accept->Press();
    w.accept->Press();  // a second tap in the same frame does not accept twice
    EXPECT_EQ(accepted, 1);
    w.world.StepFrames(1);
    EXPECT_EQ(root.Get(), nullptr);
}

TEST(UserConsentUI, OnlyWebAddressesReachTheOpener) {
    for (const char* link :
         {"file:///etc/passwd", "--version", "", "javascript:alert(1)", "https://x.org/a b"}) {
        ConsentWindow w;
        w.ui->SetUp(link, nullptr);
        w.privacy->Press();
        EXPECT_TRUE(w.Opened().empty()) << link;
        w.accept->Press();  // no callback given: closes all the same
        w.world.StepFrames(1);
    }
}

}  // namespace
}  // namespace sb
