#pragma once

#include "frame/Money.h"
#include "returns/taxfree/TaxFreeForms.h"
#include "returns/taxfree/TaxFreeSale.h"

#include <QLocale>
#include <QString>

class PrintJob;

// The shop as the foot of the form names it.
struct TaxFreeShop
{
    QString IN_NAVN, IN_ADR1, IN_ADR2, IN_ADR3, IN_ORGNR;
};

// The operator's form on the receipt printer: the codes, the goods, the refund per VAT rate and the
// declarations the customer, the shop and customs fill in.
class TaxFreeFormPrint
{
public:
    TaxFreeFormPrint(TaxFreeShop shop, QString logoFileName, QString templateFileName, QLocale locale)
        : shop_(std::move(shop))
        , logoFileName_(std::move(logoFileName))
        , templateFileName_(std::move(templateFileName))
        , locale_(std::move(locale))
    {}

    // The form of a sale, or of the amount typed by hand when there is none.
    PrintJob PrintTaxFreeForm(const TaxFreeForm& form, const TaxFreeSale* sale, Money manualAmount) const;

private:
    QString amount(Money value, int width) const;

    TaxFreeShop shop_;
    QString logoFileName_;
    QString templateFileName_;
    QLocale locale_;
};
