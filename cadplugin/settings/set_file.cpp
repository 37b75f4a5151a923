// The settings file ("map.set" or a chosen ".set" file): 42 lines of key=value ;comment in code
// page 936, written whole, read line by line by its key.
#include "cadplugin/settings/sys_set_para.h"

#include "cadplugin/session/plugin_session.h"
#include "platform/codepage.h"
#include "platform/file_dialog.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/ui.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <strings.h>

namespace {

enum class Kind {
    Title,    // a section title line
    Int,      // stored as read
    Switch,   // any non-zero value reads as 1
    Real,     // written with the line's format
    IntReal,  // a real written with one decimal, read back as an integer
    Text,     // a path
    Flag,     // written as "=1;//…" or "=0;//…"
};

// A value that later divides: outside [low, high] it keeps the record's value.
struct Range {
    double low = 0.0;
    double high = 0.0;
    bool IsSet() const { return high > low; }
};

struct SetLine {
    const char* key;        // the title for a title line
    Kind kind;
    int32_t CSysSetPara::*intField = nullptr;
    double CSysSetPara::*realField = nullptr;
    CString CSysSetPara::*textField = nullptr;
    const char* format = nullptr; // the value's format (reals)
    const char* comment = "";     // after the value; a Flag line's texts for 1 and 0
    const char* comment0 = "";
    Range range {};
};

constexpr Range kCount { 1, 10000 };
constexpr Range kLength { 1, 1e6 };
constexpr Range kTextSize { 1e-3, 1e4 };

SetLine Title(const char* text) { return { text, Kind::Title }; }
SetLine Int(const char* key, int32_t CSysSetPara::*f, const char* comment, Range range = {})
{
    SetLine l { key, Kind::Int };
    l.intField = f;
    l.comment = comment;
    l.range = range;
    return l;
}
SetLine Switch(const char* key, int32_t CSysSetPara::*f, const char* comment)
{
    SetLine l = Int(key, f, comment);
    l.kind = Kind::Switch;
    return l;
}
SetLine Real(const char* key, double CSysSetPara::*f, const char* format, const char* comment, Range range = {})
{
    SetLine l { key, Kind::Real };
    l.realField = f;
    l.format = format;
    l.comment = comment;
    l.range = range;
    return l;
}
SetLine Text(const char* key, CString CSysSetPara::*f, const char* comment)
{
    SetLine l { key, Kind::Text };
    l.textField = f;
    l.comment = comment;
    return l;
}
SetLine Flag(const char* key, int32_t CSysSetPara::*f, const char* text1, const char* text0)
{
    SetLine l { key, Kind::Flag };
    l.intField = f;
    l.comment = text1;
    l.comment0 = text0;
    return l;
}

const std::vector<SetLine>& FileLines()
{
    using S = CSysSetPara;
    static const std::vector<SetLine> lines = [] {
        std::vector<SetLine> l {
            Title("结构图设置"),
            Real("MinWingThick", &S::MinWingThick, "%.0f", " ;最小肢厚值"),
            Int("LsKongStyle", &S::LsKongStyle, " ;螺栓孔处理方式"),
            Int("DimSpecialLsSpace", &S::DimSpecialLsSpace, " ;特殊螺栓间距"),
            Int("DimSpecialJgZhunJu", &S::DimSpecialJgZhunJu, " ;特殊螺栓间距"),
            Int("DimStruJgLen", &S::DimStruJgLen, " ;特殊螺栓间距"),
            Title("构件图设置"),
            Switch("DimPlankOutline", &S::DimPlankOutline, " ;标连接板外轮廓"),
            Switch("DimPlankRayLs", &S::DimPlankRayLs, " ;标注连接板螺栓间隙"),
            Switch("GenDecarlCoord", &S::GenDecarlCoord, " ;生成笛卡尔坐标"),
            Switch("GenPolarCoord", &S::GenPolarCoord, " ;生成螺栓极坐标"),
            Switch("ModulateLongJg", &S::ModulateLongJg, " ;调整长角钢"),
            Real("LsDistThreshold", &S::LsDistThreshold, "%.1f", " ;螺栓间隙阈值"),
            Int("nColumnWidth", &S::nColumnWidth, " ;构件图列宽", kLength),
            Int("RowHigh", &S::RowHigh, " ;构件图行宽", kLength),
            Flag("CardLayoutBaseRow", &S::CardLayoutBaseRow, ";//构件图以行为基准进行排列", ";//构件图以列为基准进行排列"),
            Int("PartRowsN", &S::PartRowsN, " ;构件图每列最多行数", kCount),
            Text("JgCard", &S::JgCard, " ;角钢工艺卡目录"),
            Text("PlankCard", &S::PlankCard, " ;板工卡目录"),
            Int("PartMapStyle", &S::PartMapStyle, " ;构件图风格样式设置"),
            Real("HoleAugmentInNC", &S::HoleAugmentInNC, "%.f", " ;孔径增大值"),
            Flag("CreatePartCard", &S::CreatePartCard, ";//是否生成工艺卡图框", ";//是否生成工艺卡图框"),
            Flag("DimPlankCoord", &S::DimPlankCoord, ";//生成板螺栓、顶点坐标", ";//生成板螺栓、顶点坐标"),
            Title("标注设置"),
            Real("TblHeaderTextSize", &S::TblHeaderTextSize, "%.1f", " ;表头文本大小", kTextSize),
            Real("TblContentTextSize", &S::TblContentTextSize, "%.1f", " ;表格内容文本大小", kTextSize),
            Real("TblCommonTextSize", &S::TblCommonTextSize, "%.1f", " ;表格中副标题文本大小", kTextSize),
            Real("DimArrowSize", &S::DimArrowSize, "%.1f", " ;尺寸标注箭头大小"),
            Real("DimTextSize", &S::DimTextSize, "%.1f", " ;尺寸标注文本大小", kTextSize),
            Real("JgOddmentTextSize", &S::JgOddmentTextSize, "%.1f", " ;角钢正负头文本大小", kTextSize),
            Real("PartGuigeTextSize", &S::PartGuigeTextSize, "%.1f", " ;构件规格文本大小", kTextSize),
            Real("PartNoTextSize", &S::PartNoTextSize, "%.1f", " ;构件编号文本大小", kTextSize),
            Real("SimTriScale", &S::SimTriScale, "%.3f", " ;相似形缩放比例", { 1e-6, 1e4 }),
            Real("LsGuigeTextSize", &S::LsGuigeTextSize, "%.1f", " ;螺栓规格信息文本大小", kTextSize),
            Title("画笔颜色设置"),
            Int("VisibleOutline", &S::VisibleOutline, " ;可见轮廓线颜色"),
            Int("DashLine", &S::DashLine, " ;虚线颜色"),
            Int("AxisLine", &S::AxisLine, " ;轴线、对称线颜色"),
            Int("SingleLine", &S::SingleLine, " ;单线图、总图颜色"),
            Int("LsHoleLine", &S::LsHoleLine, " ;螺栓孔颜色"),
            Int("HuoQuLine", &S::HuoQuLine, " ;火曲线颜色"),
            Int("DimLine", &S::DimLine, " ;标注线颜色"),
        };
        l[12].kind = Kind::IntReal; // LsDistThreshold
        return l;
    }();
    return lines;
}

const SetLine* FindKey(const std::string& key)
{
    for (const SetLine& l : FileLines())
        if (l.kind != Kind::Title && ::strcasecmp(l.key, key.c_str()) == 0)
            return &l;
    return nullptr;
}

// The text from just after the first '=' to the next of the stop characters (or the line's end).
std::string ValueText(const std::string& line, const char* stops)
{
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return std::string();
    const std::string rest = line.substr(equals + 1);
    return rest.substr(0, rest.find_first_of(stops));
}

void ReadSetting(const SetLine* entryPtr, const std::string& key, const std::string& line, CSysSetPara& set,
                 std::vector<CString>* refused, std::vector<CString>* damaged)
{
    const SetLine* entry = entryPtr;
    std::string scan = line;
    for (char& c : scan)
        if (c == '=')
            c = ' ';
    auto listed = [&](std::vector<CString>* list) {
        if (list) {
            std::string shown = line;
            while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r' || shown.back() == ' '))
                shown.pop_back();
            list->push_back(CString(TryCp936ToUtf8(shown).value_or(key)));
        }
    };
    auto refuse = [&] { listed(refused); };
    auto damage = [&] { listed(damaged); };
    auto inRange = [&](double v) { return !entry->range.IsSet() || (v >= entry->range.low && v <= entry->range.high); };
    switch (entry->kind) {
    case Kind::Title: break;
    case Kind::Int:
    case Kind::Switch:
    case Kind::Flag: {
        int v = 0;
        if (entry->intField == &CSysSetPara::PartMapStyle) {
            // The leading decimal digits of the value text; 0 when it starts otherwise.
            const std::string text = ValueText(line, ",'=");
            if (line.find('=') == std::string::npos || text.empty() || text == "\n")
                return;
            set.PartMapStyle = std::isdigit(static_cast<unsigned char>(text[0])) ? std::atoi(text.c_str()) : 0;
            return;
        }
        if (std::sscanf(scan.c_str(), "%*s%d", &v) != 1)
            return damage();
        if (entry->kind != Kind::Int && v != 0)
            v = 1;
        if (entry->intField == &CSysSetPara::LsKongStyle && (v < 0 || v > 2))
            v = 0;
        if (!inRange(v))
            return refuse();
        set.*(entry->intField) = v;
        break;
    }
    case Kind::IntReal: {
        int v = 0;
        if (std::sscanf(scan.c_str(), "%*s%d", &v) != 1)
            return damage();
        set.*(entry->realField) = v;
        break;
    }
    case Kind::Real: {
        double v = 0.0;
        if (std::sscanf(scan.c_str(), "%*s%lf", &v) != 1)
            return damage();
        if (!std::isfinite(v) || !inRange(v))
            return refuse();
        set.*(entry->realField) = v;
        break;
    }
    case Kind::Text: {
        if (line.find('=') == std::string::npos)
            return;
        // The path ends at the next ',', ';' or '='; the blank before the comment and the line
        // feed are not part of it.
        const auto converted = TryCp936ToUtf8(ValueText(line, ",;="));
        if (!converted)
            return damage(); // a damaged line loses only its own setting
        CString value(*converted);
        value.Trim();
        if (!value.IsEmpty())
            set.*(entry->textField) = value;
        break;
    }
    }
}

// Reads one line into set; false when it names no setting. A value out of its range goes to
// refused, one that cannot be read to damaged; either leaves the setting as it was.
bool ReadLine(const std::string& line, CSysSetPara& set, std::vector<CString>* refused, std::vector<CString>* damaged)
{
    const std::string key = line.substr(0, line.find_first_of("=,;"));
    const SetLine* entry = FindKey(key);
    if (!entry)
        return false;
    ReadSetting(entry, key, line, set, refused, damaged);
    return true;
}

// "map.set" in the folder on line 1 of "Tower.sys"; without that line, in the configuration root
// (never in whatever folder the host was started from).
std::filesystem::path DefaultSetFile()
{
    CString folder;
    if (!ReadTowerSysLine1(folder) || folder.IsEmpty())
        return GetConfigRoot() / "map.set";
    return ToPath(folder + "map.set");
}

std::optional<std::filesystem::path> ChooseSetFile(bool open)
{
    CFileDialogRecord dialog(open, "绘图设置文件(*.set)|*.set||", "set", "Tower");
    return ChooseFile(dialog);
}

} // namespace

