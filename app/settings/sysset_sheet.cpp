// The Qt pages of the system settings sheet and their binding to the record.
#include "app/settings/sysset_sheet.h"

#include "app/settings/colorcombo.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <type_traits>

namespace {

// Builds the settings dialog's tab pages from a CSysSetSheetRecord and copies the widgets back
// into it on OK. One builder runs per page, and widgets carry their control id as object name,
// which is how the read-back finds them. Boxes and buttons holding plain values wait for accept(),
// which closes the sheet only when ExchangeToRecord() succeeds. Colours, the rotation value and
// browsed paths go into the record while the sheet is open, so after Cancel the record may already
// differ and callers should take it over only on IDOK.
QString Q(const CString& text) { return QString::fromUtf8(text.GetString()); }
CString C(const QString& text) { return CString(text.toUtf8().toStdString()); }
QString Id(int id) { return QString::number(id); }

QLineEdit* Edit(QWidget* page, int id, const QString& text, bool enabled = true)
{
    auto* edit = new QLineEdit(text, page);
    // findChild looks the box up by this name, so builder and read-back must use the same id.
    edit->setObjectName(Id(id));
    edit->setEnabled(enabled);
    return edit;
}

QCheckBox* Check(QWidget* page, int id, const char* label, int32_t on)
{
    auto* box = new QCheckBox(QString::fromUtf8(label), page);
    box->setObjectName(Id(id));
    box->setChecked(on != 0);
    return box;
}

QPushButton* Button(QWidget* page, int id, const char* label)
{
    auto* button = new QPushButton(QString::fromUtf8(label), page);
    button->setObjectName(Id(id));
    return button;
}

// The framework's data exchange of one number; false with its message when the text is no number
// (an integer box says so in its own words).
template <class T>
bool ReadNumber(QWidget* page, int id, T* value)
{
    // A box that does not exist counts as success and leaves *value alone, so the record keeps
    // what it had.
    auto* edit = page->findChild<QLineEdit*>(Id(id));
    if (!edit)
        return true;
    bool ok = false;
    const QString text = edit->text().trimmed();
    T v;
    // The type of the target picks the parser. For an integer, " 12 " passes after trimming, while
    // an empty box, "12.5" or "3000000000" (beyond int) leaves ok false. *value is written only
    // after success, so refused text does not reach the record.
    if constexpr (std::is_integral_v<T>)
        v = text.toInt(&ok);
    else
        v = text.toDouble(&ok);
    if (!ok) {
        ShowMessage(std::is_integral_v<T> ? kNotIntegerText : kNotNumberText, MB_OK | MB_ICONWARNING);
        edit->setFocus();
        return false;
    }
    *value = v;
    return true;
}

bool ReadInt(QWidget* page, int id, int32_t* value) { return ReadNumber(page, id, value); }

bool ReadReal(QWidget* page, int id, double* value) { return ReadNumber(page, id, value); }

// A missing box reads as 0, the same as an unchecked one.
int32_t Checked(QWidget* page, int id)
{
    auto* box = page->findChild<QCheckBox*>(Id(id));
    return box && box->isChecked() ? 1 : 0;
}

} // namespace

// The record is held by reference and must outlive the sheet. The pages are created without a
// parent; addTab hands them to m_tabs, which deletes them along with the dialog.
CSysSetSheet::CSysSetSheet(CSysSetSheetRecord& record, QWidget* parent) : QDialog(parent), m_record(record)
{
    setWindowTitle(QString::fromUtf8("系统设置"));
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(BuildGeneralPage(), QString::fromUtf8("常规"));
    // Without this page ExchangeToRecord() finds no widget named "110" and leaves record.startUp
    // as it was.
    if (record.hasStartUpPage)
        m_tabs->addTab(BuildStartUpPage(), QString::fromUtf8("启动"));
    m_tabs->addTab(BuildDisplayPage(), QString::fromUtf8("显示"));
    m_tabs->addTab(BuildDesignPage(), QString::fromUtf8("设计"));
    // No Apply button.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CSysSetSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
}

// Ids are unique only within a page: 1092 is the browse button on "启动" but the hole range box on
// "设计". The caption therefore selects the page before the id is searched. The result is null when
// no tab has that caption or the page has no such id.
QWidget* CSysSetSheet::Control(const char* pageCaption, int id) const
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->tabText(i) == QString::fromUtf8(pageCaption))
            return m_tabs->widget(i)->findChild<QWidget*>(Id(id));
    }
    return nullptr;
}

