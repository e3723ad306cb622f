#pragma once

#include "frame/Money.h"
#include "frame/ui/Generic.h"
#include "payment/ChainCardTender.h"

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

// The card keyboard's reader as its window drives it: one transaction reads a card and the customer's
// confirmation of the amount on the keyboard, and ends with its result on the main thread.
class IPrehKeyboard
{
public:
    virtual ~IPrehKeyboard() = default;
    virtual void SetCardDataLength(int length) = 0;
    virtual void StartTransaction(Money amount) = 0;
    virtual void Cancel() = 0;
    // The card read by the last transaction.
    virtual QString CardData() const = 0;
    virtual void DisplayText(const QString& text) = 0;
    // Called when the transaction ends: true when a card was read and the amount confirmed.
    std::function<void(bool IsOK)> OnTransactionResult;
};

// "Betaling med kort": waits while the customer swipes the card and confirms the amount on the keyboard.
class TfrmSpesialKort final : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmSpesialKort(IPrehKeyboard& preh, QWidget* parent = nullptr);
    ~TfrmSpesialKort() override;

    // The card data; empty when the transaction failed or was cancelled.
    QString Execute(Money amount);

private:
    IPrehKeyboard& Preh;
    QPushButton* btnAvbryt;
    // A result that came before the window showed.
    std::optional<bool> early_;
};

// The chain-card tender's card keyboard: a reader and its window for each payment; the reader stays for the
// display texts that follow.
class CardKeyboardWindow final : public ICardKeyboard
{
public:
    using Readers = std::function<std::unique_ptr<IPrehKeyboard>()>;
    CardKeyboardWindow(Readers readers, QWidget* parent)
        : readers_(std::move(readers))
        , parent_(parent)
    {}
    QString Execute(int cardDataLength, Money amount) override;
    void DisplayText(const QString& text) override;

private:
    Readers readers_;
    QWidget* parent_;
    std::unique_ptr<IPrehKeyboard> reader_;
};
