#pragma once

#include <QDialog>

class IReportPrinters;
class Prompter;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class TfraTastatur;

// "Velg hvilke sider som skal skrives ut": all pages or a range, and on request a printer of the list.
class TfrmSelectPrinter final : public QDialog
{
    Q_OBJECT

public:
    TfrmSelectPrinter(IReportPrinters& printers, Prompter& prompter, QWidget* parent = nullptr);

    // Shows the window for a report of that many pages; true when it closed with OK.
    bool Execute(int pageCount);

    int PageCount = 0;
    int NumCopies = 1;
    // 0 and 0 mean all pages.
    int FromPage = 0;
    int ToPage = 0;
    // The printer chosen in the list; empty while the list is hidden or empty (the default printer).
    QString ChosenPrinter() const;

    QRadioButton* AllPagesRb;
    QRadioButton* RangeRb;
    QLineEdit* edFrom;
    QLineEdit* edTo;
    TfraTastatur* fraTastatur;
    QComboBox* cbPrinters;
    QPushButton* btnVelgSkriver;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QStatusBar* sbBottom;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void btnVelgSkriverClick();
    void btnOKClick();
    void focusFrom();

    IReportPrinters& printers_;
    Prompter& prompter_;
};
