/*
 * Turns JSON layout texts into widget trees and checks both the trees and the log. A good text
 * must give a root whose descendants, found by name, carry the fields of the file; a bad one must
 * give null and a single error naming the layout, the path of the widget and the reason. A picture
 * that cannot be found is milder: the tree still loads and the widget goes without it. Most tests
 * write their text to a file through the fixture and load that, while the depth limit and the
 * documented example go straight to the text loader. The log capture has to exist before the load,
 * since the messages are part of the result.
 */
#include <gtest/gtest.h>

#include "engine/platform/FileUtils.hpp"
#include "engine/textures/PngIO.hpp"
#include "engine/ui/UI.hpp"
#include "support/LogCapture.hpp"
#include "support/UiFixture.hpp"

using namespace vx;
using namespace vx::ui;

namespace {

// One widget of every kind, every key, and an unknown key that must be skipped.
const char* kGoodLayout = R"({
  "name": "root", "kind": "panel", "size": [480, 800],
  "backgroundColor": [10, 20, 30], "backgroundOpacity": 128,
  "editorNotes": {"anything": [1, 2, 3]},
  "children": [
    {"name": "bg", "kind": "panel", "picture": "b.png", "position": [240, 400], "anchor": [0.5, 0.5],
     "size": [300, 200], "z": 2,
     "children": [
       {"name": "sure", "kind": "button", "normal": "btn.png", "pressed": "btn_p.png", "disabled": "btn_d.png",
        "position": [-60, -50], "tag": 7, "pressedZoom": true, "color": [166, 166, 166]},
       {"name": "title", "kind": "image", "picture": "a.png", "position": [0, 70], "scale": 0.5, "opacity": 200},
       {"name": "message", "kind": "widget", "size": [100, 40], "visible": false, "touchEnabled": true,
        "children": [
          {"name": "moneyAtlas", "kind": "labelAtlas", "charMap": "DIGITS", "glyphSize": [11, 19],
           "startChar": "0", "text": "120", "anchor": [0, 0.5], "scale": [2, 3]}
        ]}
     ]},
    {"name": "photo", "kind": "image", "picture": "PHOTO", "pictureType": "file", "touchEnabled": false}
  ]
})";

} // namespace

class LayoutReaderTest : public vxtest::UiTest {};

// Writes the two picture files that the layout names by path, loads the layout, then walks the
// tree widget by widget. The other pictures are sprite frames that the layout names without a
// path.
TEST_F(LayoutReaderTest, GoodFileBuildsEveryKindWithItsFields)
{
    std::string error;
    const std::string png = dir + "/photo.png";
    // Four bytes a pixel, so 8 x 6 needs 192 bytes. The unusual size shows below that the photo
    // widget took its size from this file.
    ASSERT_TRUE(writePng(png, 8, 6, std::vector<uint8_t>(8 * 6 * 4, 200), &error)) << error;
    const std::string digits = dir + "/digits.png";
    // 121 pixels hold 11 glyphs of the layout's 11 pixel width, in a single row 19 high.
    ASSERT_TRUE(writePng(digits, 121, 19, std::vector<uint8_t>(121 * 19 * 4, 255), &error)) << error;
    std::string text = kGoodLayout;
    // The paths are known only at run time, so the layout carries placeholders. The search is
    // case-sensitive and therefore passes over the widget name "photo"; the lengths 5 and 6 are
    // those of the placeholders.
    text.replace(text.find("PHOTO"), 5, png);
    text.replace(text.find("DIGITS"), 6, digits);
    const std::string path = writeFile("UIDialog.ExportJson", text);

    vxtest::LogCapture log;
    Widget* root = loadLayout(path);
    ASSERT_NE(root, nullptr);
    // The message is evaluated only when the check fails, so front() is not reached with an empty
    // log.
    EXPECT_TRUE(log.lines.empty()) << log.texts().front();

    auto* rootPanel = dynamic_cast<Panel*>(root);
    ASSERT_NE(rootPanel, nullptr);
    EXPECT_EQ(rootPanel->getSize(), Size(480, 800));
    EXPECT_TRUE(rootPanel->isBackgroundColorEnabled());
    EXPECT_EQ(rootPanel->getBackgroundColor(), (Color3B{10, 20, 30}));

    auto* bg = dynamic_cast<Panel*>(seekWidgetByName(root, "bg"));
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->hasBackgroundImage());
    EXPECT_EQ(bg->getZOrder(), 2);
    EXPECT_EQ(bg->getSize(), Size(300, 200));
    EXPECT_EQ(bg->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(bg->getPosition(), Point(240, 400));

    auto* sure = dynamic_cast<Button*>(seekWidgetByName(root, "sure"));
    ASSERT_NE(sure, nullptr);
    EXPECT_EQ(sure->getTag(), 7);
    EXPECT_TRUE(sure->isPressedActionEnabled());
    EXPECT_TRUE(sure->isTouchEnabled());      // buttons take touches unless told otherwise
    EXPECT_EQ(sure->getSize(), Size(40, 20)); // follows the normal picture
    EXPECT_EQ(sure->getColor(), (Color3B{166, 166, 166}));
    EXPECT_NE(sure->getPressedRenderer(), nullptr);
    EXPECT_NE(sure->getDisabledRenderer(), nullptr);

    auto* title = dynamic_cast<ImageView*>(seekWidgetByName(root, "title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getScale(), 0.5f);
    EXPECT_EQ(title->getOpacity(), 200);
    // The size of the picture itself: the scale of 0.5 is kept apart and does not shrink
    // getSize().
    EXPECT_EQ(title->getSize(), Size(20, 10));

    Widget* message = seekWidgetByName(root, "message");
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->isVisible());
    EXPECT_TRUE(message->isTouchEnabled());
    // Compares the exact type, because a cast to Widget would also succeed for a panel or a
    // button.
    EXPECT_EQ(typeid(*message), typeid(Widget));

    auto* atlas = dynamic_cast<LabelAtlasWidget*>(message->getChildWidgetByName("moneyAtlas"));
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getStringValue(), "120");
    // Three characters of 11 pixels give 33, one row gives 19. The scale of [2, 3] is not part of
    // the size.
    EXPECT_EQ(atlas->getSize(), Size(33, 19));
    EXPECT_EQ(atlas->getStartChar(), '0');
    EXPECT_EQ(atlas->getScaleX(), 2.0f);
    EXPECT_EQ(atlas->getScaleY(), 3.0f);
    ASSERT_NE(atlas->getRenderer(), nullptr);
    EXPECT_NE(atlas->getRenderer()->getTexture(), nullptr);

    auto* photo = dynamic_cast<ImageView*>(seekWidgetByName(root, "photo"));
    ASSERT_NE(photo, nullptr);
    ASSERT_NE(photo->getRenderer(), nullptr);
    EXPECT_EQ(photo->getSize(), Size(8, 6));
}

