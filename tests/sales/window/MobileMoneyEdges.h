#pragma once

#include "payment/MobilePaymentDlg.h"
#include "paymentservice/PaymentClientSettings.h"
#include "peers/paymentservice/PaymentServicePeer.h"

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>
#include <QtDebug>
#include <QTest>
#include <QTimer>

// One way the stand-in payment service spoils the reply to a money call, whether the money moved or not.
struct MoneyFault
{
    QString name; // as the MONEY-EDGE line prints it
    PaymentServicePeer::Action action = PaymentServicePeer::Action::Answer;
    int httpStatus = 200;
    QByteArray body; // the reply told; empty: the play's reply (nothing without the play)
    // The till reads an envelope: an answer, though not a success (an error envelope, {}).
    bool envelope = false;
    // With the money moved, the till still reads the play's success.
    bool successWhenMoved = false;
    // The reply never ends by itself: the row's waits are shortened and the till is to end it.
    bool slow = false;
    bool cutByTill = false;
    // What the transport says of a reply that is none, or the HTTP status it names.
    QString cause;
    int causeStatus = 0;
};

// A fault of that name and shape, to be told more of.
inline MoneyFault MoneyFaultOf(const char* name, PaymentServicePeer::Action action, const QString& cause = {})
{
    MoneyFault fault;
    fault.name = QString::fromLatin1(name);
    fault.action = action;
    fault.cause = cause;
    return fault;
}

// The faults of every table: errorEnvelope is the provider's failed envelope for the first.
inline QList<MoneyFault> MoneyFaults(const QByteArray& errorEnvelope)
{
    using Action = PaymentServicePeer::Action;
    const QString lost = QStringLiteral("Forbindelsen til api service ble brutt før svaret kom");
    const QString timedOut = QStringLiteral("Timeout");
    const QString tooLarge =
        QStringLiteral("Svaret fra api service er for stort (mer enn %1 byte)")
            .arg(QLocale().toString(paymentservice::TpaymentClientSettings::DefaultMaxReplyBytes));

    MoneyFault failed = MoneyFaultOf("error-envelope", Action::Answer);
    failed.body = errorEnvelope;
    failed.envelope = true;
    MoneyFault http500 =
        MoneyFaultOf("http-500", Action::Answer, QStringLiteral("HTTP 500 Internal Server Error"));
    http500.httpStatus = 500;
    http500.causeStatus = 500;
    MoneyFault empty = MoneyFaultOf("empty-200", Action::Empty);
    empty.envelope = true;
    MoneyFault redirect = MoneyFaultOf("302-success", Action::Redirect, QStringLiteral("HTTP 302 Found"));
    redirect.causeStatus = 302;
    // Without the play the reply is an empty body, twice: {}.
    MoneyFault twice = MoneyFaultOf("twice", Action::Twice);
    twice.envelope = true;
    twice.successWhenMoved = true;
    QList<MoneyFault> endless{MoneyFaultOf("hang", Action::Hang, timedOut),
                              MoneyFaultOf("trickle", Action::Trickle, timedOut),
                              MoneyFaultOf("late", Action::Late, timedOut)};
    for (MoneyFault& fault : endless) {
        fault.slow = true;
        fault.cutByTill = true;
    }
    QList<MoneyFault> large{MoneyFaultOf("huge", Action::Huge, tooLarge),
                            MoneyFaultOf("flood", Action::Flood, tooLarge)};
    for (MoneyFault& fault : large)
        fault.cutByTill = true;
    return QList<MoneyFault>{failed,
                             http500,
                             MoneyFaultOf("dropped", Action::Drop, lost),
                             endless[0],
                             empty,
                             MoneyFaultOf("not-json", Action::NotJson,
                                          QStringLiteral("Svaret fra api service kan ikke leses")),
                             MoneyFaultOf("not-http", Action::NotHttp,
                                          QStringLiteral("Svaret fra api service er ikke gyldig HTTP")),
                             redirect,
                             endless[1],
                             endless[2],
                             twice} +
           large;
}

// The ini lines that shorten a provider's waits for a row whose reply never ends by itself.
inline QByteArray ShortWaitsIni()
{
    return "WaitMilliseconds=4000\r\nCaptureWaitMilliseconds=4000\r\nGraceMilliseconds=1000\r\n";
}

// The stand-in told to spoil the route's next reply so.
inline void TellFault(PaymentServicePeer& peer, const QString& route, const MoneyFault& fault, bool moved)
{
    PaymentServicePeer::Behaviour told;
    told.route = route;
    told.action = fault.action;
    told.play = moved;
    told.httpStatus = fault.httpStatus;
    told.body = fault.body;
    peer.tell(told);
}

// The requests to one operation ("vipps/v2/capturepayment"), in order.
inline QList<qsizetype> RequestsTo(const PaymentServicePeer& peer, const QString& route)
{
    QList<qsizetype> found;
    const QList<PaymentServicePeer::Request> requests = peer.requests();
    for (qsizetype i = 0; i < requests.size(); ++i)
        if (requests[i].target.startsWith(route + QLatin1Char('?')))
            found << i;
    return found;
}

// How the reply to the route's first request ended, once it has.
inline PaymentServicePeer::Ending EndingOfFirst(const PaymentServicePeer& peer, const QString& route)
{
    const QList<qsizetype> found = RequestsTo(peer, route);
    return found.isEmpty() ? PaymentServicePeer::Ending::Open : peer.waitForEnding(found.first());
}

// The line of the test log that shows the row's outcome at a glance.
inline void PrintMoneyEdge(const QString& peer, const QString& operation, const QString& fault, int charged,
                           int recorded)
{
    qInfo().noquote() << QStringLiteral("MONEY-EDGE %1 %2 %3 charged=%4 recorded=%5")
                             .arg(peer, operation, fault)
                             .arg(charged)
                             .arg(recorded);
}

// "Avbryt" pressed on the Vipps or Swish dialog once it waits for the service.
inline void CancelMobileDialogWhenWaiting()
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<TfrmMobilePaymentDlg*>(widget);
            if (dialog && dialog->isVisible() && dialog->lblStatus->isVisible()) {
                QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
                // Pressed while another window was modal, it did not reach the dialog: again.
                if (dialog->CancelRequested()) {
                    poll->stop();
                    poll->deleteLater();
                }
                return;
            }
        }
    });
    poll->start(20);
}
