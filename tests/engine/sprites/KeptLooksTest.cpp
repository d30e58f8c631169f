#include <gtest/gtest.h>

#include "engine/sprites/KeptLooks.hpp"

using namespace vx;

namespace {
Sprite::KeptQuad look(float x)
{
    Sprite::KeptQuad k{};
    k.corners = Sprite::Floats4{x, x + 1, 0, 1};
    k.uvLow = Sprite::Floats4{0, 1, 1, 1};
    k.uvHigh = Sprite::Floats4{0, 0, 1, 0};
    k.color = {255, 255, 255, 255};
    return k;
}
} // namespace

TEST(KeptLooks, SharesEqualLooksAndMakesRoomFromUnusedOnesOnly)
{
    KeptLooks looks;
    const uint32_t a = looks.use(look(0));
    EXPECT_EQ(looks.use(look(0)), a);
    EXPECT_EQ(looks.uses(a), 2u);
    Sprite::KeptQuad negativeZero = look(0);
    negativeZero.corners[2] = -0.0f; // equal as a number, not as a quad's bits
    EXPECT_NE(looks.use(negativeZero), a);

    // A look let go stays findable until room is needed.
    looks.release(a);
    looks.release(a);
    EXPECT_EQ(looks.use(look(0)), a);
    looks.release(a);

    // A full table takes the room of the one nobody uses...
    for (size_t i = looks.size(); i < KeptLooks::kMaxLooks; ++i)
        ASSERT_NE(looks.use(look(1000 + float(i))), KeptLooks::kNone) << i;
    EXPECT_EQ(looks.size(), KeptLooks::kMaxLooks);
    const uint32_t b = looks.use(look(-2));
    EXPECT_EQ(b, a);
    EXPECT_EQ(looks[b].corners[0], -2.0f);
    // ...finds none once all are in use, and every look in use is still
    // found where it was.
    EXPECT_EQ(looks.use(look(-1)), KeptLooks::kNone);
    for (size_t i = 2; i < KeptLooks::kMaxLooks; ++i) {
        const Sprite::KeptQuad want = look(1000 + float(i));
        const uint32_t at = looks.use(want);
        ASSERT_NE(at, KeptLooks::kNone) << i;
        EXPECT_EQ(looks[at].corners[0], want.corners[0]) << i;
        EXPECT_EQ(looks.uses(at), 2u) << i;
    }
}
