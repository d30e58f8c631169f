// The built resource tree holds every sheet, frame, picture and sound the
// game names, and every atlas is consistent with its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.hpp"
#include "engine/plist/PropertyList.hpp"
#include "engine/textures/PngIO.hpp"

namespace {

namespace fs = std::filesystem;

// Tests read what the build wrote, not the sources, so the resources have to be built before these
// tests run.
const fs::path kResources = fs::path(VEXARIS_BINARY_DIR) / "resources";

// Every sheet with the frames the game looks up in it.
const std::map<std::string, std::vector<std::string>> kSheets = {
    {"ui_res/UIData1.plist",
     {"zi_zhanji_fenghuang.png",
      "zi_zhanji_leishen.png",
      "zi_zhanji_shenfa.png",
      "zi_lv1.png",
      "zi_lv2.png",
      "zi_lv3.png",
      "zi_lv4.png",
      "zi_fuwuqi_01.png",
      "zi_fuwuqi_02.png",
      "zi_fuwuqi_03.png",
      "zi_fuwuqi_04.png",
      "zi_fuwuqi_05.png",
      "zi_fuwuqi_06.png",
      "zi_xzgq.png",
      "zi_zpwq.png",
      "zi_wzpb.png",
      "zi_manji.png",
      "zi_goumai.png",
      "zi_shengji.png",
      "zi_sjxh.png",
      "zi_gmxh.png",
      "zi_zdsl.png",
      "zi_zdsb.png"}},
    {"ui_res/UIData2.plist",
     {"d_1.png",        "d_1.1.png",       "d_2.png",       "d_2.1.png",          "d_3.png",        "d_3.1.png",
      "d_4.png",        "d_4.1.png",       "d_5.png",       "d_5.1.png",          "d_10.png",       "d_10.1.png",
      "a_12da.png",     "tu_huizhang.png", "defen.png",     "tu_suo.png",         "zi_nandu_1.png", "zi_nandu_2.png",
      "zi_nandu_3.png", "zi_jqqd.png",     "zi_zuigao.png", "zi_xuanze_nandu.png"}},
    {"ui_res/UIData3.plist",
     {"a_4.png",      "a_4.1.png",      "a_3_1.png",        "a_3_1.1.png",     "a_3_2.png",      "a_3_2.1.png",
      "a_3_3.png",    "a_3_3.1.png",    "a_3_4.png",        "a_3_4.1.png",     "a_3_5.png",      "a_3_5.1.png",
      "a_3_6.png",    "a_3_6.1.png",    "tu_yulan.png",     "tu_suo_da.png",   "tu_xinxi.png",   "zi_gongji.png",
      "zi_shesu.png", "tu_tiao_di.png", "tu_tiao_hong.png", "tu_tiao_lan.png", "an_shengji.png", "an_shengji_.png"}},
    {"ui_res/UIData4.plist",
     {"b_3.png", "tu_qdgmm.png", "tu_3.png", "tu_3_.png", "tu_4.png", "tu_4_.png", "an_qd.png", "an_qd_.png",
      "an_qx.png", "an_qx_.png", "tu_tck.png", "zi_tishi.png", "zi_guanka_sunhuai.png",
      // The main menu, the pause panel and the result screen.
      "menu_logo.png", "menu_start.png", "menu_start_.png", "menu_rate.png", "menu_rate_.png", "menu_more.png",
      "menu_more_.png", "menu_close.png", "menu_close_.png", "menu_toggle.png", "menu_toggle_.png", "menu_help.png",
      "menu_help_.png", "menu_about.png", "menu_about_.png", "menu_share.png", "menu_share_.png", "menu_panel.png",
      "menu_paused.png", "menu_continue.png", "menu_continue_.png", "menu_restart.png", "menu_restart_.png",
      "menu_tomenu.png", "menu_tomenu_.png", "menu_next.png", "menu_next_.png", "menu_retry.png", "menu_retry_.png",
      "menu_home.png", "menu_home_.png", "menu_bar.png", "menu_best.png", "menu_score.png", "menu_money.png",
      // The main menu's gear and the options screen.
      "menu_gear.png", "menu_gear_.png", "menu_minus.png", "menu_minus_.png", "menu_plus.png", "menu_plus_.png",
      "menu_switch.png", "menu_switch_.png", "menu_switch_small.png", "menu_switch_small_.png", "menu_resetkeys.png",
      "menu_resetkeys_.png", "menu_options.png",
      // The preparation screens.
      "tu_titlebar.png", "an_fanhui.png", "an_fanhui_.png", "an_xiayibu.png", "an_xiayibu_.png", "tu_shangpin.png",
      "zi_zhadan.png", "zi_hudun.png", "zi_shengming.png", "zi_xiuli.png", "tu_xiuli.png", "tu_jiaming.png",
      "tu_dian.png", "an_goumai.png", "an_goumai_.png", "an_chuji.png", "an_chuji_.png"}},
    {"ui_res/gameData.plist",
     {"hero_1.png",        "hero_2.png",       "hero_3.png",     "guarder_1.png",     "guarder_2.png",
      "guarder_3.png",     "guarder_4.png",    "guarder_5.png",  "guarder_6.png",     "point.png",
      "hero_explode2.png", "suoding.png",      "e_2.png",        "e_3.png",           "zi_ls.png",
      "zi_go.png",         "ZI_You.png",       "ZI_win.png",     "an_zanting.png",    "an_zanting_.png",
      "tu_jinbi.png",      "tu_shengming.png", "tu_xuetiao.png", "tu_xuetiao_di.png", "zi_defen.png",
      "zi_jinggao.png"}},
    {"plane/enemy_plane.plist",
     {"enemy_01.png",   "enemy_02.png",   "enemy_03.png",   "enemy_04.png", "enemy_05.png", "enemy_06.png",
      "enemy_07.png",   "enemy_08.png",   "enemy_09.png",   "enemy_10.png", "enemy_11.png", "enemy_12.png",
      "enemy_13.png",   "enemy_14.png",   "enemy_15.png",   "enemy_16.png", "enemy_17.png", "enemy_18.png",
      "enemy_19.png",   "enemy_20.png",   "enemy_21.png",   "enemy_22.png", "enemy_23.png", "enemy_24.png",
      "midboss_01.png", "midboss_02.png", "midboss_03.png", "boss_01.png",  "boss_02.png",  "boss_03.png"}},
    {"bullet/bullet.plist",
     {"bullet_01.png",  "bullet_02.png",  "bullet_03.png",  "bullet_04.png",  "bullet_05.png",  "bullet_06.png",
      "bullet_07.png",  "bullet_08.png",  "bullet_09.png",  "bullet_10.png",  "bullet_11.png",  "bullet_12.png",
      "bullet_13.png",  "bullet_14.png",  "mw1_bullet.png", "mw2_bullet.png", "mw3_bullet.png", "sw1_bullet.png",
      "sw2_bullet.png", "sw3_bullet.png", "sw4_bullet.png", "sw5_bullet.png", "sw6_bullet.png", "bullet_explode.png",
      "gun_light.png",  "tail.png"}},
    {"pic/explode.plist",
     {"explode_1.png", "explode_1_dark.png", "explode_2.png", "explode_2_dark.png", "pick1.png", "pick2.png",
      "pick3.png", "pick4.png"}},
    {"pic/dropitems.plist",
     {"starblue1.png", "starblue2.png", "starblue3.png", "starblue4.png", "staryellow1.png", "staryellow2.png",
      "staryellow3.png", "staryellow4.png"}},
    {"pic/bisha.plist", {"ring1.png", "ring2.png", "black_ring.png", "taiku.png"}},
};

// A picture that stands alone, outside any sheet, with its path below kResources and the size it
// must have.
struct Picture {
    const char* file;
    int width, height; // 0: any
};

// The products spell out cell width times cell count: UI/zi_11x19.png is 11 cells of 11 pixels, so
// 121 wide. The counts appear again in the digit atlas test, and both places must change together.
// The bg pictures fix only their width, since their height may vary.
const Picture kPictures[] = {
    {"beijing.png", 480, 800},        {"a_17.png", 480, 800},
    {"zi_jiazai.png", 0, 0},          {"cpLg.png", 0, 0},
    {"pic/cloud.png", 0, 0},          {"pic/streak.png", 0, 0},
    {"UI/zi_11x19.png", 11 * 11, 19}, {"UI/zi_14x23.png", 14 * 11, 23},
    {"UI/f_9.png", 16 * 10, 24},      {"UI/zi_24x38_02.png", 24 * 15, 38},
    {"bg/level_1.png", 480, 0},       {"bg/level_2.png", 480, 0},
    {"bg/level_3.png", 480, 0},       {"bg/level_4.png", 480, 0},
    {"bg/level_5.png", 480, 0},       {"particle/fire.png", 0, 0},
};

// The extension matters here: it selects which file signature the sound test demands.
const char* const kSounds[] = {
    "sfx/mainmenu.mp3", "sfx/stage.mp3",       "sfx/boss.mp3",        "sfx/title.ogg",
    "sfx/warning.ogg",  "sfx/laser1.ogg",      "sfx/laser2.ogg",      "sfx/power_full.ogg",
    "sfx/power_up.ogg", "sfx/bullet.ogg",      "sfx/explosion_1.ogg", "sfx/explosion_2.ogg",
    "sfx/button.ogg",   "sfx/button_back.ogg", "sfx/coin.ogg",        "sfx/win.ogg",
};

// False both when the file cannot be read and when its bytes do not decode. The decoder's message
// is dropped, so callers print the path themselves.
bool readImage(const fs::path& path, vx::Image& image)
{
    const auto data = vx::FileUtils::readFile(path.string());
    std::string error;
    return data && vx::decodePng(data->data(), data->size(), image, &error);
}

// Some pixel between columns x0 and x1 is drawn (alpha well above zero).
bool inked(const vx::Image& image, int x0, int x1)
{
    // Covers the full height and the columns from x0 up to but not including x1. The caller keeps
    // x1 within the width, because a larger column would index into the next row. Pixels are four
    // bytes with alpha last, hence the offset of 3.
    for (int y = 0; y < image.height; ++y)
        for (int x = x0; x < x1; ++x)
            if (image.rgba[static_cast<size_t>((y * image.width + x) * 4 + 3)] > 64)
                return true;
    return false;
}

// A frame's place in its sheet's picture, in pixels.
struct Rect {
    int x, y, w, h;
};

// The text "{{2,4},{44,40}}" gives x 2, y 4, w 44 and h 40. Success means all four numbers were
// converted; after a failure some fields of r may already have been overwritten.
bool parseRect(const std::string& text, Rect& r)
{
    return std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) == 4;
}

