#pragma once
// The fighter catalogue: the three fighters and their main weapons, the six
// guarders and their secondary weapons, one entry per upgrade level.
//
// Read once from "HeroDatas.plist"; the root dictionary is held by value for
// the life of the singleton, so pointers returned by the getters stay valid
// until purgeShareData(). Every lookup yields null for a missing file, key,
// entry or level, and for a value of the wrong kind.
#include <string>

#include "engine/plist/PropertyList.hpp"

class FighterDatas {
public:
    static constexpr const char* kFile = "HeroDatas.plist";
    static constexpr int kFighterCount = 3;
    static constexpr int kGuarderCount = 6;
    static constexpr int kLevelCount = 4;

    static FighterDatas* shared();
    // Destroys the singleton; the next shared() loads the file again.
    static void purgeShareData();

    FighterDatas();
    virtual ~FighterDatas();
    FighterDatas(const FighterDatas&) = delete;
    FighterDatas& operator=(const FighterDatas&) = delete;

    // Loads the file through the file utilities; false (logged) when it is
    // missing or its root is not a dictionary.
    bool init();

    const vx::PlistValue* getFighterData(const std::string& name) const;
    const vx::PlistValue* getGuarderData(const std::string& name) const;
    const vx::PlistValue* getMainWeaponData(const std::string& name, int level) const;
    const vx::PlistValue* getSecondaryWeaponData(const std::string& name, int level) const;

    // What the next purchase of a fighter or guarder costs, from the level
    // stored in the player record: -1 (not owned) buys level 0 at element
    // 0's price; 0..2 upgrade to the next level at that element's price; the
    // top level and above cost nothing and offer nothing.
    struct UpgradeCost {
        int medal = 0;
        int price = 0;
        int nextLevel = -1; // -1 when there is nothing more to buy
    };
    UpgradeCost getMainWeaponCost(const std::string& name, int storedLevel) const;
    UpgradeCost getSecondaryWeaponCost(const std::string& name, int storedLevel) const;
    // The level element whose bars the menus show for a stored level.
    static int getBarLevel(int storedLevel) { return storedLevel < 0 ? 0 : storedLevel; }

    // "hero1".."hero3" for 0..2, "guarder1".."guarder6" for 0..5; null otherwise.
    static const char* getFighterName(int index);
    static const char* getGuarderName(int index);

    const vx::PlistValue& getRoot() const { return m_root; }

private:
    const vx::PlistValue* entry(const char* section, const std::string& name) const;
    const vx::PlistValue* level(const char* section, const std::string& name, int level) const;
    UpgradeCost cost(const char* section, const std::string& name, int storedLevel) const;

    vx::PlistValue m_root = vx::PlistValue::makeDict();
};
