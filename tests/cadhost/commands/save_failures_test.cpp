// A save that cannot write says why, as the system reported it: a full disk, a folder on a disk
// mounted read-only, a folder without the permission to write in it. The file that was there
// stays as it was. The disks are made for the cadhost program alone (a mount namespace of its
// own); where the system gives none, those cases are skipped.
#include "host_fixture.h"
#include "host_process.h"
#include "test_env.h"

#include "cadhost/sdk/cad_dxf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace cad;

namespace {

TEST(SaveFailures, AFullDiskAndAReadOnlyDiskAreNamedAsTheCause)
{
    if (!cadtest::CanMakeDisks())
        GTEST_SKIP() << "this system gives no user namespace to make the disks in";
    const auto full = vektest::Home() / "full";
    const auto readOnly = vektest::Home() / "readonly";
    const auto temporary = vektest::Home() / "tmp";
    for (const auto& folder : { full, readOnly, temporary })
        std::filesystem::create_directories(folder);
    const auto drawing = readOnly / "front.dxf";
    cadtest::WriteLinesDrawing(drawing, 2);
    struct Case {
        std::string script;
        std::string said;
    };
    const Case cases[] = {
        { "PDMODE\n3\nSAVEAS\n" + (full / "front.dxf").string() + "\n",
            "The drawing was not saved: cannot write " + (full / "front.dxf").string()
                + ": the disk is full (no space left for the file in the folder " + full.string() + ")" },
        { "OPEN\n" + drawing.string() + "\nERASE\nL\n\nSAVE\n",
            "The drawing was not saved: cannot write " + drawing.string() + ": the folder " + readOnly.string()
                + " is on a disk mounted read-only" },
    };
    for (const Case& c : cases) {
        const auto script = vektest::Home() / "save.scr";
        std::ofstream(script) << c.script;
        cadtest::HostProcess host;
        ASSERT_TRUE(host.Start({ "--script", script.string() }, vektest::Home(), temporary, { { full }, { readOnly } }));
        host.CloseInput();
        EXPECT_EQ(host.Wait(), 1) << host.Output();
        EXPECT_TRUE(host.Printed(c.said)) << host.Output();
    }
    EXPECT_EQ(cadtest::EntitiesIn(drawing), 2u);
    EXPECT_EQ(std::filesystem::directory_iterator(readOnly)->path(), drawing); // no temporary file stays
}

TEST(SaveFailures, AFolderWithoutThePermissionToWriteIsNamedReadOnly)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes in any folder";
    const auto folder = vektest::Home() / "locked";
    std::filesystem::create_directories(folder);
    const auto drawing = folder / "front.dxf";
    cadtest::WriteLinesDrawing(drawing, 1);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    cadtest::Host host;
    EXPECT_EQ(host.Run({ "OPEN", drawing.string(), "ERASE", "ALL", "", "SAVE" }), 0);
    ::chmod(folder.c_str(), 0755);
    EXPECT_TRUE(host.Printed("The drawing was not saved: cannot write " + drawing.string() + ": the folder " + folder.string()
        + " is read-only (no permission to write in it)"));
    EXPECT_EQ(cadtest::EntitiesIn(drawing), 1u);
    EXPECT_TRUE(host.Ed().DrawingChanged());
}

} // namespace