QWidget* CSysSetSheet::BuildGeneralPage()
{
    CGeneralPage& g = m_record.general;
    auto* page = new QWidget;
    // ExchangeToRecord() finds the page by this name; the other builders do the same with "110",
    // "108" and "109".
    page->setObjectName("107");
    auto* form = new QFormLayout(page);
    form->addRow(QString::fromUtf8("最大塔材长度(mm):"), Edit(page, IDC_E_MAX_JG_LEN, QString::number(g.maxJgLength)));
    auto* interval = new QHBoxLayout;
    // The box is disabled and the read-back skips it, so autoSaveMinutes leaves the sheet
    // unchanged.
    interval->addWidget(Edit(page, IDC_E_AUTOSAVE_TIME, QString::number(g.autoSaveMinutes), false));
    interval->addWidget(new QLabel(QString::fromUtf8("(分)"), page));
    form->addRow(QString::fromUtf8("自动保存时间间隔:"), interval);
    form->addRow(QString::fromUtf8("用户名"), Edit(page, IDC_E_USER_NAME, Q(g.userName)));
    form->addRow(QString::fromUtf8("缩写"), Edit(page, IDC_E_SHORT_USER_NAME, Q(g.shortUserName)));
    struct FileRow {
        const char* label;
        int edit;
        int button;
        const CString* value;
    };
    const FileRow rows[] = {
        {"角钢准距库文件:", IDC_E_ZHUNJU_FILE, IDC_BN_ZHUNJU_FILE, &g.zhunJuFile},
        {"角钢规格库文件:", IDC_E_JGGUIGE_FILE, IDC_BN_JGGUIGE_FILE, &g.jgGuiGeFile},
        {"螺栓规格库文件:", IDC_E_LSGUIGE_FILE, IDC_BN_LSGUIGE_FILE, &g.lsGuiGeFile},
    };
    for (const FileRow& row : rows) {
        auto* line = new QHBoxLayout;
        QLineEdit* edit = Edit(page, row.edit, Q(*row.value));
        QPushButton* browse = Button(page, row.button, "...");
        line->addWidget(edit);
        line->addWidget(browse);
        form->addRow(QString::fromUtf8(row.label), line);
        // The click handler runs long after this function has returned and rows is gone, so it
        // captures a copy of the id, not the row.
        int button = row.button;
        connect(browse, &QPushButton::clicked, this, [this, edit, button] {
            // OnBrowseFile() works on the record, so all three boxes are copied there first;
            // otherwise a path typed by hand would not be known to it yet.
            m_record.general.zhunJuFile = C(findChild<QLineEdit*>(Id(IDC_E_ZHUNJU_FILE))->text());
            m_record.general.jgGuiGeFile = C(findChild<QLineEdit*>(Id(IDC_E_JGGUIGE_FILE))->text());
            m_record.general.lsGuiGeFile = C(findChild<QLineEdit*>(Id(IDC_E_LSGUIGE_FILE))->text());
            // On Cancel the boxes keep their text, and the record keeps the paths just copied from
            // them.
            if (!m_record.general.OnBrowseFile(button))
                return;
            const CString& chosen = button == IDC_BN_ZHUNJU_FILE    ? m_record.general.zhunJuFile
                                    : button == IDC_BN_JGGUIGE_FILE ? m_record.general.jgGuiGeFile
                                                                    : m_record.general.lsGuiGeFile;
            edit->setText(Q(chosen));
        });
    }
    return page;
}

