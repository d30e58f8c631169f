// Property lists: values kept as text, nesting, malformed files, round trip.
#include <gtest/gtest.h>

#include <string>

#include "engine/plist/PropertyList.hpp"

namespace {

// Hands the text over as bytes with an explicit size, so the parser need not look for a
// terminating zero. The name serves to open the error messages.
vx::PlistResult parse(const std::string& xml, const std::string& name = "test.plist")
{
    return vx::parsePlist(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), name);
}

// Wraps a body in the XML header and the <plist> element, so that a case spells out just the part
// it is about.
std::string doc(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

// Scalars keep the text of the file whatever their element was: <integer>12</integer> reads as
// "12" through stringForKey() and as 12 through intForKey(). <true/> and <false/> have no text of
// their own and are kept as the words "true" and "false".
TEST(PropertyList, ScalarsAreKeptAsTextInsideNestedDictsAndArrays)
{
    const auto r = parse(doc("<dict>"
                             "<key>name</key><string>Fenghuang &amp; co</string>"
                             "<key>hp</key><integer>12</integer>"
                             "<key>speed</key><real>0.5</real>"
                             "<key>on</key><true/><key>off</key><false/>"
                             "<key>list</key><array><integer>1</integer><dict><key>deep</key><string>x</string></dict>"
                             "<array/></array>"
                             "<key>empty</key><string></string>"
                             "</dict>"));
    // A failed parse leaves value empty, so this has to stop the test before the dereference
    // below.
    ASSERT_TRUE(r.value) << r.error;
    const vx::PlistValue& v = *r.value;
    ASSERT_TRUE(v.isDict());
    EXPECT_EQ(v.stringForKey("name"), "Fenghuang & co");
    EXPECT_EQ(v.stringForKey("hp"), "12");
    EXPECT_EQ(v.intForKey("hp"), 12);
    EXPECT_EQ(v.stringForKey("speed"), "0.5");
    EXPECT_FLOAT_EQ(v.floatForKey("speed"), 0.5f);
    EXPECT_EQ(v.stringForKey("on"), "true");
    EXPECT_EQ(v.stringForKey("off"), "false");
    EXPECT_TRUE(v.find("on")->asBool());
    EXPECT_FALSE(v.find("off")->asBool());
    // A missing key reads as an empty string or as zero, so these getters alone do not tell it
    // from a key whose string is empty.
    EXPECT_EQ(v.stringForKey("missing"), "");
    EXPECT_EQ(v.intForKey("missing"), 0);
    EXPECT_EQ(v.stringForKey("empty"), "");
    const vx::PlistValue* list = v.find("list");
    ASSERT_TRUE(list && list->isArray());
    EXPECT_EQ(list->count(), 3u);
    EXPECT_EQ(list->at(0)->asInt(), 1);
    EXPECT_EQ(list->at(1)->stringForKey("deep"), "x");
    EXPECT_TRUE(list->at(2)->isArray());
    // The list has three entries, so index 3 is one past the end, and at() answers with null
    // there.
    EXPECT_EQ(list->at(3), nullptr);
}

TEST(PropertyList, MalformedFilesGiveAnErrorNamingTheFile)
{
    // 100 arrays, all properly closed, so that the depth limit of 64 is the one thing wrong with
    // the text.
    std::string deep;
    for (int i = 0; i < 100; ++i)
        deep += "<array>";
    for (int i = 0; i < 100; ++i)
        deep += "</array>";
    // Each row breaks one rule. The truncated one keeps 50 characters: 22 for the header line, 21
    // for the <plist> tag, 6 for <dict>, and the opening bracket of <key>, so it ends inside a
    // tag. With two keys in a row the error names the first, the one left without a value.
    const struct {
        const char* what;
        std::string xml;
        const char* reason;
    } table[] = {
        {"truncated", doc("<dict><key>a</key><string>b</string>").substr(0, 50), "malformed XML"},
        {"key without value", doc("<dict><key>a</key></dict>"), "key 'a' has no value"},
        {"two keys", doc("<dict><key>a</key><key>b</key><string/></dict>"), "key 'a' has no value"},
        {"value without key", doc("<dict><string>b</string></dict>"), "value <string> without a key"},
        {"no plist", "<?xml version=\"1.0\"?><dict/>", "no <plist> element"},
        {"empty plist", doc(""), "empty <plist>"},
        {"unknown element", doc("<array><number>3</number></array>"), "unexpected element <number>"},
        {"100 deep", doc(deep), "nesting deeper than 64 levels"},
        {"not xml", "\x89PNG\r\n", "malformed XML"},
    };
    for (const auto& row : table) {
        const auto r = parse(row.xml, "bad.plist");
        EXPECT_FALSE(r.value) << row.what;
        // The start of the message is fixed and names the file; the reason is looked for anywhere
        // after it, so a parser's extra detail may surround it.
        EXPECT_EQ(r.error.rfind("PropertyList: bad.plist: ", 0), 0u) << row.what << ": " << r.error;
        EXPECT_NE(r.error.find(row.reason), std::string::npos) << row.what << ": " << r.error;
    }
}

TEST(PropertyList, ToXmlRoundTrips)
{
    // The value holds <, > and &, which have to be escaped on the way out and turned back on the
    // way in.
    vx::PlistValue::Dict inner{{"k", vx::PlistValue::makeString("<v> & w")}};
    vx::PlistValue v = vx::PlistValue::makeDict({
        {"a", vx::PlistValue::makeString("1")},
        {"list", vx::PlistValue::makeArray(
                     {vx::PlistValue::makeString("x"), vx::PlistValue::makeDict(inner), vx::PlistValue::makeArray()})},
        {"spaces", vx::PlistValue::makeString("  ")},
    });
    const std::string xml = v.toXml();
    const auto back = parse(xml);
    ASSERT_TRUE(back.value) << back.error << "\n" << xml;
    // Writing the parsed copy again must give the same text, character for character, which pins
    // the order of keys and the layout too. The values are then read as well, since two equal
    // texts could share the same mistake.
    EXPECT_EQ(back.value->toXml(), xml);
    EXPECT_EQ(back.value->find("list")->at(1)->stringForKey("k"), "<v> & w");
    EXPECT_EQ(back.value->stringForKey("spaces"), "  ") << "whitespace-only text survives";
}

TEST(PropertyList, TextToNumberTakesTheLeadingNumber)
{
    // Reading stops at the first character that does not belong to the number, so "7px" gives 7,
    // and text with no leading number gives 0. The integer drops the fraction towards zero:
    // "-3.75" becomes -3, not -4. The word "true" counts as 1 for integers but as 0 for floats.
    const struct {
        const char* text;
        int i;
        float f;
    } table[] = {{"12", 12, 12}, {"-3.75", -3, -3.75f}, {"7px", 7, 7}, {"", 0, 0}, {"abc", 0, 0}, {"true", 1, 0}};
    for (const auto& row : table) {
        EXPECT_EQ(vx::textToInt(row.text), row.i) << row.text;
        EXPECT_FLOAT_EQ(vx::textToFloat(row.text), row.f) << row.text;
    }
}

} // namespace
