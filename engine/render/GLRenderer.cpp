/*
 * Turns quads and triangle strips into OpenGL ES 2.0 draw calls, sending as few state changes and
 * buffer uploads as the batch rules allow. drawQuads copies corners into m_vertices and notes what
 * the batch shares; flush sets the program, blend function and texture, uploads the used part of
 * the array and draws it. A strip flushes the pending quads first, so drawing order is kept. The
 * cached GL state (program, blend, bound texture) must follow each GL call that changes it, or a
 * needed call is skipped. A generation number ties GL texture names to one context, so after
 * recreate an old name is neither drawn with nor deleted. Frames run beginFrame, draws, endFrame,
 * then optionally readPixels.
 */
#include "engine/render/GLRenderer.hpp"

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstring>

#include "engine/base/Log.hpp"
#include "engine/textures/Texture2D.hpp"

#if defined(VEXARIS_GL_CHECKS) || !defined(NDEBUG)
constexpr bool kGlChecks = true;
#else
constexpr bool kGlChecks = false;
#endif

namespace vx {

// The vertex arrays go to GL as they are: the node-facing types are the GPU layout.
static_assert(sizeof(Vertex) == 20 && offsetof(Vertex, u) == 8 && offsetof(Vertex, color) == 16);
static_assert(sizeof(Quad) == 4 * sizeof(Vertex));
// The highest index used is 8192 * 4 - 1 = 32767, which fits in a GLushort.
static_assert(GLRenderer::kMaxQuadsPerBatch * 4 <= 65536, "quad indices are 16-bit");

namespace {

// Fixed attribute locations, bound in linkProgram before linking, so bindVertexAttributes can use
// the same numbers for every program.
constexpr GLuint kAttribPosition = 0;
constexpr GLuint kAttribTexCoord = 1;
constexpr GLuint kAttribColor = 2;
constexpr size_t kIndicesPerQuad = 6;
constexpr size_t kVerticesPerQuad = 4;
constexpr size_t kInitialStripVertices = 256;

// Shared by all renderers and only counted up, so two renderers, or one before and after recreate,
// do not get the same number.
unsigned s_nextGeneration = 1;
// The renderer whose context is current: texture names released by
// Texture2D are deleted only in it.
GLRenderer* s_current = nullptr;

// Attribute names here must match those in linkProgram, and uniform names those looked up in
// buildPrograms: a misspelt uniform gives location -1 rather than an error.
const char* const kTexturedVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    v_texCoord = a_texCoord;
    v_color = a_color;
    gl_Position = u_mvp * vec4(a_position, 0.0, 1.0);
})";
const char* const kTexturedFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
})";
const char* const kColourVertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_mvp * vec4(a_position, 0.0, 1.0);
})";
const char* const kColourFragment = R"(
precision mediump float;
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
})";
// The trail ribbon: textured, tinted by one uniform colour, no vertex colour.
const char* const kStripVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying vec2 v_texCoord;
void main() {
    v_texCoord = a_texCoord;
    gl_Position = u_mvp * vec4(a_position, 0.0, 1.0);
})";
const char* const kStripFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform vec4 u_color;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * u_color;
})";

// Returns 0 on failure, after logging the driver's text; what only names the shader in that line.
GLuint compileShader(GLenum type, const char* source, const char* what)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    char info[512] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    VX_LOG_ERROR("GLRenderer: cannot compile the %s shader: %s", what, info);
    glDeleteShader(shader);
    return 0;
}

