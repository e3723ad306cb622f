/*
 * Turns the answers of two directory services into rows of one shape and lets the clerk choose
 * one. FromDirectory and FromIntouch build the hits, Execute copies them to memEniro and into the
 * grid in the same order, and Current() uses the focused grid row as the index into memEniro. That
 * shared order is what ties the choice to its hit, so the grid must not be sorted or filtered on
 * its own.
 */
#include "customers/EniroSearchResult.h"

#include "customers/EniroSearch.h"
#include "frame/ui/EmptyGridText.h"
#include "frame/ui/TouchControls.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A null field of the reply becomes an empty text.
QString textOf(const TNullable<QString>& value)
{
    return value.GetValueOrDefault(QString());
}

} // namespace

QList<EniroHit> EniroHit::FromDirectory(const TEniroSearch& search)
{
    QList<EniroHit> hits;
    for (int index = 0; index < search.Count(); ++index) {
        // The index stays below Count(), so the optional holds a card here.
        const VCard card = *search.GetVCard(index);
        EniroHit hit;
        // With a blank given name the family name stands alone; otherwise the outer trim removes
        // the space left over when the family name is empty.
        hit.Navn = card.GivenName.trimmed().isEmpty()
                       ? card.FamilyName.trimmed()
                       : (card.GivenName + QLatin1Char(' ') + card.FamilyName).trimmed();
        // Further addresses of the card are ignored; without one the address fields stay empty.
        if (!card.Addresses.isEmpty()) {
            const VCard::Address& address = card.Addresses.first();
            hit.Adresse1 = address.StreetAddress.trimmed();
            hit.Adresse2 = address.PostOfficeBox.trimmed();
            hit.Postnr = address.PostalCode.trimmed();
            hit.Poststed = address.Locality.trimmed();
        }
        // The types are compared as whole sets: home with pref fills TelefonHjem, but home alone
        // or home with pref and a third type matches nothing. When two numbers have the same set,
        // the later one wins.
        for (const VCard::Telephone& phone : card.Telephones) {
            const QString number = phone.Number.trimmed();
            if (phone.Types == QSet<QString>{QStringLiteral("home"), QStringLiteral("pref")})
                hit.TelefonHjem = number;
            else if (phone.Types == QSet<QString>{QStringLiteral("work"), QStringLiteral("pref")})
                hit.TelefonBedrift = number;
            else if (phone.Types == QSet<QString>{QStringLiteral("cell")})
                hit.TelefonMobil = number;
            else if (phone.Types == QSet<QString>{QStringLiteral("fax")})
                hit.Telefaks = number;
        }
        if (!card.Emails.isEmpty())
            hit.Email = card.Emails.first();
        hits.append(hit);
    }
    return hits;
}

QList<EniroHit> EniroHit::FromIntouch(const TapiIntouchSearchResponse& reply)
{
    QList<EniroHit> hits;
    // A reply without a result list counts as no hits.
    if (!reply.SearchResults)
        return hits;
    for (const IapiVCard& entry : *reply.SearchResults) {
        if (!entry)
            continue;
        EniroHit hit;
        hit.Navn = textOf(entry->Name);
        hit.Adresse1 = textOf(entry->Address);
        hit.Postnr = textOf(entry->PostalCode);
        hit.Poststed = textOf(entry->City);
        hit.TelefonHjem = textOf(entry->PhoneNumber);
        // The entry's one phone number serves as both private and mobile number; Adresse2,
        // Telefaks and TelefonBedrift stay empty.
        hit.TelefonMobil = hit.TelefonHjem;
        hit.Email = textOf(entry->Email);
        hits.append(hit);
    }
    return hits;
}

TfrmEniroSearchResult::TfrmEniroSearchResult(QWidget* parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("frmEniroSearchResult"));
    setWindowTitle(QStringLiteral("Resultat fra søk"));
    // The ten columns stand in the order of the cells built in Execute; a change in one place
    // needs the same change in the other.
    grdEniro = new QTableWidget(0, 10, this);
    grdEniro->setObjectName(QStringLiteral("grdEniro"));
    grdEniro->setHorizontalHeaderLabels({QStringLiteral("Navn"), QStringLiteral("Adresse 1"),
                                         QStringLiteral("Adresse 2"), QStringLiteral("Postnr"),
                                         QStringLiteral("Poststed"), QStringLiteral("Telefaks"),
                                         QStringLiteral("Telefon privat"), QStringLiteral("Telefon"),
                                         QStringLiteral("Mobil"), QStringLiteral("Email")});
    // Column 6, "Telefon privat", is filled like the rest but not shown; TelefonHjem is still
    // there in the chosen hit.
    grdEniro->setColumnHidden(6, true);
    grdEniro->horizontalHeader()->setStretchLastSection(true);
    grdEniro->verticalHeader()->hide();
    grdEniro->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdEniro->setSelectionMode(QAbstractItemView::SingleSelection);
    grdEniro->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EmptyGridText::attach(grdEniro, QStringLiteral("<Ingen data ble funnet>"));
    OKBtn = TouchControls::button(QStringLiteral("Velg"), QStringLiteral("OKBtn"), this);
    OKBtn->setDefault(true);
    OKBtn->setEnabled(false);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdEniro, 1);
    layout->addLayout(buttons);
    resize(900, 480);
}

bool TfrmEniroSearchResult::Execute(const QList<EniroHit>& hits)
{
    memEniro = hits;
    grdEniro->setRowCount(int(hits.size()));
    for (int row = 0; row < hits.size(); ++row) {
        const EniroHit& hit = hits.at(row);
        // Must follow the header order set in the constructor.
        const QStringList cells{hit.Navn,         hit.Adresse1, hit.Adresse2,    hit.Postnr,
                                hit.Poststed,     hit.Telefaks, hit.TelefonHjem, hit.TelefonBedrift,
                                hit.TelefonMobil, hit.Email};
        for (int column = 0; column < cells.size(); ++column)
            grdEniro->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    // Comes after the grid was refilled, so the rows of an earlier search are gone even when the
    // window is not shown.
    if (hits.isEmpty() && !DisplayEvenOnNoMatch)
        return false;
    // Focuses the first hit, so "Velg" has a row to return without a further touch.
    if (!hits.isEmpty())
        grdEniro->setCurrentCell(0, 0);
    OKBtn->setEnabled(!hits.isEmpty());
    // Accepting without a focused row counts as no choice, which keeps Current() from being asked
    // for row -1.
    return exec() == QDialog::Accepted && grdEniro->currentRow() >= 0;
}

const EniroHit& TfrmEniroSearchResult::Current() const
{
    // Call it only after Execute returned true; at() needs a valid row.
    return memEniro.at(grdEniro->currentRow());
}

#include "moc_EniroSearchResult.cpp"
