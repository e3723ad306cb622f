/*
 * Fills in and confirms a modal window from inside its own event loop, since the code that opens
 * it blocks until it closes. Call the function before opening the window: the zero timer fires
 * once the modal loop runs, and then finds it as the active modal widget.
 */
#pragma once

#include "payment/HentVoucher.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

// Types the voucher's number (and its confirmation when it is short) into the look-up window once it shows,
// and confirms it.
inline void typeIntoVoucherWindow(const QString& number, const QString& confirmation)
{
    QTimer::singleShot(0, [number, confirmation] {
        auto* window = qobject_cast<TfrmHentVoucher*>(QApplication::activeModalWidget());
        QVERIFY(window);
        // A failed QVERIFY or QCOMPARE merely leaves this lambda; without the guard the window
        // would stay open and the test would hang.
        const auto closeOnFailure = qScopeGuard([window] {
            if (window->isVisible())
                window->reject();
        });
        const QList<QLineEdit*> fields =
            window->findChildren<QLineEdit*>(QRegularExpression("^ed_(Ga|Tg)_ID2?$"));
        QCOMPARE(fields.size(), 2);
        // The confirmation field is the one whose name ends in 2, so the order findChildren
        // returns does not matter.
        QLineEdit* numberField = fields.at(0)->objectName().endsWith('2') ? fields.at(1) : fields.at(0);
        QLineEdit* confirmationField = numberField == fields.at(0) ? fields.at(1) : fields.at(0);
        QTest::keyClicks(numberField, number);
        QTest::keyClick(numberField, Qt::Key_Return);
        if (!confirmation.isEmpty()) {
            QTest::keyClicks(confirmationField, confirmation);
            QTest::keyClick(confirmationField, Qt::Key_Return);
        }
        auto* ok = window->findChild<QPushButton*>(QStringLiteral("OKBtn"));
        QVERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
}