GLuint linkProgram(const char* vertexSource, const char* fragmentSource, const char* what)
{
    // Both stages are compiled before either result is tested, so one run logs the errors of both.
    // glDeleteShader ignores 0, so the failure path needs no test of which one failed.
    const GLuint vs = compileShader(GL_VERTEX_SHADER, vertexSource, what);
    const GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragmentSource, what);
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect at link time, so these calls must come before glLinkProgram. Binding a
    // name the shader lacks is no error, which lets one list serve all the programs.
    glBindAttribLocation(program, kAttribPosition, "a_position");
    glBindAttribLocation(program, kAttribTexCoord, "a_texCoord");
    glBindAttribLocation(program, kAttribColor, "a_color");
    glLinkProgram(program);
    // Only marks the shaders: GL keeps them while they are attached and frees them with the
    // program, on success and failure alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok)
        return program;
    char info[512] = {};
    glGetProgramInfoLog(program, sizeof info, nullptr, info);
    VX_LOG_ERROR("GLRenderer: cannot link the %s shader: %s", what, info);
    glDeleteProgram(program);
    return 0;
}

// Column-major orthographic projection of [0, w] x [0, h] onto clip space.
std::array<float, 16> orthographic(Size design)
{
    // Each axis is scaled by 2 / size and then moved by -1. With a width of 480, m[0] is 1/240, so
    // x = 0 lands on -1, x = 240 on 0 and x = 480 on 1. Elements 12 and 13 hold the translation
    // because the matrix is column-major. Width and height are divisors and must not be 0.
    std::array<float, 16> m{};
    m[0] = 2.0f / design.width;
    m[5] = 2.0f / design.height;
    m[10] = -1.0f;
    m[12] = -1.0f;
    m[13] = -1.0f;
    m[15] = 1.0f;
    return m;
}

} // namespace

std::unique_ptr<GLRenderer> GLRenderer::create(int framebufferWidth, int framebufferHeight)
{
    // Uses new directly because the constructor is protected and std::make_unique could not reach
    // it.
    std::unique_ptr<GLRenderer> renderer(new GLRenderer());
    if (!renderer->initGl(framebufferWidth, framebufferHeight))
        return nullptr;
    return renderer;
}

GLRenderer::~GLRenderer()
{
    releaseGl();
    // The static release hook reads s_current, so it must not keep pointing at a destroyed
    // renderer.
    if (s_current == this)
        s_current = nullptr;
}

bool GLRenderer::initGl(int framebufferWidth, int framebufferHeight)
{
    // Must come before recreate: buildBuffers takes the size of the GL quad buffer from
    // m_vertices.size().
    m_vertices.resize(kMaxQuadsPerBatch * kVerticesPerQuad);
    setFramebufferSize(framebufferWidth, framebufferHeight);
    // One point a pixel until the host gives the game's design size.
    setDesignSize({static_cast<float>(framebufferWidth), static_cast<float>(framebufferHeight)});
    Texture2D::setGlReleaseHook(&GLRenderer::releaseTextureName);
    return recreate();
}

// Serves both the first build, from initGl, and the rebuild after a lost context. The new
// generation makes textureName upload each texture again, since the names they hold carry the old
// number.
bool GLRenderer::recreate()
{
    // The old names died with the old context: forget them, delete nothing.
    m_programs = {};
    m_quadBuffer = m_indexBuffer = m_stripBuffer = 0;
    m_whiteTexture = 0;
    m_stripCapacity = 0;
    m_pendingQuads = 0;
    m_generation = s_nextGeneration++;
    s_current = this;
    forgetGlState();
    const bool ok = buildPrograms() && buildBuffers();
    checkGlError("setup");
    // Leaves every name at 0, so drawQuads, drawTriangleStrip and readPixels return early on their
    // buffer tests instead of drawing with half a setup.
    if (!ok)
        releaseGl();
    return ok;
}

