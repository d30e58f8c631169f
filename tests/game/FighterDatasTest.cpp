// The fighter catalogue: lookups, its failure results, and the shape of the
// shipped file that the player record relies on.
#include "support/LogCapture.hpp"
#include "support/RecordsFixture.hpp"

using namespace recordstest;

using FighterCatalogueTest = RecordsTest;

// The valid indexes are 0 to 2 for fighters and 0 to 5 for guarders. The first index past the end
// and -1 both give a null pointer, so a caller has to check before using the name as text.
TEST_F(FighterCatalogueTest, NamesByIndex)
{
    EXPECT_STREQ(FighterDatas::getFighterName(0), "hero1");
    EXPECT_STREQ(FighterDatas::getFighterName(2), "hero3");
    EXPECT_EQ(FighterDatas::getFighterName(3), nullptr);
    EXPECT_EQ(FighterDatas::getFighterName(-1), nullptr);
    EXPECT_STREQ(FighterDatas::getGuarderName(0), "guarder1");
    EXPECT_STREQ(FighterDatas::getGuarderName(5), "guarder6");
    EXPECT_EQ(FighterDatas::getGuarderName(6), nullptr);
    EXPECT_EQ(FighterDatas::getGuarderName(-1), nullptr);
}

TEST_F(FighterCatalogueTest, ShippedEntriesPairFightersWithTheirWeapons)
{
    const FighterDatas* fighters = FighterDatas::shared();
    for (int i = 0; i < FighterDatas::kFighterCount; ++i) {
        // The index counts from 0 while the names in the data count from 1, so index 0 must lead
        // to hero1, hero_1.png and mw1.
        const vx::PlistValue* hero = fighters->getFighterData(FighterDatas::getFighterName(i));
        // The assertion stops the test here, because the lines below read through the pointer.
        ASSERT_NE(hero, nullptr) << i;
        EXPECT_EQ(hero->stringForKey("frame-name"), "hero_" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(hero->stringForKey("main-weapon"), "mw" + std::to_string(i + 1));
    }
    for (int i = 0; i < FighterDatas::kGuarderCount; ++i) {
        const vx::PlistValue* guarder = fighters->getGuarderData(FighterDatas::getGuarderName(i));
        ASSERT_NE(guarder, nullptr) << i;
        EXPECT_EQ(guarder->stringForKey("frame-name"), "guarder_" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(guarder->stringForKey("secondary-weapon"), "sw" + std::to_string(i + 1));
    }
    // Fighters and guarders are looked up in separate sections, so a valid name of one kind is
    // unknown to the other.
    EXPECT_EQ(fighters->getFighterData("guarder1"), nullptr);
    EXPECT_EQ(fighters->getGuarderData("hero1"), nullptr);
}

TEST_F(FighterCatalogueTest, WeaponLevelsAreTheArrayElements)
{
    const FighterDatas* fighters = FighterDatas::shared();
    const vx::PlistValue* mw2 = fighters->getRoot().find("main-weapons")->find("mw2");
    ASSERT_NE(mw2, nullptr);
    // The pointers are compared, not the contents: the lookup returns the element inside the
    // loaded tree and not a copy.
    EXPECT_EQ(fighters->getMainWeaponData("mw2", 3), mw2->at(3));
    EXPECT_NE(fighters->getMainWeaponData("mw2", 3), nullptr);
    // A weapon has four elements, so 3 is the last valid level, and both 4 and -1 give null.
    EXPECT_EQ(fighters->getMainWeaponData("mw2", 4), nullptr);
    EXPECT_EQ(fighters->getMainWeaponData("mw2", -1), nullptr);
    EXPECT_EQ(fighters->getMainWeaponData("mw4", 0), nullptr);
    EXPECT_EQ(fighters->getMainWeaponData("sw1", 0), nullptr) << "sections are not mixed";
    EXPECT_NE(fighters->getSecondaryWeaponData("sw6", 3), nullptr);
    EXPECT_EQ(fighters->getSecondaryWeaponData("sw6", 4), nullptr);
    EXPECT_EQ(fighters->getSecondaryWeaponData("sw1", 1)->stringForKey("texture-name"), "sw1_bullet.png");
}

TEST_F(FighterCatalogueTest, ValuesOfTheWrongKindGiveNull)
{
    // The folder is switched and the file written before shared() is called, so the catalogue
    // reads this file and not the shipped one.
    const std::string folder = useFixtureFolder();
    // Each section is wrong in its own way: heros is an array, guarder1 is a string, mw1 is a
    // dictionary with the key 0 where an array is expected, and sw1 has a string as its first
    // element.
    writeText(folder + "/HeroDatas.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>heros</key><array><dict/></array>
  <key>guarders</key><dict><key>guarder1</key><string>guarder_1.png</string></dict>
  <key>main-weapons</key><dict><key>mw1</key><dict><key>0</key><dict/></dict></dict>
  <key>secondary-weapons</key><dict><key>sw1</key><array><string>x</string><dict/></array></dict>
</dict></plist>)");
    const FighterDatas* fighters = FighterDatas::shared();
    EXPECT_EQ(fighters->getFighterData("hero1"), nullptr);
    EXPECT_EQ(fighters->getGuarderData("guarder1"), nullptr);
    EXPECT_EQ(fighters->getMainWeaponData("mw1", 0), nullptr);
    EXPECT_EQ(fighters->getSecondaryWeaponData("sw1", 0), nullptr);
    // The second element of sw1 is a dictionary, and that is enough. It is empty, yet the lookup
    // returns it, so a wrong neighbour does not spoil the rest of the array.
    EXPECT_NE(fighters->getSecondaryWeaponData("sw1", 1), nullptr);
}

TEST_F(FighterCatalogueTest, MissingFileGivesNullEverywhere)
{
    useFixtureFolder();
    // The capture is in place before shared() is called, so the report about the unreadable file
    // falls inside it.
    vxtest::LogCapture log;
    // shared() still returns a usable catalogue when the file is missing; its lookups then give
    // null.
    const FighterDatas* fighters = FighterDatas::shared();
    EXPECT_EQ(fighters->getFighterData("hero1"), nullptr);
    EXPECT_EQ(fighters->getMainWeaponData("mw1", 0), nullptr);
    EXPECT_TRUE(log.containsSubstring("HeroDatas.plist"));
}

TEST_F(FighterCatalogueTest, PurchaseCostByStoredLevel)
{
    const FighterDatas* fighters = FighterDatas::shared();
    // The expected prices are read from the same data, so a change of prices in the file does not
    // break this test.
    auto element = [&](int level) { return fighters->getMainWeaponData("mw2", level); };
    struct Case {
        int stored;
        int costElement; // -1: nothing to buy
    };
    // The stored level is the one already owned, with -1 for none, and the cost comes from the
    // element after it: stored 2 is charged by element 3. At the last level, 3, or beyond it,
    // nothing is left to buy, and the result is next level -1 with medal and price 0.
    for (const Case& c : {Case{-1, 0}, Case{0, 1}, Case{2, 3}, Case{3, -1}, Case{7, -1}}) {
        const FighterDatas::UpgradeCost cost = fighters->getMainWeaponCost("mw2", c.stored);
        EXPECT_EQ(cost.nextLevel, c.costElement) << "stored level " << c.stored;
        EXPECT_EQ(cost.medal, c.costElement < 0 ? 0 : element(c.costElement)->intForKey("medal"));
        EXPECT_EQ(cost.price, c.costElement < 0 ? 0 : element(c.costElement)->intForKey("price"));
    }
    // A weapon that is not owned has the stored level -1 and shows as 0 on the bar.
    EXPECT_EQ(FighterDatas::getBarLevel(-1), 0);
    EXPECT_EQ(FighterDatas::getBarLevel(3), 3);
    EXPECT_GT(fighters->getSecondaryWeaponCost("sw2", -1).price, 0);
}
