/*
 * Runs a card reading behind a modal window and returns the card data, or an empty text on
 * failure. The reader reports through a callback that closes the window, or is remembered if the
 * window is not up yet. CardKeyboardWindow owns the reader, which outlives each window.
 */
#include "payment/SpesialKort.h"

#include "frame/ui/ScopedWindow.h"
#include "frame/ui/TouchControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSpesialKort::TfrmSpesialKort(IPrehKeyboard& preh, QWidget* parent)
    : TfrmGeneric(parent)
    , Preh(preh)
{
    setObjectName(QStringLiteral("frmSpesialKort"));
    setWindowTitle(QStringLiteral("Betaling med kort"));
    auto* lblInfo =
        new QLabel(QStringLiteral("Be kunden om å dra kortet sitt, og bekrefte beløp med OK tasten."), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    btnAvbryt = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("btnAvbryt"), this);
    btnAvbryt->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAvbryt);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo, 1);
    layout->addLayout(buttons);
    resize(480, 200);
    connect(btnAvbryt, &QPushButton::clicked, this, [this] {
        Preh.Cancel();
        reject();
    });
    // A reader may answer from within StartTransaction, before exec runs; closing then would have
    // no effect, so the result is kept for Execute.
    Preh.OnTransactionResult = [this](bool IsOK) {
        if (!isVisible())
            early_ = IsOK;
        else if (IsOK)
            accept();
        else
            reject();
    };
    SetFixedSize(true);
    FormCreate();
}

TfrmSpesialKort::~TfrmSpesialKort()
{
    // The reader lives on after the window, and its callback must not reach a destroyed one.
    Preh.OnTransactionResult = nullptr;
}

QString TfrmSpesialKort::Execute(Money amount)
{
    early_.reset();
    Preh.StartTransaction(amount);
    // An early result skips the window altogether.
    const bool ok = early_ ? *early_ : exec() == QDialog::Accepted;
    return ok ? Preh.CardData() : QString();
}

QString CardKeyboardWindow::Execute(int cardDataLength, Money amount)
{
    reader_ = readers_();
    reader_->SetCardDataLength(cardDataLength);
    ScopedWindow<TfrmSpesialKort> window(*reader_, parent_);
    return window->Execute(amount);
}

void CardKeyboardWindow::DisplayText(const QString& text)
{
    // Before the first payment there is no reader, and the text is dropped.
    if (reader_)
        reader_->DisplayText(text);
}

#include "moc_SpesialKort.cpp"
