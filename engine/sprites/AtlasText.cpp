/*
 * Turns short texts into points, sizes, rectangles and numbers, refusing the whole text at the
 * first mismatch. Each parse puts a Scanner over the caller's string and moves one cursor forward
 * through it, then asks atEnd so that leftover text fails. Sizes reuse the point reader, and
 * rectangles read two pairs inside an outer brace.
 */
#include "engine/sprites/AtlasText.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace vx {

namespace {

// Holds a reference, so the text must outlive the scanner. A failed read moves the cursor past
// blanks at most.
class Scanner {
public:
    explicit Scanner(const std::string& text) : m_text(text) {}

    bool expect(char c)
    {
        skipSpaces();
        if (m_pos >= m_text.size() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }
    std::optional<float> number()
    {
        skipSpaces();
        if (m_pos >= m_text.size())
            return std::nullopt;
        const char* begin = m_text.c_str() + m_pos;
        char* end = nullptr;
        // strtof sets errno on a range error but does not clear it, so a stale ERANGE would refuse
        // a good number.
        errno = 0;
        const float v = std::strtof(begin, &end);
        // Refuses text with no number, values out of float range, and the spelled-out "inf" and
        // "nan" that strtof accepts.
        if (end == begin || errno == ERANGE || !std::isfinite(v))
            return std::nullopt;
        // In "{12,5}" the first number starts at 1 and is two characters long, leaving the cursor
        // at 3, on the comma.
        m_pos += static_cast<size_t>(end - begin);
        return v;
    }
    bool atEnd()
    {
        skipSpaces();
        return m_pos == m_text.size();
    }

private:
    void skipSpaces()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
            ++m_pos;
    }
    const std::string& m_text;
    size_t m_pos = 0;
};

// "{a,b}" inside a scanner.
std::optional<Point> pair(Scanner& s)
{
    if (!s.expect('{'))
        return std::nullopt;
    const auto a = s.number();
    if (!a || !s.expect(','))
        return std::nullopt;
    const auto b = s.number();
    if (!b || !s.expect('}'))
        return std::nullopt;
    return Point{*a, *b};
}

} // namespace

std::optional<Point> parsePointText(const std::string& text)
{
    Scanner s(text);
    const auto p = pair(s);
    if (!p || !s.atEnd())
        return std::nullopt;
    return p;
}

std::optional<Size> parseSizeText(const std::string& text)
{
    const auto p = parsePointText(text);
    if (!p)
        return std::nullopt;
    return Size{p->x, p->y};
}

std::optional<Rect> parseRectText(const std::string& text)
{
    Scanner s(text);
    if (!s.expect('{'))
        return std::nullopt;
    const auto origin = pair(s);
    if (!origin || !s.expect(','))
        return std::nullopt;
    const auto size = pair(s);
    if (!size || !s.expect('}') || !s.atEnd())
        return std::nullopt;
    return Rect{origin->x, origin->y, size->x, size->y};
}

std::optional<float> parseNumberText(const std::string& text)
{
    Scanner s(text);
    const auto v = s.number();
    if (!v || !s.atEnd())
        return std::nullopt;
    return v;
}

} // namespace vx
