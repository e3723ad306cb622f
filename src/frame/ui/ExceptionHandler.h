#pragma once

#include "frame/ui/ModalForms.h"

#include <functional>

class QLabel;
class QPushButton;

// The window that shows an error no screen handled; the window that raised it stays open.
class TfraExceptionHandler : public TModalForm
{
    Q_OBJECT

public:
    explicit TfraExceptionHandler(QWidget* parent = nullptr);

    void SetMessage(const QString& message);
    QString Message() const;

    // Shows the error modally in front of the active window and frees the window again.
    static void ShowError(const QString& message);
    // Runs a control's handler; an error it raises is shown here and the program goes on.
    static void Guard(const std::function<void()>& handler);

private:
    QLabel* lblMsg;
    QPushButton* OKBtn;
};
