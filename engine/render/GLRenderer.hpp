#pragma once
// The OpenGL ES 2.0 renderer. It draws into whatever framebuffer is bound
// when a frame begins, in the GL context that is current (the desktop host's
// window, or the headless renderer's offscreen framebuffer).
//
// Coordinates: the design space (the host's setDesignSize, the framebuffer's
// size until then; origin bottom-left, y up) is mapped onto the viewport by
// an orthographic projection, each axis on its own (exact fit). Hosts that
// keep the aspect letterbox the viewport.
//
// Texture coordinates: (u, v) = (0, 0) is the top-left pixel of the picture
// and v grows downwards, because Texture2D pixels are stored top row first
// and uploaded as they are. A quad showing a whole picture upright has
// tl = (0, 0), tr = (1, 0), bl = (0, 1), br = (1, 1).
//
// Batching: quads gather in one preallocated vertex array and are drawn with
// one call until the texture, the shader (textured or solid colour) or the
// blend function changes, the array is full, a strip is drawn, or the frame
// ends. A strip is always one call of its own.
//
// Lifetime: create with create() while the context is current; destroy it
// while the same context is still current. After a lost context, make the
// new context current and call recreate(): shaders and buffers are built
// again and textures upload again on their next use.
#include <array>
#include <memory>
#include <vector>

#include "engine/render/Renderer.hpp"

namespace vx {

struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

class GLRenderer : public Renderer {
public:
    // Null (with one log line) when the shaders cannot be built.
    static std::unique_ptr<GLRenderer> create(int framebufferWidth, int framebufferHeight);
    ~GLRenderer() override;

    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    void beginFrame(Color4F clearColor) override;
    void endFrame() override;
    void drawQuads(const Texture2D* texture, BlendFunc blend, const Quad* quads, size_t count) override;
    void drawTriangleStrip(const Texture2D* texture, BlendFunc blend, const Vertex* vertices, size_t count,
                           Color4F tint) override;
    // The viewport's pixels of the framebuffer as it stands (call after
    // endFrame, before a window swaps), rows top first.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    // The whole framebuffer (cleared black outside the viewport) and the part
    // the design space is drawn into. The viewport defaults to all of it.
    void setFramebufferSize(int width, int height);
    void setViewport(Viewport viewport);
    Viewport getViewport() const { return m_viewport; }
    void setDesignSize(Size size);
    Size getDesignSize() const { return m_designSize; }

    // The GL context was lost and a new one is current: rebuild.
    bool recreate();
    // Identifies this renderer's GL context; textures carry it with their name.
    unsigned generation() const { return m_generation; }

    static constexpr size_t kMaxQuadsPerBatch = 8192;

protected:
    GLRenderer() = default;
    bool initGl(int framebufferWidth, int framebufferHeight);
    // Deletes this renderer's GL objects; the context must be current.
    void releaseGl();
    // Makes the renderer's context and framebuffer the current ones (the
    // headless renderer owns both; a window host keeps its own current).
    virtual void makeCurrent() {}

private:
    enum class Program { Textured, Colour, Strip, Count };
    struct ProgramInfo {
        unsigned id = 0;
        int mvp = -1;
        int texture = -1;
        int color = -1; // u_color (strip only)
    };
    bool buildPrograms();
    bool buildBuffers();
    void forgetGlState();
    void flush();
    void useProgram(Program program);
    void applyBlend(BlendFunc blend);
    void bindTexture(unsigned name, bool smooth);
    // Uploads on first use in this context; the white texture for null.
    unsigned textureName(const Texture2D* texture);
    void bindVertexAttributes(Program program);
    void checkGlError(const char* where);
    static void releaseTextureName(unsigned name, unsigned generation);

    std::array<ProgramInfo, static_cast<size_t>(Program::Count)> m_programs{};
    unsigned m_quadBuffer = 0;
    unsigned m_indexBuffer = 0;
    unsigned m_stripBuffer = 0;
    size_t m_stripCapacity = 0;
    unsigned m_whiteTexture = 0;
    std::vector<Vertex> m_vertices; // kMaxQuadsPerBatch * 4, allocated once
    size_t m_pendingQuads = 0;

    // What the pending quads share. The texture is kept by GL name, so a
    // texture freed before the flush is never touched.
    unsigned m_batchTexture = 0;
    bool m_batchSmooth = true;
    BlendFunc m_batchBlend;
    Program m_batchProgram = Program::Colour;

    // GL state as last set, to skip redundant calls.
    int m_currentProgram = -1;
    BlendFunc m_currentBlend;
    bool m_blendKnown = false;
    unsigned m_boundTexture = 0;

    std::array<float, 16> m_mvp{};
    Viewport m_viewport;
    int m_framebufferWidth = 0;
    int m_framebufferHeight = 0;
    Size m_designSize;
    unsigned m_generation = 0;
    bool m_glErrorReported = false;
};

} // namespace vx
