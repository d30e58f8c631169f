/*
 * Checks how a label cuts its glyphs from a grid texture: the character's distance from the first
 * one picks the cell, and each character takes one fixed-size cell of the label. Characters
 * outside the grid and a missing texture still count towards the size but draw nothing.
 */
#include <gtest/gtest.h>

#include "engine/labels/LabelAtlas.hpp"
#include "support/LogCapture.hpp"
#include "support/NodesSupport.hpp"

using namespace vx;
using namespace vxtest;

class LabelAtlasTest : public NodesTest {};

TEST_F(LabelAtlasTest, GlyphQuadsUvsAndContentSize)
{
    // Two rows of four 10 x 20 glyphs: '0'..'3' on top, '4'..'7' below.
    Texture2D* t = solidTexture(40, 40);
    LabelAtlas* label = LabelAtlas::createWithTexture("05", t, 10, 20, '0');
    EXPECT_EQ(label->getContentSize(), Size(20, 20));
    label->setString("2:5");
    EXPECT_EQ(label->getString(), "2:5");
    EXPECT_EQ(label->getContentSize(), Size(30, 20));

    label->setPosition(100, 50);
    label->setOpacity(128);
    RecordingRenderer r;
    label->visit(r, {});
    ASSERT_EQ(r.quadCalls.size(), 1u);
    const auto& quads = r.quadCalls[0].quads;
    ASSERT_EQ(quads.size(), 2u); // ':' is past '7': a blank cell
    // '2': column 2 of the top row.
    EXPECT_FLOAT_EQ(quads[0].bl.x, 100);
    EXPECT_FLOAT_EQ(quads[0].bl.y, 50);
    EXPECT_FLOAT_EQ(quads[0].tr.x, 110);
    EXPECT_FLOAT_EQ(quads[0].tr.y, 70);
    // Column 2 of 4 spans u 0.5 to 0.75. The top row ends at 20 of 40 pixels, so v is 0.5 at the
    // bottom and 0 at the top.
    EXPECT_FLOAT_EQ(quads[0].bl.u, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].bl.v, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].tr.u, 0.75f);
    EXPECT_FLOAT_EQ(quads[0].tr.v, 0.0f);
    // '5': column 1 of the second row, in the third cell.
    EXPECT_FLOAT_EQ(quads[1].bl.x, 120);
    EXPECT_FLOAT_EQ(quads[1].bl.u, 0.25f);
    EXPECT_FLOAT_EQ(quads[1].bl.v, 1.0f);
    EXPECT_FLOAT_EQ(quads[1].tr.v, 0.5f);
    // The opacity scales the white colour channels as well as alpha.
    EXPECT_EQ(quads[1].tl.color, Color4B(128, 128, 128, 128));
}

TEST_F(LabelAtlasTest, MissingCharMapMeasuresButDrawsNothing)
{
    LogCapture log;
    LabelAtlas* label = LabelAtlas::create("123", "UI/none.png", 14, 23, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    // Three cells of 14 give 42: the size comes from the arguments, not the texture.
    EXPECT_EQ(label->getContentSize(), Size(42, 23));
    RecordingRenderer r;
    label->visit(r, {});
    EXPECT_EQ(r.drawCalls(), 0u);
}
