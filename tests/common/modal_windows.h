// Answers to the modal windows a test's code opens, each given when its window is shown: an
// application event filter sees the window's show event and queues the answer, which the window's
// own event loop then runs after the events posted while the window came up. No timer looks for a
// window that may not be up yet, and no answer is lost to a busy machine.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <filesystem>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace vektest {

class ModalWindows : public QObject {
public:
    using Answer = std::function<void(QWidget*)>;

    // The one of the application, made at its first use and gone with the application.
    static ModalWindows& Get()
    {
        QPointer<ModalWindows>& current = Current();
        if (!current) {
            current = new ModalWindows(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(current);
            static bool listening = false;
            if (!listening)
                testing::UnitTest::GetInstance()->listeners().Append(new Forget);
            listening = true;
        }
        return *current;
    }

    // Queues an answer for the next modal window shown whose title is `title` (any title when
    // empty); answers are taken in the order they were queued.
    void Add(QString title, Answer answer) { m_answers.push_back({ std::move(title), std::move(answer) }); }
    size_t Pending() const { return m_answers.size(); }
    void Clear() { m_answers.clear(); }
    // The answer to every modal window that no queued answer takes; empty: none.
    void SetEvery(Answer answer) { m_every = std::move(answer); }
    // The one of the application if it was made.
    static ModalWindows* Existing() { return Current(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || !window->isModal())
            return false;
        Answer answer;
        for (auto it = m_answers.begin(); it != m_answers.end(); ++it) {
            if (it->title.isEmpty() || it->title == window->windowTitle()) {
                answer = std::move(it->answer);
                m_answers.erase(it);
                break;
            }
        }
        if (!answer)
            answer = m_every;
        if (!answer)
            return false;
        QPointer<QWidget> shown(window);
        QMetaObject::invokeMethod(
            this,
            [shown, answer = std::move(answer)] {
                if (shown && shown->isVisible())
                    answer(shown);
                else
                    ADD_FAILURE() << "a modal window closed before its answer";
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    explicit ModalWindows(QObject* parent) : QObject(parent) {}
    static QPointer<ModalWindows>& Current()
    {
        static QPointer<ModalWindows> current;
        return current;
    }

    // Answers left at the end of a test belong to it alone.
    class Forget : public testing::EmptyTestEventListener {
        void OnTestEnd(const testing::TestInfo&) override
        {
            if (ModalWindows* windows = ModalWindows::Current()) {
                windows->Clear();
                windows->SetEvery({});
            }
        }
    };

    struct Queued {
        QString title;
        Answer answer;
    };
    std::deque<Queued> m_answers;
    Answer m_every;
};

// Answers every modal window shown while it lives with f (windows that a queued answer takes
// aside), each from the window's own event loop.
class EveryModalAnswered {
public:
    explicit EveryModalAnswered(ModalWindows::Answer f) { ModalWindows::Get().SetEvery(std::move(f)); }
    ~EveryModalAnswered()
    {
        if (ModalWindows* windows = ModalWindows::Existing())
            windows->SetEvery({});
    }
    EveryModalAnswered(const EveryModalAnswered&) = delete;
    EveryModalAnswered& operator=(const EveryModalAnswered&) = delete;
};

// Chooses a file in Qt's file dialog as a user types it, and opens or saves: the dialog goes to
// the file's folder and the name is typed into its name field, whether or not that field has the
// keyboard (QFileDialog::selectFile leaves a field that has it as it is).
inline void ChooseInFileDialog(QFileDialog* dialog, const std::filesystem::path& path)
{
    ASSERT_NE(dialog, nullptr);
    const QFileInfo file(QString::fromStdString(path.string()));
    dialog->setDirectory(file.absolutePath());
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(file.fileName());
    QMetaObject::invokeMethod(dialog, "accept"); // a protected slot of QFileDialog
}

// Runs f on the next modal window once it is shown, from its own event loop.
inline void OnNextModal(std::function<void(QWidget*)> f) { ModalWindows::Get().Add(QString(), std::move(f)); }

// Runs f on the next modal window of that title once it is shown; windows of other titles are
// passed over.
inline void OnModalTitled(const QString& title, std::function<void(QWidget*)> f)
{
    ModalWindows::Get().Add(title, std::move(f));
}

} // namespace vektest
