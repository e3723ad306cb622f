/*
 * Swaps a sale's customer fields for those of a Mifare card and restores them when the card comes
 * off. The first put() on a sale saves the fields together with the sale's Or_Id; take() writes
 * them back and drops the copy. Both ask keptFor() whether the copy belongs to the sale at hand,
 * and both change the row under an Editing guard.
 */
#include "devices/readers/MifareSaleCustomer.h"

#include "frame/db/MemTable.h"
#include "frame/Percent.h"

#include <array>

namespace {

const std::array<QString, 7> customerFields{QStringLiteral("Or_Ku_Id"),
                                            QStringLiteral("Or_Ku_Saldo"),
                                            QStringLiteral("Or_Ra_Id"),
                                            QStringLiteral("Or_Ra_Rabatt"),
                                            QStringLiteral("Or_Ra_KunPaaOrdpris"),
                                            QStringLiteral("Or_Standard_Bf_Id"),
                                            QStringLiteral("Or_SagioSaldo")};

// The cash customer, as a card with no account in the shop leaves the sale.
void clearCustomer(db::MemTable& h)
{
    h.setNull(QStringLiteral("Or_Ku_Saldo"));
    h.setValue(QStringLiteral("Or_Ra_KunPaaOrdpris"), true);
    h.setValue(QStringLiteral("Or_Ku_Id"), 1);
    h.setNull(QStringLiteral("Or_Standard_Bf_Id"));
    h.setValue(QStringLiteral("Or_SagioSaldo"), QVariant::fromValue(Money()));
    h.setNull(QStringLiteral("Or_Ra_Id"));
    h.setValue(QStringLiteral("Or_Ra_Rabatt"), QVariant::fromValue(Percent()));
    h.setNull(QStringLiteral("Or_MifareSaldo"));
}

// Joins an edit the caller already has open and leaves the posting to the caller; otherwise it
// opens one and posts it at the end of the scope.
class Editing
{
public:
    explicit Editing(db::MemTable& h)
        : h_(h)
        , started_(!h.editing())
    {
        if (started_)
            h_.edit();
    }
    ~Editing()
    {
        if (started_)
            h_.post();
    }
    Editing(const Editing&) = delete;
    Editing& operator=(const Editing&) = delete;

private:
    db::MemTable& h_;
    bool started_;
};

} // namespace

void MifareSaleCustomer::put(db::MemTable& Ordre, quint32 cardNumber, std::optional<qint64> Ku_Id,
                             Money MifareSaldo)
{
    Editing editing(Ordre);
    // A second card on the same sale skips this, or the first card's customer would be saved as
    // the sale's own.
    if (!keptFor(Ordre)) {
        Or_Id_ = Ordre.value(QStringLiteral("Or_Id"));
        QHash<QString, QVariant> fields;
        for (const QString& field : customerFields)
            fields.insert(field, Ordre.value(field));
        kept_ = fields;
    }
    if (Ku_Id) {
        Ordre.setValue(QStringLiteral("Or_Ku_Id"), *Ku_Id);
        Ordre.setValue(QStringLiteral("Or_MifareSaldo"), QVariant::fromValue(MifareSaldo));
    } else {
        // This also nulls Or_MifareSaldo, so the MifareSaldo argument goes unused for a card
        // without a customer.
        clearCustomer(Ordre);
    }
    Ordre.setValue(QStringLiteral("Or_MifareKort"), QString::number(cardNumber));
}

bool MifareSaleCustomer::take(db::MemTable& Ordre)
{
    // Checked before an edit is opened, so another sale's row is not touched; the copy of the
    // earlier sale is dropped.
    if (!keptFor(Ordre)) {
        kept_.reset();
        return false;
    }
    Editing editing(Ordre);
    for (auto field = kept_->constBegin(); field != kept_->constEnd(); ++field)
        Ordre.setValue(field.key(), field.value());
    Ordre.setNull(QStringLiteral("Or_MifareKort"));
    Ordre.setNull(QStringLiteral("Or_MifareSaldo"));
    kept_.reset();
    return true;
}

bool MifareSaleCustomer::keptFor(const db::MemTable& Ordre) const
{
    return kept_ && Ordre.value(QStringLiteral("Or_Id")) == Or_Id_;
}
