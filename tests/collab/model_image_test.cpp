// The model image: layouts, selection by owner, the upload's open bit, and reads that change the
// model only when the whole image is sound.
#include "collab_bytes.h"
#include "collab/model_image.h"
#include "collab_tower.h"

#include "model/base/membuffer.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace {

using collabtest::Difference;
using collabtest::Le32;


using collabtest::MakeTower;


std::string Image(CTower& t, const ImageLayout& layout, int32_t task = 7, bool strip = false)
{
    CMemBuffer buf(0);
    WriteModelImage(t, buf, layout, task, strip);
    return std::string(buf.GetBufferPtr(), size_t(buf.GetLength()));
}

class ModelImage : public testing::Test {
protected:
    void SetUp() override { CTower::SetCurTower(&tower); }
    void TearDown() override { CTower::SetCurTower(nullptr); }
    CTower tower;
};

TEST_F(ModelImage, TaskLoadImageReadsBackToTheSameBytes)
{
    auto parts = MakeTower(tower, 0x2);
    std::string image = Image(tower, TaskLoadLayout());
    EXPECT_EQ(image.substr(0, 4), Le32(7));

    CTower other;
    int32_t task = 0;
    std::string error;
    ASSERT_TRUE(ReadModelImage(other, image.data(), image.size(), TaskLoadLayout(), ImageRead::Load, &task, &error))
        << error;
    EXPECT_EQ(task, 7);
    EXPECT_STREQ(other.m_sPrjName, "输电线路工程");
    CJgPart* jg = other.Jg.FromHandle(parts.angle);
    ASSERT_NE(jg, nullptr);
    EXPECT_EQ(jg->startNode, other.Node.FromHandle(parts.node1));
    EXPECT_STREQ(jg->partNo, "101");
    ASSERT_EQ(jg->lsRefList->GetNodeNum(), 1);
    EXPECT_EQ(jg->lsRefList->GetFirst()->pLs, other.Ls.FromHandle(parts.bolt));
    EXPECT_EQ(jg->lsRefList->GetFirst()->posFlag, LS_REF_START);
    EXPECT_EQ(other.Plank.FromHandle(parts.plate)->Bends().huoQuDatum[0].jg, jg);
    EXPECT_EQ(other.HuoQuJg.FromHandle(parts.bent)->segList.GetNodeNum(), 1);
    EXPECT_EQ(other.Plank.FromHandle(parts.plate)->vertexList.GetNodeNum(), 3);
    EXPECT_EQ(other.DatumPoint.FromHandle(parts.datumPoint)->description, CString("基准点"));
    EXPECT_EQ(Difference(Image(other, TaskLoadLayout()), image), -1);
}

TEST_F(ModelImage, UploadOfAUserWhoOwnsNothingIsElevenZeroCounts)
{
    MakeTower(tower, 0x2);
    EXPECT_EQ(Image(tower, UploadLayout(5)), std::string(44, '\0'));
    // User 0 sends the tower header and modules first; the header of an upload has the steel
    // stamp number before the code.
    std::string image = Image(tower, UploadLayout(0));
    EXPECT_EQ(image.substr(image.size() - 44), std::string(44, '\0'));
    EXPECT_LT(image.find("S1"), image.find("\x01" "A"));
}

TEST_F(ModelImage, ADatumLineRecordHasTheLayoutOfTheImage)
{
    tower.Empty();
    CDatumLine* dl = tower.DatumLine.Add(true);
    dl->number = 3;
    dl->permission = 0x1;
    dl->description = "L1";
    dl->hPointArr[0] = 0x30;
    dl->hPointArr[1] = 0x31;
    std::string expected = Le32(0) + Le32(1) + Le32(dl->handle) + Le32(3) + Le32(1) + "L1" + std::string(48, '\0');
    for (double v : {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}) {
        std::string d(8, '\0');
        std::memcpy(d.data(), &v, 8);
        expected += d;
    }
    expected += Le32(0x30) + Le32(0x31) + std::string(9 * 4, '\0');
    EXPECT_EQ(Difference(Image(tower, UploadLayout(1)), expected), -1);
}

