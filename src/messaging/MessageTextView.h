#pragma once

#include <QTextBrowser>

// The text of a message: plain, or HTML from its first "<HTML>" on, shown without scripts and without
// loading anything (pictures, style sheets) the sender points to. Editable only where the window asks.
class MessageTextView final : public QTextBrowser
{
    Q_OBJECT

public:
    explicit MessageTextView(QWidget* parent = nullptr);

    void ShowMessageText(const QString& text);
    // The text as the user edited it, for an editable view.
    QString EditedText() const { return toPlainText(); }

    QVariant loadResource(int type, const QUrl& name) override;
};
