#pragma once

#include "payment/PaymentTender.h"

#include <QLocale>

class Ordre;
class Prompter;
namespace db {
class Connection;
}

// The card-keyboard window TfrmSpesialKort with its Preh component.
class ICardKeyboard
{
public:
    virtual ~ICardKeyboard() = default;
    // Reads a card of the given data length for the amount; the card data, empty when none was read.
    virtual QString Execute(int cardDataLength, Money amount) = 0;
    virtual void DisplayText(const QString& text) = 0;
};

struct ChainCardSettings
{
    QString ExtractPattern;  // "Preh"
    int ExtractLength = 0;   // "Preh"
    int CardDataLength = 16; // "Preh"
};

// Tender 9: the chain's own card read on the card keyboard; the card names the sale's customer.
class ChainCardTender final : public PaymentTender
{
public:
    ChainCardTender(Ordre& sale, db::Connection& shop, ICardKeyboard& keyboard, Prompter& prompter,
                    ChainCardSettings settings, QLocale locale = QLocale());

    TenderResult pay(TenderPayment& payment) override;

private:
    qint64 customerOfCard(const QString& cardNumber);

    Ordre& sale_;
    db::Connection& shop_;
    ICardKeyboard& keyboard_;
    Prompter& prompter_;
    ChainCardSettings settings_;
    QLocale locale_;
};
