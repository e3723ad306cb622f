/*
 * Tries to open a connection a limited number of times while a modal window shows the progress.
 * Execute stores the connection and runs the dialog; showing it starts a timer, and the timer's
 * handler does all the attempts and closes the window. The event loop is served between attempts,
 * so the Cancel button can set the flag that the attempt loop checks.
 */
#include "frame/ui/LumoraConnectDlg.h"

#include "frame/Exception.h"
#include "frame/ui/Connectable.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/TouchControls.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
int retryPause = 300;
} // namespace

void TfrmLumoraConnectDlg::setRetryPause(int milliseconds)
{
    retryPause = milliseconds;
}

TfrmLumoraConnectDlg::TfrmLumoraConnectDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmLumoraConnectDlg"));
    setWindowTitle(QStringLiteral("Koble til"));
    setFont(MainWindowLink::designFont());

    lblConnecting = new QLabel(QStringLiteral("Kobler til, vennligst vent..."), this);
    lblConnecting->setObjectName(QStringLiteral("lblConnecting"));
    lblAttempt = new QLabel(QStringLiteral("Forsøk"), this);
    lblAttempt->setObjectName(QStringLiteral("lblAttempt"));
    lblError = new QLabel(this);
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->setTextFormat(Qt::PlainText);
    lblError->setWordWrap(true);
    aniConnect = new QProgressBar(this);
    aniConnect->setObjectName(QStringLiteral("aniConnect"));
    aniConnect->setTextVisible(false);
    aniConnect->setRange(0, 1);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    // Only sets the flag: an attempt under way runs to its end, and the loop then starts no other.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { fCancelled = true; });

    tmrConnect = new QTimer(this);
    tmrConnect->setObjectName(QStringLiteral("tmrConnect"));
    // Fires once the event loop is reached, so the attempts start from there and not inside
    // showEvent.
    tmrConnect->setInterval(0);
    connect(tmrConnect, &QTimer::timeout, this, &TfrmLumoraConnectDlg::tmrConnectTimer);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblConnecting);
    layout->addWidget(aniConnect);
    layout->addWidget(lblAttempt);
    layout->addWidget(lblError, 1);
    layout->addLayout(buttons);
    resize(440, 260);
}

bool TfrmLumoraConnectDlg::Execute(Connectable& AConnection)
{
    // Only the address is kept, so the connection must live until the dialog has closed.
    connection_ = &AConnection;
    return exec() == QDialog::Accepted;
}

void TfrmLumoraConnectDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (connection_)
        tmrConnect->start();
}

void TfrmLumoraConnectDlg::pause(int milliseconds)
{
    // A local event loop waits without freezing the window; Cancel is noticed during the pause but
    // does not shorten it.
    QEventLoop wait;
    QTimer::singleShot(milliseconds, &wait, &QEventLoop::quit);
    wait.exec();
}

void TfrmLumoraConnectDlg::tmrConnectTimer()
{
    // The timer repeats, so it is stopped before the event processing below could run this handler
    // again.
    tmrConnect->stop();
    // An empty range makes the bar show a busy indicator; the range 0 to 1 returns it to rest.
    aniConnect->setRange(0, 0);
    for (int attempt = 1; attempt <= ConnectTryCount && !connection_->isOpen() && !fCancelled; ++attempt) {
        lblAttempt->setText(QStringLiteral("Forsøk %1 av %2").arg(attempt).arg(ConnectTryCount));
        // Gets the attempt number painted before open, which may block.
        QCoreApplication::processEvents();
        try {
            connection_->open();
        } catch (const Exception& error) {
            lblError->setText(error.message());
            QCoreApplication::processEvents();
            // Also runs after the last failure, so its message can be read: three failures at the
            // default 300 take 900 milliseconds in pauses.
            pause(retryPause);
            QCoreApplication::processEvents();
        }
    }
    aniConnect->setRange(0, 1);
    // The connection's state decides, not the flag: Cancel during an attempt that succeeds still
    // gives Accepted.
    done(connection_->isOpen() ? QDialog::Accepted : QDialog::Rejected);
}

#include "moc_LumoraConnectDlg.cpp"
