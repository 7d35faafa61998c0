// Event names built from the enumerations: member names, type then action, no separator.
#include <gtest/gtest.h>

#include "toolkit/AdEventsNameCreator.h"

namespace sb {
namespace {

TEST(AdEventsNameCreator, NamesAreTheMemberNamesTypeThenAction) {
    EXPECT_EQ(AdEventsNameCreator::GetName(GameLoopEnum::Fail), "Fail");
    EXPECT_EQ(AdEventsNameCreator::GetName(GameLoopEnum::SubscriptionClosed), "SubscriptionClosed");
    EXPECT_EQ(AdEventsNameCreator::GetName(AdTypes::Rewarded, AdActionsEnum::RewardRecieved),
              "RewardedRewardRecieved");
    EXPECT_EQ(AdEventsNameCreator::GetName(AdTypes::Interstitial, AdActionsEnum::Hiden), "InterstitialHiden");
    EXPECT_EQ(AdEventsNameCreator::GetName(AdTypes::Banner, AdActionsEnum::Undefined), "BannerUndefined");
}

}  // namespace
}  // namespace sb
