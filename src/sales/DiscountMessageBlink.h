#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// The discount message under the scan field: while it is on it alternates with the scan prompt every
// five seconds; switched off it goes at once. The window shows what this holds when it changes.
class DiscountMessageBlink : public QObject
{
    Q_OBJECT

public:
    static constexpr int Interval = 5000;

    // The message shown is read each time it appears, so it follows the receipt.
    explicit DiscountMessageBlink(const QString& DiscountMessage, QObject* parent = nullptr);

    void SetDiscountMessageVisible(bool Value);
    void timDiscountMsgTimer();

    bool messageVisible() const { return messageVisible_; }
    QString messageText() const { return shownText_; }
    // The prompt "Scan eller tast" and the barcode picture.
    bool scanPromptVisible() const { return !messageVisible_; }
    static QString scanPrompt() { return QStringLiteral("Scan eller tast"); }
    const QTimer& timer() const { return timDiscountMsg; }

Q_SIGNALS:
    void changed();

private:
    const QString& message_;
    QTimer timDiscountMsg;
    int tag_ = 0;
    bool messageVisible_ = false;
    QString shownText_;
};
