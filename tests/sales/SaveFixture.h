/*
 * Gives save tests a receipt to store, the settings to store it with and a check of the resulting
 * signature chain. fillReceipt fills the in-memory tables, saveSettings places the key file and
 * recovery folder inside the test's folder, and verifyChain reads the stored signatures back and
 * has openssl judge them. The till id 12_3 in its query combines the department and till numbers
 * from saveSettings, so they must change together. The openssl tool must be found on the path.
 */
#pragma once

#include "fiscal/SigningKey.h"
#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "sales/OrderSaver.h"
#include "sales/ReceiptTables.h"
#include "sales/SaleServices.h"
#include "support/HangGuard.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

// The shop database's number series as the save draws them, on the save's own connection.
struct SaveNumberSeries final : IReceiptNumberSeries
{
    explicit SaveNumberSeries(db::Connection& connection)
        : series(connection)
    {}
    db::NumberSeries series;
    qint64 GetID(const QString& name) override { return series.GetID(name); }
};

// A receipt of the given number, time and totals with one line and one cash payment per row asked for.
inline void fillReceipt(ReceiptTables& t, qint64 orId, const QDateTime& time, Money inkl, Money eks,
                        int lines = 1, int payments = 1)
{
    // Clears rows of an earlier receipt, so the same tables can be filled again and again.
    t.resetAll();
    t.memOrdre.append();
    t.memOrdre.setValue("Or_Id", orId);
    t.memOrdre.setValue("Or_Ku_Id", 1);
    t.memOrdre.setValue("Or_Ku_Navn", "Kontantkunde");
    t.memOrdre.setValue("Or_An_Id", "7");
    t.memOrdre.setValue("Or_Tidspunkt", time);
    t.memOrdre.setValue("Or_Status", 0);
    // Both totals are taken as given and not worked out from the lines at 10 or the payments at 5,
    // so they agree only if the caller sees to it.
    t.memOrdre.setValue("Or_TotalInklMva", QVariant::fromValue(inkl));
    t.memOrdre.setValue("Or_TotalEksMva", QVariant::fromValue(eks));
    t.memOrdre.post();
    for (int i = 0; i < lines; ++i) {
        t.memOrdrelinje.append();
        // Receipt 4567 gets the line ids 456700, 456701 and so on. Payments use the same formula,
        // so ids stay unique between receipts only up to 100 rows of each kind.
        t.memOrdrelinje.setValue("Ol_Id", orId * 100 + i);
        t.memOrdrelinje.setValue("Ol_Or_Id", orId);
        t.memOrdrelinje.setValue("Ol_Va_Id", QStringLiteral("V%1").arg(i));
        t.memOrdrelinje.setValue("Ol_Navn", QStringLiteral("Vare %1").arg(i));
        t.memOrdrelinje.setValue("Ol_Antall", QVariant::fromValue(Quantity::fromUnits(1)));
        t.memOrdrelinje.setValue("Ol_Salgspris", QVariant::fromValue(Money::fromUnits(10)));
        t.memOrdrelinje.setValue("Ol_Mvasats", QVariant::fromValue(Percent::fromWhole(25)));
        t.memOrdrelinje.post();
    }
    for (int i = 0; i < payments; ++i) {
        t.memBetalingTransaksjon.append();
        t.memBetalingTransaksjon.setValue("Bt_Id", orId * 100 + i);
        t.memBetalingTransaksjon.setValue("Bf_Id", 1);
        t.memBetalingTransaksjon.setValue("Belop", QVariant::fromValue(Money::fromUnits(5)));
        t.memBetalingTransaksjon.setValue("Vu_Id", "NOK");
        t.memBetalingTransaksjon.setValue("Kurs", QVariant::fromValue(Money::fromUnits(1)));
        t.memBetalingTransaksjon.post();
    }
}

inline SaveOrderSettings saveSettings(const QString& folder)
{
    SaveOrderSettings settings;
    // The spaces are deliberate input: the chain is looked up under 12_3, without them.
    settings.departmentNumber = QStringLiteral(" 12 ");
    settings.tillNumber = QStringLiteral("3");
    settings.signingKeyFile = QDir(folder).filePath(QStringLiteral("receipt-key.pem"));
    settings.recoveryFolder = QDir(folder).filePath(QStringLiteral("Log"));
    return settings;
}

// Every signature of the till's chain, in chain order, checked with the openssl tool against the public key
// and against the signature before it; empty when the whole chain holds.
inline QString verifyChain(db::Connection& connection, const QString& publicKeyFile,
                           const QString& workFolder)
{
    // The inner join leaves out a chain row whose receipt is missing; the check below then reports
    // a gap, unless that row was the last.
    const db::Rows rows = connection.query(QStringLiteral(
        "SELECT k.OSK_POSISJON, k.OSK_OR_ID, k.OSK_DATO, k.OSK_TID, k.OSK_TOTAL_INKL_MVA, "
        "k.OSK_TOTAL_EKS_MVA, o.OR_DIGITAL_SIGNATUR FROM ORDRE_SIGNATURKJEDE k JOIN ORDRE o ON "
        "o.OR_ID = k.OSK_OR_ID WHERE k.OSK_KASSE_ID = '12_3' ORDER BY k.OSK_POSISJON"));
    // The first receipt has no predecessor, so its signed text starts with 0 instead of a
    // signature.
    QString previous = QStringLiteral("0");
    for (int i = 0; i < rows.size(); ++i) {
        // Positions must run 1, 2, 3 without holes, so row 0 has to hold position 1.
        if (rows.value(i, "OSK_POSISJON").toLongLong() != i + 1)
            return QStringLiteral("gap before position %1").arg(i + 1);
        // Field order, separators and number formats must equal the signed text byte for byte, or
        // a good signature won't verify.
        const QString text = QStringList{previous,
                                         rows.value(i, "OSK_DATO").toString(),
                                         rows.value(i, "OSK_TID").toString(),
                                         QString::number(rows.value(i, "OSK_OR_ID").toLongLong()),
                                         rows.value(i, "OSK_TOTAL_INKL_MVA").toString(),
                                         rows.value(i, "OSK_TOTAL_EKS_MVA").toString()}
                                 .join(';');
        const QString signature = rows.value(i, "OR_DIGITAL_SIGNATUR").toString();
        const QString textFile = QDir(workFolder).filePath("signed.txt");
        const QString signatureFile = QDir(workFolder).filePath("signature.bin");
        QFile(textFile).remove();
        QFile(signatureFile).remove();
        QFile t(textFile), s(signatureFile);
        if (!t.open(QIODevice::WriteOnly) || !s.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write the check files");
        t.write(text.toUtf8());
        // The database holds the signature as Base64 text, while openssl expects the raw bytes.
        s.write(QByteArray::fromBase64(signature.toLatin1()));
        // Closing writes out the buffered bytes before openssl reads the files.
        t.close();
        s.close();
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"dgst", "-sha1", "-verify", publicKeyFile, "-signature", signatureFile, textFile});
        openssl.waitForFinished(HangGuardMs);
        // The output is checked as well as the exit code: an openssl that can't start prints
        // nothing and so counts as a failure.
        if (openssl.exitCode() != 0 || !openssl.readAllStandardOutput().contains("Verified OK"))
            return QStringLiteral("signature of receipt %1 does not verify over %2")
                .arg(rows.value(i, "OSK_OR_ID").toLongLong())
                .arg(text);
        // Linked in its Base64 form, so replacing one signature also breaks the check of the
        // receipt after it.
        previous = signature;
    }
    return {};
}
