#pragma once
// A ribbon trail: a textured triangle strip through the recent positions of
// a moving point, tapering from `stroke` at the newest point to nothing at
// the oldest. The owner pushes positions; a drain timer drops the oldest so
// a trail that is no longer fed shrinks away.
//
// Ownership: the trail retains its texture and the strip node it draws with
// (a child). The path and vertex arrays are sized once at construction.
#include <vector>

#include "engine/base/RefPtr.hpp"
#include "engine/draw/TrailStrip.hpp"
#include "engine/scene/Node.hpp"
#include "engine/textures/Texture2D.hpp"

class Blade : public vx::Node {
public:
    static constexpr int POINT_LIMIT_MIN = 3;
    // Gaps longer than this are filled with evenly spaced points.
    static constexpr float kPointSpacing = 10;
    // The engine draws in design points: one device pixel per point.
    static constexpr float kContentScaleFactor = 1;

    static Blade* create(const char* textureFile, float stroke, int pointLimit);
    using vx::Node::init; // the plain init stays reachable beside this one
    bool init(const char* textureFile, float stroke, int pointLimit);

    // Adds the newest position (parent coordinates, points).
    void push(const vx::Point& point);
    // Drops up to n oldest points.
    void pop(int n);

    vx::Texture2D* getTexture() const { return m_texture.get(); }
    void setTexture(vx::Texture2D* texture);
    float getStroke() const { return m_stroke; }
    void setStroke(float stroke) { m_stroke = stroke; }
    float getDrainInterval() const { return m_drainInterval; }
    void setDrainInterval(float interval);
    void setColor(vx::Color3B color) override;
    void setOpacity(uint8_t opacity) override;
    int getPointLimit() const { return m_pointLimit; }

    // Newest first, device pixels.
    const std::vector<vx::Point>& getPath() const { return m_path; }
    // The strip as last built: 2 × (path length − 1) entries are in use.
    const std::vector<vx::Point>& getVertices() const { return m_vertices; }
    const std::vector<vx::Point>& getTexCoords() const { return m_texCoords; }
    // Vertices the strip draws (0 below three points).
    size_t getDrawnVertexCount() const;

private:
    void populateVertices();
    void updateStrip();
    void updateTint();

    vx::RefPtr<vx::Texture2D> m_texture;
    vx::RefPtr<vx::TrailStrip> m_strip;
    int m_pointLimit = POINT_LIMIT_MIN;
    std::vector<vx::Point> m_path;
    std::vector<vx::Point> m_vertices;
    std::vector<vx::Point> m_texCoords;
    float m_stroke = 0;
    float m_drainInterval = 0;
};
