#pragma once

#include "frame/Money.h"

#include <optional>
#include <QLocale>
#include <QString>

class Ordre;
class Prompter;
namespace db {
class Connection;
}

// TfrmStdBetalingForm: the chosen tender (-1 clears the standard), none when cancelled.
class IStandardTenderChoice
{
public:
    virtual ~IStandardTenderChoice() = default;
    virtual std::optional<qint64> Execute() = 0;
};

// The purse card's actions on the sales screen: its standard tender and its top-up limit.
class SagioCardActions
{
public:
    SagioCardActions(Ordre& sale, db::Connection& shop, Prompter& prompter, QLocale locale = QLocale());

    // The card's standard tender, -1 when it has none.
    qint64 GetSagioStandardPaymentMethod(const QString& ACardNumber);
    // "Std. betaling"; raises when no card is on the receipt.
    void actiStdPaymentMethodExecute(IStandardTenderChoice& choice);
    // "Sagio grense" with the reader's limit (-1 when it could not be read).
    void actiSagioAmountLimitExecute(Money limit);

private:
    Ordre& sale_;
    db::Connection& shop_;
    Prompter& prompter_;
    QLocale locale_;
};

// The purse readers as the reader buttons reach them.
class ISagioReaders
{
public:
    virtual ~ISagioReaders() = default;
    virtual bool IsBusy() const = 0;
    virtual void SuspendPolling() = 0;
    virtual void ResumePolling() = 0;
    // TfrmSagioKort.SelectSagio: true when the clerk chose that reader.
    virtual bool SelectSagio(int reader) = 0;
    // TfrmMain.CheckSagioStatus: reads the card in the chosen reader onto the receipt.
    virtual void CheckSagioStatus() = 0;
};

// The buttons "Velg kortleser 1" and "Velg kortleser 2".
class SagioReaderButtons
{
public:
    explicit SagioReaderButtons(ISagioReaders& readers)
        : readers_(readers)
    {}

    bool enabled = true;
    int greenReader = 0; // the reader whose caption is green, 0 for none

    void bbtnSagio2Click(int reader);

private:
    ISagioReaders& readers_;
};
