#pragma once

#include "frame/mainwindow/WaitingBookings.h"
#include "frame/ui/ModalForms.h"

#include <functional>
#include <memory>
#include <QPushButton>

class QTableWidget;
class QTimer;

// The list behind the status bar's "Lumora: %d venter": kind, number, since and the back office's last
// answer of each booking that waits; a logged-in clerk marks the chosen one registered or sends it again.
class TfrmLumoraVenter final : public TModalForm
{
    Q_OBJECT

public:
    // loggedIn: asks for a login when nobody is logged in; whether someone is then.
    TfrmLumoraVenter(IWaitingBookings& bookings, std::function<bool()> loggedIn, QWidget* parent = nullptr);

    QTableWidget* grdVenter;
    QPushButton* btnRegistrert;
    QPushButton* btnSendIgjen;
    QPushButton* btnLukk;

private:
    void fill();
    void decide(const std::function<void(const WaitingBooking&)>& decision);

    IWaitingBookings& bookings_;
    const std::function<bool()> loggedIn_;
    QList<WaitingBooking> shown_;
};

// The status bar's item for the bookings that wait: hidden while none does, else "Lumora: %d venter";
// looked at again every minute and after each decision; a press opens the list.
class LumoraWaitingIndicator final : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int RefreshMs = 60000;

    LumoraWaitingIndicator(std::unique_ptr<IWaitingBookings> bookings, std::function<bool()> loggedIn,
                           QWidget* parent = nullptr);

    void Refresh();
    void ShowList();

private:
    std::unique_ptr<IWaitingBookings> bookings_;
    const std::function<bool()> loggedIn_;
    QTimer* timer_;
};
