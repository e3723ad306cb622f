#pragma once

#include "frame/sidewindows/HandheldLink.h"
#include "stock/count/StockCountLines.h"
#include "stock/count/StockCountServices.h"

#include <QColor>
#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class StockCountHandheldImport;
class TfrmHaandTerminalDlg;
class TfraTastatur;
class TfraTastaturFull;

// The stock-count line window: every scan, keyed number or chosen product goes straight into the count
// lines, one line per product with the zones it was counted in.
class TfrmVaretelling2 final : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmVaretelling2(StockCountServices& services, QWidget* parent = nullptr);
    ~TfrmVaretelling2() override;

    // Shows the window modally for the employee, in the colour of the count's stage; with BackupFileFirst the
    // lines are first written to "Forhåndstelling.txt". True when closed with "Tilbake".
    bool Execute(const QString& AAn_Id, const QString& AAn_Navn, const QColor& AColor, bool BackupFileFirst);

    QString An_Id() const { return An_Id_; }
    QString An_Navn() const { return An_Navn_; }
    bool HasUnknownVa_Id() const { return HasUnknownVa_Id_; }
    QString ActiveZone() const { return ActiveZone_; }
    void SetActiveZone(const QString& zones);
    bool StockTakingZones() const { return StockTakingZones_; }
    QString MessageText() const;

    void SetEmployee(const QString& AAn_Id, const QString& AAn_Navn);
    // Prints the count list: with zones in use, of one zone asked for, or of every zone of the lines.
    void PrintReport(bool AllZones);

    // Registers the product a scanned or keyed number stands for.
    void RegisterNumber(const QString& text);

    QLineEdit* edVa_Id;
    QLineEdit* edSearch;
    QTableWidget* dbgData;
    QPushButton* btnTilbake;
    QPushButton* btnNyLinje;
    QPushButton* btnSlettLinje;
    QPushButton* btnEndreAntall;
    QPushButton* btnEndreSone;
    QPushButton* btnActiveZone;
    QPushButton* btnUtskrift;
    QPushButton* actiReadTerminal;
    QPushButton* btnEndreLinje;
    QPushButton* btnSendToTerminal;
    QLabel* pnlConnection;
    QWidget* pnlUnknownVa_Id;
    QPushButton* btnNesteMeny;
    QPushButton* btnVisSok;
    QPushButton* btnTilbake2;
    QPushButton* btnHjelp;
    QPushButton* btnLukkSok;
    QPushButton* btnTopp;
    QPushButton* btnOpp;
    QPushButton* btnNed;
    QPushButton* btnBunn;
    QWidget* pnlButtons;
    QWidget* pnlButtons2;
    QWidget* pnlSearch;
    QWidget* pnlInput;
    QWidget* pnlGrid;
    QWidget* pnlMoveButtons;
    TfraTastatur* fraTastatur;
    TfraTastaturFull* fraTastaturFull1;
    QLabel* pnlMode;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* unknownNumberPanel();
    StockCountHandheldImport handheldExchange();
    void applyConnection();
    void readTerminal();
    void sendToTerminal();
    // Disables the window's buttons and fields and shows the progress window, until endTransfer.
    void beginTransfer(const QString& headline);
    void endTransfer();
    void showTransferStatus(const QString& text, int percent);
    void changeLine();
    QString currentVa_Id() const;

    StockCountLines lines() const;
    std::optional<Quantity> quantityToRegister();
    void newLine();
    void deleteLine();
    void changeQuantity();
    void changeZones();
    void chooseActiveZone();
    void showLines();
    void printCountList(const QList<StockCountLines::Line>& all, const QStringList& zones);
    qint64 currentLineId() const;
    void currentLineChanged();
    void moveTo(int row);
    void layOutMoveButtons();
    void paintPanels(const QColor& colour);
    void showMode(bool inProgress);
    void showSecondMenu(bool second);
    void showSearch();
    void searchEntered();
    void closeSearch();

    StockCountServices& services_;
    QString An_Id_;
    QString An_Navn_;
    QString ActiveZone_;
    bool HasUnknownVa_Id_ = false;
    bool sortByProduct_ = false;
    bool StockTakingZones_ = false;
    int fStockTakingDefaultQty = 0;
    QLabel* pnlMessage;
    bool fConnected = false;
    IHandheldLink::ActiveSyncEvent savedActiveSyncEvent_;
    QPointer<TfrmHaandTerminalDlg> AfrmHaandTerminalDlg;
    QList<QPointer<QWidget>> disabledForTransfer_;
};
