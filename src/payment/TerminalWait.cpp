/*
 * Shows a modal window with a text until a given moment. WaitUntil polls the clock from a timer
 * that runs in the window's own event loop, and accepts the window when the moment has come.
 */
#include "payment/TerminalWait.h"

#include "frame/Clock.h"
#include "frame/ui/ScopedWindow.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

TfrmTerminalWait::TfrmTerminalWait(QWidget* parent)
    : TfrmGeneric(parent)
{
    setObjectName(QStringLiteral("frmTerminalWait"));
    setWindowTitle(QStringLiteral("Terminal"));
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    lblText = new QLabel(this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setAlignment(Qt::AlignCenter);
    lblText->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblText);
    resize(480, 160);
    SetFixedSize(true);
    FormCreate();
}

void TfrmTerminalWait::SetText(const QString& text)
{
    lblText->setText(text);
}

void TerminalWaitWindow::WaitUntil(const QDateTime& moment, const QString& text)
{
    // A moment already reached shows no window.
    if (clock_.now() >= moment)
        return;
    ScopedWindow<TfrmTerminalWait> window(parent_);
    window->SetText(text);
    QTimer poll;
    poll.setInterval(100);
    // accept() has to end the loop here, because TfrmTerminalWait overrides reject() to do
    // nothing.
    QObject::connect(&poll, &QTimer::timeout, window.get(), [this, &window, moment] {
        if (clock_.now() >= moment)
            window->accept();
    });
    poll.start();
    window->exec();
}

#include "moc_TerminalWait.cpp"