TEST_F(ModelImage, AnAngleWhoseStartAloneIsTheUsersSendsHeaderAndStartSection)
{
    auto parts = MakeTower(tower, 0x2);
    CJgPart* jg = tower.Jg.FromHandle(parts.angle);
    jg->permission = jg->endPermission = 0x4;
    jg->startPermission = 0x1;
    jg->startPos = f3dPoint(5, 6, 7);
    std::string image = Image(tower, UploadLayout(1));
    // Read as the server does: into a copy of the tower, merging the user's sections.
    CTower server;
    std::string full = Image(tower, TaskLoadLayout());
    int32_t task = 0;
    ASSERT_TRUE(ReadModelImage(server, full.data(), full.size(), TaskLoadLayout(), ImageRead::Load, &task));
    CJgPart* copy = server.Jg.FromHandle(parts.angle);
    copy->startPos = f3dPoint(0, 0, 0);
    copy->endPos = f3dPoint(9, 9, 9);
    ASSERT_TRUE(ReadModelImage(server, image.data(), image.size(), UploadLayout(1), ImageRead::Merge, nullptr));
    EXPECT_EQ(copy->startPos.z, 7.0); // the start section came
    EXPECT_EQ(copy->endPos.z, 9.0);   // the end section did not
}

TEST_F(ModelImage, TheUploadStripsTheOpenBitOfWhatItWrites)
{
    auto parts = MakeTower(tower, 0x40000000u);
    tower.DatumLine.FromHandle(parts.datumLine)->permission = 0x40000000u;
    std::string image = Image(tower, UploadLayout(3), 0, true);
    EXPECT_EQ(tower.Node.FromHandle(parts.node1)->permission, 0u);
    EXPECT_EQ(tower.Jg.FromHandle(parts.angle)->startPermission, 0u);
    EXPECT_EQ(tower.Plank.FromHandle(parts.plate)->permission, 0u);
    // Datum items and combined angles keep it.
    EXPECT_EQ(tower.DatumLine.FromHandle(parts.datumLine)->permission, 0x40000000u);
    EXPECT_EQ(tower.GroupJg.FromHandle(parts.group)->permission, 0x40000000u);
    // The image carries the masks as they were, so the sections can be told.
    EXPECT_NE(image.find(Le32(parts.angle) + Le32(0x40000000u)), std::string::npos);
}

TEST_F(ModelImage, ABoltReferenceWithoutItsBoltStopsTheUploadBeforeAnyByte)
{
    auto parts = MakeTower(tower, 0x1);
    tower.Jg.FromHandle(parts.angle)->lsRefList->AppendEmpty();
    CMemBuffer buf(0);
    EXPECT_THROW(WriteModelImage(tower, buf, UploadLayout(1), 0, true), CPtrException);
    EXPECT_EQ(buf.GetLength(), 0);
    EXPECT_EQ(tower.Node.FromHandle(parts.node1)->permission, 0x1u);
}

TEST_F(ModelImage, ACutImageLeavesTheModelAsItWas)
{
    auto parts = MakeTower(tower, 0x2);
    std::string image = Image(tower, TaskLoadLayout());
    CTower other;
    MakeTower(other, 0x8);
    std::string before = Image(other, TaskLoadLayout());
    for (size_t cut : {size_t(0), size_t(3), size_t(40), image.size() / 3, image.size() / 2, image.size() - 1}) {
        int32_t task = 99;
        std::string error;
        EXPECT_FALSE(ReadModelImage(other, image.data(), cut, TaskLoadLayout(), ImageRead::Load, &task, &error)) << cut;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(task, 99);
        EXPECT_EQ(Difference(Image(other, TaskLoadLayout()), before), -1) << cut;
        EXPECT_FALSE(ReadModelImage(other, image.data(), cut, UpdateLayout(0x2), ImageRead::Merge, &task)) << cut;
        EXPECT_EQ(Difference(Image(other, TaskLoadLayout()), before), -1) << cut;
    }
    (void)parts;
}

