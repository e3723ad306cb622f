#pragma once

#include "backoffice/client/ApiReply.h"
#include "backoffice/client/ApiRequestThread.h"
#include "backoffice/client/ApiUrl.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

// A name fixed at compile time: an operation's path or a query parameter's name.
template <std::size_t N> struct TapiName
{
    consteval TapiName(const char (&text)[N]) { std::copy_n(text, N, chars); }
    QString toString() const { return QString::fromLatin1(chars, qsizetype(N) - 1); }

    char chars[N]{};
};

enum class TapiVerb
{
    Get,
    Post,
    Put,
    Delete
};

// What a request carries as its body besides a message: nothing at all (GET, DELETE) or an empty body.
struct TapiNoBody
{};
struct TapiEmptyBody
{};

// One query parameter: its name in the address and the type its Begin method takes (int, or an optional
// int or text that leaves no trace while empty).
template <TapiName Name, class Value> struct TapiQuery
{
    using Type = Value;
    static QString name() { return Name.toString(); }
};

namespace TapiOperationDetail {

template <class Body> struct IsMessage : std::false_type
{};
template <class Message> struct IsMessage<std::shared_ptr<Message>> : std::true_type
{};

// The arguments a request keeps: its query values in the address's order, then its message.
template <class Body, class... Query> struct Arguments
{
    using Type = std::tuple<typename Query::Type...>;
};
template <class Message> struct Arguments<std::shared_ptr<Message>>
{
    using Type = std::tuple<std::shared_ptr<Message>>;
};

} // namespace TapiOperationDetail

// One operation of the back office as a request: the path after the base address, the verb, the body (a
// message, TapiEmptyBody or TapiNoBody), the result (a message, bool, Money or an optional text) and the
// query parameters in the order they go into the address. The arguments of its Begin method are kept as
// they were given; the message is written on the request's worker.
template <TapiName Path, TapiVerb Verb, class Body, class Result, class... Query>
class TapiOperationThread final : public TapiBaseThread<Result>
{
    static constexpr bool carriesMessage = TapiOperationDetail::IsMessage<Body>::value;
    static_assert(!carriesMessage || sizeof...(Query) == 0, "an operation sends a message or query values");
    static_assert((Verb == TapiVerb::Get || Verb == TapiVerb::Delete) == std::is_same_v<Body, TapiNoBody>,
                  "GET and DELETE send no body; POST and PUT always send one");

public:
    using Arguments = typename TapiOperationDetail::Arguments<Body, Query...>::Type;

    template <class... Given>
    requires std::constructible_from<Arguments, Given...>
    explicit TapiOperationThread(const TapiClientSettings& settings, Given&&... arguments)
        : TapiBaseThread<Result>(settings)
        , fArguments(std::forward<Given>(arguments)...)
    {}

protected:
    Result ExecuteApiCall(TapiHttpClient& http) override
    {
        TapiUrl url(this->fSettings.BaseUrl, Path.toString());
        if constexpr (!carriesMessage)
            addQuery(url, std::index_sequence_for<Query...>{});
        return ReadApiReply<Result>(send(http, url));
    }

private:
    template <std::size_t... Index> void addQuery(TapiUrl& url, std::index_sequence<Index...>) const
    {
        (url.Add(Query::name(), std::get<Index>(fArguments)), ...);
    }

    QByteArray body() const
    {
        if constexpr (carriesMessage)
            return ApiRequestBody(std::get<0>(fArguments));
        else
            return QByteArray();
    }

    QByteArray send(TapiHttpClient& http, const TapiUrl& url) const
    {
        if constexpr (Verb == TapiVerb::Get)
            return http.Get(url);
        else if constexpr (Verb == TapiVerb::Delete)
            return http.Delete(url);
        else if constexpr (Verb == TapiVerb::Put)
            return http.Put(url, body());
        else
            return http.Post(url, body());
    }

    const Arguments fArguments;
};
