#pragma once

#include <memory>
#include <utility>

#include <QList>
#include <QString>

class ApiJsonArray;
class ApiJsonObject;
using ApiJsonArrayPtr = std::shared_ptr<ApiJsonArray>;
using ApiJsonObjectPtr = std::shared_ptr<ApiJsonObject>;

// One JSON value of a back-office message. Numbers keep the text they were written with, so that amounts
// travel exactly; arrays and objects are shared, as a message may hold a free JSON object by reference.
class ApiJsonValue
{
public:
    enum class Type
    {
        Null,
        Boolean,
        Integer,
        Number,
        String,
        Array,
        Object
    };

    ApiJsonValue() = default; // null

    static ApiJsonValue boolean(bool value);
    static ApiJsonValue integer(qint64 value);
    // An integer as a text gave it; lowBits holds its value, or its low 64 bits beyond the signed range.
    static ApiJsonValue integerText(QString digits, qint64 lowBits, double value);
    // Written in the messages' general form (up to 15 significant digits); raises for NaN and infinity.
    static ApiJsonValue number(double value);
    // An exact decimal: the text is written as it stands.
    static ApiJsonValue numberText(QString digits, double value);
    static ApiJsonValue string(QString text);
    static ApiJsonValue array(ApiJsonArrayPtr items);
    static ApiJsonValue object(ApiJsonObjectPtr members);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isNumeric() const { return type_ == Type::Integer || type_ == Type::Number; }

    bool toBool() const { return boolean_; }
    qint64 toInteger() const { return integer_; }
    double toDouble() const { return number_; }
    // A string's characters; a number's digits as written; true, false, null; compact JSON for arrays and
    // objects.
    QString text() const;
    const ApiJsonArrayPtr& toArray() const { return array_; }
    const ApiJsonObjectPtr& toObject() const { return object_; }

private:
    Type type_ = Type::Null;
    bool boolean_ = false;
    qint64 integer_ = 0;
    double number_ = 0.0;
    QString text_;
    ApiJsonArrayPtr array_;
    ApiJsonObjectPtr object_;
};

class ApiJsonArray
{
public:
    static ApiJsonArrayPtr create() { return std::make_shared<ApiJsonArray>(); }

    void append(ApiJsonValue value) { items_.append(std::move(value)); }
    const QList<ApiJsonValue>& items() const { return items_; }
    qsizetype size() const { return items_.size(); }

private:
    QList<ApiJsonValue> items_;
};

// Members keep the order in which they were added, which is the order on the wire.
class ApiJsonObject
{
public:
    using Member = std::pair<QString, ApiJsonValue>;

    static ApiJsonObjectPtr create() { return std::make_shared<ApiJsonObject>(); }

    void add(const QString& name, ApiJsonValue value) { members_.append({name, std::move(value)}); }
    // Replaces the first member of that name, or adds one at the end.
    void set(const QString& name, ApiJsonValue value);
    // The first member of that name; null when there is none.
    const ApiJsonValue* find(const QString& name) const;
    const QList<Member>& members() const { return members_; }
    qsizetype size() const { return members_.size(); }

private:
    QList<Member> members_;
};
