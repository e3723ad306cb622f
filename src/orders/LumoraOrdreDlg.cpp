/*
 * Loads one order from the back office, lets its internal information be edited and sends the
 * order back. Execute sets fOr_Id, ReadOrder uses it to fill fApiOrder, and the later steps share
 * that object: the save button compares the editor with it, and Save writes the text into it. The
 * dialog is accepted only when the reply to the update carries the same order id, so true from
 * Execute means a confirmed save. An exception from ReadOrder leaves Execute before the dialog is
 * shown.
 */
#include "orders/LumoraOrdreDlg.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/TastaturFull.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLumoraOrdreDlg::TfrmLumoraOrdreDlg(const TapiProductOrderClient& client, Prompter& prompter,
                                       QWidget* parent)
    : TfrmGeneric(parent)
    , client_(client)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("TfrmLumoraOrdreDlg"));
    setWindowTitle(QStringLiteral("Ordre"));
    auto* layout = new QVBoxLayout(this);
    gbOrdre = new QGroupBox(this);
    auto* group = new QVBoxLayout(gbOrdre);
    meInterninfo = new QPlainTextEdit(gbOrdre);
    meInterninfo->setObjectName(QStringLiteral("meInterninfo"));
    meInterninfo->setPlaceholderText(QStringLiteral("Interninformasjon"));
    group->addWidget(meInterninfo);
    layout->addWidget(gbOrdre);
    fraTastaturFull = new TfraTastaturFull(this);
    fraTastaturFull->setObjectName(QStringLiteral("fraTastaturFull"));
    fraTastaturFull->SetEditControl(meInterninfo);
    layout->addWidget(fraTastaturFull);
    auto* buttons = new QHBoxLayout;
    btnLagre = new QPushButton(QStringLiteral("Lagre"), this);
    btnLagre->setObjectName(QStringLiteral("btnLagre"));
    btnLagre->setEnabled(false);
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(btnLagre);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(meInterninfo, &QPlainTextEdit::textChanged, this, &TfrmLumoraOrdreDlg::UpdateSaveButton);
    connect(btnLagre, &QPushButton::clicked, this, &TfrmLumoraOrdreDlg::Save);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
    fraTastaturFull->Initialize();
}

void TfrmLumoraOrdreDlg::ReadOrder()
{
    auto request = std::make_shared<TapiProductOrderQueryRequest>();
    request->ProductOrderId = fOr_Id;
    // Lines and addresses are requested although the dialog shows neither, because Save sends this
    // same object back.
    request->IncludeOrderLines = true;
    request->IncludeAddresses = true;
    const IapiProductOrderQueryResponse reply =
        client_.BeginQuery(request)->WaitForResultWithProcessMessages(30000);
    // A null reply and a reply without a list both become an empty list, so both end in the "not
    // found" exception below.
    const QList<IapiProductOrderDto> orders =
        reply ? reply->Orders.value_or(QList<IapiProductOrderDto>()) : QList<IapiProductOrderDto>();
    if (orders.isEmpty())
        throw Exception(QStringLiteral("Order not found in Lumora"));
    // Taking the first of several could put the text on the wrong order, so an ambiguous reply is
    // refused.
    if (orders.size() > 1)
        throw Exception(QStringLiteral("More than one order in Lumora with order number %1").arg(fOr_Id));
    fApiOrder = orders.first();
}

bool TfrmLumoraOrdreDlg::Execute(int Or_Id)
{
    fOr_Id = Or_Id;
    gbOrdre->setTitle(QStringLiteral("Ordre nr. %1").arg(Or_Id));
    ReadOrder();
    meInterninfo->setPlainText(fApiOrder->InternalInfo.GetValueOrDefault());
    // Called directly so that the button's state does not hang on whether setPlainText emitted
    // textChanged.
    UpdateSaveButton();
    return exec() == QDialog::Accepted;
}

void TfrmLumoraOrdreDlg::UpdateSaveButton()
{
    // fApiOrder is null until ReadOrder has succeeded, so the check comes before the dereference.
    // Typing the original text back disables the button again.
    btnLagre->setEnabled(fApiOrder &&
                         meInterninfo->toPlainText() != fApiOrder->InternalInfo.GetValueOrDefault());
}

void TfrmLumoraOrdreDlg::Save()
{
    // The order goes back as it was read, with its lines and addresses; only the internal text changes.
    fApiOrder->InternalInfo = meInterninfo->toPlainText();
    // On failure the editor stays open with the text typed, so nothing of it is lost.
    QString failure = QStringLiteral("Klarte ikke å oppdatere ordren");
    try {
        const IapiProductOrderDto saved =
            client_.BeginUpdateFromPOS(fApiOrder)->WaitForResultWithProcessMessages(30000);
        // For order 512 only a reply with Id 512 closes the dialog. A null reply or another id
        // falls through to the general failure text, while an exception replaces that text with
        // its own message.
        if (saved && saved->Id == fOr_Id) {
            accept();
            return;
        }
    } catch (const Exception& error) {
        failure = error.message();
    }
    prompter_.showMessage(failure, TMsgDlgType::mtError);
}

#include "moc_LumoraOrdreDlg.cpp"
