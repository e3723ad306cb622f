/*
 * Switches the panel between its picture and a browser control made on demand. An event filter on
 * both widgets keeps the browser as large as the panel and turns mouse releases on the picture
 * into clicks.
 */
#include "frame/sidewindows/Background.h"

#include "frame/Prompter.h"
#include "frame/sidewindows/BackgroundBrowser.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

Background::Background(QWidget* clientPanel, QLabel* picture, IBackgroundBrowserFactory& browsers,
                       Prompter& prompter)
    : QObject(clientPanel)
    , clientPanel_(clientPanel)
    , picture_(picture)
    , browsers_(browsers)
    , prompter_(prompter)
{
    clientPanel_->installEventFilter(this);
    picture_->installEventFilter(this);
}

// Defined here because destroying the browser pointer needs the complete browser type, which the
// header only declares.
Background::~Background() = default;

void Background::SetBackgroundURL(const QString& url)
{
    fBackgroundURL = url;
    picture_->setVisible(url.isEmpty());
    if (url.isEmpty()) {
        browser_.reset();
        return;
    }
    // A second address reuses the existing control and only navigates; after an empty address a
    // new control is made.
    if (!browser_) {
        browser_ = browsers_.Create(clientPanel_);
        QWidget* control = browser_->Widget();
        control->setObjectName(QStringLiteral("BackgroundWebBrowser"));
        control->setGeometry(clientPanel_->rect());
        control->show();
        // In the picture's place, beneath the buttons and labels of the panel.
        control->lower();
    }
    browser_->NavigateWithoutCache(url);
}

void Background::Image1Click(Qt::KeyboardModifiers modifiers)
{
    if (!(modifiers & Qt::ShiftModifier))
        return;
    prompter_.showMessage(QStringLiteral("Best size of application image is %1 (width) by %2 (height) pixels")
                              .arg(picture_->width())
                              .arg(picture_->height()),
                          TMsgDlgType::mtCustom);
}

bool Background::eventFilter(QObject* watched, QEvent* event)
{
    // No resize is passed on while there is no browser; a new one takes the panel's current size
    // when it is made.
    if (watched == clientPanel_ && event->type() == QEvent::Resize && browser_)
        browser_->Widget()->setGeometry(clientPanel_->rect());
    if (watched == picture_ && event->type() == QEvent::MouseButtonRelease) {
        const auto* click = static_cast<QMouseEvent*>(event);
        // Qt sends the release to the widget that was pressed even if the mouse has moved away, so
        // a release outside the picture is not a click.
        if (click->button() == Qt::LeftButton && picture_->rect().contains(click->position().toPoint()))
            Image1Click(click->modifiers());
    }
    // The event is not consumed here, so the panel and the picture still handle it themselves.
    return QObject::eventFilter(watched, event);
}

#include "moc_Background.cpp"
