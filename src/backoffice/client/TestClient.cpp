/*
 * Begins the two test operations, one without input and one with two nullable strings.
 */
#include "backoffice/client/TestClient.h"

TapiThreadPtr<TapiTestTestThread> TapiTestClient::BeginTest() const
{
    return Begin<TapiTestTestThread>();
}

TapiThreadPtr<TapiTestPostThread> TapiTestClient::BeginPost(const TNullable<QString>& greet,
                                                            const TNullable<QString>& audience) const
{
    // The order has to match the constructor of TapiTestPostThread, greeting before audience; both
    // have the same type, so a swap would compile.
    return Begin<TapiTestPostThread>(greet, audience);
}
