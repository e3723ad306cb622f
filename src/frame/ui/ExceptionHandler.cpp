/*
 * Shows error texts in a modal window and wraps handlers so that their exceptions end there. Guard
 * runs the handler, picks the text out of what it threw and passes it to ShowError, which blocks
 * until the user closes the window.
 */
#include "frame/ui/ExceptionHandler.h"

#include "frame/Exception.h"
#include "frame/ui/DialogPicture.h"
#include "frame/ui/ScopedWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfraExceptionHandler::TfraExceptionHandler(QWidget* parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("fraExceptionHandler"));
    setWindowTitle(QStringLiteral("Melding"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgError"));
    picture->setPixmap(DialogPicture::of(TMsgDlgType::mtError));
    picture->setAlignment(Qt::AlignTop);

    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setTextFormat(Qt::PlainText);
    lblMsg->setWordWrap(true);
    lblMsg->setAlignment(Qt::AlignCenter);
    // Lets the user mark the error text with the mouse and copy it.
    lblMsg->setTextInteractionFlags(Qt::TextSelectableByMouse);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setMinimumSize(130, 48);
    // Enter closes the window.
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* message = new QHBoxLayout;
    message->addWidget(picture);
    message->addWidget(lblMsg, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(message, 1);
    layout->addLayout(buttons);

    SetFixedSize(true);
    FormCreate();
    // The fixed width makes long messages wrap; the height only has a lower limit here.
    setFixedWidth(480);
    setMinimumHeight(200);
}

void TfraExceptionHandler::SetMessage(const QString& message)
{
    lblMsg->setText(message);
}

QString TfraExceptionHandler::Message() const
{
    return lblMsg->text();
}

void TfraExceptionHandler::ShowError(const QString& message)
{
    ScopedWindow<TfraExceptionHandler> window(QApplication::activeWindow());
    window->SetMessage(message);
    window->exec();
}

// Returns normally after an error has been shown, so the caller carries on although the rest of
// the handler was skipped. Anything thrown that is neither an Exception nor a std::exception
// passes through.
void TfraExceptionHandler::Guard(const std::function<void()>& handler)
{
    // Clauses are tried in order, so Exception stands first to have its own message() used; for
    // the others what() is read as UTF-8.
    try {
        handler();
    } catch (const Exception& error) {
        ShowError(error.message());
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    }
}

#include "moc_ExceptionHandler.cpp"
