// The wallet: the balance read from a store the player may have edited, withdrawals at and below the
// balance, which operations save, the run's pick-ups, and sums that would leave the 32-bit range.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "economy/CoinsManager.h"
#include "economy/EconomyTestWorld.h"
#include "economy/WholeNumber.h"
#include "platform/core/Log.h"

namespace sb {
namespace {

// Checks the wallet against a real preferences store in a scratch folder. Most tests seed the
// store, call Open and then compare the wallet's amounts, the values collected in raised, and what
// OnDisk reads back, which shows saved values only. The table tests wipe the folder and clear
// raised for each case, so no case sees the one before it. Wipe and Restart replace the world, so
// a wallet reference taken earlier must not be used after them.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

struct Wallet : ::testing::Test, test::EconomyTestWorld {
    // Starts a wallet the way the scene does (created, then its first frame) and records what it raises.
    CoinsManager& Open() {
        CoinsManager& wallet = world->CreateObject("Coins").Add<CoinsManager>();
        // Subscribed before the first frame, so that anything announced while the balance is being
        // read would be recorded too.
        wallet.OnChangeAmount.Add([this](int32_t amount) { raised.push_back(amount); });
        world->StepFrames(1);
        return wallet;
    }
    // Collects across every wallet opened in a test, in the order raised, until it is cleared.
    std::vector<int32_t> raised;
};

TEST(WholeNumber, ReadsSignedDecimalsWithSurroundingSpaceOnly) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // The limits are tried on both sides: 2147483647 is read and 2147483648 is not. The longest
    // text is beyond 64 bits as well, so a wider intermediate type alone would not catch it.
    const Case cases[] = {
        {"500", 500},
        {" -20 ", -20},
        {"+7", 7},
        {"\t3\n", 3},
        {"007", 7},
        {"-2147483648", kMin},
        {"2147483647", kMax},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"- 5", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"1.5", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999", std::nullopt},
        {"99999999999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        WholeNumberParse r = ParseWholeNumber(c.text);
        EXPECT_EQ(r.value, c.value);
        // Value and error exclude each other: the error text is empty exactly when there is a
        // value.
        EXPECT_EQ(r.error.empty(), c.value.has_value());
    }
}

TEST_F(Wallet, BalanceComesFromTheStoreWhateverThePlayerPutThere) {
    struct Case {
        const char* what;
        std::optional<PreferenceValue> stored;  // none: a fresh install
        int32_t balance;
        bool logged;
    };
    const Case cases[] = {
        {"fresh install", std::nullopt, 100, false},
        {"a stored balance", PreferenceValue{int32_t{250}}, 250, false},
        {"zero", PreferenceValue{int32_t{0}}, 0, false},
        {"below zero, as a cheat may leave it", PreferenceValue{int32_t{-20}}, -20, true},
        {"a whole number stored as text", PreferenceValue{std::string(" 300 ")}, 300, true},
        {"text that is no number", PreferenceValue{std::string("lots")}, 100, true},
        {"text beyond 32 bits", PreferenceValue{std::string("99999999999")}, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wipe();
        raised.clear();
        if (c.stored) {
            // The stored type decides the setter, so that a number kept as text really reaches the
            // wallet as text.
            if (const auto* i = std::get_if<int32_t>(&*c.stored))
                Prefs().SetInt(CoinsManager::LABEL, *i);
            else
                Prefs().SetString(CoinsManager::LABEL, std::get<std::string>(*c.stored));
        }
        LogCapture log;
        CoinsManager& wallet = Open();
        EXPECT_EQ(wallet.CoinsAmount(), c.balance);
        EXPECT_EQ(wallet.ClaimCoins(), 0);
        // Either level will do, but a doubtful value must give exactly one line and a good one
        // none.
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), c.logged ? 1u : 0u);
        EXPECT_TRUE(raised.empty()) << "reading the balance announces nothing";
        if (c.stored) {
            // The comparison includes the type: " 300 " must still be text with its spaces,
            // although the wallet reports 300.
            EXPECT_EQ(Prefs().Values().at("COINS"), *c.stored) << "nothing is rewritten by reading";
        }
    }
}

TEST_F(Wallet, WithdrawTakesExactlyWhatTheBalanceCovers) {
    struct Case {
        int32_t balance;
        int32_t amount;
        bool taken;
        int32_t after;
    };
    const Case cases[] = {
        {100, 100, true, 0},     // the exact balance
        {100, 99, true, 1},      //
        {99, 100, false, 99},    // one short
        {100, 0, true, 100},     // nothing to pay
        {-5, 0, false, -5},      // a wallet below zero cannot pay even nothing
        {100, -50, false, 100},  // a negative price would add coins
        {kMax, kMax, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " - " + std::to_string(c.amount));
        Wipe();
        raised.clear();
        Prefs().SetInt("COINS", c.balance);
        // Saved before opening, so that after a refused withdrawal the file still holds the seeded
        // balance to compare with.
        Prefs().Save();
        CoinsManager& wallet = Open();
        EXPECT_EQ(wallet.TryWithdraw(c.amount), c.taken);
        EXPECT_EQ(wallet.CoinsAmount(), c.after);
        // No case ends at 12345, so a missing entry cannot pass for a saved one.
        EXPECT_EQ(OnDisk().GetInt("COINS", 12345), c.after) << "a withdrawal is saved at once";
        if (c.taken) {
            // Paying 0 counts as a withdrawal too and raises the unchanged 100.
            EXPECT_EQ(raised, std::vector<int32_t>{c.after});
        } else {
            EXPECT_TRUE(raised.empty()) << "a refused withdrawal raises nothing";
        }
    }
}

TEST_F(Wallet, PickUpsCountForTheRunAndAreKeptOnlyBySaving) {
    CoinsManager& wallet = Open();
    wallet.AddCoins(6);
    wallet.AddCoins(6);
    // A fresh install starts at 100, so two pick-ups of 6 make 112.
    EXPECT_EQ(wallet.CoinsAmount(), 112);
    EXPECT_EQ(wallet.ClaimCoins(), 12);
    EXPECT_EQ(raised, (std::vector<int32_t>{106, 112}));
    EXPECT_FALSE(Prefs().HasKey("COINS")) << "AddCoins does not write the store";
    // The text is also empty when there is no file at all.
    EXPECT_EQ(PrefsFileText(), "");

    // This saves the whole balance, so the 12 picked up earlier reach the disk as well: 112 + 50 =
    // 162.
    wallet.AddCoinsAndSave(50);
    EXPECT_EQ(wallet.CoinsAmount(), 162);
    EXPECT_EQ(wallet.ClaimCoins(), 12) << "coins given with saving are not the run's pick-ups";
    EXPECT_EQ(OnDisk().GetInt("COINS", 0), 162);

    wallet.AddCoins(6);
    Restart();  // a reload after a fall: the unsaved pick-up is gone, the new run has claimed nothing
    CoinsManager& next = Open();
    EXPECT_EQ(next.CoinsAmount(), 162);
    EXPECT_EQ(next.ClaimCoins(), 0);
}

TEST_F(Wallet, CoinsAddedBeforeTheFirstFrameAreNotThisRunsPickUps) {
    // Created directly because Open would already step the first frame. The 6 coins stay in the
    // balance, 100 + 6, but that frame leaves the run's count at 0.
    CoinsManager& wallet = world->CreateObject("Coins").Add<CoinsManager>();
    wallet.AddCoins(6);
    world->StepFrames(1);
    EXPECT_EQ(wallet.CoinsAmount(), 106);
    EXPECT_EQ(wallet.ClaimCoins(), 0);
}

TEST_F(Wallet, SumsOutsideThe32BitRangeAreCappedWithALogLine) {
    struct Case {
        const char* what;
        int32_t balance;
        int32_t amount;
        bool save;
        int32_t after;
    };
    const Case cases[] = {
        {"a pick-up at the top", kMax - 1, 6, false, kMax},
        {"a gift at the top", kMax, kMax, true, kMax},
        {"a cheat far below zero", -10, kMin, true, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wipe();
        raised.clear();
        Prefs().SetInt("COINS", c.balance);
        CoinsManager& wallet = Open();
        // Started after Open, because opening with -10 logs a line of its own that would spoil the
        // count of one.
        LogCapture log;
        if (c.save)
            wallet.AddCoinsAndSave(c.amount);
        else
            wallet.AddCoins(c.amount);
        EXPECT_EQ(wallet.CoinsAmount(), c.after);
        // The capped value is raised once, even where the balance was already at the limit and
        // does not change.
        EXPECT_EQ(raised, std::vector<int32_t>{c.after});
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        if (c.save) {
            EXPECT_EQ(OnDisk().GetInt("COINS", 0), c.after);
        }
    }
}

TEST_F(Wallet, PickUpsOfARunAreCappedSeparatelyFromTheBalance) {
    Prefs().SetInt("COINS", -100);
    CoinsManager& wallet = Open();
    wallet.AddCoins(kMax);
    // The negative start keeps the two totals apart: the balance still has room for 100 coins
    // while the run's count is already at kMax.
    EXPECT_EQ(wallet.CoinsAmount(), kMax - 100);
    // Now both sums would overflow, and each stops at kMax by itself.
    wallet.AddCoins(kMax);
    EXPECT_EQ(wallet.CoinsAmount(), kMax);
    EXPECT_EQ(wallet.ClaimCoins(), kMax);
}

TEST_F(Wallet, SavingWritesTheBalanceThatTextInTheStoreWasReplacedBy) {
    Prefs().SetString("COINS", "lots");
    CoinsManager& wallet = Open();
    wallet.Save();
    // The fallback of 0 differs from the expected 100, so text left in place or a missing entry
    // cannot pass as a saved balance.
    EXPECT_EQ(OnDisk().GetInt("COINS", 0), 100);
}

}  // namespace
}  // namespace sb