bool GLRenderer::buildPrograms()
{
    struct Source {
        Program program;
        const char* vertex;
        const char* fragment;
        const char* what;
    };
    const Source sources[] = {
        {Program::Textured, kTexturedVertex, kTexturedFragment, "textured quad"},
        {Program::Colour, kColourVertex, kColourFragment, "colour quad"},
        {Program::Strip, kStripVertex, kStripFragment, "strip"},
    };
    // Stops at the first program that fails; those already linked stay in m_programs, where
    // releaseGl finds and deletes them.
    for (const Source& s : sources) {
        ProgramInfo& info = m_programs[static_cast<size_t>(s.program)];
        info.id = linkProgram(s.vertex, s.fragment, s.what);
        if (!info.id)
            return false;
        info.mvp = glGetUniformLocation(info.id, "u_mvp");
        info.texture = glGetUniformLocation(info.id, "u_texture");
        info.color = glGetUniformLocation(info.id, "u_color");
        // glUniform1i writes to the program in use, so the program is made current first. The
        // sampler is set to texture unit 0 once and for all; the colour program has no sampler and
        // its location is -1.
        glUseProgram(info.id);
        if (info.texture >= 0)
            glUniform1i(info.texture, 0);
    }
    glUseProgram(0);
    return true;
}

bool GLRenderer::buildBuffers()
{
    std::vector<GLushort> indices(kMaxQuadsPerBatch * kIndicesPerQuad);
    for (size_t q = 0; q < kMaxQuadsPerBatch; ++q) {
        // Corners bl, br, tl, tr: triangles (bl, br, tl) and (tl, br, tr).
        const auto base = static_cast<GLushort>(q * kVerticesPerQuad);
        // Quad 2 has base 8 and gets the indices 8, 9, 10, 10, 9, 11. drawQuads must write its
        // corners in the same bl, br, tl, tr order.
        GLushort* i = &indices[q * kIndicesPerQuad];
        i[0] = base;
        i[1] = static_cast<GLushort>(base + 1);
        i[2] = static_cast<GLushort>(base + 2);
        i[3] = static_cast<GLushort>(base + 2);
        i[4] = static_cast<GLushort>(base + 1);
        i[5] = static_cast<GLushort>(base + 3);
    }
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);

    glGenBuffers(1, &m_quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_quadBuffer);
    // Only reserves storage for a full batch; flush fills the part it needs.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)), nullptr,
                 GL_DYNAMIC_DRAW);

    m_stripCapacity = kInitialStripVertices;
    glGenBuffers(1, &m_stripBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_stripBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_stripCapacity * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The cache must record this direct bind, which did not go through bindTexture.
    m_boundTexture = m_whiteTexture;
    // Rows are then taken as tightly packed, matching the width * 4 bytes a row used by
    // textureName and readPixels.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return m_indexBuffer && m_quadBuffer && m_stripBuffer && m_whiteTexture;
}

// Can run twice, as when recreate fails and the destructor follows: names are set to 0 after
// deletion and zeros are skipped.
void GLRenderer::releaseGl()
{
    for (ProgramInfo& p : m_programs)
        if (p.id)
            glDeleteProgram(p.id);
    m_programs = {};
    const GLuint buffers[] = {m_quadBuffer, m_indexBuffer, m_stripBuffer};
    for (GLuint b : buffers)
        if (b)
            glDeleteBuffers(1, &b);
    if (m_whiteTexture)
        glDeleteTextures(1, &m_whiteTexture);
    m_quadBuffer = m_indexBuffer = m_stripBuffer = m_whiteTexture = 0;
    m_pendingQuads = 0;
    forgetGlState();
}

// Makes the next useProgram and applyBlend issue their GL calls. Program values start at 0, so -1
// matches none of them; a BlendFunc has no such spare value, hence the separate flag.
void GLRenderer::forgetGlState()
{
    m_currentProgram = -1;
    m_blendKnown = false;
    m_boundTexture = 0;
}

void GLRenderer::setFramebufferSize(int width, int height)
{
    m_framebufferWidth = width;
    m_framebufferHeight = height;
    // Resets the viewport to the whole framebuffer, so a host that letterboxes must call
    // setViewport after this, not before.
    m_viewport = {0, 0, width, height};
}

void GLRenderer::setViewport(Viewport viewport) { m_viewport = viewport; }

