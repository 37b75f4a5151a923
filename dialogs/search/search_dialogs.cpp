// Rules of the part search, the display filter and the node plate design option dialogs.
#include "dialogs/search/search_dialogs.h"

#include "model/library/library_lookup.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

struct FilterCheck {
    const char* text;
    int filter;
    char letter;
};

// The position in this table is the index into m_check, so the order must agree with the captions
// and with the control names of the dialog.
constexpr FilterCheck kFilterChecks[CDisplayFilterRecord::kChecks] = {
    { "铁塔头部", 0, 'T' }, { "铁塔身部", 0, 'S' }, { "铁塔腿部", 0, 'L' },
    { "主材", 1, 'Z' }, { "斜材", 1, 'X' }, { "横材", 1, 'H' }, { "辅助材", 1, 'B' },
    { "第一象限", 2, '1' }, { "第二象限", 2, '2' }, { "第三象限", 2, '3' }, { "第四象限", 2, '4' },
    { "任意面", 2, 'T' }, { "铁塔前面", 2, 'Q' }, { "铁塔后面", 2, 'H' }, { "铁塔左面", 2, 'Z' },
    { "铁塔右面", 2, 'Y' },
};

// Filter and letter are needed together, because letters repeat: 'H' is a horizontal member in
// filter 1 and the back face in filter 2.
int FindCheck(int filter, char letter)
{
    for (int i = 0; i < CDisplayFilterRecord::kChecks; ++i)
        if (kFilterChecks[i].filter == filter && kFilterChecks[i].letter == letter)
            return i;
    return -1;
}

} // namespace

const char* CDisplayFilterRecord::CheckText(int check)
{
    return check >= 0 && check < kChecks ? kFilterChecks[check].text : "";
}

int CDisplayFilterRecord::CheckFilter(int check) { return check >= 0 && check < kChecks ? kFilterChecks[check].filter : -1; }

char CDisplayFilterRecord::CheckLetter(int check) { return check >= 0 && check < kChecks ? kFilterChecks[check].letter : 0; }

// Checks and the node flag are only ever set here, so the record should arrive with them cleared.
// Letters without a check are skipped and are therefore lost when ReadChecks rebuilds the texts.
void CDisplayFilterRecord::InitChecks()
{
    const CString* texts[3] = { &filter1, &filter2, &filter3 };
    for (int filter = 0; filter < 3; ++filter)
        for (char letter : texts[filter]->Str()) {
            // 'P' has no row in the table; it stands for the node flag.
            if (filter == 1 && letter == 'P') {
                showLineNode = 1;
                continue;
            }
            const int check = FindCheck(filter, letter);
            if (check >= 0)
                m_check[check] = 1; // a letter never clears a check
        }
}

void CDisplayFilterRecord::ReadChecks()
{
    static const char* const order[3] = { "TSL", "ZXBH", "1234QHZYT" };
    CString* texts[3] = { &filter1, &filter2, &filter3 };
    for (int filter = 0; filter < 3; ++filter) {
        CString text;
        // Every letter in these strings has a row, so FindCheck cannot return -1 as an index. Head
        // and leg checked give "T", then "LT".
        for (const char* p = order[filter]; *p; ++p)
            if (m_check[FindCheck(filter, *p)])
                text = CString(*p) + text;
        // Added last, 'P' ends up as the first letter of the member filter.
        if (filter == 1 && showLineNode)
            text = CString('P') + text;
        *texts[filter] = text;
    }
}

std::optional<uint32_t> CSearchPartDlgRecord::GetHandle() const
{
    CString text = handleText;
    text.Trim();
    const std::string& s = text.Str();
    if (s.empty())
        return std::nullopt;
    // The prefix counts only with something behind it; a bare "0X" fails on its 'X' in the loop.
    bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    size_t digits = hex ? 2 : 0;
    for (size_t i = digits; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (!std::isxdigit(c))
            return std::nullopt;
        // One letter makes the whole number hexadecimal: "10" is 10, but "1A" is 26 and "0x10" is
        // 16.
        if (!std::isdigit(c))
            hex = true;
    }
    unsigned long long v = std::strtoull(s.c_str() + digits, nullptr, hex ? 16 : 10);
    // strtoull returns its largest value on overflow, so even very long numbers are caught by this
    // test.
    if (v > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<uint32_t>(v);
}

void CSearchPartDlgRecord::OnHexChanged()
{
    CString text = m_sHexText;
    text.Trim();
    const std::string& s = text.Str();
    size_t i = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') ? 2 : 0;
    unsigned long long v = 0;
    size_t digits = 0;
    // Reading stops at the first character that is not a hexadecimal digit, or after eight digits,
    // which keeps the value within 32 bits. "1F4" gives "500" and the handle text "0X1F4". The |
    // 0x20 folds capitals to small letters.
    for (; i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])) && digits < 8; ++i, ++digits)
        v = v * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(s[i])) ? s[i] - '0'
                                                                                           : (s[i] | 0x20) - 'a' + 10);
    if (digits == 0)
        return;
    m_sDecText = FormatText("%u", static_cast<uint32_t>(v));
    handleText = FormatText("0X%X", static_cast<uint32_t>(v));
}

void CSearchPartDlgRecord::OnDecChanged()
{
    CString text = m_sDecText;
    text.Trim();
    // Unlike the hexadecimal side, the text must consist of digits throughout; otherwise neither
    // the other edit nor the handle text changes.
    if (text.IsEmpty() || text.SpanIncluding("0123456789").GetLength() != text.GetLength())
        return;
    unsigned long long v = std::strtoull(text.GetString(), nullptr, 10);
    if (v > 0xFFFFFFFFull)
        return;
    m_sHexText = FormatText("%X", static_cast<uint32_t>(v));
    handleText = FormatText("0X%X", static_cast<uint32_t>(v));
}

bool CSharePlateJgDlg::OnDiameterChanged()
{
    LsSpace space {};
    // atoi takes the leading digits and yields 0 for text without any.
    if (!GetLsSpace(space, std::atoi(m_sLsGuiGe.GetString())))
        return false;
    m_nLsSpace = static_cast<uint32_t>(space.singleRowSpace);
    // The dialog shows twice the end distance of the row: 25 there appears as 50.
    m_fEndSpace = 2.0 * space.endSpace;
    return true;
}

void CStepBoltSpaceDlg::SetJgInfo(uint32_t handle, int remainLength, int totalLength)
{
    m_sCurJg = FormatText("%X", handle);
    m_sRemainLen = FormatText("%d", remainLength);
    m_sTotalLen = FormatText("%d", totalLength);
}

void CStepBoltSpaceDlg::UpdateGauge()
{
    JgZhunJu zj {};
    // Without a row for the leg width both the gauge and its editable state stay as they were.
    if (!GetJgZhunJu(zj, m_nWingWide))
        return;
    int32_t gauges[4] = { zj.g, zj.g1, zj.g2, zj.g3 };
    // The angle's own gauges replace all four table values at once, taken from the leg chosen in
    // m_iWing.
    if (m_bOwnGauge)
        std::memcpy(gauges, m_iWing == 0 ? m_xGauge : m_yGauge, sizeof gauges);
    m_bGaugeEditable = false;
    if (m_iGaugeLine >= 0 && m_iGaugeLine < 4)
        m_nGauge = gauges[m_iGaugeLine];
    else
        m_bGaugeEditable = true;
}
