/*
 * Draws a boss's health bar from nodes made once in init and afterwards only moved, resized,
 * recoloured, shown or hidden. showFight stores the forms and totals first, because the divider
 * and pip layouts are computed from them, and then calls setProgress for a full bar. Later
 * setProgress calls resize the fill and recolour the pips only when a value has changed.
 */
#include "BossBar.hpp"

#include <algorithm>

#include "HudText.hpp"

namespace {

// Room for the longest name the label is given without growing.
constexpr const char* kNameRoom = "MMMMMMMMMMMMMMMMMMMMMMMM";

// May return null. The lists keep that null, so an index still names the same divider or pip, and
// users test the pointer first.
vx::RefPtr<vx::LayerColor> makeRect(vx::Node& parent, vx::Color3B colour, float width, float height, int z)
{
    vx::RefPtr<vx::LayerColor> rect = vx::LayerColor::create({colour.r, colour.g, colour.b, 255}, width, height);
    if (rect)
        parent.addChild(rect, z);
    return rect;
}

} // namespace

BossBar* BossBar::create() { return vx::createAutoreleased<BossBar>(); }

bool BossBar::init()
{
    if (!vx::Node::init())
        return false;
    // The back shows 2 units on every side of the bar: 364 by 14, placed at (-2, -2), below the
    // fill in z order.
    m_back = makeRect(*this, vx::Color3B::black(), kWidth + 2 * kFrame, kHeight + 2 * kFrame, 0);
    if (m_back) {
        m_back->setPosition(-kFrame, -kFrame);
        m_back->setOpacity(kBackOpacity);
    }
    m_fill = makeRect(*this, kFill, kWidth, kHeight, 1);
    for (int i = 0; i < kMaxForms - 1; ++i)
        m_dividers.push_back(makeRect(*this, kDivider, kFrame, kHeight, 2));
    for (int i = 0; i < kMaxPips; ++i)
        m_pips.push_back(makeRect(*this, kPipToCome, kPipSize, kPipSize, 2));
    m_name = HudText::create(kNameRoom);
    if (m_name) {
        m_name->setScale(kNameScale);
        // Anchored at the top left, so a name of any length starts at the bar's left edge and
        // hangs below it.
        m_name->setAnchorPoint({0, 1});
        m_name->setPosition(0, -kBelow);
        addChild(m_name, 2);
    }
    hideFight();
    return true;
}

void BossBar::showFight(const std::string& name, const std::vector<Form>& forms)
{
    m_formCount = std::min(static_cast<int>(forms.size()), kMaxForms);
    m_totalHP = 0;
    m_pipCount = 0;
    for (int i = 0; i < m_formCount; ++i) {
        // At least 1 of each: setProgress clamps the phase to 0 through phases - 1, a range that
        // no phases would turn upside down.
        m_forms[i] = {std::max(1, forms[static_cast<size_t>(i)].fullHP),
                      std::max(1, forms[static_cast<size_t>(i)].phases)};
        m_totalHP += m_forms[i].fullHP;
        m_pipCount += m_forms[i].phases;
    }
    m_pipCount = std::min(m_pipCount, kMaxPips);
    if (m_name)
        m_name->setString(HudText::drawable(name));
    placeDividers();
    placePips();
    setVisible(true);
    setProgress(m_totalHP, 0, 0);
}

void BossBar::hideFight()
{
    setVisible(false);
    m_formCount = 0;
    m_totalHP = 0;
    m_pipCount = 0;
    // No pip has index -1, so the next fight's first setProgress sees a change and colours its
    // row.
    m_litPip = -1;
}

void BossBar::placeDividers()
{
    // The first form fought sits at the right: the divider before form k
    // stands where the hit points of forms k and later end.
    int after = m_totalHP;
    for (size_t i = 0; i < m_dividers.size(); ++i) {
        vx::LayerColor* divider = m_dividers[i].get();
        if (!divider)
            continue;
        const int form = static_cast<int>(i);
        const bool shown = form + 1 < m_formCount && m_totalHP > 0;
        divider->setVisible(shown);
        if (!shown)
            continue;
        // With forms of 300 and 100 hit points, 100 remain after the first, so the divider is
        // centred on 360 * 100 / 400 = 90 and its left edge is at 89.
        after -= m_forms[form].fullHP;
        divider->setPosition(kWidth * static_cast<float>(after) / static_cast<float>(m_totalHP) - kFrame / 2, 0);
    }
}

void BossBar::placePips()
{
    // Right-aligned under the bar, in the order they are fought, with a gap
    // between the pips of two forms. A fight of one phase shows none.
    const int shownPips = m_pipCount > 1 ? m_pipCount : 0;
    // The row is measured first and placed second, so both loops must use the same gaps. Forms of
    // 2 and 1 phases give 8 + 12 + 18 = 38: the pips stand at 322, 334 and 352, and the last ends
    // at 360.
    float width = 0;
    int pip = 0;
    for (int form = 0; form < m_formCount && pip < shownPips; ++form)
        for (int p = 0; p < m_forms[form].phases && pip < shownPips; ++p, ++pip)
            width += kPipSize + (pip > 0 ? (p == 0 ? kFormGap : kPipGap) : 0);
    float x = kWidth - width;
    pip = 0;
    for (int form = 0; form < m_formCount && pip < shownPips; ++form) {
        for (int p = 0; p < m_forms[form].phases && pip < shownPips; ++p, ++pip) {
            if (pip > 0)
                x += p == 0 ? kFormGap : kPipGap;
            if (vx::LayerColor* rect = m_pips[static_cast<size_t>(pip)].get()) {
                rect->setPosition(x, -kBelow - kPipSize);
                rect->setVisible(true);
            }
            x += kPipSize;
        }
    }
    // Hides pips that a longer fight may have left showing.
    for (size_t i = static_cast<size_t>(pip); i < m_pips.size(); ++i)
        if (m_pips[i])
            m_pips[i]->setVisible(false);
    // With the count at 0, setProgress lights no pip for a fight of one phase.
    if (shownPips == 0)
        m_pipCount = 0;
}

void BossBar::setProgress(int hpLeft, int form, int phase)
{
    // After hideFight the total is 0; the floor of 1 avoids dividing by it.
    const int total = std::max(1, m_totalHP);
    const float fraction = std::clamp(static_cast<float>(hpLeft) / static_cast<float>(total), 0.0f, 1.0f);
    if (fraction != m_fraction || !m_fill) {
        m_fraction = fraction;
        if (m_fill)
            m_fill->setContentSize({kWidth * fraction, kHeight});
    }
    // Counts the phases of earlier forms, then adds the current one: with forms of 2 and 3 phases,
    // form 1 at phase 1 lights pip 3. Past the last form, or past the pips drawn, the last pip
    // stays lit.
    int lit = 0;
    for (int f = 0; f < std::min(form, m_formCount); ++f)
        lit += m_forms[f].phases;
    if (form < m_formCount)
        lit += std::clamp(phase, 0, m_forms[form].phases - 1);
    lit = m_pipCount > 0 ? std::min(lit, m_pipCount - 1) : -1;
    if (lit == m_litPip)
        return;
    m_litPip = lit;
    lightPips();
}

void BossBar::lightPips()
{
    // The whole row is coloured again, so it also comes out right when the lit pip moves back.
    for (int i = 0; i < m_pipCount; ++i) {
        vx::LayerColor* rect = m_pips[static_cast<size_t>(i)].get();
        if (!rect)
            continue;
        rect->setColor(i < m_litPip ? kPipDone : i == m_litPip ? kPipNow : kPipToCome);
    }
}
