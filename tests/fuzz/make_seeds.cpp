// Writes the fuzz targets' seed corpus: files the program's own writers make, one model file for
// every file version the model reader gates (the writer makes the newest; older layouts come
// from the model file tests' picture of the layout), and one of each other kind of file.
//     fuzz_make_seeds <corpus folder> <examples/tower.vek>
#include "towerfile_bytes.h"
#include "pemra_two_panels.h"
#include "roxa_file_writer.h"
#include "fuzz_support.h"

#include "app/viewsets/view_files.h"
#include "display/bmp_writer.h"
#include "model/library/library_files.h"
#include "model/settings/settings_archive.h"
#include "model/tower/tower.h"
#include "model/file/towerfile.h"
#include "model/document/vekdoc.h"
#include "platform/archive.h"
#include "platform/files.h"
#include "platform/settings.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Root of the corpus, set once in main from the first argument before the first seed is written;
// each Put makes its target's folder below it.
fs::path g_corpus;

// Writes one seed as corpus/target/name, making the folder when needed. A failed write ends in
// Fail, so a corpus that lacks a seed doesn't pass as complete.
void Put(const char* target, const std::string& name, const std::string& bytes)
{
    const fs::path folder = g_corpus / target;
    fs::create_directories(folder);
    if (!WriteFileAtomically(folder / name, bytes))
        vekfuzz::Fail("cannot write " + (folder / name).string());
    std::printf("%s/%s: %zu bytes\n", target, name.c_str(), bytes.size());
}

// Byte vectors go through the string overload; the iterator pair keeps zero bytes, which a C
// string would end at.
void Put(const char* target, const std::string& name, const std::vector<uint8_t>& bytes)
{
    Put(target, name, std::string(bytes.begin(), bytes.end()));
}

std::string FileText(const fs::path& path)
{
    std::string bytes;
    // A file that can't be read ends in Fail here, so it doesn't turn into an empty seed.
    if (!ReadWholeFile(path, bytes))
        vekfuzz::Fail("cannot read " + path.string());
    return bytes;
}

// Loads a model file into a tower of its own and saves it with the program's writer.
std::vector<uint8_t> LoadAndSave(std::span<const uint8_t> bytes)
{
    // Taken before the new tower is made: the first tower constructed becomes current by itself,
    // and asking afterwards would restore a pointer to the tower destroyed below.
    CTower* previous = CTower::GetCurTower();
    auto tower = std::make_unique<CTower>();
    CTower::SetCurTower(tower.get());
    std::vector<uint8_t> saved;
    try {
        CArchive in {bytes};
        LoadTowerFile(in, *tower, CVekDoc::kProductTitle, CVekDoc::kFileVersion, [](int) {});
        CArchive out(CArchive::store);
        SaveTowerFile(out, *tower, CVekDoc::kProductTitle, CVekDoc::kFileVersion);
        saved = out.TakeBytes();
    } catch (...) {
        vekfuzz::Fail("a seed model file does not load");
    }
    // The tower is destroyed while it is still the current one, and only then is the previous one
    // put back.
    tower.reset();
    CTower::SetCurTower(previous);
    return saved;
}

