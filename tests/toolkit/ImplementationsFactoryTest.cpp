// The implementation factory: a component offered in place of an implementation is borrowed when it
// implements the interface (and reads as none once destroyed), otherwise the toolkit's own is made.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "toolkit/ImplementationsFactory.h"
#include "toolkit/ToolkitFixture.h"
#include "toolkit/adapters/ApplovingAds.h"
#include "toolkit/adapters/GameAnalyticsEvents.h"

namespace sb::testing {
namespace {

// Checks how the factory chooses between an offered scene component and an implementation of its
// own, and what the returned holder reports in both cases. One component that implements two
// interfaces is offered to two factory calls, and another that implements neither forces the
// fallback. The first is then destroyed through its game object, to show that a borrowed holder
// and a view made from it both notice.
class SceneAds final : public Component, public IInterstial, public IDesignEvent {
public:
    void ShowInterstitial(std::string_view) override {}
    void SendDesignEvent(std::string_view, const std::map<std::string, std::string>&) override {}
};
class Unrelated final : public Component {};

class ImplementationsFactoryTest : public ToolkitFixture {};

TEST_F(ImplementationsFactoryTest, AnOfferedComponentIsBorrowedOnlyWhenItImplementsTheInterface) {
    Install();
    GameObject& go = world().CreateObject("ads");
    SceneAds& scene = go.Add<SceneAds>();
    Unrelated& unrelated = go.Add<Unrelated>();

    Implementation<IInterstial> borrowed =
        ImplementationsFactory::CreateInterstitialImplementation(world(), &scene);
    EXPECT_TRUE(borrowed.IsBorrowed());
    // The component has several bases, so the cast names the subobject whose address the holder
    // must return.
    EXPECT_EQ(borrowed.Get(), static_cast<IInterstial*>(&scene));
    EXPECT_FALSE(borrowed.As<IRewardedAd>()) << "the component is not a rewarded implementation";

    // This is a live component, so the fallback comes from the missing interface and not from a
    // null argument, which the last factory call covers.
    Implementation<IInterstial> own =
        ImplementationsFactory::CreateInterstitialImplementation(world(), &unrelated);
    EXPECT_FALSE(own.IsBorrowed());
    EXPECT_NE(dynamic_cast<ApplovingAds*>(own.Get()), nullptr);

    Implementation<IDesignEvent> design =
        ImplementationsFactory::CreateDesignEventsImplementation(world(), &scene);
    EXPECT_TRUE(design.IsBorrowed());
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "Done"));
    // The holder is a temporary that lives to the end of the full expression, long enough for the
    // cast to inspect its object.
    EXPECT_NE(dynamic_cast<GameAnalyticsEvents*>(
                  ImplementationsFactory::CreateDesignEventsImplementation(world(), nullptr).Get()),
              nullptr);

    ImplementationRef<IInterstial> view = borrowed.As<IInterstial>();
    world().Destroy(go);
    // One frame runs before the checks, so they do not require the holder to read as null straight
    // after Destroy.
    world().StepFrames(1);
    EXPECT_EQ(borrowed.Get(), nullptr) << "a destroyed component reads as none";
    EXPECT_EQ(view.Get(), nullptr);
}

}  // namespace
}  // namespace sb::testing