namespace {

// Why a settings file reads as cut short (empty when it reads to its end), and how many of its
// bytes hold whole lines: all of them unless its last line stops inside a setting's value (a
// whole line carries its ";" comment after the value). A value cut short reads as another
// number ("RowHigh=165" cut to "RowHigh=1"), so that line is never read.
std::string CutShort(std::string_view bytes, size_t* wholeLines)
{
    *wholeLines = bytes.size();
    if (bytes.empty())
        return {};
    if (bytes.back() != '\n') {
        const size_t start = bytes.find_last_of('\n') == std::string_view::npos ? 0 : bytes.find_last_of('\n') + 1;
        const std::string last(bytes.substr(start));
        const std::string key = last.substr(0, last.find_first_of("=,;"));
        const size_t equals = last.find('=');
        if (FindKey(key) && equals != std::string::npos && last.find(';', equals) == std::string::npos) {
            *wholeLines = start;
            return "文件在最后一行的数值中间截断";
        }
    }
    const std::vector<SetLine>& lines = FileLines();
    const std::string firstTitle = Utf8ToCp936(lines.front().key);
    if (bytes.substr(0, firstTitle.size()) == firstTitle) {
        const char* lastKey = lines.back().key;
        bool haveLast = false;
        for (const std::string& line : ReadLinePieces(bytes))
            haveLast |= ::strcasecmp(line.substr(0, line.find_first_of("=,;")).c_str(), lastKey) == 0;
        if (!haveLast)
            return std::string("文件不完整,缺少结尾的设置行") + lastKey;
    }
    return {};
}

} // namespace

