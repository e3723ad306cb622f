/*
 * Starts the save loop as a separate process, kills it while it saves receipts, and checks the
 * database after each kill. A round waits for a few reported commits, kills, lets the killed
 * client's last commit settle, and only then looks for incomplete receipts and follows the
 * signature chain on from where the round before stopped. The database, chain_, saved_ and random_
 * live as long as the test object, so the data rows build on one another and the totals at the end
 * of a row cover all the rounds so far.
 */
#include "fiscal/SigningKey.h"
#include "SaveFixture.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <csignal>
#include <memory>
#include <random>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <QDir>
#include <QProcess>
#include <QTest>

namespace {

// With 50 kills to a row, 200 kills give four rows, starting at 0, 50, 100 and 150. Keep the total
// a multiple of the row size: 220 would add a row that runs the full 50 and ends at kill 250.
constexpr int crashKills = 200;
constexpr int killsPerRow = 50;
// The distance between the numbers handed to successive runs: the first gets 1000, the second
// 2000, the last 200000. It keeps the runs' receipts apart as long as one run saves fewer than
// this.
constexpr qint64 receiptsPerRun = 1000;

// Verifies signatures in-process, so that the chain can be checked after every kill.
class ChainVerifier
{
public:
    explicit ChainVerifier(const QByteArray& publicKeyPem)
    {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(
            BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())), &BIO_free);
        // Text that is no public key gives null here, and verifies then answers false for
        // everything. The BIO reads the caller's bytes without copying them, which is enough
        // because it ends with the constructor.
        key_ = PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr);
    }
    ~ChainVerifier() { EVP_PKEY_free(key_); }
    // The destructor frees key_, so a copy of the pointer would be freed twice.
    ChainVerifier(const ChainVerifier&) = delete;
    ChainVerifier& operator=(const ChainVerifier&) = delete;

    // Takes the signature as raw bytes, already decoded from Base64. OpenSSL answers 1 for a
    // match, 0 for a mismatch and may answer below zero on an error, so the results are compared
    // with 1 and not tested for being non-zero.
    bool verifies(const QByteArray& text, const QByteArray& signature) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        return key_ && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha1(), nullptr, key_) == 1 &&
               EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                                size_t(signature.size()),
                                reinterpret_cast<const unsigned char*>(text.constData()),
                                size_t(text.size())) == 1;
    }

private:
    EVP_PKEY* key_ = nullptr;
};

// The till's chain checked from where the last check ended; empty when it holds to its end.
struct ChainCheck
{
    // The last position that verified and the signature found there. Before the first receipt they
    // are 0 and "0", so the first signed text begins with "0;".
    qint64 position = 0;
    QString signature = QStringLiteral("0");

    // Reads only the links after position, so a check costs as much as the receipts added since
    // the last one. On a failure it returns a description and leaves the state at the last good
    // link.
    QString continueOn(db::Connection& connection, const ChainVerifier& verifier)
    {
        const db::Rows rows = connection.query(
            "SELECT k.OSK_POSISJON, k.OSK_OR_ID, k.OSK_DATO, k.OSK_TID, k.OSK_TOTAL_INKL_MVA, "
            "k.OSK_TOTAL_EKS_MVA, o.OR_DIGITAL_SIGNATUR FROM ORDRE_SIGNATURKJEDE k JOIN ORDRE o "
            "ON o.OR_ID = k.OSK_OR_ID WHERE k.OSK_KASSE_ID = '12_3' AND k.OSK_POSISJON > ? "
            "ORDER BY k.OSK_POSISJON",
            {position});
        for (int i = 0; i < rows.size(); ++i) {
            // The join leaves out a link whose receipt is absent, and it shows up here: with
            // receipt 5 gone, the row after position 4 is 6. If the absent one is the last, the
            // comparison with the head finds it.
            if (rows.value(i, "OSK_POSISJON").toLongLong() != position + 1)
                return QStringLiteral("gap after position %1").arg(position);
            // The signature covers exact bytes, so the parts must be joined in this order and as
            // they are stored: an amount signed as 10.00 and written here as 10 would not verify.
            const QString text = QStringList{signature,
                                             rows.value(i, "OSK_DATO").toString(),
                                             rows.value(i, "OSK_TID").toString(),
                                             QString::number(rows.value(i, "OSK_OR_ID").toLongLong()),
                                             rows.value(i, "OSK_TOTAL_INKL_MVA").toString(),
                                             rows.value(i, "OSK_TOTAL_EKS_MVA").toString()}
                                     .join(';');
            const QString next = rows.value(i, "OR_DIGITAL_SIGNATUR").toString();
            if (!verifier.verifies(text.toUtf8(), QByteArray::fromBase64(next.toLatin1())))
                return QStringLiteral("signature at position %1 does not verify").arg(position + 1);
            ++position;
            // Each signature opens the next receipt's text, so a changed one breaks the link after
            // it as well.
            signature = next;
        }
        const db::Rows head =
            connection.query("SELECT SKH_POSISJON FROM SIGNATURKJEDE_HODE WHERE SKH_KASSE_ID = '12_3'");
        // A till without a head row has saved nothing, which agrees with a chain still at position
        // 0.
        const qint64 end = head.isEmpty() ? 0 : head.value(0, 0).toLongLong();
        return end == position ? QString()
                               : QStringLiteral("head at %1, chain ends at %2").arg(end).arg(position);
    }
};

int countOf(db::Connection& connection, const QString& sql)
{
    return qRound(connection.query(sql).value(0, 0).toDouble());
}

