// CColorComboBox: the owner-drawn drop-down list that offers colours by name with a swatch in front.
#pragma once

#include "app/settings/colorcombo_items.h"

#include <QComboBox>
#include <QPalette>

class QPainter;
class QRect;

// The widget always shows the entries of its CColorComboItems; each item's data (Qt::UserRole)
// holds its colour as an int (0x00BBGGRR, -1 for "....").
class CColorComboBox : public QComboBox {
public:
    explicit CColorComboBox(QWidget* parent = nullptr);

    void Fill(int32_t current);
    int AddColor(int32_t color, const CString& text, bool append);
    int FindColor(int32_t color) const { return m_items.FindColor(color); }
    int32_t GetSelColor() const;
    // Selects the colour's entry, adding "自定义" before "...." when it is not listed.
    int SelectColor(int32_t color);
    const CColorComboItems& Items() const { return m_items; }
    // Shows these entries and their selection.
    void SetItems(const CColorComboItems& items);

    // Draws one entry: background, swatch (a crossed empty box for -1) and text 39 pixels in.
    static void DrawItem(QPainter& painter, const QRect& rect, int32_t color, const QString& text, bool focused,
                         bool enabled, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Rebuild();

    CColorComboItems m_items;
};
