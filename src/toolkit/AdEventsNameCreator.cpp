/*
 * Maps enumeration members to fixed texts and joins them into event names. The texts are string
 * literals, so the returned views stay valid for the whole run.
 */
#include "toolkit/AdEventsNameCreator.h"

namespace sb {

// The switch has no default case, so a compiler that checks switches over enumerations can point
// out a member without a name. Values outside the enumeration reach the empty return.
std::string_view MemberName(GameLoopEnum value) {
    switch (value) {
        case GameLoopEnum::Start:
            return "Start";
        case GameLoopEnum::Win:
            return "Win";
        case GameLoopEnum::Fail:
            return "Fail";
        case GameLoopEnum::Init:
            return "Init";
        case GameLoopEnum::SubscriptionClosed:
            return "SubscriptionClosed";
        case GameLoopEnum::SubscriptionShow:
            return "SubscriptionShow";
    }
    return {};
}

std::string_view MemberName(AdTypes value) {
    switch (value) {
        case AdTypes::Banner:
            return "Banner";
        case AdTypes::Interstitial:
            return "Interstitial";
        case AdTypes::Rewarded:
            return "Rewarded";
    }
    return {};
}

// These texts become part of event names, so changing even one letter renames the event for
// whoever spells it out.
std::string_view MemberName(AdActionsEnum value) {
    switch (value) {
        case AdActionsEnum::Undefined:
            return "Undefined";
        case AdActionsEnum::Clicked:
            return "Clicked";
        case AdActionsEnum::Shown:
            return "Shown";
        case AdActionsEnum::Failed:
            return "Failed";
        case AdActionsEnum::RewardRecieved:
            return "RewardRecieved";
        case AdActionsEnum::Request:
            return "Request";
        case AdActionsEnum::Loaded:
            return "Loaded";
        case AdActionsEnum::Hiden:
            return "Hiden";
    }
    return {};
}

std::string AdEventsNameCreator::GetName(GameLoopEnum gameLoopAction) {
    return std::string(MemberName(gameLoopAction));
}

// Banner with Loaded gives "BannerLoaded". A value outside its enumeration adds nothing, so an
// unknown action would leave just "Banner".
std::string AdEventsNameCreator::GetName(AdTypes adType, AdActionsEnum action) {
    std::string name(MemberName(adType));
    name += MemberName(action);
    return name;
}

}  // namespace sb