// Follows each sheet from its plist to the picture named in the metadata, then checks the listed
// frames against that picture's pixels. A failed ASSERT ends the whole test, so later sheets go
// unchecked, while a failed EXPECT lets the loop go on.
TEST(ResourceTree, EverySheetHasItsFramesInsideItsPicture)
{
    for (const auto& [sheet, frames] : kSheets) {
        // Adds the sheet's name to any failure reported in this turn of the loop, since most
        // messages below name only the frame.
        SCOPED_TRACE(sheet);
        const auto data = vx::FileUtils::readFile((kResources / sheet).string());
        ASSERT_TRUE(data) << "missing";
        const vx::PlistResult parsed = vx::parsePlist(data->data(), data->size(), sheet);
        ASSERT_TRUE(parsed.value) << parsed.error;
        const vx::PlistValue* all = parsed.value->find("frames");
        const vx::PlistValue* meta = parsed.value->find("metadata");
        ASSERT_TRUE(all && meta);
        vx::Image image;
        // The metadata names the texture relative to the plist's own folder, so the picture is
        // looked for beside the sheet.
        const fs::path picture = (kResources / sheet).parent_path() / meta->stringForKey("texture");
        ASSERT_TRUE(readImage(picture, image)) << picture;
        for (const std::string& name : frames) {
            const vx::PlistValue* frame = all->find(name);
            ASSERT_TRUE(frame) << "no frame " << name;
            Rect r{};
            ASSERT_TRUE(parseRect(frame->stringForKey("rect"), r)) << name;
            // Touching the edge is allowed: a frame at x 100 with width 44 fits a picture 144
            // wide, but not one 143 wide.
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= image.width &&
                        r.y + r.h <= image.height)
                << name << " lies outside the picture";
            // A packer fault shows as an empty rectangle: some pixel must be drawn.
            bool drawn = false;
            // Both loops test the flag, so the search ends at the first drawn pixel. Any alpha
            // above zero counts here, which is more lenient than inked() with its threshold of 64,
            // so a faint frame still passes.
            for (int y = r.y; y < r.y + r.h && !drawn; ++y)
                for (int x = r.x; x < r.x + r.w && !drawn; ++x)
                    drawn = image.rgba[static_cast<size_t>((y * image.width + x) * 4 + 3)] != 0;
            EXPECT_TRUE(drawn) << name << " is blank";
        }
        // Every listed name was found above, so equal counts mean the sheet holds nothing else. A
        // frame added to a sheet must therefore be added to kSheets too, and a name listed twice
        // there would make this fail.
        EXPECT_EQ(all->count(), frames.size()) << "frames the table does not know";
    }
}

