/*
 * Runs one coupon exchange inside a modal dialog: card token, request, check of the reply, an
 * optional phone number, then the discounts. Execute keeps pointers to the caller's receipt and
 * sale state and queues Apply, which works through them and ends the dialog with done(). Both
 * objects must therefore live until exec() returns. A std::exception thrown on the way is shown as
 * a message and rejects the dialog.
 */
#include "sales/dialogs/BemberRabatt.h"

#include "devices/terminals/BaxiJsonRequest.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "sales/Ordre.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString bemberErrorText(const std::exception& e)
{
    if (const auto* ours = dynamic_cast<const Exception*>(&e))
        return ours->message();
    return QString::fromUtf8(e.what());
}

} // namespace

TfrmBemberRabatt::TfrmBemberRabatt(const TdmBemberData& data, TerminalWindow terminal, Prompter& prompter,
                                   QWidget* parent)
    : QDialog(parent)
    , data_(data)
    , terminal_(std::move(terminal))
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("frmBemberRabatt"));
    setWindowTitle(QStringLiteral("Bember Kundeklubb"));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setMinimumSize(320, 60);
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    layout->addWidget(CancelBtn, 0, Qt::AlignRight);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmBemberRabatt::~TfrmBemberRabatt() = default;

bool TfrmBemberRabatt::Execute(Ordre& CurrentOrdre, BemberSaleState& sale, const BemberOperator& clerk)
{
    ordre_ = &CurrentOrdre;
    sale_ = &sale;
    clerk_ = clerk;
    // The work starts once the dialog is on screen.
    QMetaObject::invokeMethod(this, &TfrmBemberRabatt::Apply, Qt::QueuedConnection);
    return exec() == QDialog::Accepted;
}

// setText alone only schedules a paint, which waits for the event loop; repaint() draws the text
// before the next call occupies the thread.
void TfrmBemberRabatt::showStatus(const QString& text)
{
    lblStatus->setText(text);
    lblStatus->repaint();
}

void TfrmBemberRabatt::Apply()
{
    // Cleared first, so a run that is cancelled or fails does not leave an earlier reply behind.
    ApplyCouponsResult = nullptr;
    showStatus(QStringLiteral("Venter på bankkort"));
    try {
        const QString token = terminal_()->ExecuteGetCardId();
        // Without a token the dialog closes with no message, before the receipt has been touched.
        if (token.isEmpty()) {
            done(QDialog::Rejected);
            return;
        }
        sale_->CustomerToken = token;
        showStatus(QStringLiteral("Henter rabatt fra Bember..."));
        const IapiBemberApiApplyCouponsResponse reply =
            data_.ApplyCoupons(data_.CreateApplyCouponsRequest(*ordre_, token, clerk_));
        // A reply the receipt cannot take whole is refused before the customer is asked anything.
        data_.CheckBemberCouponResponse(reply, *ordre_);
        if (reply && reply->EnrollmentStatus && reply->EnrollmentStatus->ShouldBeAskedForEnrollment) {
            const QString phone = terminal_()->ExecuteGetPhoneNumber().trimmed();
            // A blank answer skips the enrollment only; the discounts are applied below either
            // way.
            if (!phone.isEmpty()) {
                db::MemTable& head = ordre_->memOrdre;
                // The header may already be in edit mode, so edit() is called only when needed.
                if (!head.editing())
                    head.edit();
                head.setValue(QStringLiteral("Or_Telefon"), phone);
                head.post();
                sale_->AcceptEnrollment = true;
            }
        }
        data_.ApplyBemberCouponResponse(reply, *ordre_);
        // Set after the discounts are in place, so it stays null if applying them throws.
        ApplyCouponsResult = reply;
        done(QDialog::Accepted);
    } catch (const std::exception& e) {
        prompter_.showMessage(bemberErrorText(e));
        done(QDialog::Rejected);
    }
}

#include "moc_BemberRabatt.cpp"