void ModelSeeds(const fs::path& example)
{
    using namespace towerfile;
    // The example is loaded and saved again instead of copied, so the seed named after
    // kFileVersion has the newest layout whatever version the example itself has.
    const std::string exampleBytes = FileText(example);
    Put("model_file", std::string(CVekDoc::kFileVersion) + ".vek",
        LoadAndSave(std::span(reinterpret_cast<const uint8_t*>(exampleBytes.data()), exampleBytes.size())));
    // Every older version the reader gates, with a gauge row, a module, an obsolete record and an
    // old joint where the version has those rows.
    const char* const versions[] = {
        "1.00.00.00", kGaugeTableVersion, kHeaderTextsVersion, kHeaderTaNumVersion, kHeaderAliasVersion,
        kFootInlinePlatesEndVersion, kObsoleteRecordsVersion, kSupplementVersion, kObsoleteBlockVersion,
        kLegWord32Version, kOldJointCfgVersion, kGroupJgVersion, kJointsVersion, kModulesVersion,
        kActiveModuleVersion, kHeaderReservedVersion, kCount32Version, kObsoleteRecordsEndVersion,
        kOldJointsEndVersion, kDatumItemsVersion, kWrapCodeFixVersion,
    };
    for (const char* version : versions) {
        towerfiletest::FileContent content;
        content.version = version;
        content.prjName = "工程";
        content.taType = "ZM1";
        content.gauges = {{40, 20, 0, 0, 0}, {100, 55, 45, 0, 0}};
        content.obsoleteRecords = 1;
        // A seed carries either a stored counter or one old joint, never both: versions from
        // kOldJointsEndVersion on get the counter, earlier ones the joint.
        if (towerfiletest::AtLeast(version, kOldJointsEndVersion))
            content.storedCounter = 0x30;
        else
            content.oldJoints = {towerfiletest::OldJointRec {}};
        const std::vector<uint8_t> bytes = towerfiletest::FileBytes(content).data;
        // The saved result is dropped on purpose. It would be in the newest layout, while the seed
        // must keep the old layout in bytes.
        LoadAndSave(bytes); // each seed must load
        Put("model_file", std::string(version) + ".vek", bytes);
    }
}

// Makes two archives from one CSysPara, the second differing in a layer filter and the autosave
// interval. Both are written to the same path, so the first must be read back before the second
// write replaces it.
void SettingsSeeds()
{
    CSysPara para;
    para.ResetDisplayFilter();
    const fs::path path = vekfuzz::Home() / "vek.cfg";
    if (!para.WriteCfgFile(path.c_str()))
        vekfuzz::Fail("cannot write the settings archive");
    Put("settings_archive", "vek.cfg", FileText(path));
    para.layerFilter1[0] = "角钢";
    para.autoSaveInterval = 60000;
    para.WriteCfgFile(path.c_str());
    Put("settings_archive", "vek-changed.cfg", FileText(path));
}

void LibrarySeeds()
{
    struct Kind {
        // First byte of the seed. The library target takes it modulo 3 as an index into its own
        // table, so these values must follow that table's order: 0 for gauges, 1 for angles, 2 for
        // bolts.
        char selector;
        const char* name;
        void (*readWrite)(const char*, int);
    };
    const Kind kinds[] = {{'\0', "gauges.jgg", ReadWriteZhunJuFile},
                          {'\1', "angles.jgt", ReadWriteJgGuiGeFile},
                          {'\2', "bolts.lst", ReadWriteLsGuiGeFile}};
    for (const Kind& kind : kinds) {
        const fs::path path = vekfuzz::Home() / kind.name;
        // Mode 1 writes the global table to the path; mode 0 would read it.
        kind.readWrite(path.c_str(), 1);
        Put("library_files", kind.name, std::string(1, kind.selector) + FileText(path));
    }
}

void ViewSeeds()
{
    // The count-and-character constructor is needed for the selector: a "\0" literal would convert
    // to an empty string and the byte would be lost.
    Put("view_files", "parts.hst", std::string(1, '\0') + FormatHandleList({0x21, 0x3A, 0x1F4}));
    UCS_STRU ucs;
    ucs.origin.Set(100, 200, 300);
    Put("view_files", "front.vew", std::string(1, '\1') + FormatViewFile(ucs, {0x21, 0x22}, {0x40, 0x41, 0x42}));
    // the plug-in's reader: line form, then structure form with plate choices and a section
    Put("face_view_files", "line.vew", std::string(1, '\0') + FormatViewFile(ucs, {0x24, 0x25}, {0x21, 0x22, 0x23}));
    // The last three lines are appended by hand after the formatter's output.
    Put("face_view_files", "stru.vew", std::string(1, '\1') + FormatViewFile(ucs, {0x24}, {0x21, 0x22}) + "24=X\n22=1,-3,4\n23=24\n");
}

