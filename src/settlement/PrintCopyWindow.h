#pragma once

#include "frame/ui/Generic.h"
#include "settlement/CopyReprint.h"

#include <functional>
#include <memory>

class Prompter;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TfraTastatur;

// The copy window "Kopi av utskrift" over the rules of CopyReprint: the list of what the till printed, the
// print file of the chosen row, the search of receipts and the copy.
class TfrmPrintCopy final : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmPrintCopy(CopyReprintServices services, Prompter& prompter, QWidget* parent = nullptr);
    ~TfrmPrintCopy() override;

    // Prepares the window for the kind and shows it modally; true when it closed with OK.
    bool Execute(TPrintType PrintType);
    // The window for the kind with its list open, without waiting.
    void Prepare(TPrintType PrintType);

    CopyReprint* rules() const { return rules_.get(); }
    // "Byttelapp": the exchange slips of the saved receipt; the button is offered only with it.
    std::function<void(qint64 Or_Id)> printChangeProductSlips;
    // "Skriv ut A4": the saved receipt through its A4 template; offered with it when "Receipt"/"FormName"
    // names one.
    std::function<void(qint64 Or_Id)> printA4Copy;

    QLabel* lblCaption;
    QTableWidget* dbgPrints;
    QStackedWidget* pnlRight;
    QPlainTextEdit* memFileContents;
    QPushButton* btnPrior;
    QPushButton* btnNext;
    TfraTastatur* fraTastatur1;
    QWidget* pnlSearch;
    QCheckBox* cbVisKansellerteBonger;
    QLineEdit* meBongNummer;
    QDateEdit* deDato;
    QLineEdit* meSearchAmount;
    QPushButton* btnSearch;
    QPushButton* btnClearFilter;
    QPushButton* bbtnUp;
    QPushButton* bbtnDown;
    QPushButton* bbtnPageUp;
    QPushButton* bbtnPageDown;
    QPushButton* btnSkrivByttekort;
    QPushButton* btnPrintA4;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    void btnSearchClick();
    void btnClearFilterClick();
    void OKBtnClick();
    void btnPrintA4Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildPreview();
    QWidget* buildSearch();
    QWidget* buildListButtons();
    void fill(const db::Rows& rows);
    void ShowStoredText();
    void ShowKeypad(bool Visible, QLineEdit* field = nullptr);
    void moveRows(int by);
    void pageRows(int direction);
    void dbgPrintsFocusedRecordChanged();
    qint64 currentId() const;

    CopyReprintServices services_;
    Prompter& prompter_;
    std::unique_ptr<CopyReprint> rules_;
    bool fLoading = false;
};
