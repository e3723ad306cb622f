/*
 * Shows a reply in a read-only text box in a window of its own; each new text replaces the former
 * one.
 */
#include "customers/StickyStreetDebugWindow.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmStickyStreetDebug::TfrmStickyStreetDebug(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("DebugWebBrowser"));
    setWindowTitle(QStringLiteral("DebugWebBrowser"));
    reply_ = new QPlainTextEdit(this);
    reply_->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reply_);
    resize(700, 500);
}

void TfrmStickyStreetDebug::ShowReply(const QString& reply)
{
    // Set as plain text, so the tags of the reply are displayed and not interpreted as formatting.
    reply_->setPlainText(reply);
    show();
}

QString TfrmStickyStreetDebug::Reply() const
{
    return reply_->toPlainText();
}

#include "moc_StickyStreetDebugWindow.cpp"
