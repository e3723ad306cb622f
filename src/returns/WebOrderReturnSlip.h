#pragma once

#include "returns/CustomerOrderReturnLines.h"

#include <QDateTime>
#include <QString>

class PrintJob;

// The shop and clerk on the head of a return slip.
struct ReturnSlipShop
{
    QString IN_NAVN;
    QString IN_ADR1;
    QString IN_ADR2;
    QString IN_ADR3;
    QString IN_ORGNR;
    QString IN_TELEFON;
    QString IN_KASSENR;
};

// The slip of a web-order return on the receipt printer, after the packing list's template header: every
// line of the order with what came back, and on the customer's copy a line to sign.
class WebOrderReturnSlip
{
public:
    WebOrderReturnSlip(ReturnSlipShop shop, QString templateFile);

    PrintJob Slip(int Or_Id, const QString& Ku_Navn, const CustomerOrderReturnLines& lines,
                  const QString& An_Navn, const QDateTime& now, bool signatureLine) const;

private:
    ReturnSlipShop shop_;
    QString templateFile_;
};
