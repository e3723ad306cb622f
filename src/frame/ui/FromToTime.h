#pragma once

#include "frame/ui/ModalForms.h"

#include <functional>
#include <memory>

class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class TfraTastatur;

// The window that asks for a from and a to time as "hhnn". Time registration brings its own; the
// plain one below stands in until it is registered.
class FromToTimeWindow
{
public:
    virtual ~FromToTimeWindow() = default;
    // The fields are preset with the texts; true on OK, with the texts as typed.
    virtual bool execute(const QString& heading, QString& fromText, QString& toText) = 0;
};

using FromToTimeWindowFactory = std::function<std::unique_ptr<FromToTimeWindow>()>;

namespace FromToTime {
// A null factory brings back the plain window.
void setWindowFactory(FromToTimeWindowFactory factory);
std::unique_ptr<FromToTimeWindow> createWindow();

// Why the two texts cannot be taken; empty when they can. Unless anyMinute, both must fall on quarter hours.
QString refusal(const QString& fromText, const QString& toText, bool anyMinute = true);
} // namespace FromToTime

// The plain from/to time window: two four-digit fields and the numeric keypad.
class FromToTimeDialog : public TModalForm, public FromToTimeWindow
{
    Q_OBJECT

public:
    // anyMinute: "TimeLog"/"AllowCorrectedTimeIncudingMinutes"; without it the times are held to quarter
    // hours.
    explicit FromToTimeDialog(QWidget* parent = nullptr, Prompter* prompter = nullptr, bool anyMinute = true);

    bool execute(const QString& heading, QString& fromText, QString& toText) override;

    QLineEdit* meKorrigert_FraTid;
    QLineEdit* meKorrigert_TilTid;
    QLabel* lblCaption;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OKBtnClick();

    TfraTastatur* fraTastatur;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    Prompter* prompter_;
    bool anyMinute_;
};