void GLRenderer::setDesignSize(Size size)
{
    // A size with a zero or negative side is ignored and the previous one kept, since orthographic
    // divides by both. A new size takes effect at the next beginFrame, where the projection is
    // computed.
    if (size.width > 0 && size.height > 0)
        m_designSize = size;
}

void GLRenderer::beginFrame(Color4F clearColor)
{
    // Must come first: the GL calls below act on whatever context and framebuffer are current.
    makeCurrent();
    s_current = this;
    m_stats = {};
    m_pendingQuads = 0;
    m_mvp = orthographic(m_designSize);
    // useProgram uploads the matrix only when it switches programs, so without this a program
    // still in use from the last frame would keep the old projection.
    m_currentProgram = -1; // the projection goes to the program again
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    const bool letterboxed = m_viewport.x != 0 || m_viewport.y != 0 || m_viewport.width != m_framebufferWidth ||
                             m_viewport.height != m_framebufferHeight;
    // glClear ignores the viewport but obeys the scissor box. The black clear therefore runs with
    // the scissor off, and the coloured one inside a box equal to the viewport. With a 1000x600
    // framebuffer and a viewport of {100, 0, 800, 600}, a black bar 100 pixels wide stays on each
    // side.
    if (letterboxed) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, m_framebufferWidth, m_framebufferHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(m_viewport.x, m_viewport.y, m_viewport.width, m_viewport.height);
    }
    glViewport(m_viewport.x, m_viewport.y, m_viewport.width, m_viewport.height);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT);
    if (letterboxed)
        glDisable(GL_SCISSOR_TEST);
}

void GLRenderer::endFrame()
{
    // Without this the last batch of the frame would never reach GL.
    flush();
    checkGlError("frame");
}

void GLRenderer::drawQuads(const Texture2D* texture, BlendFunc blend, const Quad* quads, size_t count)
{
    if (!quads || count == 0 || !m_quadBuffer)
        return;
    const Program program = texture ? Program::Textured : Program::Colour;
    // May upload the texture now, while quads of another batch are still pending. That is harmless
    // to them: the upload updates m_boundTexture, and flush binds the batch's own name again.
    const unsigned name = texture ? textureName(texture) : 0;
    const bool smooth = texture ? texture->isSmooth() : true;
    const bool sameBatch =
        m_batchProgram == program && m_batchTexture == name && m_batchSmooth == smooth && m_batchBlend == blend;
    if (m_pendingQuads > 0 && !sameBatch)
        flush();
    m_batchProgram = program;
    m_batchTexture = name;
    m_batchSmooth = smooth;
    m_batchBlend = blend;
    // Splits input that does not fit. With 8000 quads pending and 10000 given, 192 fill the array
    // and are flushed, the next 8192 are flushed as a full batch, and the last 1616 stay pending.
    // The shared batch fields stay valid throughout, as flush resets only the count.
    while (count > 0) {
        if (m_pendingQuads == kMaxQuadsPerBatch)
            flush();
        const size_t room = kMaxQuadsPerBatch - m_pendingQuads;
        const size_t n = count < room ? count : room;
        Vertex* out = &m_vertices[m_pendingQuads * kVerticesPerQuad];
        for (size_t i = 0; i < n; ++i, out += kVerticesPerQuad) {
            out[0] = quads[i].bl;
            out[1] = quads[i].br;
            out[2] = quads[i].tl;
            out[3] = quads[i].tr;
        }
        m_pendingQuads += n;
        // Quads are counted when handed in, draw calls when a batch or strip is actually drawn.
        m_stats.quads += static_cast<unsigned>(n);
        quads += n;
        count -= n;
    }
}