// Sizes the code and the levels rely on: hit rectangles sit inside the
// enemies' pictures, the fighters' and guarders' offsets fit theirs.
struct FrameSize {
    const char* sheet;
    const char* frame;
    int w, h;
};
// Resizing one of these pictures means changing its row here as well. The table is a selection: of
// the guarders, for example, only the first and the last are pinned.
const FrameSize kFrameSizes[] = {
    {"plane/enemy_plane.plist", "enemy_01.png", 44, 44},     {"plane/enemy_plane.plist", "enemy_02.png", 52, 50},
    {"plane/enemy_plane.plist", "enemy_03.png", 60, 58},     {"plane/enemy_plane.plist", "enemy_04.png", 64, 64},
    {"plane/enemy_plane.plist", "enemy_05.png", 84, 80},     {"plane/enemy_plane.plist", "enemy_06.png", 96, 90},
    {"plane/enemy_plane.plist", "enemy_07.png", 120, 110},   {"plane/enemy_plane.plist", "enemy_08.png", 150, 140},
    {"plane/enemy_plane.plist", "enemy_09.png", 46, 46},     {"plane/enemy_plane.plist", "enemy_10.png", 54, 52},
    {"plane/enemy_plane.plist", "enemy_11.png", 64, 64},     {"plane/enemy_plane.plist", "enemy_12.png", 72, 68},
    {"plane/enemy_plane.plist", "enemy_13.png", 96, 88},     {"plane/enemy_plane.plist", "enemy_14.png", 140, 130},
    {"plane/enemy_plane.plist", "enemy_15.png", 40, 40},     {"plane/enemy_plane.plist", "enemy_16.png", 48, 48},
    {"plane/enemy_plane.plist", "enemy_17.png", 58, 56},     {"plane/enemy_plane.plist", "enemy_18.png", 70, 70},
    {"plane/enemy_plane.plist", "enemy_19.png", 80, 80},     {"plane/enemy_plane.plist", "enemy_20.png", 104, 96},
    {"plane/enemy_plane.plist", "enemy_21.png", 150, 140},   {"plane/enemy_plane.plist", "enemy_22.png", 36, 36},
    {"plane/enemy_plane.plist", "enemy_23.png", 60, 60},     {"plane/enemy_plane.plist", "enemy_24.png", 88, 84},
    {"plane/enemy_plane.plist", "midboss_01.png", 180, 150}, {"plane/enemy_plane.plist", "midboss_02.png", 200, 170},
    {"plane/enemy_plane.plist", "midboss_03.png", 220, 180}, {"plane/enemy_plane.plist", "boss_01.png", 260, 200},
    {"plane/enemy_plane.plist", "boss_02.png", 320, 240},    {"plane/enemy_plane.plist", "boss_03.png", 360, 280},
    {"ui_res/gameData.plist", "hero_1.png", 80, 90},         {"ui_res/gameData.plist", "hero_2.png", 80, 90},
    {"ui_res/gameData.plist", "hero_3.png", 80, 90},         {"ui_res/gameData.plist", "guarder_1.png", 36, 40},
    {"ui_res/gameData.plist", "guarder_6.png", 36, 40},      {"pic/explode.plist", "explode_1.png", 96, 96},
};