std::string DrawSetFileCutShort(std::string_view bytes)
{
    size_t wholeLines = 0;
    return CutShort(bytes, &wholeLines);
}

CString DrawSetFileText(const CSysSetPara& set)
{
    CString text;
    for (const SetLine& l : FileLines()) {
        CString line;
        switch (l.kind) {
        case Kind::Title: line = l.key; break;
        case Kind::Int:
        case Kind::Switch: line.Format("%s=%d%s", l.key, set.*(l.intField), l.comment); break;
        case Kind::Flag:
            line.Format("%s=%d%s", l.key, set.*(l.intField) ? 1 : 0, set.*(l.intField) ? l.comment : l.comment0);
            break;
        case Kind::Real:
        case Kind::IntReal: {
            CString value;
            value.Format(l.format ? l.format : "%.1f", set.*(l.realField));
            line.Format("%s=%s%s", l.key, value.GetString(), l.comment);
            break;
        }
        case Kind::Text: line.Format("%s=%s%s", l.key, (set.*(l.textField)).GetString(), l.comment); break;
        }
        text += line + "\n";
    }
    return text;
}

int ParseDrawSetFile(std::string_view bytes, CSysSetPara& set, std::vector<CString>* refused, std::vector<CString>* damaged)
{
    int settings = 0;
    for (const std::string& line : ReadLinePieces(bytes))
        settings += ReadLine(line, set, refused, damaged);
    return settings;
}

