#pragma once

#include "customers/SmsTemplates.h"

#include <functional>
#include <QDialog>

class ISmsSender;
class Prompter;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TfraTastatur;
class TfraTastaturFull;

// "Send tilpasset SMS": the customer's number and the message, written or started from a template, checked
// before the caller sends it.
class TfrmNySMSDlg : public QDialog
{
    Q_OBJECT

public:
    using TemplateLoader = std::function<QList<SmsTemplate>(int Or_Id, const QStringList* codes)>;

    TfrmNySMSDlg(Prompter& prompter, TemplateLoader templates, QWidget* parent = nullptr);

    // True when "Send SMS" was pressed on a number that passed the checks. A default message that is not
    // blank wins over the first template. Template errors reach the caller before the dialog shows.
    bool Execute(const QString& DefaultPhoneNumber, const QString& DefaultMessage, int Or_Id,
                 const QStringList* TemplateCodeList);

    // The digits of the phone field.
    QString PhoneNumber() const;
    QString SmsMessage() const;
    // When set, the number is also validated by the back office before the dialog closes.
    void SetLumoraSMS(ISmsSender* sender) { sender_ = sender; }

    QLineEdit* edTelefon;
    QComboBox* leMal;
    QPlainTextEdit* meTekst;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OKBtnClick();
    void refuse(const QString& text);

    Prompter& prompter_;
    TemplateLoader templates_;
    ISmsSender* sender_ = nullptr;
    QList<SmsTemplate> memSmsMal_;
    TfraTastatur* fraTastatur;
    TfraTastaturFull* fraTastaturFull;
};