void IniSeeds()
{
    WriteProfileString("Settings", "LastFile", "/home/user/tower.vek");
    WriteProfileInt("Settings", "AutoSave", 1);
    // This value has a leading blank, an equals sign, a backslash and a line end, characters that
    // a plain key=value line can't carry unchanged.
    WriteProfileString("Recent File List", "File1", " blank=and\\back\n");
    WriteProfileInt("SETUP", "Width", -1);
    Put("ini_files", "MORVANE.ini", FileText(GetProfileFilePath()));
}

void BmpSeeds()
{
    // Five pixels of three bytes make a 15-byte row, which is no multiple of four, so the bitmap's
    // row padding comes into play.
    const uint8_t rgb[5 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 200, 100, 50,
                                    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const fs::path path = vekfuzz::Home() / "picture.bmp";
    if (!WriteBitmap(path.c_str(), 5, 2, rgb))
        vekfuzz::Fail("cannot write the bitmap");
    Put("bmp", "picture.bmp", FileText(path));
}

// A Roxa file of every version the reader gates, each with one record of each kind.
void RoxaSeeds()
{
    for (const char* version : {"1.00.00.30", "1.00.00.40", "1.00.00.46", "1.00.00.50", "1.00.00.52", "1.00.01.00",
                                "1.00.02.02"}) {
        roxatest::FileSpec f;
        f.version = version;
        f.gauges = {{63, 35, 0, 0, 0}};
        roxatest::NodeSpec a;
        a.flagItems = {{0x21, 3}};
        a.vectorItems = 1;
        // Copied after the items are set, so both nodes carry them; the handle and position are
        // then changed to make b a second node.
        roxatest::NodeSpec b = a;
        b.handle = 0x21;
        b.pos = {0, 0, 3000};
        f.nodes = {a, b};
        roxatest::RodSpec r;
        r.layer = "SXQ";
        r.related = 0x40;
        f.rods = {r};
        f.modules = {roxatest::ModuleSpec {}};
        f.workCases = {roxatest::WorkCaseSpec {}};
        f.quads = {roxatest::QuadSpec {}};
        const std::vector<uint8_t> bytes = roxatest::WriteRoxaFile(f);
        Put("roxa_file", std::string(version) + ".roxa", std::string(bytes.begin(), bytes.end()));
    }
}

// A Pemra tower of two panels: the length of the node file in two bytes, the node file, the
// member information file.
void PemraSeeds()
{
    const std::string dat = pemratest::kTwoPanelsDat;
    const std::string ifo = pemratest::kTwoPanelsIfo;
    std::string bytes;
    // Low byte first, as the Pemra target reads it: a node file of 700 bytes (0x2BC) gives 0xBC,
    // 0x02, read back as 188 + 512. Two bytes hold lengths up to 65535.
    bytes.push_back(static_cast<char>(dat.size() & 0xFF));
    bytes.push_back(static_cast<char>(dat.size() >> 8));
    Put("pemra_files", "tower.bin", bytes + dat + ifo);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_make_seeds <corpus folder> <examples/tower.vek>\n");
        return 2;
    }
    vekfuzz::Setup();
    g_corpus = argv[1];
    std::error_code ec;
    // Old seeds are cleared first so that renamed or dropped ones don't linger. With the error
    // code passed, a failed removal doesn't throw.
    for (const char* target : {"model_file", "settings_archive", "library_files", "view_files", "ini_files", "bmp",
                               "roxa_file", "pemra_files"})
        fs::remove_all(g_corpus / target, ec);
    // Loading a model replaces the global gauge table, so LibrarySeeds, which runs later, writes
    // the gauges as the last model loaded here leaves them. Changing the order changes that seed.
    ModelSeeds(argv[2]);
    SettingsSeeds();
    LibrarySeeds();
    ViewSeeds();
    IniSeeds();
    BmpSeeds();
    RoxaSeeds();
    PemraSeeds();
    return 0;
}
