/*
 * Serves a till without handheld synchronisation: the factory hands out a connection object that
 * refuses each call, so callers need no null check and treat it like a terminal that does not
 * answer.
 */
#include "frame/sidewindows/HandheldConnection.h"

#include "frame/Exception.h"

namespace {

const QString handheldNotConnected = QStringLiteral("Klarte ikke å koble til terminalen");

// Callers that start with Connect stop there. The other calls raise the same text, so skipping
// Connect gives no different result.
class RefusedHandheldConnection final : public IHandheldConnection
{
public:
    void Connect() override { throw Exception(handheldNotConnected); }
    void CopyFileFromTerminal(const QString&, const QString&) override
    {
        throw Exception(handheldNotConnected);
    }
    void DeleteFileOnTerminal(const QString&) override { throw Exception(handheldNotConnected); }
    bool FileExistsOnTerminal(const QString&) override { throw Exception(handheldNotConnected); }
    void CopyFileToTerminal(const QString&, const QString&, const Progress&) override
    {
        throw Exception(handheldNotConnected);
    }
    QDateTime GetFileDateTime(const QString&) override { throw Exception(handheldNotConnected); }
};

} // namespace

std::unique_ptr<IHandheldConnection> NoHandheldConnections::Create()
{
    return std::make_unique<RefusedHandheldConnection>();
}
