// The wallet: balances kept in the save record, written on every change, and its events.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <random>

#include "economy/Currency.h"
#include "economy/Utils.h"
#include "economy_fixture.h"

namespace {

using economy_test::EconomyFixture;
// Drives the wallet's static calls and compares three things after them: the balance, the text of
// the save file, and the writes and events the fixture has recorded. Most checks are exact counts,
// so a test first brings the record into being or sets a balance, and only then makes the call it
// measures. The lookups that find an entry by its key and the shuffle are tested here too, the
// shuffle without the fixture.
constexpr CurrencyType kNuts = CurrencyType::Nuts;

class CurrencyTest : public EconomyFixture {};

TEST_F(CurrencyTest, TheFirstReadCreatesTheEntryAndWritesIt) {
    EXPECT_EQ(Currency::GetValue(kNuts), 0);
    EXPECT_EQ(GameSaver::Save()->CurrencyDatas, std::vector<CurrencyData>{CurrencyData(kNuts)});
    EXPECT_NE(SaveFileText().find(R"("CurrencyDatas":[{"Type":0,"Value":0}])"), std::string::npos)
        << SaveFileText();
    // The first use of the record wrote it fresh, the new entry once more; later reads are free.
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(Currency::GetValue(kNuts), 0);
    EXPECT_EQ(writes, 2);
    EXPECT_TRUE(events.empty());
}

TEST_F(CurrencyTest, EveryChangeWritesTheSaveThenRaisesTheEvent) {
    // The first use of the record writes it, so it is made to happen before the counter is zeroed.
    // Otherwise the change below would count three writes instead of two.
    GameSaver::Save();
    writes = 0;
    Currency::IncreaseValue(kNuts, 1);  // entry created, then the value changed
    EXPECT_EQ(writes, 2);
    // The event text carries the number of writes made by then, so a 2 shows that the event came
    // after the save already held the new value.
    EXPECT_EQ(events, std::vector<std::string>{"change 0 after 2 writes"});
    EXPECT_NE(SaveFileText().find(R"({"Type":0,"Value":1})"), std::string::npos);

    struct Case {
        bool increase;
        int count;
        int balance;
    };
    // The cases share one wallet and must run in this order, starting from the 1 left above: 1 + 0
    // = 1, + 36 = 37, - 5 = 32, - 35 = -3, + (-2) = -5.
    const Case cases[] = {
        {true, 0, 1},     // nothing added still writes and tells
        {true, 36, 37},   //
        {false, 5, 32},   //
        {false, 35, -3},  // the buyer decides what is affordable, not the wallet
        {true, -2, -5},   // a negative count is not refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.increase ? "+" : "-") << c.count);
        writes = 0;
        events.clear();
        c.increase ? Currency::IncreaseValue(kNuts, c.count)
                   : Currency::DecreaseValue(kNuts, c.count);
        EXPECT_EQ(Currency::GetValue(kNuts), c.balance);
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(events, std::vector<std::string>{"change 0 after 1 writes"});
        // The closing brace ends the number, so a balance of 3 could not be mistaken for the start
        // of 37.
        EXPECT_NE(SaveFileText().find(R"("Value":)" + std::to_string(c.balance) + "}"),
                  std::string::npos);
    }
    EXPECT_EQ(GameSaver::Save()->CurrencyDatas.size(), 1u);
}

TEST_F(CurrencyTest, NotEnoughMoneyOnlyTells) {
    SetNuts(3);
    Currency::NotEnoughMoney(kNuts);
    EXPECT_EQ(events, std::vector<std::string>{"short 0"});
    // This holds only if SetNuts leaves no write counted, so zero here speaks for NotEnoughMoney
    // alone.
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(Currency::GetValue(kNuts), 3);
}

TEST_F(CurrencyTest, ABalanceStopsAtTheEndsOfItsRange) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    SetNuts(kMax - 1);
    // The true sum is 4 past the maximum; the balance must stop there rather than wrap round to a
    // negative number.
    Currency::IncreaseValue(kNuts, 5);
    EXPECT_EQ(Currency::GetValue(kNuts), kMax);
    SetNuts(kMin + 1);
    Currency::DecreaseValue(kNuts, 5);
    EXPECT_EQ(Currency::GetValue(kNuts), kMin);
    // The exact result is 0, which is in range, but the negated count, 2147483648, does not fit 32
    // bits. Limiting the count before adding it would give -1, so only the final balance may be
    // limited.
    Currency::DecreaseValue(kNuts, kMin);  // minus the most negative count
    EXPECT_EQ(Currency::GetValue(kNuts), 0);
}

TEST_F(CurrencyTest, LookupsReturnTheFirstEntryOfAKey) {
    auto save = GameSaver::Save();
    save->CurrencyDatas = {CurrencyData(kNuts), CurrencyData(kNuts)};
    save->CurrencyDatas[0].Value = 4;
    save->CurrencyDatas[1].Value = 9;
    save->SellableDatas = {SellableData(3), SellableData(1), SellableData(3)};
    save->SellableDatas[2].Have = true;

    // Addresses are compared, not values: a lookup gives the element inside the vector itself, so
    // a change through it reaches the save. Such a pointer lasts only until the vector
    // reallocates.
    EXPECT_EQ(Utils::GetCurrency(save->CurrencyDatas, kNuts), &save->CurrencyDatas[0]);
    EXPECT_EQ(Utils::GetSellable(save->SellableDatas, 3), &save->SellableDatas[0]);
    EXPECT_EQ(Utils::GetSellable(save->SellableDatas, 1), &save->SellableDatas[1]);
    EXPECT_EQ(Utils::GetSellable(save->SellableDatas, 2), nullptr);
    std::vector<CurrencyData> none;
    EXPECT_EQ(Utils::GetCurrency(none, kNuts), nullptr);

    EXPECT_EQ(Currency::GetValue(kNuts), 4);
    // The wallet follows the same rule as the lookup: the first entry goes from 4 to 5 and the
    // duplicate keeps its 9.
    Currency::IncreaseValue(kNuts, 1);
    EXPECT_EQ(save->CurrencyDatas[0].Value, 5);
    EXPECT_EQ(save->CurrencyDatas[1].Value, 9);
}

TEST(UtilsShuffle, EveryOrderIsEquallyLikely) {
    // 6,000 shuffles of three items with a fixed seed: each of the six orders about 1,000 times.
    std::mt19937 generator(7);
    std::map<std::array<int, 3>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        std::array<int, 3> items{0, 1, 2};
        Utils::Shuffle(items, generator);
        ++seen[items];
    }
    EXPECT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        // With a chance of one in six, the count of an order has a standard deviation of about 29
        // over 6,000 tries, so 120 leaves room of some four deviations.
        EXPECT_NEAR(count, 1000, 120);
    }

    std::vector<int> many(50);
    for (int i = 0; i < 50; ++i)
        many[i] = i;
    // No generator is given here, so the order cannot be predicted. Sorting the result back to 0
    // to 49 shows that no item was lost or doubled.
    Utils::Shuffle(many);
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(sorted[i], i);
    std::vector<int> empty;
    // An empty list has no last index to start from, and must simply come back unharmed.
    Utils::Shuffle(empty);
}

}  // namespace
