#pragma once

// A named bullet pattern: its emitter models in order. The registry
// `m_pDanmakus` owns every loaded pattern (file order; later files append);
// lookups by name find the first.

#include <string>
#include <vector>

#include "BulletModel.hpp"
#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"

class Danmaku : public vx::Ref {
public:
    static Danmaku* create();
    virtual bool init();

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    const std::vector<vx::RefPtr<BulletModel>>& getBulletModels() const { return m_bulletModels; }
    std::vector<vx::RefPtr<BulletModel>>& getBulletModels() { return m_bulletModels; }
    void setBulletModels(const std::vector<vx::RefPtr<BulletModel>>& bulletModels) { m_bulletModels = bulletModels; }

    static std::vector<vx::RefPtr<Danmaku>> m_pDanmakus;

    // The first pattern named exactly `name`, or null.
    static Danmaku* get(const char* name);
    // The pattern at `index` in file order, or null when out of range.
    static Danmaku* get(int index);
    // Empties the registry, releasing every pattern, model, event and command.
    static void purgeData();

    Danmaku() = default;

protected:
    ~Danmaku() override = default;

private:
    std::string m_name;
    std::vector<vx::RefPtr<BulletModel>> m_bulletModels;
};
