#pragma once

#include "sales/PluPanel.h"

#include <functional>
#include <QList>
#include <QObject>

class QPushButton;
class QWidget;
class Registry;
namespace db {
class Connection;
}

// TPlu: the PLU panel of the main window, lent to the sales screen that shows it.
class TPlu : public QObject
{
    Q_OBJECT

public:
    // Settings of the current user under "\Software\Stravik\LumoraPos\Classes\TPlu".
    TPlu(QObject* owner, QWidget* buttonParent, Registry* registry = nullptr);

    void SetADOConnection(db::Connection* connection) { ADOConnection = connection; }
    void SetButtonParent(QWidget* parent);
    QString FloatFormat = QStringLiteral("0.00");
    int StdButtonHeight = 49;
    int StdButtonHorzSpace = 5;
    int ButtonFontSize = 0;
    // The sale the panel serves: its product-number field and FindItem; empty without a sale.
    std::function<void(const QString& Va_Id, bool AskPrice)> AfrmOrdre;
    // The main window's text log.
    std::function<void(const QString&)> AddToLogFile;

    // Loads, shows and presses the default group, each timed into the text log.
    void Execute();
    void LoadInitialData();
    void Showbuttons();
    void DisplayDefaultPlu();
    // Raises "Fant ikke TPluItem" for a tag that is no item.
    void DoOnClick(int tag);

    const PluPanel& Panel() const { return panel_; }
    QPushButton* ButtonOf(int item) const { return buttons_.value(item); }

private:
    void showGroup(int pluId);

    QWidget* ButtonParent;
    db::Connection* ADOConnection = nullptr;
    PluPanel panel_;
    QList<QPushButton*> buttons_;
};
