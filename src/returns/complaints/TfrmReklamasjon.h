#pragma once

#include "frame/actionhandlers/ReturnsWindows.h"
#include "frame/ui/Generic.h"
#include "returns/complaints/Complaint.h"
#include "returns/complaints/ComplaintDialogs.h"

#include <functional>
#include <memory>
#include <optional>
#include <QPointer>

class IHandheldLink;
class QStatusBar;
class TfrmHaandTerminalDlg;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class ReasonSource;
class TfraTastatur;
namespace db {
class MemTableModel;
}

// What the complaint window opens of the windows around it.
struct ReklamasjonWindowServices
{
    ComplaintServices complaint;
    // The login window; the employee's number and name.
    std::function<std::optional<QPair<QString, QString>>(int level, const QString& suggested,
                                                         QWidget* parent)>
        login;
    // The product search; the chosen product number.
    std::function<std::optional<QString>(QWidget* parent)> chooseProduct;
    // The quantity dialog.
    std::function<std::optional<Quantity>(Quantity current, QWidget* parent)> changeQuantity;
    // The reasons of complaints in the order the clerk chose.
    std::function<std::unique_ptr<ReasonSource>()> reasons;
    // The main window's handheld link; none when the till has no connection manager.
    IHandheldLink* handheldLink = nullptr;
};

// "Reklamasjon": goods a customer brings back as faulty, line by line with reason and what happens to them,
// stored, booked in the back office and printed at approval. Modeless; "Tilbake" hides it with its lines.
class TfrmReklamasjon : public TfrmGeneric, public IComplaintWindow, private ComplaintDialogs
{
    Q_OBJECT

public:
    explicit TfrmReklamasjon(ReklamasjonWindowServices services, QWidget* parent = nullptr);
    ~TfrmReklamasjon() override;

    void Execute(const QString& An_Id) override;
    void ExecuteAsRepairOnly(const QString& An_Id) override;
    ISalesScreen* frmOrdreConnected() const override { return frmOrdreConnected_; }
    QObject& Lifetime() override { return *this; }

    // ---- the complaint of a sale ----
    // Tied to the sale, "Les terminal", "Godkjenn" and "Avbryt" are hidden: the sale approves or discards it.
    void TieToSale(ISalesScreen* sale);
    // The complaint line of a sale's return line (quantity without sign; 0 removes it); shown while the
    // reason is asked, hidden after. False when the login was refused (the window then closes) or no line was
    // added.
    bool Execute(const QString& An_Id, const QString& Va_Id, qint64 Ol_Id, Quantity quantity);
    void DeleteOl(qint64 Ol_Id) { complaint_.DeleteOl(Ol_Id); }
    bool IsEmpty() const { return complaint_.IsEmpty(); }
    // The sale was paid: approved without questions, or closed when empty. A complaint that cannot be
    // approved now (a line without product number, a failed booking) is let go of the sale and shown, so
    // that the clerk finishes it.
    void Complete();
    // The sale was aborted: closed with its lines.
    void Cancel();
    // Closed, and gone once the events run.
    bool IsClosed() const { return closed_; }

    Complaint& Current() { return complaint_; }

    QLineEdit* edVa_Id;
    QTableView* dbgReklamasjon;
    TfraTastatur* fraTastatur;
    QLabel* lblRepareres;
    QLabel* lblKastes;
    QLabel* lblRabatteres;
    QPushButton* btnAccept;
    QPushButton* btnBack;
    QPushButton* btnAbort;
    QPushButton* btnDetails;
    QPushButton* btnSearch;
    QPushButton* bbtnEditQty;
    QPushButton* btnDelete;
    QPushButton* btnEditLine;
    QPushButton* sBtnLinesUp;
    QPushButton* sBtnLinesDown;
    QPushButton* btnReadTerminal;
    QPushButton* btnSendToTerminal;
    QStatusBar* StatusBar1;
    QLabel* pnlMessage;
    QLabel* pnlConnection;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::optional<QPair<QString, QString>> Login(int minimumLevel, const QString& suggestedAn_Id) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt, bool fullKeyboard,
                                   const QString& proposed) override;
    std::optional<QString> ChooseProduct() override;
    std::optional<Quantity> ChangeQuantity(Quantity current) override;
    bool AskReason(ComplaintReasonChoice& choice,
                   const std::function<void(ComplaintLineType type)>& typeClicked) override;
    Quantity KeypadQuantity() const override;
    void SetKeypadQuantity(Quantity quantity) override;
    void BeginHandheldExchange(const QString& headline) override;
    void EndHandheldExchange() override;
    void ShowStatus(const QString& text, int percent) override;

    void followHandheld();
    void connectionChanged();
    QPushButton* addButton(const QString& caption, const char* name, const std::function<void()>& handler);
    void guarded(const std::function<void()>& handler);
    void refresh();
    void moveLine(int step);

    void letGoOfSale();

    ReklamasjonWindowServices services_;
    Complaint complaint_;
    ISalesScreen* frmOrdreConnected_ = nullptr;
    // Hidden after each reason dialog, while tied to a sale.
    bool AutoHide = false;
    bool closeRequested_ = false;
    bool closed_ = false;
    QPointer<TfrmHaandTerminalDlg> AfrmHaandTerminalDlg;
    bool fConnected = false;
    bool followsHandheld_ = false;
    std::unique_ptr<db::MemTableModel> model_;
};
