/*
 * Keeps the patterns in one static list and finds them by linear name search or by index. The
 * pointers handed out are borrowed from that list.
 */
#include "Danmaku.hpp"

#include "engine/base/Log.hpp"

Danmaku* Danmaku::create() { return vx::createAutoreleased<Danmaku>(); }

bool Danmaku::init() { return true; }

std::vector<vx::RefPtr<Danmaku>> Danmaku::m_pDanmakus;

Danmaku* Danmaku::get(const char* name)
{
    VX_ASSERT(name, "name cannot be null!");
    if (!name)
        return nullptr;
    for (const vx::RefPtr<Danmaku>& pattern : m_pDanmakus)
        if (pattern->getName() == name)
            return pattern.get();
    return nullptr;
}

Danmaku* Danmaku::get(int index)
{
    // With 3 patterns, 0 to 2 pass, while -1 and 3 fail.
    const bool inRange = index >= 0 && size_t(index) < m_pDanmakus.size();
    VX_ASSERT(inRange, "danmaku index out of range!");
    return inRange ? m_pDanmakus[size_t(index)].get() : nullptr;
}

void Danmaku::purgeData() { m_pDanmakus.clear(); }
