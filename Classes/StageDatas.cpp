/*
 * Parses two plists into value trees once, on first use, and answers lookups by walking those
 * trees in place. The stage name joins them: a chapter position yields a name, and a linear search
 * for that name yields the stage index and its dictionary. A file that cannot be used becomes an
 * empty array, so lookups by name or chapter then simply find nothing.
 */
#include "StageDatas.hpp"

#include <memory>

#include "engine/base/Log.hpp"

namespace {

std::unique_ptr<StageDatas>& instance()
{
    static std::unique_ptr<StageDatas> s;
    return s;
}

// The loaded root when it is an array; otherwise one log line and an empty array.
vx::PlistValue loadArray(const char* file)
{
    std::optional<vx::PlistValue> root = vx::loadPlist(file);
    if (!root)
        return vx::PlistValue::makeArray();
    if (!root->isArray()) {
        VX_LOG_ERROR("StageDatas: %s: the root is not an array", file);
        return vx::PlistValue::makeArray();
    }
    return std::move(*root);
}

} // namespace

StageDatas* StageDatas::shared()
{
    std::unique_ptr<StageDatas>& s = instance();
    if (!s) {
        s = std::make_unique<StageDatas>();
        // The result is not looked at, so an empty catalogue is kept as it is until purgeData().
        s->init();
    }
    return s.get();
}

void StageDatas::purgeData() { instance().reset(); }

StageDatas::StageDatas() = default;

bool StageDatas::init()
{
    m_stages = loadArray(kStageFile);
    m_chapters = loadArray(kChapterFile);
    return m_stages.count() > 0 && m_chapters.count() > 0;
}

const vx::PlistValue* StageDatas::getStageData(int index) const
{
    // The sign is tested before the cast, because -1 as a size_t would be a huge index.
    const vx::PlistValue* stage = index >= 0 ? m_stages.at(static_cast<size_t>(index)) : nullptr;
    VX_ASSERT(stage != nullptr, "stage index out of range!");
    return stage;
}

const vx::PlistValue* StageDatas::getStageData(const std::string& name) const
{
    const int index = getStageIndex(name);
    return index < 0 ? nullptr : m_stages.at(static_cast<size_t>(index));
}

std::string StageDatas::getStageFilePath(const std::string& name) const
{
    const vx::PlistValue* stage = getStageData(name);
    return stage ? stage->stringForKey("file-path") : std::string{};
}

std::string StageDatas::getStageName(int chapter, int level, int difficulty) const
{
    if (chapter < 0 || level < 0 || difficulty < 0)
        return {};
    // The table nests difficulty before level, unlike the parameter order. Each step passes a null
    // on, so a short table ends in "".
    const vx::PlistValue* byDifficulty = m_chapters.at(static_cast<size_t>(chapter));
    const vx::PlistValue* byLevel = byDifficulty ? byDifficulty->at(static_cast<size_t>(difficulty)) : nullptr;
    const vx::PlistValue* name = byLevel ? byLevel->at(static_cast<size_t>(level)) : nullptr;
    return name ? name->asString() : std::string{};
}

int StageDatas::getStageIndex(const std::string& name) const
{
    const vx::PlistValue::Array& stages = m_stages.asArray();
    for (size_t i = 0; i < stages.size(); ++i)
        if (stages[i].isDict() && stages[i].stringForKey("name") == name)
            return static_cast<int>(i);
    return -1;
}

int StageDatas::getStageIndex(int chapter, int level, int difficulty) const
{
    const std::string name = getStageName(chapter, level, difficulty);
    return name.empty() ? -1 : getStageIndex(name);
}
