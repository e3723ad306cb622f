/*
 * Asks the user for file names, text or files to upload. Each method first looks for the owner's
 * function of the same purpose and returns its answer unchanged; only without one does it open a
 * Qt dialog, which blocks until it is closed. The parent widget matters to the Qt dialogs alone,
 * as the owner's functions do not receive it.
 */
#include "browser/BrowserDialogs.h"

#include <QFileDialog>
#include <QInputDialog>

QString BrowserDialogs::SaveFileName(QWidget* parent, const QString& filter, const QString& extension,
                                     const QString& name) const
{
    // The owner's function is not told the suggested name.
    if (saveFileName)
        return saveFileName(filter, extension);
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added to a typed name that has no suffix.
    dialog.setDefaultSuffix(extension);
    dialog.selectFile(name);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString BrowserDialogs::OpenFileName(QWidget* parent, const QString& filter) const
{
    if (openFileName)
        return openFileName(filter);
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

std::optional<QString> BrowserDialogs::AskText(QWidget* parent, const QString& caption, const QString& prompt,
                                               const QString& value) const
{
    if (askText)
        return askText(caption, prompt, value);
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
    // The flag separates a cancelled box from an empty text that was confirmed; both give an empty
    // string.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

QStringList BrowserDialogs::ChooseFiles(QWidget* parent, QWebEnginePage::FileSelectionMode mode,
                                        const QStringList& accepted) const
{
    if (chooseFiles)
        return chooseFiles(mode, accepted);
    // The page names its types as extensions (".pdf") or media types; the dialog filters by the extensions.
    QStringList patterns;
    // From ".pdf", "image/png" and ".txt" comes the filter "*.pdf *.txt". If only media types are
    // given, the filter is empty and the dialog shows all files.
    for (const QString& type : accepted)
        if (type.startsWith(QLatin1Char('.')))
            patterns << QLatin1Char('*') + type;
    const QString filter = patterns.isEmpty() ? QString() : patterns.join(QLatin1Char(' '));
    switch (mode) {
    case QWebEnginePage::FileSelectOpen: {
        const QString name = QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
        // A cancelled dialog gives an empty name, which must become an empty list and not a list
        // with one empty entry.
        return name.isEmpty() ? QStringList() : QStringList{name};
    }
    case QWebEnginePage::FileSelectOpenMultiple:
        return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter);
    case QWebEnginePage::FileSelectUploadFolder: {
        const QString folder =
            QFileDialog::getExistingDirectory(parent, QStringLiteral("Select a directory"), QString());
        // The closing slash marks the entry as a folder.
        return folder.isEmpty() ? QStringList() : QStringList{folder + QLatin1Char('/')};
    }
    case QWebEnginePage::FileSelectSave: {
        const QString name = QFileDialog::getSaveFileName(parent, QString(), QString(), filter);
        return name.isEmpty() ? QStringList() : QStringList{name};
    }
    }
    return {};
}
