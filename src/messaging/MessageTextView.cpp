/*
 * Shows a message as plain text or HTML; an editable view gets the raw text, tags included, so
 * that editing does not lose the markup.
 */
#include "messaging/MessageTextView.h"

MessageTextView::MessageTextView(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void MessageTextView::ShowMessageText(const QString& text)
{
    const qsizetype html = text.indexOf(QStringLiteral("<HTML>"));
    if (html >= 0 && isReadOnly())
        setHtml(text.mid(html));
    else
        setPlainText(text);
    // Filling the view is not an edit, so the modified flag starts out false.
    document()->setModified(false);
}

QVariant MessageTextView::loadResource(int, const QUrl&)
{
    return {};
}

#include "moc_MessageTextView.cpp"
