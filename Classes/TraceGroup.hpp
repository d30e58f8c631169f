#pragma once

// A named group of motion paths. The registry `m_pGroups` owns every loaded
// group for the whole run; a later group of the same name replaces the earlier.
// The moduli are the editor's reference screen size, read from the file.

#include <map>
#include <string>

#include "Trace.hpp"
#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"

class TraceGroup : public vx::Ref {
public:
    static TraceGroup* create();
    virtual bool init();

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    const std::map<std::string, vx::RefPtr<Trace>>& getTraces() const { return m_traces; }
    std::map<std::string, vx::RefPtr<Trace>>& getTraces() { return m_traces; }
    void setTraces(const std::map<std::string, vx::RefPtr<Trace>>& traces) { m_traces = traces; }

    static std::map<std::string, vx::RefPtr<TraceGroup>> m_pGroups;
    static int m_nWidthModulus;
    static int m_nHeightModulus;

    static std::map<std::string, vx::RefPtr<TraceGroup>>& getGroups() { return m_pGroups; }
    // Empties the registry, releasing every group.
    static void purgeData();
    static int getWidthModulus() { return m_nWidthModulus; }
    static void setWidthModulus(int modulus) { m_nWidthModulus = modulus; }
    static int getHeightModulus() { return m_nHeightModulus; }
    static void setHeightModulus(int modulus) { m_nHeightModulus = modulus; }

    TraceGroup() = default;

protected:
    ~TraceGroup() override = default;

private:
    std::string m_name;
    std::map<std::string, vx::RefPtr<Trace>> m_traces;
};
