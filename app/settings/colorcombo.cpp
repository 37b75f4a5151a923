// Drawing and list upkeep of the colour picker combo box.
#include "app/settings/colorcombo.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

// Keeps a Qt combo box in step with a widget-free list of colours. Changes by code go to the list
// first, and Rebuild then copies its entries and selection into the widget; a choice made in the
// widget flows back through currentIndexChanged. The closed box and the drop-down list both paint
// through DrawItem, with the colour taken from the item's user data.
QColor FromColorRef(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QString ToQString(const CString& text) { return QString::fromUtf8(text.GetString()); }

// The drop-down list draws its entries the same way as the closed box.
class ColorItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        bool ok = false;
        int32_t color = index.data(Qt::UserRole).toInt(&ok);
        // An item whose data is not a number is drawn like "....", with a crossed empty box.
        if (!ok)
            color = kColorComboOther;
        bool focused = (option.state & QStyle::State_Selected) != 0;
        bool enabled = (option.state & QStyle::State_Enabled) != 0;
        CColorComboBox::DrawItem(*painter, option.rect, color, index.data(Qt::DisplayRole).toString(), focused,
                                 enabled, option.palette);
    }
};

} // namespace

CColorComboBox::CColorComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new ColorItemDelegate(this));
    // Rebuild adds the items in list order, so a widget index is also an index into m_items and
    // can be passed on unchanged.
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { m_items.SetCurSel(index); });
}

void CColorComboBox::Fill(int32_t current)
{
    m_items.Fill(current);
    Rebuild();
}

int CColorComboBox::AddColor(int32_t color, const CString& text, bool append)
{
    int index = m_items.AddColor(color, text, append);
    // A colour already listed gives -1 and changes nothing, so the widget is left as it is.
    if (index >= 0)
        Rebuild();
    return index;
}

int32_t CColorComboBox::GetSelColor() const { return m_items.GetSelColor(); }

int CColorComboBox::SelectColor(int32_t color)
{
    int index = m_items.SelectColor(color);
    Rebuild();
    return index;
}

void CColorComboBox::SetItems(const CColorComboItems& items)
{
    m_items = items;
    Rebuild();
}

void CColorComboBox::Rebuild()
{
    // clear() and addItem() move the current index. Without the blocker the handler from the
    // constructor would overwrite the selection in m_items before it is read at the end. It also
    // means that changes made by code send no currentIndexChanged to other listeners.
    QSignalBlocker block(this);
    clear();
    for (int i = 0; i < m_items.GetCount(); ++i) {
        const CColorComboItems::Entry& entry = m_items.GetEntry(i);
        addItem(ToQString(entry.text), QVariant(static_cast<int>(entry.color)));
    }
    setCurrentIndex(m_items.GetCurSel());
}

void CColorComboBox::DrawItem(QPainter& painter, const QRect& rect, int32_t color, const QString& text,
                              bool focused, bool enabled, const QPalette& palette)
{
    QColor textColor = palette.color(QPalette::WindowText);
    QColor back = palette.color(QPalette::Base);
    if (focused) {
        back = palette.color(QPalette::Highlight);
        QColor t = palette.color(QPalette::WindowText);
        // The focused text is the inverse of the normal text colour: black (0, 0, 0) becomes white
        // (255, 255, 255).
        textColor = QColor(255 - t.red(), 255 - t.green(), 255 - t.blue());
    }
    QColor swatchPen = palette.color(QPalette::WindowText);
    // Comes after the focus colours so that it overrides them. A disabled swatch is filled with
    // its pen colour and no longer shows the entry's own colour.
    if (!enabled) {
        textColor = palette.color(QPalette::Disabled, QPalette::WindowText);
        swatchPen = textColor;
    }
    painter.save();
    painter.fillRect(rect, back);
    if (focused) {
        painter.setPen(QPen(textColor, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the rectangle on the right and at the bottom;
        // the reduced size keeps it inside the entry.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    // The swatch runs from 2 pixels inside the top-left corner to 32 pixels right of the left
    // edge and 2 pixels above the bottom edge.
    QRect swatch(QPoint(rect.left() + 2, rect.top() + 2), QPoint(rect.left() + 32, rect.bottom() - 2));
    painter.setPen(swatchPen);
    if (color == kColorComboOther) {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(swatch);
        painter.drawLine(swatch.topLeft(), swatch.bottomRight());
        painter.drawLine(swatch.topRight(), swatch.bottomLeft());
    } else {
        painter.setBrush(enabled ? FromColorRef(color) : swatchPen);
        painter.drawRect(swatch);
    }
    painter.setPen(textColor);
    painter.setBackgroundMode(Qt::TransparentMode);
    // With a left edge of 0 the swatch outline ends in column 33, which leaves five free columns
    // before the text at 39.
    QRect textRect(rect.left() + 39, rect.top(), rect.width() - 39, rect.height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.restore();
}

void CColorComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style paints the frame and the arrow; text and icon are emptied so that the field's
    // content comes from DrawItem alone.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    int index = currentIndex();
    // With nothing selected the index is -1 and the field stays as the style drew it.
    if (index >= 0) {
        bool ok = false;
        int32_t color = itemData(index, Qt::UserRole).toInt(&ok);
        DrawItem(painter, field, ok ? color : kColorComboOther, itemText(index), hasFocus(), isEnabled(),
                 palette());
    }
}
