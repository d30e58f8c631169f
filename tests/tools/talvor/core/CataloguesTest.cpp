// The rules of the stage and price catalogues that stop a content build:
// each broken rule one line naming the file, the entry and the field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/talvor/core/Catalogues.hpp"

namespace {

namespace fs = std::filesystem;

// Wraps body in a minimal plist document and returns its root value. A failed parse is recorded
// with the parser's error as a non-fatal failure, and an empty value comes back so that the test
// never dereferences a missing result.
vx::PlistValue parsed(const std::string& body)
{
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" + body + "</plist>";
    vx::PlistResult result =
        vx::parsePlist(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "catalogue.plist");
    EXPECT_TRUE(result.value) << result.error;
    return result.value ? *result.value : vx::PlistValue{};
}

// The name is fixed to s, which is why the expected lines read stage 0 's'; fields follows it as
// ready-made XML.
std::string stage(const std::string& fields) { return "<dict><key>name</key><string>s</string>" + fields + "</dict>"; }

std::string field(const std::string& key, const std::string& value)
{
    return "<key>" + key + "</key><string>" + value + "</string>";
}

// The passing case: 10 < 50 < 90, and 90 is not above 100. The failing cases below spell their
// four fields out so that one can be changed or left out.
const std::string kGoodScores =
    field("max-score", "100") + field("score-1", "10") + field("score-2", "50") + field("score-3", "90");

// Whole lists are compared, so a missing report and an extra one both fail. The order is strict:
// 50 after 50 is refused, and score-1 must itself be above 0.
TEST(Catalogues, StageMedalScoresMustBeWholeAndRiseUpToTheMaxScore)
{
    const struct {
        std::string fields;
        std::vector<std::string> problems;
    } cases[] = {
        {kGoodScores, {}},
        {field("max-score", "100") + field("score-1", "10") + field("score-3", "90"),
         {"stage.plist: stage 0 's': no \"score-2\""}},
        {field("max-score", "100") + field("score-1", "50") + field("score-2", "50") + field("score-3", "90"),
         {"stage.plist: stage 0 's': \"score-2\" 50 is not above \"score-1\" 50"}},
        {field("max-score", "100") + field("score-1", "0") + field("score-2", "50") + field("score-3", "90"),
         {"stage.plist: stage 0 's': \"score-1\" 0 is not above 0"}},
        {field("max-score", "80") + field("score-1", "10") + field("score-2", "50") + field("score-3", "90"),
         {"stage.plist: stage 0 's': \"score-3\" 90 is above \"max-score\" 80"}},
        {field("max-score", "100") + field("score-1", "ten") + field("score-2", "50") + field("score-3", "90"),
         {"stage.plist: stage 0 's': \"score-1\" is 'ten', not a whole number"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(talvor::stageCatalogueProblems(parsed("<array>" + stage(c.fields) + "</array>"), "stage.plist"),
                  c.problems)
            << c.fields;
    // A root of the wrong type gives a single line about the file, with no stage index.
    EXPECT_EQ(talvor::stageCatalogueProblems(parsed("<dict/>"), "stage.plist"),
              std::vector<std::string>{"stage.plist: not an array of stages"});
}

// Builds one main weapon, mw1, and an empty but present secondary-weapons dictionary, so the
// reports can only concern mw1's levels.
std::string weapons(const std::string& levels)
{
    return "<dict><key>main-weapons</key><dict><key>mw1</key><array>" + levels +
           "</array></dict><key>secondary-weapons</key><dict/></dict>";
}

// An empty argument leaves the key out altogether, which is how the missing medal case is built; a
// zero has to be passed as "0".
std::string level(const std::string& price, const std::string& medal)
{
    return "<dict>" + (price.empty() ? "" : field("price", price)) + (medal.empty() ? "" : field("medal", medal)) +
           "</dict>";
}

// Unlike the medal scores, equal neighbours pass: 100 followed by 100 is accepted. 200 followed by
// 100 is reported at level 1, the later of the pair, with the earlier price quoted.
TEST(Catalogues, WeaponPricesMustBeWholeAndNeverFallFromALevelToTheNext)
{
    const struct {
        std::string levels;
        std::vector<std::string> problems;
    } cases[] = {
        {level("0", "0") + level("100", "1") + level("100", "2"), {}},
        {level("200", "1") + level("100", "1"),
         {"HeroDatas.plist: main-weapons mw1 level 1: \"price\" 100 is below level 0's 200"}},
        {level("100", ""), {"HeroDatas.plist: main-weapons mw1 level 0: no \"medal\""}},
        {level("-5", "1"), {"HeroDatas.plist: main-weapons mw1 level 0: \"price\" -5 is below 0"}},
        {level("1.5", "1"), {"HeroDatas.plist: main-weapons mw1 level 0: \"price\" is '1.5', not a whole number"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(talvor::priceCatalogueProblems(parsed(weapons(c.levels)), "HeroDatas.plist"), c.problems) << c.levels;
}

// The shipped catalogues keep the rules, and a folder without them is named.
TEST(Catalogues, ShippedCataloguesKeepTheRules)
{
    EXPECT_EQ(talvor::catalogueProblems(std::string(VEXARIS_SOURCE_DIR) + "/content/static"),
              std::vector<std::string>{});
    // Two lines are expected because one unreadable file does not stop the check of the other.
    // They come stage first and carry the folder's path, not just the file name.
    const std::string missing = std::string(VEXARIS_BINARY_DIR) + "/no-such-catalogues";
    EXPECT_EQ(talvor::catalogueProblems(missing),
              (std::vector<std::string>{missing + "/stage.plist: cannot be read",
                                        missing + "/HeroDatas.plist: cannot be read"}));
}

} // namespace
