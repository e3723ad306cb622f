/*
 * Grabs windows into PNG files, printing each written path and counting failed writes. Modal
 * windows are caught by a timer that fires while the call that opened them is still blocking.
 */
#include "support/WindowShots.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

WindowShots::WindowShots(QString folder)
    : folder_(std::move(folder))
{
    QDir().mkpath(folder_);
}

void WindowShots::save(QWidget* window, const QString& name)
{
    window->show();
    // Handles the pending show and layout events before the picture is taken.
    QApplication::processEvents();
    const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
    if (!window->grab().save(path)) {
        QTextStream(stderr) << "could not write " << path << "\n";
        ++failures_;
        return;
    }
    QTextStream(stdout) << path << "\n";
}

void WindowShots::saveModal(const QString& name, const std::function<void()>& run)
{
    // Long enough for the modal window to have laid itself out before it is grabbed.
    QTimer::singleShot(300, [this, name] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            save(modal, name);
            modal->close();
        }
    });
    // The timer must be set first, because this call returns only when the modal window has
    // closed.
    run();
}