// Looks frames up by name in the plist alone; no picture is decoded here, so this checks the size
// the sheet declares.
TEST(ResourceTree, FramesKeepTheSizesTheGameExpects)
{
    for (const FrameSize& f : kFrameSizes) {
        const auto plist = vx::loadPlist((kResources / f.sheet).string());
        ASSERT_TRUE(plist) << f.sheet;
        // The lookup goes in two steps so that a plist without "frames" ends in the assertion
        // below instead of a null dereference.
        const vx::PlistValue* frame = plist->find("frames") ? plist->find("frames")->find(f.frame) : nullptr;
        ASSERT_TRUE(frame) << f.frame;
        int w = 0, h = 0;
        // The size is taken from originalSize, not from the rect the sheet test reads. For
        // enemy_01.png the text has to be "{44,44}"; anything that does not yield two numbers
        // stops the test before the comparison.
        ASSERT_EQ(std::sscanf(frame->stringForKey("originalSize").c_str(), "{%d,%d}", &w, &h), 2) << f.frame;
        EXPECT_EQ(w, f.w) << f.frame;
        EXPECT_EQ(h, f.h) << f.frame;
    }
}

// A background scrolls as one picture after another: its last row meets its
// first. The step across that seam must look like any step inside it.
double rowStep(const vx::Image& image, int a, int b)
{
    // The result is the mean absolute difference per colour channel, from 0 to 255, with alpha
    // left out. Rows that differ by 3 in red and nowhere else give 1.0. The bytes are widened to
    // int before the subtraction, so a negative difference survives until std::abs.
    double sum = 0;
    for (int x = 0; x < image.width; ++x)
        for (int c = 0; c < 3; ++c)
            sum += std::abs(image.rgba[static_cast<size_t>((a * image.width + x) * 4 + c)] -
                            image.rgba[static_cast<size_t>((b * image.width + x) * 4 + c)]);
    // A width of 480 divides by 1440, which makes the result independent of the picture's width.
    return sum / (image.width * 3);
}

