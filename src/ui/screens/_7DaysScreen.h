// The daily rewards ("7Days"): a fixed series of seven prizes, one per calendar day on which the
// player claims. "DAILY_COUNT" counts the prizes taken (the index of the next one) and
// "LAST_DATE_7DAYS" holds the local date of the last claim as "dd/MM/yyyy"; a claim is possible
// whenever today's text differs from it, so missed days lose nothing and a clock set back allows a
// claim too. A claim stores the date the screen was opened on; a screen left open past midnight
// then offers the new date's prize once, dated that day, and no more. A coin prize can be doubled by a
// rewarded advert ("DOUBLE_7DAYS_REWARD"). The main menu shows it with itself as the data and is told after
// each claim.
//
// Stored values may come from an edited or older file: a stored date that is not a date counts as no
// claim (logged); a count below 0 reads as 0 and one above 7 as 7 (logged); with no prize left to
// give only the close button shows.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "ui/framework/AnimatedScreen.h"

namespace sb {

class Button;
class PrizeField;
class UiGroup;

class _7DaysScreen final : public AnimatedScreen {
public:
    static constexpr std::string_view kKey = "7Days";
    static constexpr std::string_view kCountKey = "DAILY_COUNT";
    static constexpr std::string_view kDateKey = "LAST_DATE_7DAYS";
    static constexpr std::string_view kDateFormat = "dd/MM/yyyy";
    static constexpr std::string_view kDoublePlacement = "DOUBLE_7DAYS_REWARD";
    static constexpr std::string_view kClosePlacement = "7DAYS_CLOSE";
    static constexpr int kPrizeCount = 7;

    struct Parts {
        UiGroup* groupButtons = nullptr;
        Button* closeButton = nullptr;
        Button* claimButton = nullptr;
        Button* doubleButton = nullptr;
        std::vector<PrizeField*> prizes;
    };
    void SetParts(Parts parts);

    std::string_view ScreenKey() const override { return kKey; }
    std::string_view TypeName() const override { return "_7DaysScreen"; }

    void Claim();
    void DoubleClaim();
    void Exit();

    // ---- reading ----
    int CountDays() const { return _countDays; }
    const std::string& DateText() const { return _dateTimeString; }
    const Parts& GetParts() const { return parts_; }
    // The stored count, read as the screen reads it (see above).
    static int StoredCount(World& world);

protected:
    void OnDataSet(const std::any& data) override;
    void InitializeButtons() override;
    void DeinitializeButtons() override {}
    void OnDestroy() override;

private:
    void CheckButtons();
    void OpenCurrentReward(int multiply);
    std::string Today() const;
    PrizeField* CurrentPrize() const;

    Parts parts_;
    int _countDays = 0;
    std::string _dateTimeString;
    Ref<AnimatedScreen> _mainMenuScreen;
    bool wired_ = false;
};

}  // namespace sb
