#pragma once

#include "frame/Money.h"
#include "frame/ui/Generic.h"

#include <optional>
#include <QLocale>
#include <QString>

class ISettlementPrinter;
class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class TfraTastatur;

// The rules of the amount dialog of the terminal reconciliation.
class BankterminalOppgjorBelopRules
{
public:
    explicit BankterminalOppgjorBelopRules(ISettlementPrinter* printer, const QLocale& locale = QLocale());

    // Raises "Du må taste inn et beløp" for a field that is empty after trimming.
    void CheckAmount(const QString& text) const;
    // The typed amount in the regional format; none when it is no number.
    std::optional<Money> Amount(const QString& text) const;
    // "Skriv ut kopi av bankavstemming": the terminal's report file again, when it has a line.
    void PrintCopy(const QString& fileName);

private:
    ISettlementPrinter* printer_;
    QLocale locale_;
};

// "Oppgi beløp innsamlet på bankterminal".
class TfrmBankterminalOppgjorBelop final : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmBankterminalOppgjorBelop(ISettlementPrinter* printer, Prompter& prompter, QWidget* parent = nullptr);

    // True when closed with "OK".
    bool Execute(const QString& Msg, const QString& szFileName);
    std::optional<Money> Amount() const;

    QLabel* lblMsg;
    QLineEdit* meBelop;
    TfraTastatur* fraTastatur;
    QLabel* imgHelp;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnCopy;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OKBtnClick();

    BankterminalOppgjorBelopRules rules_;
    Prompter& prompter_;
    QString szFileName_;
};
