#include "frame/sidewindows/HandheldConnection.h"

#include "frame/Exception.h"

namespace {

const QString notConnected = QStringLiteral("Klarte ikke å koble til terminalen");

class RefusedHandheldConnection final : public IHandheldConnection
{
public:
    void Connect() override { throw Exception(notConnected); }
    void CopyFileFromTerminal(const QString&, const QString&) override { throw Exception(notConnected); }
    void DeleteFileOnTerminal(const QString&) override { throw Exception(notConnected); }
    bool FileExistsOnTerminal(const QString&) override { throw Exception(notConnected); }
    void CopyFileToTerminal(const QString&, const QString&, const Progress&) override
    {
        throw Exception(notConnected);
    }
};

} // namespace

std::unique_ptr<IHandheldConnection> NoHandheldConnections::Create()
{
    return std::make_unique<RefusedHandheldConnection>();
}
