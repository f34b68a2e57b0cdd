/*
 * Reads the daily rewards and card gift tiers of a JSON document into a RewardsRecord, leaving out
 * entries that give nothing usable. ReadRewardsFile loads the document and passes it to
 * ReadRewards, which hands the entries to ReadDay and ReadTier. The item count that bounds item
 * ids comes from the callers: LoadRewards takes it from the settings in memory and logs the
 * problems, while CheckRewardsFile takes it from a settings file and leaves the problems to its
 * caller. A negative count means unknown and 0 means an empty list, and the two are handled
 * differently.
 */
#include "game/content/RewardsReader.h"

#include <string>

#include "frame/JsonRecordReader.h"
#include "frame/ZUNKGameplaySettings.h"
#include "game/content/ContentFile.h"
#include "game/content/ContentLimits.h"
#include "game/content/FieldReader.h"
#include "platform/services/Application.h"
#include "platform/services/FileRead.h"
#include "platform/services/Resources.h"

namespace zunk::content {
namespace {

constexpr const char* kLeftOut = "it is left out";

// The highest id an item may have: 12 items give 11, and an unknown count gives kMaxListEntries.
// An empty list gives -1, which callers must test for before using the result as an upper bound.
long long MaxItemId(int itemCount) {
    return itemCount >= 0 ? static_cast<long long>(itemCount) - 1 : static_cast<long long>(kMaxListEntries);
}

std::optional<DailyReward> ReadDay(FieldReader& r, int itemCount) {
    DailyReward day;
    const auto kind = r.Choice("reward", {"coins", "diamonds", "item"});
    if (auto icon = r.Text("icon")) day.Icon = *icon;
    // Choice gives no value for an absent key as well as for a bad one, so Has tells the two apart
    // and only absence is reported here.
    if (!kind) {
        if (!r.Has("reward")) r.Report("reward", std::string("missing; ") + kLeftOut);
        r.ReportUnknownKeys();
        return std::nullopt;
    }
    std::optional<long long> value;
    // The kind of reward decides which key holds its value; the same name is used below to report
    // a missing one.
    const char* key = *kind == "item" ? "item" : "amount";
    if (*kind == "item") {
        day.Reward = RewardType::Product;
        // With no items the range would run from 0 to -1, so the empty list is named as the cause
        // instead.
        if (MaxItemId(itemCount) < 0)
            r.Report("item", std::string("names an item, but the item list is empty; ") + kLeftOut);
        else
            value = r.WholeNumber("item", 0, MaxItemId(itemCount));
    } else {
        day.Reward = *kind == "coins" ? RewardType::Coins : RewardType::Diamonds;
        value = r.WholeNumber("amount", 0, kMaxRewardCoins);
    }
    r.ReportUnknownKeys();
    if (!value) {
        if (!r.Has(key)) r.Report(key, std::string("missing; ") + kLeftOut);
        return std::nullopt;
    }
    const int v = static_cast<int>(*value);
    // One of the three fields is set, matching day.Reward; the other two keep their defaults.
    if (day.Reward == RewardType::Product) day.ProductIdToGive = v;
    if (day.Reward == RewardType::Coins) day.CoinsToGive = v;
    if (day.Reward == RewardType::Diamonds) day.DiamondsToGive = v;
    return day;
}

// A list of whole numbers from low to high; bad entries are reported and left out.
std::vector<int> ReadNumbers(FieldReader& r, const char* key, long long low, long long high) {
    std::vector<int> out;
    const nlohmann::json* list = r.List(key);
    if (!list) return out;
    for (std::size_t i = 0; i < list->size() && i < kMaxListEntries; ++i) {
        const nlohmann::json& v = (*list)[i];
        // The type test must come first, because get throws on a value that is not a number. A
        // value written as 5.0 is stored as a float and is refused.
        if (v.is_number_integer() && v.get<long long>() >= low && v.get<long long>() <= high) {
            out.push_back(static_cast<int>(v.get<long long>()));
            continue;
        }
        // The key names the entry by its place in the file, as in "coins[2]" for the third one.
        r.Report(std::string(key) + "[" + std::to_string(i) + "]",
                 "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                     ", not " + Shown(v) + "; " + kLeftOut);
    }
    return out;
}

std::optional<RandomCardTier> ReadTier(FieldReader& r, int index, int itemCount) {
    RandomCardTier tier;
    // The id is the tier's place in the file, not in the result: when tier 1 is left out, the
    // tiers kept have ids 0 and 2.
    tier.TierId = index;
    if (MaxItemId(itemCount) >= 0)
        tier.ProductIds = ReadNumbers(r, "items", 0, MaxItemId(itemCount));
    else if (r.Find("items"))
        r.Report("items", "names items, but the item list is empty; they are left out");
    tier.Coins = ReadNumbers(r, "coins", 0, kMaxRewardCoins);
    tier.Diamonds = ReadNumbers(r, "diamonds", 0, kMaxRewardCoins);
    r.ReportUnknownKeys();
    // The flags are derived from the lists, so a set flag means there is at least one value to
    // give.
    tier.GiveProduct = !tier.ProductIds.empty();
    tier.GiveCoins = !tier.Coins.empty();
    tier.GiveDiamonds = !tier.Diamonds.empty();
    if (!tier.GiveProduct && !tier.GiveCoins && !tier.GiveDiamonds) {
        r.Report("", std::string("gives nothing; ") + kLeftOut);
        return std::nullopt;
    }
    return tier;
}

}  // namespace

RewardsRecord ReadRewards(const nlohmann::json& document, int itemCount, Problems& problems) {
    RewardsRecord out;
    if (!document.is_object()) {
        problems.Add(kRewardsFile, kDocumentRecord, "-",
                     "must be an object with \"dailyRewards\" and \"cardGifts\", not " + Shown(document));
        return out;
    }
    FieldReader top(document, problems, kRewardsFile, kDocumentRecord);
    if (const nlohmann::json* days = top.List("dailyRewards")) {
        for (std::size_t i = 0; i < days->size() && i < kMaxListEntries; ++i) {
            // Days are counted from 1 in reports, while tiers below are counted from 0 like their
            // ids.
            FieldReader r((*days)[i], problems, kRewardsFile, "day " + std::to_string(i + 1));
            // The reader is made before this test because the report goes through it.
            if (!(*days)[i].is_object()) {
                r.Report("", "must be an object, not " + Shown((*days)[i]) + "; " + kLeftOut);
                continue;
            }
            if (auto day = ReadDay(r, itemCount)) out.days.push_back(std::move(*day));
        }
    }
    if (auto cards = top.Object("cardGifts", "there are no card gifts")) {
        const bool wanted = cards->Flag("afterLevelComplete").value_or(false);
        if (const nlohmann::json* tiers = cards->List("tiers")) {
            for (std::size_t i = 0; i < tiers->size() && i < kMaxListEntries; ++i) {
                FieldReader r((*tiers)[i], problems, kRewardsFile, "tier " + std::to_string(i));
                if (!(*tiers)[i].is_object()) {
                    r.Report("", "must be an object, not " + Shown((*tiers)[i]) + "; " + kLeftOut);
                    continue;
                }
                if (auto tier = ReadTier(r, static_cast<int>(i), itemCount))
                    out.tiers.push_back(std::move(*tier));
            }
        }
        // Must follow the reading of the tiers, since it depends on how many were kept, not on how
        // many the file lists.
        if (wanted && out.tiers.empty())
            cards->Report("afterLevelComplete",
                          "is set, but no tier can give anything; there are no card gifts");
        // When this is true, tiers is not empty.
        out.cardGiftAfterLevel = wanted && !out.tiers.empty();
        cards->ReportUnknownKeys();
    }
    top.ReportUnknownKeys();
    return out;
}

RewardsRecord ReadRewardsFile(const std::filesystem::path& file, int itemCount, Problems& problems) {
    auto document = ReadContentDocument(file, kRewardsFile, problems);
    if (!document) return {};
    return ReadRewards(*document, itemCount, problems);
}

RewardsRecord LoadRewards() {
    Problems problems;
    RewardsRecord record =
        ReadRewardsFile(engine::Application::dataPath() / kRewardsFile,
                        static_cast<int>(ZUNKGameplaySettings::Instance().Products.size()), problems);
    problems.Log();
    return record;
}

// The count starts at -1 and stays there when the settings cannot be read or parsed, so ids are
// then held only to the list limit and a broken settings file does not make every item look wrong.
void CheckRewardsFile(const std::filesystem::path& assetsDir, Problems& problems) {
    // The item list the rewards name; its own problems are the settings check's to report.
    int itemCount = -1;
    const engine::FileText settings = engine::ReadRegularFile(
        assetsDir / "Resources" / (std::string(ZUNKGameplaySettings::kResourceName) + ".json"),
        engine::kMaxResourceBytes);
    if (settings.ok()) {
        // Drops the settings reader's complaints while this scope lives, so it has to be in place
        // before FromJson runs.
        JsonRecordReader::SinkScope quiet([](std::string_view, std::string_view, std::string_view) {});
        if (auto record = ZUNKGameplaySettings::FromJson(settings.text, ZUNKGameplaySettings::kResourceName))
            itemCount = static_cast<int>(record->Products.size());
    }
    // Without the file the game simply has no rewards.
    std::error_code ec;
    // The overload with an error code does not throw; a failed lookup counts as no file.
    if (std::filesystem::exists(assetsDir / kRewardsFile, ec))
        ReadRewardsFile(assetsDir / kRewardsFile, itemCount, problems);
}

}  // namespace zunk::content