TEST(ResourceTree, BackgroundsTileVertically)
{
    std::vector<std::string> files = {"bg/level_1.png", "bg/level_2.png", "bg/level_3.png", "bg/level_4.png",
                                      "bg/level_5.png"};
    // Adds 15 names, from bg/level_1_1.png to bg/level_3_5.png, to the five above, so 20 pictures
    // are checked.
    for (int chapter = 1; chapter <= 3; ++chapter) // every stage's own variant
        for (int stage = 1; stage <= 5; ++stage)
            files.push_back("bg/level_" + std::to_string(chapter) + "_" + std::to_string(stage) + ".png");
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        vx::Image image;
        ASSERT_TRUE(readImage(kResources / file, image));
        // Holds the difference of each neighbouring pair of rows; a picture 800 rows high gives
        // 799 values. The seam itself is not among them.
        std::vector<double> steps;
        for (int y = 1; y < image.height; ++y)
            steps.push_back(rowStep(image, y - 1, y));
        std::sort(steps.begin(), steps.end());
        // This is the 99th percentile, not the middle value: of 799 sorted steps it takes index
        // 791, leaving seven larger ones. A few hard edges inside the picture therefore cannot
        // raise the limit for the seam. Multiplying before dividing keeps the integer arithmetic
        // exact enough, and the index stays inside any non-empty list.
        const double typical = steps[steps.size() * 99 / 100];
        // Rows are passed in scrolling order, the last one and then the first, which is the pair
        // that meets when the picture repeats.
        EXPECT_LE(rowStep(image, image.height - 1, 0), typical);
        // Not one flat colour either: a blank picture tiles trivially.
        int lo = 255, hi = 0;
        // Every fourth byte is alpha and is skipped, as an opaque picture would otherwise always
        // push hi to 255. The comma joins both updates into the single statement governed by the
        // if.
        for (size_t i = 0; i < image.rgba.size(); ++i)
            if (i % 4 != 3)
                lo = std::min<int>(lo, image.rgba[i]), hi = std::max<int>(hi, image.rgba[i]);
        // The range is taken over the three colour channels together: values from 20 to 90 give 70
        // and pass, while 20 to 80 give 60 and fail.
        EXPECT_GT(hi - lo, 64);
    }
}

TEST(ResourceTree, BulletSheetPictureIsTheBatchTexture)
{
    const auto plist = vx::loadPlist((kResources / "bullet/bullet.plist").string());
    ASSERT_TRUE(plist);
    // The name must match exactly, without a folder, because it is read relative to the plist.
    EXPECT_EQ(plist->find("metadata")->stringForKey("texture"), "bullet.png");
    // Existence is enough here, since the sheet test already decodes this picture through kSheets.
    EXPECT_TRUE(fs::exists(kResources / "bullet/bullet.png"));
}

