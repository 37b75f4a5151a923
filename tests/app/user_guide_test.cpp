// The user's guide behind 帮助主题: it ships in the program folder, every menu path it names is a
// menu entry of the program and every picture it shows is there; and the picture of the main window
// it shows is made here (with VEK_WRITE_GUIDE=1 into the guide's own folder of the sources).
#include "app/mainfrm_menu_table.h"
#include "app/vekview.h"
#include "frame_test_support.h"

#include <QImage>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace frametest;

namespace {

// Asked for when a test runs: the test program's paths are registered by the start-up of another
// source file, which need not have run before this one's.
std::filesystem::path SourceRoot()
{
    return std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path();
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A menu path as the guide writes it: captions without their "(&X)" letters and shortcuts,
// joined by " › ".
std::string Plain(std::string caption)
{
    caption = std::regex_replace(caption, std::regex("\\(&.\\)|\\(.\\)|\\t.*|\\.\\.\\."), "");
    // "&&" is a literal '&', a lone '&' marks the letter.
    caption = std::regex_replace(caption, std::regex("&&"), "\x01");
    caption = std::regex_replace(caption, std::regex("&"), "");
    return std::regex_replace(caption, std::regex("\x01"), "&");
}

std::set<std::string> MenuPaths()
{
    std::set<std::string> paths;
    for (const MenuEntry& entry : MainMenuEntries()) {
        std::string path;
        std::stringstream parts(entry.path);
        std::string part;
        while (std::getline(parts, part, '/')) {
            path += (path.empty() ? "" : " › ") + Plain(part);
            paths.insert(path); // every submenu on the way counts too
        }
    }
    return paths;
}

// Where the pictures go: the guide's folder of the sources when asked, else the build folder.
std::filesystem::path PictureFolder()
{
    if (const char* write = std::getenv("VEK_WRITE_GUIDE"); write && *write == '1')
        return SourceRoot() / "help" / "pictures";
    return GUIDE_PICTURE_DIR;
}

} // namespace

TEST(UserGuide, EveryMenuPathAndPictureItNamesIsThere)
{
    const std::filesystem::path guide = SourceRoot() / "help" / "index.html";
    const std::string html = ReadText(guide);
    ASSERT_FALSE(html.empty()) << guide;
    const std::set<std::string> menus = MenuPaths();
    const std::regex menu("<span class=\"menu\">([^<]*)</span>");
    int named = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), menu); it != std::sregex_iterator(); ++it) {
        std::string path = std::regex_replace((*it)[1].str(), std::regex("&amp;"), "&");
        EXPECT_TRUE(menus.count(path)) << "the guide names a menu entry the program does not have: " << path;
        ++named;
    }
    EXPECT_GT(named, 40);
    const std::regex image("<img src=\"([^\"]+)\"");
    int pictures = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), image); it != std::sregex_iterator(); ++it) {
        EXPECT_TRUE(std::filesystem::exists(guide.parent_path() / (*it)[1].str())) << (*it)[1].str();
        ++pictures;
    }
    EXPECT_GE(pictures, 2);
    // The build puts the guide beside the program, where 帮助主题 opens it.
    const std::filesystem::path shipped = std::filesystem::canonical("/proc/self/exe").parent_path() / "help";
    EXPECT_EQ(ReadText(shipped / "index.html"), html);
}

class UserGuidePictures : public StartupFixture { };

TEST_F(UserGuidePictures, TheMainWindowWithTheExampleTower)
{
    const std::filesystem::path example = SourceRoot() / "examples" / "tower-with-feet.vek";
    ASSERT_TRUE(Start({ "-nologo", example.string() }));
    Frame()->resize(1200, 760);
    // The view shown as the user sees it after 视图 › 透视图 and 全显, drawn once the resize is handled.
    QCoreApplication::sendPostedEvents();
    CVekView* view = Frame()->GetVekView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Frame()->OnCommand(32954)); // 视图 › 透视图
    ASSERT_TRUE(Frame()->OnCommand(32800)); // 文件 › 实体图
    ASSERT_TRUE(Frame()->OnCommand(32780)); // 视图 › 旋转, then the arrow keys turn the tower
    for (int key : { 0x25, 0x25, 0x25, 0x26, 0x26 })
        view->OnKeyDown(key);
    ASSERT_TRUE(Frame()->OnCommand(32771)); // 视图 › 全显
    view->OnDraw();
    QImage picture = Frame()->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    // The tower's lines give the view many pixels off its background.
    const QImage shown = Frame()->GetViewWidget()->grab().toImage();
    const QRgb background = shown.pixel(2, 2);
    int others = 0;
    for (int y = 0; y < shown.height(); y += 2)
        for (int x = 0; x < shown.width(); x += 2)
            others += shown.pixel(x, y) != background;
    EXPECT_GT(others, 500);
    const std::filesystem::path folder = PictureFolder();
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(picture.save(QString::fromStdString((folder / "main-window.png").string())));
}
