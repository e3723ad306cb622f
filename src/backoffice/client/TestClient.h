/*
 * Declares the client for the Test paths, with two ways to define an operation. The plain one is
 * an alias of TapiOperationThread, while the one with a greeting is a class of its own that
 * derives from TapiBaseThread and builds its address in ExecuteApiCall. Both use GET and give a
 * nullable string.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/client/ApiReply.h"

// The operations of the back office's Test controller.
using TapiTestTestThread = TapiOperationThread<"Test/Test", TapiVerb::Get, TapiNoBody, TNullable<QString>>;

// GET Test/WithGreeting/{greet}: the greeting travels in the path, the audience in the query.
class TapiTestPostThread final : public TapiBaseThread<TNullable<QString>>
{
public:
    // Takes the strings by value and moves them into the members, so the operation does not depend
    // on the lifetime of the caller's variables.
    TapiTestPostThread(const TapiClientSettings& settings, TNullable<QString> greet,
                       TNullable<QString> audience)
        : TapiBaseThread(settings)
        , fGreet(std::move(greet))
        , fAudience(std::move(audience))
    {}

protected:
    // Performs a GET despite the "Post" in the class name, and reads the reply as a nullable
    // string, the result type given to the base class.
    TNullable<QString> ExecuteApiCall(TapiHttpClient& http) override
    {
        TapiUrl url(fSettings.BaseUrl, QStringLiteral("Test/WithGreeting/{greet}"));
        url.SetPathParameter(QStringLiteral("Greet"), fGreet).Add(QStringLiteral("audience"), fAudience);
        return ReadApiReply<TNullable<QString>>(http.Get(url));
    }

private:
    // Both values are const: they are set in the constructor and stay fixed for the life of the
    // operation.
    const TNullable<QString> fGreet;
    const TNullable<QString> fAudience;
};

class TapiTestClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiTestTestThread> BeginTest() const;
    TapiThreadPtr<TapiTestPostThread> BeginPost(const TNullable<QString>& greet,
                                                const TNullable<QString>& audience) const;
};
