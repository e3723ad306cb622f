#pragma once

#include "frame/ui/Generic.h"

#include <functional>
#include <QString>

class IWorkerThread;
class Prompter;
class QPushButton;
class QTableWidget;
class TAvdelingSokThread;
class TThreadList;

// What the department search reaches beyond its window.
struct AvdelingSokServices
{
    Prompter& prompter;
    // The full path of Lumora.UDL.
    QString backOfficeFile;
    // The main window's thread list and its end-of-thread handler, which the search thread reaches.
    TThreadList& threadList;
    std::function<void(IWorkerThread& thread)> syncThreadDone = {};
};

// "Søk etter kunde" over the departments of the back office: the list comes from a search thread, and the
// department chosen with "Velg" is the caller's.
class TfrmAvdelingSok : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmAvdelingSok(AvdelingSokServices services, QWidget* parent = nullptr);

    qint64 SelectedCustomerID() const { return FSelectedCustomerID; }
    const QString& SelectedDepartmentID() const { return FSelectedDepartmentID; }
    const QString& SelectedDepartmentName() const { return FSelectedDepartmentName; }

    QTableWidget* cxGridAvdeling;
    QPushButton* btnUp;
    QPushButton* btnPageUp;
    QPushButton* btnPageDown;
    QPushButton* btnDown;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnHelp;

protected:
    void FormShow() override;

private:
    void searchDone(TAvdelingSokThread& thread);
    void move(int rows);
    void refreshButtons();
    void OKBtnClick();

    AvdelingSokServices s_;
    TAvdelingSokThread* AAvdelingSokThread = nullptr;
    qint64 FSelectedCustomerID = 0;
    QString FSelectedDepartmentID;
    QString FSelectedDepartmentName;
    bool started_ = false;
};
