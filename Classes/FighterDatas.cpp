/*
 * Answers lookups about fighters, guarders and their weapons from one property list. The singleton
 * loads the list on first use; the data getters pick a section and pass it to entry() for a single
 * dictionary or to level() for one upgrade step. cost() works out the next step and reads its
 * prices through level(). The returned pointers lead into m_root, so neither init() nor
 * purgeShareData() may run while a caller still holds one.
 */
#include "FighterDatas.hpp"

#include <memory>

#include "engine/base/Log.hpp"

namespace {

constexpr const char* kHeros = "heros";
constexpr const char* kMainWeapons = "main-weapons";
constexpr const char* kGuarders = "guarders";
constexpr const char* kSecondaryWeapons = "secondary-weapons";

constexpr const char* kFighterNames[FighterDatas::kFighterCount] = {"hero1", "hero2", "hero3"};
constexpr const char* kGuarderNames[FighterDatas::kGuarderCount] = {"guarder1", "guarder2", "guarder3",
                                                                    "guarder4", "guarder5", "guarder6"};

std::unique_ptr<FighterDatas>& instance()
{
    static std::unique_ptr<FighterDatas> s;
    return s;
}

} // namespace

FighterDatas* FighterDatas::shared()
{
    std::unique_ptr<FighterDatas>& s = instance();
    // The result of init() is not kept: after a failed load m_root stays an empty dictionary,
    // lookups give null, and the file is not tried again until purgeShareData().
    if (!s) {
        s = std::make_unique<FighterDatas>();
        s->init();
    }
    return s.get();
}

void FighterDatas::purgeShareData() { instance().reset(); }

FighterDatas::FighterDatas() = default;
FighterDatas::~FighterDatas() = default;

bool FighterDatas::init()
{
    std::optional<vx::PlistValue> root = vx::loadPlist(kFile);
    if (!root)
        return false;
    if (!root->isDict()) {
        VX_LOG_ERROR("FighterDatas: %s: the root is not a dictionary", kFile);
        return false;
    }
    m_root = std::move(*root);
    return true;
}

const vx::PlistValue* FighterDatas::entry(const char* section, const std::string& name) const
{
    const vx::PlistValue* group = m_root.find(section);
    const vx::PlistValue* found = group ? group->find(name) : nullptr;
    return found && found->isDict() ? found : nullptr;
}

const vx::PlistValue* FighterDatas::level(const char* section, const std::string& name, int level) const
{
    // Stopped before the cast below, which would turn -1 into a huge index.
    if (level < 0)
        return nullptr;
    const vx::PlistValue* group = m_root.find(section);
    const vx::PlistValue* levels = group ? group->find(name) : nullptr;
    const vx::PlistValue* found = levels ? levels->at(static_cast<size_t>(level)) : nullptr;
    return found && found->isDict() ? found : nullptr;
}

const vx::PlistValue* FighterDatas::getFighterData(const std::string& name) const { return entry(kHeros, name); }

const vx::PlistValue* FighterDatas::getGuarderData(const std::string& name) const { return entry(kGuarders, name); }

const vx::PlistValue* FighterDatas::getMainWeaponData(const std::string& name, int lv) const
{
    return level(kMainWeapons, name, lv);
}

const vx::PlistValue* FighterDatas::getSecondaryWeaponData(const std::string& name, int lv) const
{
    return level(kSecondaryWeapons, name, lv);
}

FighterDatas::UpgradeCost FighterDatas::cost(const char* section, const std::string& name, int storedLevel) const
{
    UpgradeCost out;
    // A stored -1 gives 0, the first purchase; 2 gives 3, the top level; 3 gives 4, which the next
    // test turns away.
    const int next = storedLevel < 0 ? 0 : storedLevel + 1;
    if (next >= kLevelCount)
        return out;
    const vx::PlistValue* element = level(section, name, next);
    if (!element)
        return out;
    out.medal = element->intForKey("medal");
    out.price = element->intForKey("price");
    // Set together with the prices, so a missing element leaves nextLevel at -1 and a caller can
    // tell "nothing to buy" from a price of 0.
    out.nextLevel = next;
    return out;
}

FighterDatas::UpgradeCost FighterDatas::getMainWeaponCost(const std::string& name, int storedLevel) const
{
    return cost(kMainWeapons, name, storedLevel);
}

FighterDatas::UpgradeCost FighterDatas::getSecondaryWeaponCost(const std::string& name, int storedLevel) const
{
    return cost(kSecondaryWeapons, name, storedLevel);
}

const char* FighterDatas::getFighterName(int index)
{
    return index >= 0 && index < kFighterCount ? kFighterNames[index] : nullptr;
}

const char* FighterDatas::getGuarderName(int index)
{
    return index >= 0 && index < kGuarderCount ? kGuarderNames[index] : nullptr;
}
