#pragma once

#include "backoffice/model/ProductOrderMessages.h"
#include "backoffice/model/ProductOrderQueryMessages.h"
#include "frame/actionhandlers/ReusedWindows.h"
#include "frame/db/MemTable.h"
#include "frame/ui/Generic.h"

#include <functional>
#include <memory>
#include <optional>
#include <QLocale>

class IniAccess;
class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TfraTastatur;
namespace db {
class Connection;
class MemTableModel;
} // namespace db

// What the display-product window reaches of the till and the back office.
struct VisningsordreServices
{
    db::Connection& connection;
    const IniAccess& ini;
    Prompter& prompter;
    // The login window; the employee's number and name.
    std::function<std::optional<QPair<QString, QString>>(int level, const QString& suggested,
                                                         QWidget* parent)>
        login;
    // The back office's customer that holds the display stock; none when its settings do not name one.
    std::function<TNullable<int>()> displayCustomerId;
    // The till's own customer in the back office.
    std::function<TNullable<int>()> posInternalCustomerId;
    // Each raises when its request fails or is cancelled.
    std::function<IapiProductOrderQueryResponse(const IapiProductOrderQueryRequest&)> query;
    std::function<IapiDisplayProductOrderResponseDto(const IapiDisplayProductOrderRequestDto&)> save;
    // The shop's product search; the chosen product number.
    std::function<std::optional<QString>(QWidget* parent)> chooseProduct;
    // The quantity dialog, sign change and zero allowed.
    std::function<std::optional<Quantity>(Quantity current, QWidget* parent)> changeQuantity;
    QLocale locale = QLocale();
};

// "Visningsvarer": the products the shop keeps on display with their quantities, loaded from the back
// office's display-product order and saved back to it when closed. Modeless, one at a time; frees itself
// when closed.
class TfrmVisningsordre : public TfrmGeneric, public IEmployeeWindow
{
    Q_OBJECT

public:
    explicit TfrmVisningsordre(VisningsordreServices services, QWidget* parent = nullptr);
    ~TfrmVisningsordre() override;

    // Raises when the lines cannot be loaded; the window is then not shown.
    void Execute(const QString& An_Id) override;
    QObject& Lifetime() override { return *this; }

    void LoadVisningsordre();
    void FindItem(const QString& Va_Id);
    void SaveVisningsordre();

    db::MemTable memOrdrelinje;
    // The back office's line numbers to delete at the next save.
    QList<int> memDelete;

    QLineEdit* edVa_Id;
    QTableView* dbgOrdrelinje;
    TfraTastatur* fraTastatur;
    QLabel* lblMinQty;
    QPushButton* btnDelete;
    QPushButton* btnSearch;
    QPushButton* bbtnEditQty;
    QPushButton* btnEditLine;
    QPushButton* bbtnClose;
    QPushButton* sBtnLinesUp;
    QPushButton* sBtnLinesDown;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool CheckLogin(const QString& An_Id);
    std::optional<Quantity> quantityFor(const QString& proposed);
    void post();
    void searchProduct();
    void deleteCurrentLine(bool ask);
    void changeCurrentQuantity();
    void changeCurrentLine();
    QPushButton* addButton(const QString& caption, const char* name, const std::function<void()>& handler);
    void guarded(const std::function<void()>& handler);
    void refresh();
    void moveLine(int step);

    VisningsordreServices s_;
    std::unique_ptr<db::MemTableModel> model_;
    QString An_Id_;
    QString An_Navn_;
    int ShowOrderMinQty = 0;
    bool IsEdited = false;
    bool IsLoading = false;
};