TEST(ResourceTree, LoosePicturesHaveTheirSizes)
{
    // The first picture that cannot be read ends the test, while wrong sizes and blank pictures
    // are reported one by one.
    for (const Picture& p : kPictures) {
        vx::Image image;
        ASSERT_TRUE(readImage(kResources / p.file, image)) << p.file;
        if (p.width) {
            EXPECT_EQ(image.width, p.width) << p.file;
        }
        if (p.height) {
            EXPECT_EQ(image.height, p.height) << p.file;
        }
        // The whole width is searched and only alpha counts, so a fully opaque picture passes
        // whatever its colours are.
        EXPECT_TRUE(inked(image, 0, image.width)) << p.file << " is blank";
    }
}

// A digit atlas with a blank cell shows a hole where a digit should be.
TEST(ResourceTree, EveryGlyphOfTheDigitAtlasesIsDrawn)
{
    // The cell counts are repeated here because a picture's width alone does not tell how many
    // glyphs share it.
    const struct {
        const char* file;
        int cells;
    } atlases[] = {{"UI/zi_11x19.png", 11}, {"UI/zi_14x23.png", 11}, {"UI/f_9.png", 10}, {"UI/zi_24x38_02.png", 15}};
    for (const auto& a : atlases) {
        vx::Image image;
        ASSERT_TRUE(readImage(kResources / a.file, image)) << a.file;
        // The cell width follows from the picture: 121 / 11 is 11 and 360 / 15 is 24. A remainder
        // would be dropped silently, but LoosePicturesHaveTheirSizes pins the exact widths. With
        // 24 pixel cells, glyph 14 covers columns 336 to 359.
        const int cell = image.width / a.cells;
        for (int i = 0; i < a.cells; ++i)
            EXPECT_TRUE(inked(image, i * cell, (i + 1) * cell)) << a.file << " glyph " << i;
    }
}

TEST(ResourceTree, SoundsAreEncodedAsTheirNamesSay)
{
    for (const char* file : kSounds) {
        const auto data = vx::FileUtils::readFile((kResources / file).string());
        // The size check comes before any byte is looked at: the comparisons below read up to four
        // bytes from the start.
        ASSERT_TRUE(data && data->size() > 4) << file;
        const uint8_t* d = data->data();
        // Only names ending in .ogg are held to the Ogg signature; any other name is expected to
        // be an MP3.
        if (std::string(file).ends_with(".ogg")) {
            EXPECT_EQ(std::memcmp(d, "OggS", 4), 0) << file;
        } else {
            // An ID3 tag or an MPEG frame sync.
            const bool mp3 = std::memcmp(d, "ID3", 3) == 0 || (d[0] == 0xFF && (d[1] & 0xE0) == 0xE0);
            // The frame sync is eleven set bits, the whole first byte and the top three of the
            // second, hence the mask 0xE0. FF FB passes and FF 1B does not.
            EXPECT_TRUE(mp3) << file;
        }
    }
}

TEST(ResourceTree, RocketFlameIsAnAdditiveGravityEmitterWithItsTexture)
{
    const fs::path file = kResources / "particle/rocket_engine_fire.plist";
    const auto plist = vx::loadPlist(file.string());
    ASSERT_TRUE(plist);
    // Type 0 is the gravity mode, and a destination factor of 1 is GL_ONE, which adds the flame's
    // colour to what is already on the screen.
    EXPECT_EQ(plist->intForKey("emitterType"), 0);
    EXPECT_EQ(plist->intForKey("blendFuncDestination"), 1);
    EXPECT_GT(plist->intForKey("maxParticles"), 0);
    // The texture is looked for beside the plist, and only its presence is checked.
    EXPECT_TRUE(fs::exists(file.parent_path() / plist->stringForKey("textureFileName")));
}

} // namespace

#include "engine/base/AutoreleasePool.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "engine/textures/TextureCache.hpp"
#include "engine/ui/LayoutReader.hpp"
#include "engine/ui/Widget.hpp"
#include "support/LogCapture.hpp"