void GLRenderer::flush()
{
    if (m_pendingQuads == 0)
        return;
    // The program comes first because useProgram may also upload the matrix, which belongs to the
    // program in use.
    useProgram(m_batchProgram);
    applyBlend(m_batchBlend);
    if (m_batchProgram == Program::Textured)
        bindTexture(m_batchTexture, m_batchSmooth);
    glBindBuffer(GL_ARRAY_BUFFER, m_quadBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_pendingQuads * kVerticesPerQuad * sizeof(Vertex)),
                    m_vertices.data());
    // glVertexAttribPointer remembers the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so m_quadBuffer must be bound before this.
    bindVertexAttributes(m_batchProgram);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    // With an element buffer bound, the null pointer means offset 0 in it. The indices are the
    // same for every batch, so only the count varies: 10 quads draw 60 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_pendingQuads * kIndicesPerQuad), GL_UNSIGNED_SHORT, nullptr);
    ++m_stats.drawCalls;
    m_pendingQuads = 0;
}

void GLRenderer::drawTriangleStrip(const Texture2D* texture, BlendFunc blend, const Vertex* vertices, size_t count,
                                   Color4F tint)
{
    // Fewer than three vertices make no triangle.
    if (!vertices || count < 3 || !m_stripBuffer)
        return;
    // Pending quads were submitted earlier and must be drawn beneath the strip.
    flush();
    const unsigned name = textureName(texture);
    useProgram(Program::Strip);
    applyBlend(blend);
    bindTexture(name, texture ? texture->isSmooth() : false);
    // Needs useProgram before it, since glUniform4f writes to the current program. It is sent for
    // every strip, as the tint is not cached.
    glUniform4f(m_programs[static_cast<size_t>(Program::Strip)].color, tint.r, tint.g, tint.b, tint.a);
    glBindBuffer(GL_ARRAY_BUFFER, m_stripBuffer);
    // Capacity doubles until the strip fits: 1200 vertices take 256 through 512 and 1024 to 2048.
    // glBufferData then replaces the storage, and it must do so before glBufferSubData, which
    // cannot write past the end of a buffer.
    if (count > m_stripCapacity) {
        // Grows only when a longer strip than ever before is drawn.
        while (m_stripCapacity < count)
            m_stripCapacity *= 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_stripCapacity * sizeof(Vertex)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(Vertex)), vertices);
    bindVertexAttributes(Program::Strip);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(count));
    ++m_stats.drawCalls;
    m_stats.stripVertices += static_cast<unsigned>(count);
}

void GLRenderer::useProgram(Program program)
{
    const int index = static_cast<int>(program);
    if (m_currentProgram == index)
        return;
    const ProgramInfo& info = m_programs[static_cast<size_t>(index)];
    glUseProgram(info.id);
    // Sent at each switch because uniforms are stored per program: the matrix given to one is not
    // seen by the others.
    glUniformMatrix4fv(info.mvp, 1, GL_FALSE, m_mvp.data());
    m_currentProgram = index;
}

void GLRenderer::applyBlend(BlendFunc blend)
{
    if (m_blendKnown && m_currentBlend == blend)
        return;
    glBlendFunc(static_cast<GLenum>(blend.src), static_cast<GLenum>(blend.dst));
    m_currentBlend = blend;
    m_blendKnown = true;
}

