// The cadhost program at the end of a session nobody answers, as the desk meets it: two hosts on
// one configuration root ended by signals at once each keep their drawing in a copy of their own
// and both copies are offered at the next starts; a configuration root on a full disk keeps the
// copy beside the drawing, or in the temporary folder, and says where. Each host is driven until
// it printed that it took the typing, then signalled, and the test waits for its end.
#include "env_var.h"
#include "host_process.h"
#include "terminal_host.h"
#include "test_env.h"

#include "cadhost/sdk/cad_dxf.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <set>
#include <unistd.h>

using namespace cad;

namespace {

// Starts a host on the drawing (none: a new one), erases its last line (or sets PDMODE in a new
// drawing) and waits until the host has taken it all.
void StartChanged(cadtest::HostProcess& host, const std::filesystem::path& drawing, const std::filesystem::path& root,
    const std::filesystem::path& temporary, const cadtest::Disks& disks = {})
{
    std::vector<std::string> args;
    if (!drawing.empty())
        args.push_back(drawing.string());
    ASSERT_TRUE(host.Start(args, root, temporary, disks));
    host.Type(drawing.empty() ? "PDMODE\n3\n" : "ERASE\nL\n\n");
    host.Type("TYPED\n");
    ASSERT_TRUE(host.WaitFor("Unknown command \"TYPED\".")) << host.Output();
}

// The copy a host said it kept its drawing in; empty when it said none.
std::filesystem::path KeptIn(const cadtest::HostProcess& host)
{
    const std::string said = "The unsaved changes of the drawing were kept in ";
    const auto at = host.Output().find(said);
    if (at == std::string::npos)
        return {};
    const auto start = at + said.size();
    return host.Output().substr(start, host.Output().find('\n', start) - start);
}

TEST(SessionEndProcesses, TwoHostsOnOneRootEndedAtOnceKeepBothDrawingsAndBothAreOffered)
{
    struct Case {
        int signal;
        const char* first;
        const char* second;
        std::set<std::string> copies; // the names of the copies in the recovery folder
    };
    const Case cases[] = {
        // One file name in two folders.
        { SIGTERM, "projA/front.dxf", "projB/front.dxf", { "front.recover.dxf", "front-2.recover.dxf" } },
        // Two drawings of one folder.
        { SIGHUP, "a.dxf", "b.dxf", { "a.recover.dxf", "b.recover.dxf" } },
    };
    const auto temporary = vektest::Home() / "tmp";
    std::filesystem::create_directories(temporary);
    vektest::EnvVar tmpdir("TMPDIR", temporary.c_str());
    for (const Case& c : cases) {
        const auto a = cadtest::WriteLinesDrawing(vektest::Home() / c.first, 2);
        const auto b = cadtest::WriteLinesDrawing(vektest::Home() / c.second, 3);
        cadtest::HostProcess hostA, hostB;
        StartChanged(hostA, a, vektest::Home(), temporary);
        StartChanged(hostB, b, vektest::Home(), temporary);
        hostA.Signal(c.signal);
        hostB.Signal(c.signal);
        EXPECT_EQ(hostA.Wait(), 0) << hostA.Output();
        EXPECT_EQ(hostB.Wait(), 0) << hostB.Output();
        const auto copyA = KeptIn(hostA), copyB = KeptIn(hostB);
        EXPECT_EQ(copyA.parent_path(), vektest::Home() / "recovery") << hostA.Output();
        EXPECT_EQ(copyB.parent_path(), vektest::Home() / "recovery") << hostB.Output();
        EXPECT_EQ((std::set<std::string> { copyA.filename().string(), copyB.filename().string() }), c.copies);
        EXPECT_FALSE(hostA.Printed("The next start cannot offer the copy"));
        EXPECT_FALSE(hostB.Printed("The next start cannot offer the copy"));
        // Each drawing: its copy and the lines the copy holds.
        const std::map<std::string, std::pair<std::filesystem::path, std::size_t>> kept {
            { a.string(), { copyA, 1u } }, { b.string(), { copyB, 2u } } };

        if (c.signal == SIGTERM) {
            // The next start asks about one; opened, it names the other, which the start after
            // asks about.
            std::set<std::string> opened;
            for (int start = 0; start < 2; ++start) {
                cadtest::TerminalHost next("Yes\nQUIT\nNo\n");
                EXPECT_EQ(next.Run(), 0);
                const std::string drawing = next.Ed().DrawingPath();
                ASSERT_EQ(kept.count(drawing), 1u) << drawing;
                EXPECT_EQ(next.Ed().Db().Entities().size(), kept.at(drawing).second);
                EXPECT_EQ(next.Printed("More drawings had unsaved changes; the next start of the host offers them:"), start == 0);
                for (const auto& [other, copy] : kept)
                    if (other != drawing && start == 0) {
                        EXPECT_TRUE(next.Printed(copy.first.string() + " (" + other + ")"));
                    }
                opened.insert(drawing);
            }
            EXPECT_EQ(opened, (std::set<std::string> { a.string(), b.string() }));
        } else {
            // The copy asked about first declined, the other is asked about at once; the declined
            // one stays on disk.
            cadtest::TerminalHost next("No\nYes\nQUIT\nNo\n");
            EXPECT_EQ(next.Run(), 0);
            EXPECT_TRUE(next.Printed("The drawing " + a.string() + " had unsaved changes"));
            EXPECT_TRUE(next.Printed("The drawing " + b.string() + " had unsaved changes"));
            const std::string drawing = next.Ed().DrawingPath();
            ASSERT_EQ(kept.count(drawing), 1u) << drawing;
            EXPECT_EQ(next.Ed().Db().Entities().size(), kept.at(drawing).second);
            for (const auto& [other, copy] : kept)
                EXPECT_EQ(std::filesystem::exists(copy.first), other != drawing) << other;
        }
        // Every note was taken: nothing is offered again.
        cadtest::TerminalHost last("QUIT\n");
        EXPECT_EQ(last.Run(), 0);
        EXPECT_FALSE(last.Printed("had unsaved changes"));
    }
}

// The configuration root on a full disk, the drawing's folder with room: the copy goes beside the
// drawing (a new drawing's to the user's temporary folder), the host says why and where, and the
// next start offers it although the note could not go to the root's settings either.
TEST(SessionEndProcesses, AFullConfigurationDiskKeepsTheCopyBesideTheDrawingOrInTheTemporaryFolder)
{
    if (!cadtest::CanMakeDisks())
        GTEST_SKIP() << "this system gives no user namespace to make a full disk in";
    const auto root = vektest::Home() / "root";
    const auto temporary = vektest::Home() / "tmp";
    std::filesystem::create_directories(root);
    std::filesystem::create_directories(temporary);
    vektest::EnvVar home("VEK_HOME", root.c_str());
    vektest::EnvVar tmpdir("TMPDIR", temporary.c_str());
    const auto drawing = cadtest::WriteLinesDrawing(vektest::Home() / "proj" / "front.dxf", 2);
    const auto privateFolder = temporary / ("vek-" + std::to_string(::geteuid()));
    struct Case {
        std::filesystem::path drawing;
        std::filesystem::path copy;
    };
    const Case cases[] = {
        { drawing, drawing.parent_path() / "front.recover.dxf" },
        { {}, privateFolder / "Drawing1.recover.dxf" },
    };
    for (const Case& c : cases) {
        cadtest::HostProcess host;
        StartChanged(host, c.drawing, root, temporary, cadtest::Disks { { root }, {} });
        host.Signal(SIGTERM);
        EXPECT_EQ(host.Wait(), 0) << host.Output();
        EXPECT_TRUE(host.Printed("The unsaved changes of the drawing cannot be kept in " + (root / "recovery").string()))
            << host.Output();
        EXPECT_TRUE(host.Printed("the disk is full")) << host.Output();
        EXPECT_EQ(KeptIn(host), c.copy) << host.Output();
        EXPECT_FALSE(host.Printed("The next start cannot offer the copy")) << host.Output();
        ASSERT_TRUE(std::filesystem::exists(c.copy));

        // The disk has room again (the full one is gone with the host).
        cadtest::TerminalHost next("Yes\nQUIT\nNo\n");
        EXPECT_EQ(next.Run(), 0);
        EXPECT_TRUE(next.Printed(c.copy.string()));
        EXPECT_EQ(next.Ed().DrawingPath(), c.drawing.string());
        if (!c.drawing.empty()) {
            EXPECT_EQ(next.Ed().Db().Entities().size(), 1u);
        } else {
            EXPECT_EQ(next.Ed().Db().Header().pdmode, 3);
        }
        EXPECT_FALSE(std::filesystem::exists(c.copy));
    }
}

} // namespace
