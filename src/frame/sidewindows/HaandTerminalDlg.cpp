/*
 * Builds the progress window and, in ShowStep, writes one step to whichever of the two displays
 * the caller has before letting the screen catch up.
 */
#include "frame/sidewindows/HaandTerminalDlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

// The custom hints ask for a title bar without a close button, so the window is left for its
// caller to close.
TfrmHaandTerminalDlg::TfrmHaandTerminalDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmHaandTerminalDlg"));
    setWindowTitle(QStringLiteral("Kommuniserer med håndterminal"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Henter data fra håndterminalen"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblProgress = new QLabel(QStringLiteral("Henter data fra håndterminalen"), this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setAlignment(Qt::AlignCenter);
    pbMain = new QProgressBar(this);
    pbMain->setObjectName(QStringLiteral("pbMain"));
    pbMain->setRange(0, 100);
    pbMain->setTextVisible(false);
    layout->addWidget(Label1);
    layout->addWidget(lblProgress);
    layout->addWidget(pbMain);
    setMinimumWidth(420);
}

void TfrmHaandTerminalDlg::ShowStep(QLabel* message, TfrmHaandTerminalDlg* progress, const QString& text,
                                    int percent)
{
    if (message)
        message->setText(text);
    if (progress) {
        progress->lblProgress->setText(text);
        // A negative percent means the share is unknown, and the bar keeps its last value.
        if (percent >= 0)
            progress->pbMain->setValue(percent);
    }
    // Paints the step while the caller is still busy. User input stays queued, so a click cannot
    // start something else in the middle.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

#include "moc_HaandTerminalDlg.cpp"