// A killed client's last commit may still be under way on a database server: taking the chain's write lock
// waits for it, so the checks see what the kill left for good.
void waitForTheKilledSave(db::Connection& connection)
{
    connection.beginTransaction();
    // The column gets its own value, so the statement matters only for the lock, and the rollback
    // gives that up with nothing changed.
    connection.exec("UPDATE SIGNATURKJEDE_HODE SET SKH_POSISJON = SKH_POSISJON WHERE SKH_KASSE_ID = '12_3'");
    connection.rollback();
}

} // namespace

// A till killed at random moments while it saves: every receipt is whole or absent, and the chain holds. The
// kills run in rows on one database, so that each row stays well inside a test function's time limit on a
// loaded machine.
class TestSaveCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        keyFile_ = QDir(database_->folder()).filePath("receipt-key.pem");
        SigningKey::GenerateKeyFile(keyFile_);
        // The public key is derived from the same file the loop is given to sign with.
        verifier_ = std::make_unique<ChainVerifier>(
            SigningKey::PublicKeyPem(SigningKey::GetPrivateKeyText(keyFile_)));
        udl_ = database_->writeDataLinkFile();
        recovery_ = QDir(database_->folder()).filePath("Log");
    }

    void everyKillLeavesWholeReceiptsAndAChainThatVerifies_data()
    {
        QTest::addColumn<int>("firstKill");
        for (int first = 0; first < crashKills; first += killsPerRow)
            QTest::addRow("kills %d-%d", first + 1, first + killsPerRow) << first;
    }

    void everyKillLeavesWholeReceiptsAndAChainThatVerifies()
    {
        QFETCH(int, firstKill);
        db::Connection& connection = database_->connection();
        for (int kill = firstKill; kill < firstKill + killsPerRow; ++kill) {
            QProcess loop;
            loop.start(QStringLiteral(LUMORA_SAVE_LOOP_PATH),
                       {udl_, keyFile_, QString::number((kill + 1) * receiptsPerRun), recovery_});
            QVERIFY2(loop.waitForStarted(HangGuardMs), qPrintable(loop.errorString()));
            // Killed once it has reported this many commits: somewhere inside the next save.
            const int commitsBeforeKill = std::uniform_int_distribution<int>(0, 2)(random_);
            QByteArray output;
            int lines = -1; // "ready" comes first
            // The output is gathered across reads because a read may end in the middle of a line.
            // "ready" and two commits make three line ends, so lines is 2. One read may also bring
            // more commits than were waited for, and lines then counts those too.
            while (lines < commitsBeforeKill) {
                QVERIFY2(loop.waitForReadyRead(HangGuardMs), qPrintable(loop.readAllStandardError()));
                output += loop.readAllStandardOutput();
                lines = int(output.count('\n')) - 1;
            }
            ::kill(pid_t(loop.processId()), SIGKILL);
            QVERIFY(loop.waitForFinished(HangGuardMs));
            // A loop that ended by itself would leave nothing to learn from the kill, so it must
            // have died from the signal.
            QCOMPARE(loop.exitStatus(), QProcess::CrashExit);
            saved_ += lines;
            waitForTheKilledSave(connection);
            // Counts the receipts that lack one of their parts: three lines, two payments and a
            // link in the chain.
            QCOMPARE(countOf(connection,
                             "SELECT COUNT(*) FROM ORDRE o WHERE (SELECT COUNT(*) FROM ORDRELINJE l "
                             "WHERE l.OL_OR_ID = o.OR_ID) <> 3 OR (SELECT COUNT(*) FROM BETALING b "
                             "WHERE b.BT_OR_ID = o.OR_ID) <> 2 OR NOT EXISTS (SELECT 1 FROM "
                             "ORDRE_SIGNATURKJEDE k WHERE k.OSK_OR_ID = o.OR_ID)"),
                     0);
            // The count above starts from ORDRE and cannot see lines or payments left without a
            // receipt; this count and the next look from the other side.
            QCOMPARE(countOf(connection,
                             "SELECT COUNT(*) FROM ORDRELINJE WHERE OL_OR_ID NOT IN (SELECT OR_ID "
                             "FROM ORDRE)"),
                     0);
            QCOMPARE(countOf(connection,
                             "SELECT COUNT(*) FROM BETALING WHERE BT_OR_ID NOT IN (SELECT OR_ID FROM "
                             "ORDRE)"),
                     0);
            const QString broken = chain_.continueOn(connection, *verifier_);
            QVERIFY2(broken.isEmpty(),
                     qPrintable(QStringLiteral("after kill %1: %2").arg(kill + 1).arg(broken)));
        }
        // Every reported commit survived the kills (more may have committed before the kill landed).
        QVERIFY(countOf(connection, "SELECT COUNT(*) FROM ORDRE") >= saved_);
        // Positions run from 1 without gaps, so the last one equals the number of receipts only if
        // each receipt has its link.
        QCOMPARE(chain_.position, qint64(countOf(connection, "SELECT COUNT(*) FROM ORDRE")));
    }

    void cleanupTestCase()
    {
        verifier_.reset();
        database_.reset();
    }

private:
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<ChainVerifier> verifier_;
    QString keyFile_;
    QString udl_;
    QString recovery_;
    // The fixed seed repeats the commit counts from run to run with the same standard library, but
    // not the moment a kill lands. A row run alone draws other counts than it does after the rows
    // before it.
    std::mt19937 random_{20240305};
    ChainCheck chain_;
    int saved_ = 0;
};

LUMORA_GUILESS_TEST_MAIN(TestSaveCrash)
#include "tst_db_savecrash.moc"
