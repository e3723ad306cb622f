#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"
#include "returns/taxfree/TaxFreeSale.h"

#include <optional>
#include <QDateTime>
#include <QDomDocument>
#include <QList>
#include <QLocale>
#include <QString>

// One I1 request of Global Blue: the document "Message" with its one request element, elements made in the
// order the till first touches them. Amounts follow the till's regional separator, as the component reads.
class TGlobalBlueDocument
{
public:
    explicit TGlobalBlueDocument(QLocale locale);

    QDomElement XMLMessage() const { return message_; }

    // The cheque of the sale's lines at the passed VAT rates.
    void ChequeRequest(const TaxFreeSale& sale, const QList<Percent>& rates, const QString& configFolder);
    // The cheque of an amount typed by hand at the rate, its purchase line numbered.
    void ManualChequeRequest(Money amount, Percent rate, qint64 receiptNumber, const QDateTime& now,
                             const QString& configFolder);
    void VoidRequest(const QString& docId, const QString& amountText);
    void ReissueRequest(const QString& docId, std::optional<Money> total);
    void ReprintRequest();

    // The document with its declaration, replacing a file of that name.
    void SaveToFile(const QString& fileName) const;
    // What goes to the component: the root element alone.
    QString XmlText() const;

private:
    QDomElement child(QDomElement parent, const QString& name);
    QDomElement add(QDomElement parent, const QString& name, const QString& text);
    void addAmountLine(QDomElement amounts, const QStringList& values);
    QString amount(Money value) const { return value.toString(locale_, 2); }

    QLocale locale_;
    QDomDocument document_;
    QDomElement message_;
};

// The I1 time format: "yyyy-mm-ddThh:nn:ss".
QString GlobalBlueDateTime(const QDateTime& moment);
