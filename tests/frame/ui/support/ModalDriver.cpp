/*
 * Lets a test act on a modal window although the call that opens it blocks. A timer started
 * beforehand keeps firing in the window's own event loop, finds the active modal window and hands
 * it to the action. The other functions find and press buttons there.
 */
#include "support/ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace ModalDriver {

void onNextModal(std::function<void(QWidget*)> action, int timeoutMs)
{
    auto* poll = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, action, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && clock->elapsed() < timeoutMs)
            return;
        // Stopped before the action runs, since an action that waits processes events and would
        // otherwise be entered again by the next tick.
        poll->stop();
        poll->deleteLater();
        delete clock;
        if (!modal)
            return;
        // The action may close and delete the window, so the pointer must clear itself.
        QPointer<QWidget> window(modal);
        action(modal);
        if (window && window->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(window.data()))
                dialog->done(QDialog::Rejected);
            else
                window->close();
        }
    });
    poll->start(5);
}

void click(QWidget* window, const char* objectName)
{
    auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(objectName));
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
}

QAbstractButton* buttonWithText(QWidget* window, const QString& text)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace ModalDriver