namespace {

// The engine's own reader accepts every generated sheet.
TEST(ResourceTree, SpriteFrameCacheLoadsEverySheet)
{
    // The capture starts before anything is loaded, so a warning from any step below makes the
    // test fail at the end.
    vxtest::LogCapture log;
    auto& fileUtils = vx::FileUtils::shared();
    // The search paths belong to a shared object that other tests use too, so they are saved here
    // and put back last. The checks in between are all EXPECT, because an ASSERT would return
    // early and skip that cleanup.
    const auto saved = fileUtils.getSearchPaths();
    fileUtils.setSearchPaths({kResources.string() + "/"});
    auto& cache = vx::SpriteFrameCache::shared();
    // Starting from an empty cache keeps a frame left by another test from satisfying hasFrame()
    // below.
    cache.removeAll();
    for (const auto& [sheet, frames] : kSheets) {
        EXPECT_TRUE(cache.addSpriteFramesWithFile(sheet)) << sheet;
        for (const std::string& name : frames)
            EXPECT_TRUE(cache.hasFrame(name)) << sheet << ": " << name;
    }
    // Frames, textures and then the autorelease pool are emptied so that nothing loaded here stays
    // in the shared state for the next test.
    cache.removeAll();
    vx::TextureCache::shared().removeAllTextures();
    vx::AutoreleasePool::current().drain();
    fileUtils.setSearchPaths(saved);
    // Checked after the cleanup, so lines logged there count as well. GoogleTest evaluates the
    // streamed message only on failure, so front() is not called when nothing was logged.
    EXPECT_TRUE(log.lines.empty()) << log.texts().front();
}

// Every shipped screen layout reads, and every picture it names is in the
// sheets the game loads (or is one of its whole pictures): a renamed frame
// would otherwise only show as an empty spot and a warning at run time.
TEST(ResourceTree, EveryLayoutNamesPicturesThatExist)
{
    auto& fileUtils = vx::FileUtils::shared();
    const auto saved = fileUtils.getSearchPaths();
    // Two roots are needed: the layouts come from the source tree, the sheets and pictures from
    // the built one.
    fileUtils.setSearchPaths({std::string(VEXARIS_SOURCE_DIR) + "/content/static/", kResources.string() + "/"});
    auto& cache = vx::SpriteFrameCache::shared();
    cache.removeAll();
    // The sheets are loaded before the log capture begins, so only messages from reading the
    // layouts count. Whether each sheet loads is left to the test above.
    for (const auto& [sheet, frames] : kSheets)
        cache.addSpriteFramesWithFile(sheet);
    // Layouts may name these two pictures as if they were frames, so each is registered under its
    // file name with one frame covering its full 480 by 800 pixels.
    for (const char* whole : {"beijing.png", "a_17.png"})
        if (vx::Texture2D* texture = vx::TextureCache::shared().addImage(whole))
            cache.addSpriteFrame(vx::SpriteFrame::create(texture, {0, 0, 480, 800}), whole);
    {
        // The inner block limits the capture to the layouts; unlike in the previous test, the
        // cleanup below runs after it has ended.
        vxtest::LogCapture log;
        int layouts = 0;
        for (const auto& entry : fs::directory_iterator(fs::path(VEXARIS_SOURCE_DIR) / "content/static/UI")) {
            // The comparison is case-sensitive, and the directory is not searched recursively.
            if (entry.path().extension() != ".ExportJson")
                continue;
            ++layouts;
            const std::string name = "UI/" + entry.path().filename().string();
            // The root is held for one turn of the loop only, as it matters just that the layout
            // reads and what it logs on the way.
            vx::RefPtr<vx::ui::Widget> root(vx::ui::loadLayout(name));
            EXPECT_TRUE(root) << name;
        }
        // Guards against an empty pass: with no layouts found, the loop above would check nothing.
        // It is a lower bound, so new layouts need no change here.
        EXPECT_GE(layouts, 9);
        // Each captured line becomes a failure of its own, so one run lists every missing picture.
        // ADD_FAILURE does not return, which lets the cleanup below run.
        for (const auto& line : log.lines)
            ADD_FAILURE() << line.text;
    }
    cache.removeAll();
    vx::TextureCache::shared().removeAllTextures();
    vx::AutoreleasePool::current().drain();
    // Restoring the paths comes last, once the caches filled through them are empty again.
    fileUtils.setSearchPaths(saved);
}

} // namespace
