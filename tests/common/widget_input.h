// Helpers for tests that work real widgets: a named child found or reported, and text typed as key
// presses.
#pragma once

#include <gtest/gtest.h>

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
