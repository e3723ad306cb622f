#pragma once

#include "frame/ui/Generic.h"
#include "orders/CustomerOrderEditor.h"

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TfraTastatur;

// The clerk who logged in for an editing.
struct CustomerOrderClerk
{
    QString An_Id;
    QString An_Navn;
    Percent An_Maks_Rabatt = Percent::fromWhole(100);
};

// "Endre kundebestilling": a customer order of the back office scanned or keyed by its number, its lines
// changed and the order saved back; afterwards the caller may settle the balance in a sale.
class TfrmKundebestilling final : public TfrmGeneric
{
    Q_OBJECT

public:
    // login: an employee of at least the level, the default id proposed; none when refused.
    using Login = std::function<std::optional<CustomerOrderClerk>(int level, const QString& defaultId)>;

    TfrmKundebestilling(CustomerOrderEditorParts parts, Login login, QWidget* parent = nullptr);

    // OrderId -1 opens the editor without an order. True when the clerk saved with OK.
    bool Edit(const QString& An_Id, int OrderId);
    void SetReadyForScan(bool ASelectAll);

    const CustomerOrderEditor& editor() const { return editor_; }
    QString An_Id() const { return editor_.An_Id(); }
    QString An_Navn() const { return editor_.An_Navn(); }
    bool InitiatePaymentOnClose() const { return editor_.InitiatePaymentOnClose(); }
    // "Avbryt": closes once the clerk agrees to drop what was changed.
    void reject() override;

    QLabel* lblScan;
    QLineEdit* edScan;
    QPushButton* btnFinnOrdre;
    QLabel* lblOrdrenr;
    QLabel* lblKunde;
    QLabel* lblOrdredato;
    QLabel* lblFakturadato;
    QLineEdit* edOrdresum;
    QLineEdit* edBetalt;
    QLineEdit* edSaldo;
    QLabel* lblStatus;
    QTableWidget* grdLinjer;
    QPushButton* btnEndreAntall;
    QPushButton* btnNyPris;
    QPushButton* btnEndreRabatt;
    QPushButton* btnSlettLinje;
    QPushButton* btnVareoppslag;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QCheckBox* chkVisTastatur;
    TfraTastatur* fraTastatur;

private:
    void arrange();
    QPushButton* actionButton(const QString& name, const QString& caption, QWidget* parent);
    // Runs a press; a refusal is shown and the editor stays as it was.
    void guarded(const std::function<void()>& press);
    void scanEntered();
    void findOrOther();
    void findOrder();
    void addProduct(const QString& text);
    void searchProduct();
    void complete();
    void showOrder();
    void UpdateEditorState();

    CustomerOrderEditor editor_;
    Login login_;
    Prompter& prompter_;
    QLocale locale_;
    int loginLevel_;
    bool filling_ = false;
};