QWidget* CSysSetSheet::BuildStartUpPage()
{
    CStartUpPage& s = m_record.startUp;
    auto* page = new QWidget;
    page->setObjectName("110");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Check(page, IDC_CHK_START_LOAD_DATA, "启动时加载数据文件", s.startLoadData));
    layout->addWidget(Check(page, IDC_CHK_START_CREATE_TA, "启动时显示三维铁塔实体", s.startCreateTa));
    auto* group = new QGroupBox(QString::fromUtf8("系统参数"), page);
    auto* groupLayout = new QGridLayout(group);
    auto* defaults = new QRadioButton(QString::fromUtf8("采用默认值"), group);
    defaults->setObjectName(Id(IDC_RDO_DEFAULT_PARA));
    auto* fromFile = new QRadioButton(QString::fromUtf8("加载配置文件"), group);
    fromFile->setObjectName(Id(IDC_RDO_CONFIG_FILE));
    // With cfgChoice at -1 neither button is checked, and the read-back then leaves the -1 in
    // place.
    defaults->setChecked(s.cfgChoice == 0);
    fromFile->setChecked(s.cfgChoice == 1);
    bool fileEnabled = CStartUpPage::IsConfigFileChoiceEnabled();
    // A disabled radio button still shows and reports its checked state, so cfgChoice 1 comes back
    // as 1 unless the user picks the defaults.
    fromFile->setEnabled(fileEnabled);
    QLineEdit* path = Edit(group, IDC_E_CONFIG_FILE, Q(s.cfgFilePath), fileEnabled);
    QPushButton* browse = Button(group, IDC_BN_CONFIG_FILE, "...");
    browse->setEnabled(fileEnabled);
    connect(browse, &QPushButton::clicked, this, [this, path] {
        m_record.startUp.OnBrowseConfigFile();
        path->setText(Q(m_record.startUp.cfgFilePath));
    });
    groupLayout->addWidget(defaults, 0, 0);
    groupLayout->addWidget(fromFile, 1, 0);
    groupLayout->addWidget(path, 2, 0);
    groupLayout->addWidget(browse, 2, 1);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

