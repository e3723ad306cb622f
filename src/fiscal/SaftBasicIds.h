#pragma once

#include <QString>

// The code-table entries of the audit file: each entry's basicID carries its basicType, so ids stay unique
// across types (the schema keys them all together), and every reference to an entry writes the same text.
namespace SaftBasicIds {

inline const QString ArticleGroupType = QStringLiteral("04");
inline const QString LineType = QStringLiteral("05");
inline const QString TransactionType = QStringLiteral("11");
inline const QString PaymentType = QStringLiteral("12");
inline const QString EventType = QStringLiteral("13");

// The article group of products without one.
inline const QString NoArticleGroup = QStringLiteral("-100");
inline const QString SaleLine = QStringLiteral("1");
inline const QString CashSale = QStringLiteral("1");
inline const QString CreditSale = QStringLiteral("2");

inline QString basicId(const QString& basicType, const QString& id)
{
    return basicType + QLatin1Char('-') + id.trimmed();
}
inline QString articleGroup(const QString& vgrId)
{
    return basicId(ArticleGroupType, vgrId);
}
inline QString lineType(const QString& id)
{
    return basicId(LineType, id);
}
inline QString transactionType(const QString& id)
{
    return basicId(TransactionType, id);
}
inline QString paymentType(qint64 bfId)
{
    return basicId(PaymentType, QString::number(bfId));
}
inline QString eventType(qint64 ltId)
{
    return basicId(EventType, QString::number(ltId));
}

// A code of the published code lists as stored, with the leading zeros the lists give their codes
// ("4014" is "04014").
inline QString predefinedCode(const QString& stored)
{
    const QString code = stored.trimmed();
    bool digits = !code.isEmpty();
    for (const QChar c : code)
        digits = digits && c.isDigit();
    return digits && code.size() < 5 ? code.rightJustified(5, QLatin1Char('0')) : code;
}

} // namespace SaftBasicIds
