/*
 * Holds the user behind a wait that stays unseen for VisibilityDelayMs and then turns into a modal
 * dialog. Execute first runs an event loop of its own, ended either by the delay timer or by a
 * result arriving in done; the window is shown only if no result came. CloseWith and a confirmed
 * cancel both end in done, which tells by the window's visibility which phase the result belongs
 * to.
 */
#include "backoffice/client/ApiWaitDialog.h"

#include "frame/Prompter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// Read when a dialog is constructed, so SetPrompter must come before that to have effect; nothing
// here deletes the prompter.
Prompter* confirmationPrompter = nullptr;

constexpr int ClientWidth = 425;
constexpr int ClientHeight = 70;

// While it lives no window takes user input: the wait is modal before its window can be seen.
class UserInputBlocker final : public QObject
{
public:
    // A filter on the application object sees events before their receivers do, whichever window
    // they are meant for.
    UserInputBlocker() { QCoreApplication::instance()->installEventFilter(this); }
    ~UserInputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only user input is swallowed; timers, painting and queued calls pass, so the wait can
        // still end.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
            return true;
        case QEvent::Close:
            // A spontaneous close comes from the window system and is blocked, while a close made
            // by code goes through.
            return event->spontaneous();
        default:
            return false;
        }
    }
};

} // namespace

void TfrmApiWaitDialog::SetPrompter(Prompter* prompter)
{
    confirmationPrompter = prompter;
}

TfrmApiWaitDialog::TfrmApiWaitDialog(QWidget* parent)
    : QDialog(parent)
    , rules_(confirmationPrompter)
    , Label1(new QLabel(QStringLiteral("Venter på svar fra Lumora"), this))
    , OKBtn(new QPushButton(QStringLiteral("Avbryt"), this))
    , timVisibilityDelay(new QTimer(this))
{
    setObjectName(QStringLiteral("frmApiWaitDialog"));
    setWindowTitle(QStringLiteral("Kontakter Lumora"));
    setFont(QFont(QStringLiteral("Tahoma")));
    resize(ClientWidth, ClientHeight);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(16, 16);
    Label1->adjustSize();

    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(304, 8, 103, 41);
    OKBtn->setDefault(true);
    OKBtn->setFocusPolicy(Qt::NoFocus);
    connect(OKBtn, &QPushButton::clicked, this, &TfrmApiWaitDialog::OKBtnClick);

    timVisibilityDelay->setObjectName(QStringLiteral("timVisibilityDelay"));
    timVisibilityDelay->setInterval(ApiWaitDialogRules::VisibilityDelayMs);
    timVisibilityDelay->setSingleShot(true);
    timVisibilityDelay->setTimerType(Qt::PreciseTimer);
    connect(timVisibilityDelay, &QTimer::timeout, this, &TfrmApiWaitDialog::timVisibilityDelayTimer);
}

int TfrmApiWaitDialog::Execute()
{
    if (!earlyResult_) {
        // Must be gone before exec below, or the dialog's own button would get no clicks.
        const UserInputBlocker blocker;
        QEventLoop unseenWait;
        // Lets done and the timer quit this local loop; it is reset after exec so neither can
        // reach a loop that no longer exists.
        unseenWait_ = &unseenWait;
        timVisibilityDelay->start();
        unseenWait.exec();
        unseenWait_ = nullptr;
        timVisibilityDelay->stop();
    }
    // Tested again because the loop also ends when the delay runs out, which leaves no result.
    if (earlyResult_)
        return *earlyResult_;
    centreOnMainWindow();
    visibleToUser_ = true;
    return exec();
}

void TfrmApiWaitDialog::CloseWith(int modalResult)
{
    done(modalResult);
}

void TfrmApiWaitDialog::done(int result)
{
    if (!isVisible()) {
        // Not shown yet: the first result ends the unseen wait, or the wait to come.
        if (!earlyResult_)
            earlyResult_ = result;
        if (unseenWait_)
            unseenWait_->quit();
        return;
    }
    // While set, closeEvent accepts a close that QDialog::done causes instead of ignoring it.
    closingByCode_ = true;
    QDialog::done(result);
    closingByCode_ = false;
}

void TfrmApiWaitDialog::closeEvent(QCloseEvent* event)
{
    if (closingByCode_) {
        event->accept();
        return;
    }
    // The window's close box gives up the wait as the button does, question included.
    event->ignore();
    // The event is already ignored, so the window stays open if the user declines; a confirmed
    // cancel closes it through done.
    if (event->spontaneous())
        OKBtnClick();
}

void TfrmApiWaitDialog::timVisibilityDelayTimer()
{
    if (unseenWait_)
        unseenWait_->quit();
}

void TfrmApiWaitDialog::OKBtnClick()
{
    if (rules_.ConfirmCancel())
        done(mrCancel);
}

void TfrmApiWaitDialog::centreOnMainWindow()
{
    QRect area;
    // The first visible main window decides the place; without one the screen's available area
    // does, and failing that the dialog is not moved.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(window) && window->isVisible()) {
            area = window->frameGeometry();
            break;
        }
    }
    if (area.isNull() && screen())
        area = screen()->availableGeometry();
    // On an area of 1920 by 1080 at the origin the centre is 959, 539, so a dialog of 425 by 70
    // moves to 747, 504.
    if (!area.isNull())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

#include "moc_ApiWaitDialog.cpp"
