#pragma once

#include <concepts>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <QString>
#include <string>
#include <vector>

class QObject;
class QVariant;

// The JSON value of one log argument; objects keep their members in the order they were added.
using TJsonValue = nlohmann::ordered_json;

// One value of an event, shared and never changed once made. Written in plain lists for the holes of a
// message template: integers, floating-point numbers, booleans, texts and characters, each becoming the
// JSON value of its kind. The JSON library stays out of this header: every file that logs includes it.
class TLogValue
{
public:
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
        TLogValue(T number) // NOLINT(google-explicit-constructor): values are written in plain lists
        : json_(integerJson(number))
    {}
    template <std::floating_point T>
    TLogValue(T number) // NOLINT(google-explicit-constructor)
        : json_(numberJson(static_cast<double>(number)))
    {}
    TLogValue(bool flag);               // NOLINT(google-explicit-constructor)
    TLogValue(char character);          // NOLINT(google-explicit-constructor)
    TLogValue(QChar character);         // NOLINT(google-explicit-constructor)
    TLogValue(const QString& text);     // NOLINT(google-explicit-constructor)
    TLogValue(const char* text);        // NOLINT(google-explicit-constructor): UTF-8
    TLogValue(const std::string& text); // NOLINT(google-explicit-constructor): UTF-8

    explicit TLogValue(const TJsonValue& json);

    // A pointer would otherwise turn silently into a boolean.
    TLogValue(const void*) = delete;

    const TJsonValue& json() const { return *json_; }

private:
    using Json = std::shared_ptr<const TJsonValue>;

    template <std::integral T> static Json integerJson(T number)
    {
        if constexpr (std::is_signed_v<T>)
            return signedJson(number);
        else
            return unsignedJson(number);
    }
    static Json signedJson(qint64 number);
    static Json unsignedJson(quint64 number);
    static Json numberJson(double number);

    Json json_;
};

using TLogValues = std::vector<TLogValue>;

// A plain value that is neither a JSON value, a variant nor an object.
template <typename T>
concept PlainLogValue = std::constructible_from<TLogValue, const T&> && !std::same_as<T, TJsonValue> &&
                        !std::same_as<T, QVariant> && !std::is_pointer_v<T>;

namespace LogJson {

TJsonValue fromText(const QString& text);

// The JSON value that fits the variant's type; an invalid or null variant gives null.
TJsonValue fromVariant(const QVariant& value);

// An object with one member per property the object's class declares (QObject's own left out).
TJsonValue fromObject(const QObject* object);

} // namespace LogJson