void GLRenderer::bindTexture(unsigned name, bool smooth)
{
    if (m_boundTexture != name) {
        glBindTexture(GL_TEXTURE_2D, name);
        m_boundTexture = name;
    }
    // A texture's filter may change after its upload.
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // Set even when the texture was already bound, because the filter is stored in the texture
    // object and the same picture can be drawn smooth and then sharp.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

unsigned GLRenderer::textureName(const Texture2D* texture)
{
    if (!texture)
        return m_whiteTexture;
    // Both tests are needed: a name from an earlier context may be 0 in this one or belong to a
    // different texture.
    if (texture->glName() != 0 && texture->glGeneration() == m_generation)
        return texture->glName();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    // The byte count is checked along with the limits because glTexImage2D reads w * h * 4 bytes
    // from the pointer; a 64x32 picture needs 8192. A texture that fails is drawn as plain white,
    // and as it gets no name, the test runs again at its next use.
    if (w > maxSize || h > maxSize || texture->getPixels().size() != static_cast<size_t>(w) * h * 4) {
        VX_LOG_ERROR("GLRenderer: cannot upload %s: %dx%d exceeds the GL limit of %d", texture->getName().c_str(), w, h,
                     maxSize);
        return m_whiteTexture;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    m_boundTexture = name;
    // Rows go up top first, so v = 0 is the top of the picture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture->getPixels().data());
    // ES 2.0 requires edge clamping for sizes that are not powers of two. The default minifying
    // filter expects mipmaps, which are not made here, so bindTexture must set the filter before
    // the texture is drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The generation goes with the name so that this method and releaseTextureName can tell
    // whether it belongs to the current context.
    texture->setGlName(name, m_generation);
    checkGlError("texture upload");
    return name;
}

// The pointers passed here are byte offsets into the buffer bound to GL_ARRAY_BUFFER, not
// addresses. Arrays the program does not read are switched off, as the enabled state would
// otherwise carry over from the previous draw.
void GLRenderer::bindVertexAttributes(Program program)
{
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const bool texCoords = program != Program::Colour;
    const bool colours = program != Program::Strip;
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    if (texCoords) {
        glEnableVertexAttribArray(kAttribTexCoord);
        glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
    } else {
        glDisableVertexAttribArray(kAttribTexCoord);
    }
    if (colours) {
        glEnableVertexAttribArray(kAttribColor);
        // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0 and 51 as 0.2.
        glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
    } else {
        glDisableVertexAttribArray(kAttribColor);
    }
}

bool GLRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height)
{
    if (!m_quadBuffer || m_viewport.width <= 0 || m_viewport.height <= 0)
        return false;
    // Must precede the flush, so that pending quads go to this renderer's framebuffer and the read
    // takes from the same one.
    makeCurrent();
    flush();
    width = m_viewport.width;
    height = m_viewport.height;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    rgba.resize(rowBytes * static_cast<size_t>(height));
    glReadPixels(m_viewport.x, m_viewport.y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL reads bottom row first; callers want the top row first.
    std::vector<uint8_t> row(rowBytes);
    // Swaps rows from the outside in. With a height of 5, rows 0 and 4 and rows 1 and 3 change
    // places and row 2 stays; a height of 1 needs no swap.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* top = &rgba[static_cast<size_t>(y) * rowBytes];
        uint8_t* bottom = &rgba[static_cast<size_t>(height - 1 - y) * rowBytes];
        std::memcpy(row.data(), top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, row.data(), rowBytes);
    }
    // The screen is opaque; blending leaves arbitrary alpha in the buffer.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    checkGlError("readPixels");
    return true;
}

void GLRenderer::checkGlError(const char* where)
{
    // Each look waits for the GL: debug builds, and builds configured with
    // VEXARIS_GL_CHECKS (a CI step), look after every renderer step.
    if constexpr (kGlChecks) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            return;
        // GL can hold several error flags at once; draining them keeps a later check from blaming
        // its own step for an old error.
        while (glGetError() != GL_NO_ERROR) {
        }
        if (m_glErrorReported)
            return;
        m_glErrorReported = true; // once: a broken state would repeat it every frame
        VX_LOG_ERROR("GLRenderer: GL error 0x%04x after %s", error, where);
    }
}

void GLRenderer::releaseTextureName(unsigned name, unsigned generation)
{
    // The same number may name a different texture in another context, so a name is deleted only
    // when its generation matches.
    if (!s_current || s_current->m_generation != generation)
        return; // its context is gone or not current: the name went with it
    const GLuint n = name;
    glDeleteTextures(1, &n);
    // GL unbinds a texture when it is deleted and may hand its name out again. With the old value
    // left in the cache, bindTexture would take the new texture as already bound and skip the
    // call.
    if (s_current->m_boundTexture == name)
        s_current->m_boundTexture = 0;
}

} // namespace vx
