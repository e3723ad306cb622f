#pragma once

#include <QDialog>

class Connectable;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// Connects to a second database, trying a few times, while the user can give up.
class TfrmLumoraConnectDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmLumoraConnectDlg(QWidget* parent = nullptr);

    // True when the connection is open at the end.
    bool Execute(Connectable& AConnection);

    int ConnectTryCount = 3;
    bool Cancelled() const { return fCancelled; }

    // The pause after a failed attempt; tests shorten it.
    static void setRetryPause(int milliseconds);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tmrConnectTimer();
    static void pause(int milliseconds);

    Connectable* connection_ = nullptr;
    QLabel* lblConnecting;
    QLabel* lblAttempt;
    QLabel* lblError;
    QProgressBar* aniConnect;
    QPushButton* CancelBtn;
    QTimer* tmrConnect;
    bool fCancelled = false;
};
