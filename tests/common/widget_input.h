// Helpers for tests that work real widgets: a named child found or reported, and text typed as key
// presses.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QTest>
#include <QWidget>

// The child widget of that object name and kind; a missing one fails the test.
template <class W> W* Child(QWidget* root, const char* name)
{
    W* w = root->findChild<W*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Types text as key presses; characters beyond ASCII come as the text of their key events, as an
// input method delivers them.
inline void TypeText(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClicks(w, QString(ch));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Replaces the text of the named line edit by typing.
inline void TypeInto(QWidget* root, const char* name, const QString& text)
{
    auto* edit = Child<QLineEdit>(root, name);
    if (!edit)
        return;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeText(edit, text);
}

// Clicks a button; check boxes and radio buttons on their indicator, which a wide cell may leave
// far from the widget's centre.
inline void Click(QWidget* root, const char* name)
{
    auto* button = Child<QAbstractButton>(root, name);
    if (!button)
        return;
    const bool indicator = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, indicator ? QPoint(6, button->height() / 2) : QPoint());
}