// An image whose angle thickness (read through the image's own reader) or bolt position (read by
// the bolt's record) is NaN is refused, the model kept: such a part crashed the solid view. An
// angle or plate thicker than any tower is refused too: it went into the tables as a number of up
// to three hundred digits.
TEST_F(ModelImage, ANonFiniteNumberIsRefusedAndTheModelKept)
{
    auto parts = MakeTower(tower, 0x2);
    CTower other;
    MakeTower(other, 0x8);
    const std::string before = Image(other, TaskLoadLayout());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* said;
        std::function<void(CTower&)> damage;
    };
    const Case cases[] = {
        { "无效数值", [&](CTower& t) { t.Jg.FromHandle(parts.angle)->wingThick = nan; } },
        { "无效数值", [&](CTower& t) { t.Ls.FromHandle(parts.bolt)->basePos.x = nan; } },
        { "肢厚超出铁塔范围", [&](CTower& t) { t.Jg.FromHandle(parts.angle)->wingThick = 1e300; } },
        { "厚度超出铁塔范围", [&](CTower& t) { t.Plank.FromHandle(parts.plate)->thick = 0x7fffffff; } },
    };
    for (size_t which = 0; which < std::size(cases); ++which) {
        CTower damaged;
        MakeTower(damaged, 0x2);
        cases[which].damage(damaged);
        CTower::SetCurTower(&damaged);
        const std::string image = Image(damaged, TaskLoadLayout());
        CTower::SetCurTower(&tower);
        int32_t task = 99;
        std::string error;
        EXPECT_FALSE(ReadModelImage(other, image.data(), image.size(), TaskLoadLayout(), ImageRead::Load, &task, &error))
            << which;
        EXPECT_NE(error.find(cases[which].said), std::string::npos) << error;
        EXPECT_EQ(Difference(Image(other, TaskLoadLayout()), before), -1) << which;
    }
}