// Nests exactly as many widgets as the limit allows; the innermost one has an empty children
// array. The test of bad files goes one level further, so the two together pin the limit from both
// sides.
TEST_F(LayoutReaderTest, TreeAtTheDepthLimitLoads)
{
    std::string text;
    for (int i = 0; i < kMaxLayoutDepth; ++i)
        text += R"({"kind": "widget", "children": [)";
    // Closes one array and one object for each level opened above; an unequal count would fail as
    // malformed JSON and not test the depth.
    for (int i = 0; i < kMaxLayoutDepth; ++i)
        text += "]}";
    vxtest::LogCapture log;
    EXPECT_NE(loadLayoutFromText(text, "deep"), nullptr);
    EXPECT_TRUE(log.lines.empty());
}

// Two widgets lack a picture and each logs its own line, in the order of the children. The button
// loses just the pressed picture and keeps its normal one.
TEST_F(LayoutReaderTest, MissingPictureLogsOneLineAndTheWidgetStaysWithout)
{
    const std::string path = writeFile("pics.ExportJson", R"({"kind": "panel", "children": [
        {"name": "title", "kind": "image", "picture": "nope.png"},
        {"name": "bigLevel0", "kind": "button", "normal": "btn.png", "pressed": "gone.png"}]})");
    vxtest::LogCapture log;
    Widget* root = loadLayout(path);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"UI widget \"title\": sprite frame \"nope.png\" not found",
                                                     "UI widget \"bigLevel0\": sprite frame \"gone.png\" not found"}));
    auto* title = dynamic_cast<ImageView*>(seekWidgetByName(root, "title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getRenderer(), nullptr);
    auto* button = dynamic_cast<Button*>(seekWidgetByName(root, "bigLevel0"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getPressedRenderer(), nullptr);
    EXPECT_NE(button->getNormalRenderer(), nullptr);
}

// Each case is loaded from a file of its own and must give null and one error line, which is
// compared as a whole.
TEST_F(LayoutReaderTest, BadFilesGiveNullAndOneLineNamingTheFileAndReason)
{
    std::string tooDeep;
    // The <= opens one level more than the limit.
    for (int i = 0; i <= kMaxLayoutDepth; ++i)
        tooDeep += R"({"kind": "widget", "children": [)";
    for (int i = 0; i <= kMaxLayoutDepth; ++i)
        tooDeep += "]}";

    // The reason is the part of the message after the layout's path; the loop below puts the
    // common start in front of it.
    struct Case {
        std::string text;
        std::string reason;
    };
    // Byte positions count from 1: the first text has 17 bytes, so its missing rest is reported at
    // byte 18. A widget is named by its path from the root, as in "r/t"; a root without a name
    // appears as "(root)" and a child that is not an object by its index, as in "[1]".
    const std::vector<Case> cases = {
        {R"({"kind": "panel",)", "malformed JSON at byte 18"},
        {"", "malformed JSON at byte 1"},
        {"[1, 2]", "the top level must be a widget object"},
        {R"({"name": "root"})", "widget \"root\": \"kind\" is missing"},
        {R"({"name": "s", "kind": "slider"})", "widget \"s\": unknown kind \"slider\""},
        {R"({"kind": 3})", "widget \"(root)\": \"kind\" must be a string"},
        {R"({"kind": "panel", "position": [1]})", "widget \"(root)\": \"position\" must be an array of 2 numbers"},
        {R"({"kind": "panel", "size": [10, -1]})",
         "widget \"(root)\": \"size\" must be an array of 2 numbers, neither negative"},
        {R"({"name": "r", "kind": "panel", "children": [{"name": "t", "kind": "image", "tag": "7"}]})",
         "widget \"r/t\": \"tag\" must be an integer"},
        {R"({"kind": "panel", "visible": 1})", "widget \"(root)\": \"visible\" must be true or false"},
        {R"({"kind": "panel", "color": [255, 0, 300]})",
         "widget \"(root)\": \"color\" must be an array of 3 integers from 0 to 255"},
        {R"({"kind": "panel", "opacity": 1.5})", "widget \"(root)\": \"opacity\" must be an integer from 0 to 255"},
        {R"({"kind": "panel", "scale": "big"})",
         "widget \"(root)\": \"scale\" must be a number or an array of 2 numbers"},
        {R"({"kind": "image", "pictureType": "url"})",
         "widget \"(root)\": \"pictureType\" must be \"frame\" or \"file\""},
        {R"({"kind": "button", "normal": ["btn.png"]})", "widget \"(root)\": \"normal\" must be a string"},
        {R"({"name": "l", "kind": "labelAtlas", "glyphSize": [11, 19]})", "widget \"l\": \"charMap\" is missing"},
        {R"({"kind": "labelAtlas", "charMap": "d.png"})", "widget \"(root)\": \"glyphSize\" is missing"},
        {R"({"kind": "labelAtlas", "charMap": "d.png", "glyphSize": [0, 19]})",
         "widget \"(root)\": \"glyphSize\" must be an array of 2 integers from 1 to 4096"},
        {R"({"kind": "labelAtlas", "charMap": "d.png", "glyphSize": [11, 19], "startChar": "01"})",
         "widget \"(root)\": \"startChar\" must be a string of one character"},
        {R"({"kind": "panel", "children": {}})", "widget \"(root)\": \"children\" must be an array of widgets"},
        {R"({"kind": "panel", "children": [{"kind": "widget"}, 3]})", "widget \"(root)/[1]\" is not an object"},
        {tooDeep, "widget tree deeper than 32 levels"},
        // Numbers no float holds are refused, not converted.
        {R"({"kind": "panel", "position": [1e300, 0]})",
         "widget \"(root)\": \"position\" must be an array of 2 numbers"},
        {R"({"kind": "panel", "scale": -1e39})",
         "widget \"(root)\": \"scale\" must be a number or an array of 2 numbers"},
        {R"({"kind": "panel", "tag": -8E888})",
         "malformed JSON: [json.exception.out_of_range.406] number overflow parsing '-8E888'"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string path = writeFile("bad" + std::to_string(i) + ".ExportJson", cases[i].text);
        // Created anew for each case, so the count of one line below does not include messages of
        // earlier cases.
        vxtest::LogCapture log;
        EXPECT_EQ(loadLayout(path), nullptr) << cases[i].text;
        // Must stop the test on failure, since the next checks read the first line and would go
        // out of range on an empty log.
        ASSERT_EQ(log.lines.size(), 1u) << cases[i].text;
        EXPECT_EQ(log.lines[0].level, LogLevel::Error);
        EXPECT_EQ(log.lines[0].text, "UI layout \"" + path + "\": " + cases[i].reason);
    }
}

TEST_F(LayoutReaderTest, MissingFileIsReportedByName)
{
    vxtest::LogCapture log;
    EXPECT_EQ(loadLayout("UI/NoSuchScreen.ExportJson"), nullptr);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"UI layout \"UI/NoSuchScreen.ExportJson\": file not found"}));
}

