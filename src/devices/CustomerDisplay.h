#pragma once

#include "devices/SerialHardware.h"

#include <QDateTime>
#include <QList>
#include <QTimer>

class IAdvertLines;
class OposLineDisplay;

// A message waiting in the display's queue until its time.
struct TCustomerDisplayMessage
{
    QString s1;
    QString s2;
    QDateTime DisplayTime;
};

// The customer's two-line, 20-column display, on a serial line (often the printer's) or OPOS, with a queue
// of messages shown at their time and a copy of the lines on the advert screen.
class TCustomerDisplay : public TSerialHardware
{
    Q_OBJECT
public:
    TCustomerDisplay(THardware& owner, const QString& AConfigurationFileName, const QString& SectionKey);
    ~TCustomerDisplay() override;

    const QString& OPosLogicalName() const { return OPosLogicalName_; }
    void SetOPosLogicalName(const QString& name);
    OposLineDisplay* OposDisplay() const { return oposDisplay_; }
    void SetAdvertDisplay(IAdvertLines* advert) { advert_ = advert; }

    void DisplayText(const QString& s1, const QString& s2, const QString& s3, const QString& s4,
                     bool UseRightText);
    void DisplayText(const QString& s1, const QString& s2);
    void DisplayText(const QString& s1, const QString& s2, const QDateTime& DisplayTime);
    void ClearDisplay();
    void InitDisplay();
    void SetPreferredCodePage();
    void ClearMessageQueue();
    void GetWelcomeMsg(QString& s1, QString& s2) const;

    const QList<TCustomerDisplayMessage>& Queue() const { return queue_; }
    // One tick of the queue timer: the oldest message that is due is shown.
    void ShowNextDueMessage();

    // A left and a right text in one 20-character line, each cut to 10.
    static QString LineOf(const QString& left, const QString& right);
    // Æ, Ø, Å and their small letters as the display's character set has them.
    static QByteArray ToDisplayCharset(const QString& line);

private:
    void showLines(const QString& line1, const QString& line2, bool mapLetters);

    QString OPosLogicalName_;
    OposLineDisplay* oposDisplay_ = nullptr;
    IAdvertLines* advert_ = nullptr;
    QString welcome1_;
    QString welcome2_;
    QList<TCustomerDisplayMessage> queue_;
    QTimer queueTimer_;
};
