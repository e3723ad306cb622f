#pragma once

#include <functional>
#include <optional>
#include <QString>
#include <QWebEnginePage>

class QWidget;

// The questions the Chromium window and its developer features put to the user. Each is the toolkit's own
// dialog unless the window's owner answers it instead.
struct BrowserDialogs
{
    // Where to save, by the dialog's filter and default extension; empty when cancelled.
    std::function<QString(const QString& filter, const QString& extension)> saveFileName;
    // Which file to open, by the dialog's filter; empty when cancelled.
    std::function<QString(const QString& filter)> openFileName;
    // One line of text in an input box with its caption, prompt and first value; none when cancelled.
    std::function<std::optional<QString>(const QString& caption, const QString& prompt, const QString& value)>
        askText;
    // The files for a page's file input, by its kind of choice and the types it accepts; empty when
    // cancelled.
    std::function<QStringList(QWebEnginePage::FileSelectionMode mode, const QStringList& accepted)>
        chooseFiles;

    // name: the file name the dialog offers first.
    QString SaveFileName(QWidget* parent, const QString& filter, const QString& extension,
                         const QString& name = QString()) const;
    QString OpenFileName(QWidget* parent, const QString& filter) const;
    std::optional<QString> AskText(QWidget* parent, const QString& caption, const QString& prompt,
                                   const QString& value) const;
    QStringList ChooseFiles(QWidget* parent, QWebEnginePage::FileSelectionMode mode,
                            const QStringList& accepted) const;
};
