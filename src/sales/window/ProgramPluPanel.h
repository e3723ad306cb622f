#pragma once

#include <functional>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class TPlu;
namespace db {
class Connection;
}

// The program's one PLU panel: made by the first sales window with the PLU layout and loaded once, lent
// to the window that shows it and given back to the main window when that window goes.
class ProgramPluPanel : public QObject
{
    Q_OBJECT

public:
    // The panel lives on home (the main window) between loans; the text log gets the load's timings.
    ProgramPluPanel(QWidget* home, std::function<void(const QString& line)> textLog);
    ~ProgramPluPanel() override;

    // Moves the panel into the borrower's group area and binds its buttons to that sale; the first loan
    // loads it. A failing query raises, and the next loan tries again.
    TPlu& Lend(const void* borrower, QWidget& groupArea, db::Connection& connection,
               std::function<void(const QString& Va_Id, bool AskPrice)> sale);
    // Only the window that holds the panel gives it back: an older window going leaves the newer its panel.
    void GiveBack(const void* borrower);

    TPlu* Plu() const { return plu_; }
    bool IsLentTo(const void* borrower) const { return borrower_ && borrower_ == borrower; }

private:
    QPointer<QWidget> home_;
    std::function<void(const QString& line)> textLog_;
    QPointer<QWidget> panel_;
    TPlu* plu_ = nullptr;
    bool loaded_ = false;
    const void* borrower_ = nullptr;
};