QWidget* CSysSetSheet::BuildDisplayPage()
{
    CDisplayPage& d = m_record.display;
    auto* page = new QWidget;
    page->setObjectName("108");
    auto* layout = new QGridLayout(page);

    auto* colorGroup = new QGroupBox(QString::fromUtf8("构件显示颜色"), page);
    auto* colorLayout = new QVBoxLayout(colorGroup);
    m_colorList = new QListWidget(colorGroup);
    m_colorList->setObjectName(Id(IDC_LIST_PART_COLOR));
    for (const char* text : kPartColorItemText)
        m_colorList->addItem(QString::fromUtf8(text));
    m_combo = new CColorComboBox(colorGroup);
    m_combo->setObjectName(Id(IDC_CMB_COLOR));
    // Must come before the two steps below: it fills display.combo, which RefreshColorCombo()
    // shows, and selects the item that becomes the current row.
    d.OnInitPage();
    RefreshColorCombo();
    m_colorList->setCurrentRow(d.curItem);
    // Connected after setCurrentRow(), so the initial selection does not run OnSelectItem() a
    // second time.
    connect(m_colorList, &QListWidget::currentRowChanged, this, [this](int row) {
        m_record.display.OnSelectItem(row);
        RefreshColorCombo();
    });
    // activated fires only for a choice made by the user, not when SetItems() refills the box, so
    // the refresh at the end of this handler cannot start it again. It also fires when the current
    // entry is chosen once more.
    connect(m_combo, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // Read at each choice, so a colorChooser set after construction still takes effect. When
        // it is empty, the QColorDialog version below stands in.
        CDisplayPage::ColorChooser chooser = colorChooser;
        if (!chooser) {
            chooser = [this](int32_t start) -> std::optional<int32_t> {
                // Colours are packed with red in the lowest byte, then green, then blue: 0xFF8000
                // gives red 0, green 128, blue 255. Swapping the shifts would exchange red and
                // blue.
                QColor c = QColorDialog::getColor(QColor(start & 0xFF, (start >> 8) & 0xFF, (start >> 16) & 0xFF), this);
                // QColorDialog reports Cancel as an invalid colour, which becomes nullopt for
                // OnSelectComboEntry().
                if (!c.isValid())
                    return std::nullopt;
                return VekRgb(c.red(), c.green(), c.blue());
            };
        }
        m_record.display.OnSelectComboEntry(index, chooser);
        RefreshColorCombo();
    });
    QPushButton* scheme = Button(colorGroup, IDC_BN_DEFAULT_COLORS, "∧默认本色方案");
    connect(scheme, &QPushButton::clicked, this, [this] {
        m_record.display.OnDefaultScheme();
        RefreshColorCombo();
    });
    colorLayout->addWidget(m_colorList);
    colorLayout->addWidget(m_combo);
    colorLayout->addWidget(scheme);
    layout->addWidget(colorGroup, 0, 0, 3, 1);

    // The rotation slider: vertical, 1 to 100, the largest value at the top ("慢").
    auto* rotateGroup = new QGroupBox(QString::fromUtf8("旋转速度"), page);
    auto* rotateLayout = new QVBoxLayout(rotateGroup);
    auto* slider = new QSlider(Qt::Vertical, rotateGroup);
    slider->setObjectName(Id(IDC_SLIDER_ROTATE));
    slider->setRange(1, 100);
    // Brings a stored value outside 1 to 100 to the nearer end, for example 0 to 1 and 250 to 100.
    // The signal is not connected yet, so the record keeps its own value until the slider is
    // moved.
    slider->setValue(d.rotateValue < 1 ? 1 : (d.rotateValue > 100 ? 100 : d.rotateValue));
    m_rotateLabel = new QLabel(Q(d.RotateLabel()), rotateGroup);
    m_rotateLabel->setObjectName(Id(IDC_S_ROTATE_LABEL));
    // A vertical QSlider has its maximum at the top by default, so its value is stored as it is,
    // without SliderPosFromValue(). Larger values lie towards "慢".
    connect(slider, &QSlider::valueChanged, this, [this](int value) {
        m_record.display.rotateValue = value;
        m_rotateLabel->setText(Q(m_record.display.RotateLabel()));
    });
    rotateLayout->addWidget(new QLabel(QString::fromUtf8("慢"), rotateGroup));
    rotateLayout->addWidget(slider);
    rotateLayout->addWidget(new QLabel(QString::fromUtf8("快"), rotateGroup));
    rotateLayout->addWidget(m_rotateLabel);
    layout->addWidget(rotateGroup, 0, 1, 3, 1);

    auto* lineGroup = new QGroupBox(QString::fromUtf8("单线图"), page);
    auto* lineLayout = new QVBoxLayout(lineGroup);
    // The check boxes of this page use bare numbers as ids; ExchangeToRecord() repeats them, so
    // both places must change together.
    lineLayout->addWidget(Check(lineGroup, 1078, "节点", d.showLineNode));
    lineLayout->addWidget(Check(lineGroup, 1079, "角钢线", d.showLineJg));
    layout->addWidget(lineGroup, 0, 2);
    auto* solidGroup = new QGroupBox(QString::fromUtf8("实体图"), page);
    auto* solidLayout = new QVBoxLayout(solidGroup);
    solidLayout->addWidget(Check(solidGroup, 1080, "角钢", d.showSolidJg));
    solidLayout->addWidget(Check(solidGroup, 1081, "连接板", d.showSolidPlank));
    solidLayout->addWidget(Check(solidGroup, 1076, "接头", d.showSolidJoint));
    solidLayout->addWidget(Check(solidGroup, 1077, "螺栓", d.showSolidLs));
    solidLayout->addWidget(Check(solidGroup, 1082, "单线", d.showLineInSolid));
    layout->addWidget(solidGroup, 1, 2);

    auto* filterGroup = new QGroupBox(QString::fromUtf8("显示条件"), page);
    auto* filterLayout = new QGridLayout(filterGroup);
    const char* const filterLabels[] = {"正面图", "后面图", "右面图", "左面图", "任意面", "透视图"};
    // Button, label and grid cell all follow from the view index: i = 4 gives id 1089, "任意面", row
    // 1, column 1. filterLabels needs a text for each of the kSysParaViews views.
    for (int i = 0; i < kSysParaViews; ++i) {
        int id = kViewFilterFirstButton + i;
        QPushButton* button = Button(filterGroup, id, filterLabels[i]);
        connect(button, &QPushButton::clicked, this, [this, id] {
            // A null filterTarget turns the buttons into no-ops. What a filter dialog has written
            // stays written even if the sheet is then cancelled.
            if (m_record.filterTarget)
                CDisplayPage::OnViewFilterButton(id, *m_record.filterTarget);
        });
        filterLayout->addWidget(button, i / 3, i % 3);
    }
    layout->addWidget(filterGroup, 2, 2);
    return page;
}

