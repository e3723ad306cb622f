/*
 * Pins down how TNullable tells a missing value from a default one. The cases read through
 * HasValue, GetValueOrDefault, Value and the cast, then compare. Each slot builds its own objects,
 * so no order between them matters.
 */
#include "frame/Nullable.h"
#include "support/main/TestMain.h"

#include <QDateTime>
#include <QTest>

class TestNullable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newValueIsEmpty()
    {
        TNullable<int> value;
        QVERIFY(!value.HasValue());
        QCOMPARE(value.GetValueOrDefault(), 0);
        QCOMPARE(value.GetValueOrDefault(7), 7);
    }

    // The cast and Value() must both raise. The cast uses a plain try block because its message
    // text is checked too.
    void readingEmptyValueRaises()
    {
        TNullable<QString> value;
        try {
            (void)static_cast<QString>(value);
            QFAIL("no exception");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid operation, TNullable type has no value"));
        }
        QVERIFY_THROWS_EXCEPTION(Exception, (void)value.Value());
    }

    void emptyStringIsPresent()
    {
        // The braces matter: with QString() this line would declare a function instead of an
        // object.
        const TNullable<QString> emptyText(QString{});
        QVERIFY(emptyText.HasValue());
        QVERIFY(emptyText != TNullable<QString>());
    }

    void equality_data()
    {
        QTest::addColumn<TNullable<int>>("left");
        QTest::addColumn<TNullable<int>>("right");
        QTest::addColumn<bool>("equal");
        QTest::newRow("both empty") << TNullable<int>() << TNullable<int>() << true;
        // Both sides give 0 from GetValueOrDefault, so a comparison built on that alone would call
        // them equal.
        QTest::newRow("empty and zero") << TNullable<int>() << TNullable<int>(0) << false;
        QTest::newRow("zero and empty") << TNullable<int>(0) << TNullable<int>() << false;
        QTest::newRow("same value") << TNullable<int>(5) << TNullable<int>(5) << true;
        QTest::newRow("other value") << TNullable<int>(5) << TNullable<int>(6) << false;
    }
    void equality()
    {
        QFETCH(TNullable<int>, left);
        QFETCH(TNullable<int>, right);
        QFETCH(bool, equal);
        QCOMPARE(left == right, equal);
        QCOMPARE(left != right, !equal);
    }

    void textComparesWithCase()
    {
        QVERIFY(TNullable<QString>(QStringLiteral("abc")) != TNullable<QString>(QStringLiteral("ABC")));
        QVERIFY(TNullable<QString>(QStringLiteral("abc")) == TNullable<QString>(QStringLiteral("abc")));
    }

    void clearForgetsOldValue()
    {
        TNullable<double> value(2.5);
        value.Clear();
        QVERIFY(!value.HasValue());
        // The 2.5 held before Clear must not come back as the default.
        QCOMPARE(value.GetValueOrDefault(), 0.0);
    }

    void defaultDateTimeIsTheZeroDate()
    {
        const TNullable<QDateTime> value;
        // A default-constructed QDateTime is invalid, so the expected default is spelled out as a
        // real date.
        QCOMPARE(value.GetValueOrDefault(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        QCOMPARE(TNullable<bool>().GetValueOrDefault(), false);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestNullable)
#include "tst_nullable.moc"
