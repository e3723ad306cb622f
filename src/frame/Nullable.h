/*
 * Wraps a value that may be missing, with a flag beside it that decides whether the value counts.
 * GetValue and the conversion to T throw when it is missing, while GetValueOrDefault answers with
 * a fallback or with NullableDefault, which can be specialised per type.
 */
#pragma once

#include "frame/Exception.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

template <typename T> struct NullableDefault
{
    static T value() { return T{}; }
};

// The zero date-time of the back office's messages: 30 December 1899, midnight.
template <> struct NullableDefault<QDateTime>
{
    static QDateTime value() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }
};

template <typename T> class TNullable
{
public:
    TNullable() = default;
    TNullable(const T& value) // NOLINT(google-explicit-constructor): a plain value converts implicitly
        : value_(value)
        , hasValue_(true)
    {}

    static TNullable Create(const T& value) { return TNullable(value); }

    const T& GetValue() const
    {
        if (!hasValue_)
            throw Exception(QStringLiteral("Invalid operation, TNullable type has no value"));
        return value_;
    }
    const T& Value() const { return GetValue(); }
    bool GetHasValue() const { return hasValue_; }
    bool HasValue() const { return hasValue_; }

    T GetValueOrDefault() const { return hasValue_ ? value_ : NullableDefault<T>::value(); }
    T GetValueOrDefault(const T& fallback) const { return hasValue_ ? value_ : fallback; }

    // Drops the flag alone; the old value stays in value_, so readers must test hasValue_ first.
    void Clear() { hasValue_ = false; }

    explicit operator T() const { return GetValue(); }

    friend bool operator==(const TNullable& left, const TNullable& right)
    {
        // Values are compared only when both sides have one. Two empty objects are equal whatever
        // they held before, and an empty one differs from one holding T{}.
        if (left.hasValue_ && right.hasValue_)
            return left.value_ == right.value_;
        return left.hasValue_ == right.hasValue_;
    }

private:
    T value_{};
    bool hasValue_ = false;
};