QWidget* CSysSetSheet::BuildDesignPage()
{
    CDesignPage& d = m_record.design;
    auto* page = new QWidget;
    page->setObjectName("109");
    auto* form = new QFormLayout(page);
    form->addRow(QString::fromUtf8("火曲线间隙(mm)"), Edit(page, IDC_E_HUOQU_GAP, QString::number(d.huoQuGap)));
    form->addRow(QString::fromUtf8("角钢间隙(mm)"), Edit(page, IDC_E_JG_GAP, QString::number(d.jgGap)));
    form->addRow(QString::fromUtf8("顶点间隙(mm)"), Edit(page, IDC_E_VERTEX_GAP, QString::number(d.vertexGap)));
    form->addRow(QString::fromUtf8("接头与板间隙(mm)"),
                 Edit(page, IDC_E_JOINT_PLANK_GAP, QString::number(d.jointPlankGap)));
    form->addRow(QString::fromUtf8("脚钉间距(mm)"), Edit(page, IDC_E_FOOTNAIL_SPACE, QString::number(d.footNailSpace)));
    form->addRow(QString::fromUtf8("脚钉代孔范围"),
                 Edit(page, IDC_E_FOOTNAIL_HOLE_RANGE, QString::number(d.footNailHoleRange)));
    auto* angle = new QHBoxLayout;
    angle->addWidget(Edit(page, IDC_E_MIN_PLANK_ANGLE, QString::number(d.minPlankEdgeAngle)));
    angle->addWidget(new QLabel(QString::fromUtf8("°"), page));
    form->addRow(QString::fromUtf8("连接板邻边内角最小值:"), angle);
    form->addRow(Check(page, IDC_CHK_PROMPT_DESIGN_FACE, "提示当前连接板设计面", d.promptPlankDesignFace));
    // Hidden but still created with its id, so the read-back returns promptSingleLsDesign as it
    // came in. Without the box, Checked() would set it to 0.
    QCheckBox* single = Check(page, IDC_CHK_PROMPT_SINGLE_LS, "单螺栓设计前提示", d.promptSingleLsDesign);
    single->setVisible(false);
    form->addRow(single);
    auto* pads = new QGroupBox(QString::fromUtf8("单螺栓垫板最小厚度值(mm)："), page);
    auto* padLayout = new QFormLayout(pads);
    // The order M12, M16, M20, M24 is that of padThick and of the pads array in
    // ExchangeToRecord().
    const int padIds[4] = {IDC_E_PAD_M12, IDC_E_PAD_M16, IDC_E_PAD_M20, IDC_E_PAD_M24};
    const char* const padLabels[4] = {"M12:", "M16:", "M20:", "M24:"};
    for (int i = 0; i < 4; ++i)
        padLayout->addRow(QString::fromUtf8(padLabels[i]), Edit(pads, padIds[i], QString::number(d.padThick[i])));
    form->addRow(pads);
    return page;
}

// The widget does not follow the record by itself, so this has to run after each record call that
// may change display.combo.
void CSysSetSheet::RefreshColorCombo()
{
    m_combo->SetItems(m_record.display.combo);
}

