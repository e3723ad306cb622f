/*
 * Checks how THttpReplyReader judges a reply's bytes: whole, still open, too large or not HTTP. A
 * table gives the bytes, whether the connection then closes, and the expected outcome, status and
 * body. The test feeds them to a reader in one piece and to a fresh one byte by byte, and both
 * must agree.
 */
#include "paymentservice/HttpReplyReader.h"
#include "support/main/TestMain.h"

#include <QTest>

using namespace paymentservice;

namespace {

constexpr qint64 Limit = 16;

// The refusals are asked about before completeness, so a refused reply is reported as such
// whatever Complete() says.
QString outcomeOf(const THttpReplyReader& reader)
{
    if (reader.Malformed())
        return QStringLiteral("not HTTP");
    if (reader.TooLarge())
        return QStringLiteral("too large");
    return reader.Complete() ? QStringLiteral("whole") : QStringLiteral("open");
}

} // namespace

// What counts as an HTTP/1.x reply, and where a reply's size is refused, whole or a byte at a time. The
// limit is 16 bytes of body.
class TestHttpReplyReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        const QByteArray ok("HTTP/1.1 200 OK\r\n");
        const QByteArray full(Limit, 'x');
        QTest::newRow("sized") << ok + "Content-Length: 2\r\n\r\n{}" << false << "whole" << 200
                               << QByteArray("{}");
        // The body ends at its declared 2 bytes; what follows belongs to no part of this reply.
        QTest::newRow("sized, more after it") << ok + "Content-Length: 2\r\n\r\n{}HTTP/1.1 200 OK" << false
                                              << "whole" << 200 << QByteArray("{}");
        // A 204 reply has no body by definition, so it is whole at the end of its head, without a
        // length and without the connection closing.
        QTest::newRow("to the end, HTTP/1.0 without reason")
            << QByteArray("HTTP/1.0 204\r\n\r\n") << false << "whole" << 204 << QByteArray();
        QTest::newRow("to the end of the connection")
            << ok + "\r\n{}" << true << "whole" << 200 << QByteArray("{}");
        // Without a length or chunks the end of the connection alone marks the end of the body, so
        // the same bytes stay open until Closed() is called.
        QTest::newRow("to the end, not yet") << ok + "\r\n{}" << false << "open" << 200 << QByteArray();
        // The 100 reply is skipped, and status and body come from the reply after it.
        QTest::newRow("after an interim reply")
            << "HTTP/1.1 100 Continue\r\n\r\n" + ok + "Content-Length: 0\r\n\r\n"
            << false << "whole" << 200 << QByteArray();
        QTest::newRow("chunked") << ok + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n"
                                 << false << "whole" << 200 << QByteArray("{}");
        QTest::newRow("sized at the limit")
            << ok + "Content-Length: 16\r\n\r\n" + full << false << "whole" << 200 << full;
        // The declared 17 is enough to refuse the reply before a single body byte arrives.
        QTest::newRow("declared past the limit") << ok + "Content-Length: 17\r\n\r\n"
                                                 << false << "too large" << 200 << QByteArray();
        QTest::newRow("to the end, at the limit") << ok + "\r\n" + full << true << "whole" << 200 << full;
        // The 17th byte is refused as it comes, without waiting for the connection to close.
        QTest::newRow("to the end, past the limit")
            << ok + "\r\n" + full + "x" << false << "too large" << 200 << QByteArray();
        // Chunk sizes are hexadecimal, so 11 means 17 bytes, one past the limit.
        QTest::newRow("chunk declared past the limit") << ok + "Transfer-Encoding: chunked\r\n\r\n11\r\n"
                                                       << false << "too large" << 200 << QByteArray();
        // Either chunk fits alone, but 9 + 8 = 17 passes the limit, so the sizes must be added up.
        QTest::newRow("chunks past the limit")
            << ok + "Transfer-Encoding: chunked\r\n\r\n9\r\n123456789\r\n8\r\n12345678\r\n"
            << false << "too large" << 200 << QByteArray();
        // The head has a bound of its own, or a header without an end would grow forever. The
        // status stays 0 because the head was not finished.
        QTest::newRow("head that never ends")
            << ok + "X-Long: " + QByteArray(64 * 1024, 'x') << false << "too large" << 0 << QByteArray();
        // The status line was good, so the status is known even though the length makes the reply
        // unusable.
        QTest::newRow("length not a number")
            << ok + "Content-Length: 2x\r\n\r\n{}" << false << "not HTTP" << 200 << QByteArray();
        QTest::newRow("length negative") << ok + "Content-Length: -1\r\n\r\n"
                                         << false << "not HTTP" << 200 << QByteArray();
        QTest::newRow("chunk size not a number") << ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\n"
                                                 << false << "not HTTP" << 200 << QByteArray();
        QTest::newRow("no status number")
            << QByteArray("HTTP/1.1 OK\r\n\r\n{}") << true << "not HTTP" << 0 << QByteArray();
        // A status must have exactly three digits: both 20 and 2000 are refused, and the status
        // stays 0.
        QTest::newRow("status of two digits")
            << QByteArray("HTTP/1.1 20 OK\r\n\r\n") << true << "not HTTP" << 0 << QByteArray();
        QTest::newRow("status of four digits")
            << QByteArray("HTTP/1.1 2000 OK\r\n\r\n") << true << "not HTTP" << 0 << QByteArray();
        QTest::newRow("HTTP/2") << QByteArray("HTTP/2 200 OK\r\n\r\n") << true << "not HTTP" << 0
                                << QByteArray();
        QTest::newRow("another protocol")
            << QByteArray("ICY 200 OK\r\n\r\n") << true << "not HTTP" << 0 << QByteArray();
    }
    void read()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, closed);
        QFETCH(QString, outcome);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // Feeding single bytes splits the reply at every possible place, such as between CR and LF
        // or inside a chunk size. It also goes on adding bytes after the reader has reached its
        // verdict, which must not change it.
        for (const bool byteByByte : {false, true}) {
            THttpReplyReader reader(Limit);
            if (byteByByte) {
                for (const char byte : std::as_const(bytes))
                    reader.Add(QByteArray(1, byte));
            } else {
                reader.Add(bytes);
            }
            if (closed)
                reader.Closed();
            QCOMPARE(outcomeOf(reader), outcome);
            QCOMPARE(reader.Status(), status);
            // The body is compared for a whole reply alone; the table's empty body in the other
            // rows is just a filler.
            if (reader.Complete())
                QCOMPARE(reader.Body(), body);
        }
    }
};

LUMORA_TEST_MAIN(TestHttpReplyReader)
#include "tst_httpreplyreader.moc"
