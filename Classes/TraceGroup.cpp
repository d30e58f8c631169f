/*
 * Defines the registry and moduli shared by all groups; purgeData drops the groups but leaves both
 * moduli as they were.
 */
#include "TraceGroup.hpp"

TraceGroup* TraceGroup::create() { return vx::createAutoreleased<TraceGroup>(); }

bool TraceGroup::init() { return true; }

std::map<std::string, vx::RefPtr<TraceGroup>> TraceGroup::m_pGroups;
int TraceGroup::m_nWidthModulus = 0;
int TraceGroup::m_nHeightModulus = 0;

void TraceGroup::purgeData() { m_pGroups.clear(); }