// Loads the first JSON block of the documentation, so that a change to the reader or to the text
// that breaks the example is noticed here.
TEST_F(LayoutReaderTest, DocumentedExampleLoadsWithTheDialogWidgets)
{
    const auto doc = FileUtils::readFile(std::string(VEXARIS_SOURCE_DIR) + "/docs/layouts.md");
    ASSERT_TRUE(doc);
    const std::string text(doc->begin(), doc->end());
    const size_t begin = text.find("```json\n");
    ASSERT_NE(begin, std::string::npos);
    // Skips the 8 characters of the opening fence with its line break; without that the search
    // would find the opening fence again.
    const size_t end = text.find("```", begin + 8);
    ASSERT_NE(end, std::string::npos);

    vxtest::LogCapture log; // the example's pictures are not in this test's cache
    Widget* root = loadLayoutFromText(text.substr(begin + 8, end - begin - 8), "docs example");
    ASSERT_NE(root, nullptr);
    for (const char* name :
         {"bg", "touchbg", "sure", "cancel", "title", "message", "message2", "info", "medalAtlas", "moneyAtlas"})
        EXPECT_NE(seekWidgetByName(root, name), nullptr) << name;
    // Missing pictures are logged as "UI widget" lines and are accepted here; a "UI layout" line
    // would mean that the text itself was refused.
    EXPECT_FALSE(log.containsSubstring("UI layout"));
}