// A task load whose version text comes as UTF-16 (found by the fuzz target): a character that
// code page 936 has not (here a Thai letter) could never be written again, to the server or to a
// file, so the image is refused and the model stays; one that it has (中) is taken.
TEST_F(ModelImage, ATextThatCouldNotBeWrittenAgainIsRefusedAndTheModelKept)
{
    std::string fixture;
    {
        std::ifstream in(std::filesystem::path(VEK_TEST_DATA_DIR) / "collab-image-unwritable-text.img", std::ios::binary);
        fixture.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The task value, then the version: the wide-text mark, one UTF-16 unit.
    ASSERT_EQ(fixture.substr(4, 6), std::string("\xFF\xFE\xFF\x01\x01\x0E", 6));
    struct Case {
        const char* unit; // UTF-16LE
        bool taken;
        const char* version;
    };
    const Case cases[] = {
        {"\x01\x0E", false, nullptr},
        {"\x2D\x4E", true, "中"},
    };
    for (const Case& c : cases) {
        std::string image = fixture;
        image.replace(8, 2, c.unit, 2);
        CTower other;
        CTower::SetCurTower(&other);
        MakeTower(other, 0x2);
        const std::string before = Image(other, TaskLoadLayout());
        int32_t task = 5;
        std::string error;
        const bool read = ReadModelImage(other, image.data(), image.size(), TaskLoadLayout(), ImageRead::Load, &task, &error);
        EXPECT_EQ(read, c.taken) << error;
        if (c.taken) {
            EXPECT_STREQ(other.m_sVersion, c.version);
            EXPECT_EQ(other.Node.GetNodeNum(), 0);
            EXPECT_FALSE(Image(other, TaskLoadLayout()).empty()); // and it writes again
        } else {
            EXPECT_EQ(error, "模型数据中有不能保存的文字");
            EXPECT_EQ(task, 5);
            EXPECT_EQ(Difference(Image(other, TaskLoadLayout()), before), -1);
        }
        CTower::SetCurTower(&tower);
    }
}

TEST_F(ModelImage, AHostileCountIsRefusedBeforeAnyLoop)
{
    std::string image = Le32(1) + Le32(0x7FFFFFFF) + std::string(16, '\0');
    int32_t task = 0;
    std::string error;
    EXPECT_FALSE(ReadModelImage(tower, image.data(), image.size(), UpdateLayout(1), ImageRead::Merge, &task, &error));
    EXPECT_NE(error.find("count"), std::string::npos);
}

TEST_F(ModelImage, AnUpdateDeletesWhatTheChosenUserNoLongerHasAndCutsEveryLinkToIt)
{
    auto parts = MakeTower(tower, 0x2);
    // User 2 now owns the nodes and the bolt only; user 1 keeps the angle and the plate.
    for (CJgPart& a : tower.Jg)
        a.SetPermission(0x1);
    tower.Plank.FromHandle(parts.plate)->permission = 0x1;
    // The server's image of user 2's data lacks node 2 and the bolt.
    CTower server;
    std::string full = Image(tower, TaskLoadLayout());
    ASSERT_TRUE(ReadModelImage(server, full.data(), full.size(), TaskLoadLayout(), ImageRead::Load, nullptr));
    server.Node.DeleteByHandle(parts.node2);
    CTower::SetCurTower(&server);
    server.DelLsPart(parts.bolt);
    CTower::SetCurTower(&tower);
    std::string update = Image(server, UpdateLayout(0x2));
    ASSERT_NE(tower.Plank.FromHandle(parts.plate), nullptr);
    ASSERT_TRUE(ReadModelImage(tower, update.data(), update.size(), UpdateLayout(0x2), ImageRead::Merge, nullptr));
    EXPECT_EQ(tower.Plank.GetNodeNum(), 1);
    EXPECT_EQ(tower.Node.FromHandle(parts.node2), nullptr);
    EXPECT_EQ(tower.Ls.FromHandle(parts.bolt), nullptr);
    // The kept angle and plate no longer point at what was deleted.
    CJgPart* jg = tower.Jg.FromHandle(parts.angle);
    ASSERT_NE(jg, nullptr);
    EXPECT_EQ(jg->endNode, nullptr);
    EXPECT_EQ(jg->startNode, tower.Node.FromHandle(parts.node1));
    EXPECT_EQ(jg->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(tower.Plank.FromHandle(parts.plate)->lsRefList->GetNodeNum(), 0);
    // A part of a user who was not chosen is never deleted.
    EXPECT_NE(tower.Plank.FromHandle(parts.plate), nullptr);
    EXPECT_NE(tower.Joint.FromHandle(parts.joint), nullptr);
}

TEST_F(ModelImage, AnUpdateWithoutUserZeroLeavesTheHeaderAlone)
{
    MakeTower(tower, 0x2);
    CTower server;
    std::string full = Image(tower, TaskLoadLayout());
    ASSERT_TRUE(ReadModelImage(server, full.data(), full.size(), TaskLoadLayout(), ImageRead::Load, nullptr));
    std::strcpy(server.m_sPrjName, "other");
    std::string update = Image(server, UpdateLayout(0x2));
    ASSERT_TRUE(ReadModelImage(tower, update.data(), update.size(), UpdateLayout(0x2), ImageRead::Merge, nullptr));
    EXPECT_STREQ(tower.m_sPrjName, "输电线路工程");
    update = Image(server, UpdateLayout(0x80000002u));
    ASSERT_TRUE(ReadModelImage(tower, update.data(), update.size(), UpdateLayout(0x80000002u), ImageRead::Merge, nullptr));
    EXPECT_STREQ(tower.m_sPrjName, "other");
}

} // namespace