// Reads the pages in tab order and stops at the first refused value, so on false the record is
// partly updated. That does no harm while the sheet stays open, because the next OK reads
// everything again. Colours and rotation value are not read here, as their handlers have already
// stored them.
bool CSysSetSheet::ExchangeToRecord()
{
    QWidget* general = m_tabs->findChild<QWidget*>("107");
    CGeneralPage& g = m_record.general;
    if (!ReadReal(general, IDC_E_MAX_JG_LEN, &g.maxJgLength))
        return false;
    g.userName = C(general->findChild<QLineEdit*>(Id(IDC_E_USER_NAME))->text());
    g.shortUserName = C(general->findChild<QLineEdit*>(Id(IDC_E_SHORT_USER_NAME))->text());
    g.zhunJuFile = C(general->findChild<QLineEdit*>(Id(IDC_E_ZHUNJU_FILE))->text());
    g.jgGuiGeFile = C(general->findChild<QLineEdit*>(Id(IDC_E_JGGUIGE_FILE))->text());
    g.lsGuiGeFile = C(general->findChild<QLineEdit*>(Id(IDC_E_LSGUIGE_FILE))->text());

    // This is the one page that may be absent, hence the test; the other pages are used without
    // one.
    if (QWidget* start = m_tabs->findChild<QWidget*>("110")) {
        CStartUpPage& s = m_record.startUp;
        s.startLoadData = Checked(start, IDC_CHK_START_LOAD_DATA);
        s.startCreateTa = Checked(start, IDC_CHK_START_CREATE_TA);
        if (start->findChild<QRadioButton*>(Id(IDC_RDO_DEFAULT_PARA))->isChecked())
            s.cfgChoice = 0;
        else if (start->findChild<QRadioButton*>(Id(IDC_RDO_CONFIG_FILE))->isChecked())
            s.cfgChoice = 1;
        s.cfgFilePath = C(start->findChild<QLineEdit*>(Id(IDC_E_CONFIG_FILE))->text());
    }

    QWidget* display = m_tabs->findChild<QWidget*>("108");
    CDisplayPage& d = m_record.display;
    d.showLineNode = Checked(display, 1078);
    d.showLineJg = Checked(display, 1079);
    d.showSolidJg = Checked(display, 1080);
    d.showSolidPlank = Checked(display, 1081);
    d.showSolidJoint = Checked(display, 1076);
    d.showSolidLs = Checked(display, 1077);
    d.showLineInSolid = Checked(display, 1082);

    QWidget* design = m_tabs->findChild<QWidget*>("109");
    CDesignPage& e = m_record.design;
    // ReadInt() needs int32_t targets while padThick is int16_t, so the four values pass through
    // this array.
    int32_t pads[4] = {e.padThick[0], e.padThick[1], e.padThick[2], e.padThick[3]};
    // The || chain ends at the first failure, so the user gets one message at a time and the focus
    // stays on the box concerned.
    if (!ReadInt(design, IDC_E_HUOQU_GAP, &e.huoQuGap) || !ReadInt(design, IDC_E_JG_GAP, &e.jgGap) ||
        !ReadInt(design, IDC_E_VERTEX_GAP, &e.vertexGap) || !ReadInt(design, IDC_E_JOINT_PLANK_GAP, &e.jointPlankGap) ||
        !ReadInt(design, IDC_E_FOOTNAIL_SPACE, &e.footNailSpace) ||
        !ReadReal(design, IDC_E_FOOTNAIL_HOLE_RANGE, &e.footNailHoleRange) ||
        !ReadInt(design, IDC_E_MIN_PLANK_ANGLE, &e.minPlankEdgeAngle) || !ReadInt(design, IDC_E_PAD_M12, &pads[0]) ||
        !ReadInt(design, IDC_E_PAD_M16, &pads[1]) || !ReadInt(design, IDC_E_PAD_M20, &pads[2]) ||
        !ReadInt(design, IDC_E_PAD_M24, &pads[3]))
        return false;
    // Narrowing a large number directly could wrap it into the valid range: 65541 would become 5.
    // Clamping to -1 and 11, just outside the allowed 0 to 10, keeps it out of range for
    // Validate(): 65541 becomes 11.
    for (int i = 0; i < 4; ++i)
        e.padThick[i] = static_cast<int16_t>(pads[i] < -1 ? -1 : (pads[i] > 11 ? 11 : pads[i]));
    e.promptPlankDesignFace = Checked(design, IDC_CHK_PROMPT_DESIGN_FACE);
    e.promptSingleLsDesign = Checked(design, IDC_CHK_PROMPT_SINGLE_LS);
    int control = 0;
    // Runs last because it checks the values now in the record, not the texts in the boxes.
    if (std::optional<CString> message = e.Validate(&control)) {
        ShowMessage(*message, MB_OK | MB_ICONWARNING);
        // The control reported by Validate() is on the design page, which has to be in front
        // before one of its boxes can take the focus.
        m_tabs->setCurrentWidget(design);
        if (QWidget* w = design->findChild<QWidget*>(Id(control)))
            w->setFocus();
        return false;
    }
    return true;
}

// Skipping the base call is what keeps the sheet open after a refused value.
void CSysSetSheet::accept()
{
    if (ExchangeToRecord())
        QDialog::accept();
}

int ExecSysSetSheet(CSysSetSheetRecord& record, QWidget* parent)
{
    CSysSetSheet sheet(record, parent);
    return sheet.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// Uses the same byte order as the chooser of the display page. On Cancel record.color keeps the
// starting colour.
int ExecColorDialog(CColorDialogRecord& record, QWidget* parent)
{
    int32_t c = record.color;
    QColor chosen = QColorDialog::getColor(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF), parent);
    if (!chosen.isValid())
        return IDCANCEL;
    record.color = VekRgb(chosen.red(), chosen.green(), chosen.blue());
    return IDOK;
}