bool ReadDrawSetFilePath(const std::filesystem::path& path, CSysSetPara& set, bool keepDamaged)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        ShowMessage("打不开指定的配置文件!");
        return false;
    }
    // A file cut short has its whole lines read (the user's settings in them stay the user's)
    // and is kept aside before the next save of the settings writes over it.
    CString message;
    size_t wholeLines = 0;
    const std::string cut = CutShort(bytes, &wholeLines);
    if (!cut.empty()) {
        message = FormatText("配置文件%s已损坏(%s),已读入其中完整的设置行,其余设置保持不变", path.string().c_str(),
                             cut.c_str());
        if (keepDamaged) {
            std::filesystem::path kept = path;
            kept += ".bad";
            std::error_code ec;
            std::filesystem::copy_file(path, kept, std::filesystem::copy_options::overwrite_existing, ec);
            message += ec ? FormatText("\n原文件未能保留为 %s(%s)", kept.string().c_str(), SystemErrorText(ec).c_str())
                          : FormatText("\n原文件已保留为 %s", kept.string().c_str());
        }
        bytes.resize(wholeLines);
    }
    std::vector<CString> refused, damaged;
    if (ParseDrawSetFile(bytes, set, &refused, &damaged) == 0) {
        // Not one line names a setting: another file, or one damaged beyond reading.
        ShowMessage(cut.empty() ? FormatText("配置文件%s中没有可读的绘图设置,设置保持不变", path.string().c_str()) : message,
                    MB_ICONWARNING);
        return false;
    }
    auto list = [&message](const char* heading, const std::vector<CString>& lines) {
        if (lines.empty())
            return;
        if (!message.IsEmpty())
            message += "\n";
        message += heading;
        for (const CString& line : lines)
            message += "\n" + line;
    };
    list("配置文件中以下数值超出范围,保留原值:", refused);
    list("配置文件中以下设置读不出,保留原值:", damaged);
    if (!message.IsEmpty())
        ShowMessage(message, MB_ICONWARNING);
    return true;
}

bool WriteDrawSetFilePath(const std::filesystem::path& path, const CSysSetPara& set)
{
    std::string error;
    if (!WriteTextFile(path, DrawSetFileText(set), &error, TextEncoding::cp936, true)) {
        ShowMessage(FormatText("配置文件不能写入,设置没有保存:%s", (error.empty() ? path.string() : error).c_str()));
        return false;
    }
    return true;
}

void ReadDrawSetFile(int flag)
{
    if (flag == 0) {
        // A fresh configuration folder has no settings file yet: the defaults stand, quietly.
        const std::filesystem::path path = DefaultSetFile();
        std::error_code ec;
        if (!std::filesystem::exists(path, ec) && !ec)
            return;
        ReadDrawSetFilePath(path, g_sysSetPara, true);
        return;
    }
    if (auto path = ChooseSetFile(true))
        ReadDrawSetFilePath(*path, g_sysSetPara);
}

void WriteDrawSetFile(int flag)
{
    if (flag == 0) {
        WriteDrawSetFilePath(DefaultSetFile(), g_sysSetPara);
        return;
    }
    if (auto path = ChooseSetFile(false))
        WriteDrawSetFilePath(*path, g_sysSetPara);
}

void SysSetImport() { ReadDrawSetFile(1); }
void SysSetExport() { WriteDrawSetFile(1); }
