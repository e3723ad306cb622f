#pragma once

#include "frame/ui/Generic.h"
#include "settlement/Kasseoppgjor.h"
#include "settlement/SettlementGridGroups.h"

#include <functional>
#include <QHash>

class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTimer;
class TfraTastatur;

// The settlement dialog "Kasseoppgjør": three pages over the rules of TfrmKasseoppgjor.
class TfrmKasseoppgjorWindow final : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmKasseoppgjorWindow(TfrmKasseoppgjor& rules, Prompter& prompter, QWidget* parent = nullptr);

    // Shows the dialog on the change-float page; true when it closed approved.
    bool ShowModal();
    // Fills the pages from the rules and opens the change-float page, without waiting.
    void Prepare();

    QStackedWidget* pcOppgjor;
    QPushButton* btnVekslepenger;
    QPushButton* btnOpptalt;
    QPushButton* btnOppgjor;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnXRapport;
    QPushButton* btnSladrerull;
    QPushButton* btnKommentar;
    QPushButton* btnAvstemBankTerminal;
    QPushButton* btnOppgiBankManuelt;
    QPushButton* btnAktiverKontanter;
    QPushButton* btnGavekortInfo;
    QPushButton* btnBankBagOK;
    TfraTastatur* fraTastatur;
    QTableWidget* dbgOppgjor;
    QTableWidget* dbgOpptalt;
    QTableWidget* dbgOpptalt2;
    QTableWidget* dbgOppgjorBetaling;
    QTableWidget* dbgOppgjorBetaling2;
    QListWidget* grValuta;
    QLineEdit* edVekslepenger;
    QLineEdit* meOpptaltEdit;
    QLineEdit* meAntKunder;
    QLineEdit* meNattsafeInnkastnummer;
    QLineEdit* meNattsafeInnkastnummer2;
    QLabel* lblNattsafe;
    QLabel* lblSumVekslepenger;
    QLabel* lblSumOpptalt2; // the footer of dbgOpptalt2
    QLabel* AutoCashLogo;
    QCheckBox* cbVisAntallSolgt;
    QCheckBox* cbVisEkspederinger;
    QTimer* Timer1;
    // What "Sladrerull" and "Gavekort/tilgodelapp info." open; the not-available message while unset.
    std::function<void()> showJournal;
    std::function<void()> showGiftCardInfo;

private:
    void buildChangeFloatPage();
    void buildCountedPage();
    void buildResultPage();
    void buildButtons();
    void bind();

    void btnVekslepengerClick();
    void btnOpptaltClick();
    void btnOppgjorClick();
    void OKBtnClick();
    void CancelBtnClick();
    void btnXRapportClick();
    void btnKommentarClick();
    void btnAvstemBankTerminalClick();
    void btnOppgiBankManueltClick();
    void btnAktiverKontanterClick();

    void routeKeypad(QWidget* focused);
    void applyRoute(SettlementKeypadFocus focus, QLineEdit* target);
    void bankBagChanged();
    void showCurrency(int row);
    void fillDenominations();
    void fillCountedTenders();
    void fillResult();
    // Lays out a count grid's rows, grouped by currency while a foreign currency is in use; the group rows
    // are filled by groupCells, the others by itemCells.
    void fillGrid(QTableWidget* table, const QStringList& itemCurrencies,
                  const std::function<void(int row, int item)>& itemCells,
                  const std::function<void(int row, const QString& currency)>& groupCells);
    // The item a grid row stands for; -1 for a group row.
    int itemAt(const QTableWidget* table, int row) const;
    void selectFirstItem(QTableWidget* table);
    void showDenominationCount(QTableWidget* table, int row);
    // A click on a column header of the change-float grid: the current row's group folds or unfolds.
    void toggleCurrentGroup();
    void applyCashLess();
    void setPage(int page);
    // Runs a button's step: the silent abort leaves the dialog as it is, an error is shown.
    void run(const std::function<void()>& step);

    TfrmKasseoppgjor& rules_;
    Prompter& prompter_;
    QLocale locale_;
    SettlementKeypadFocus opptaltControl_ = SettlementKeypadFocus::Other;
    QList<QLineEdit*> resultFields_;
    QHash<const QTableWidget*, QList<SettlementGridRow>> gridRows_;
    bool filling_ = false;
};

// The amount dialog of the terminal reconciliation as the settlement asks it.
class SettlementBankAmountDialog final : public IBankAmountEntry
{
public:
    SettlementBankAmountDialog(QWidget* parent, ISettlementPrinter* printer, Prompter& prompter)
        : parent_(parent)
        , printer_(printer)
        , prompter_(prompter)
    {}
    std::optional<Money> AskCollectedAmount(const QString& Msg, const QString& FileName) override;

private:
    QWidget* parent_;
    ISettlementPrinter* printer_;
    Prompter& prompter_;
};
