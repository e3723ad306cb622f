/*
 * Evaluates a field expression by recursive descent, computing values while reading the text from
 * left to right, without building a tree. Control starts in whole() and goes to sum(), which joins
 * terms; term() chooses between quoted text, number, parenthesis, function call and column by what
 * comes next, and re-enters sum() for parentheses and arguments. The methods share the position
 * at_, which moves past whatever has been consumed. Columns are resolved through the caller's
 * lookup, and text that does not fit the grammar raises an Exception.
 */
#include "reports/FormExpression.h"

#include "frame/Exception.h"
#include "reports/Ean13Text.h"
#include "reports/PriceFormat.h"

namespace FormExpression {

namespace {

class Evaluator
{
public:
    Evaluator(const QString& text, const ColumnLookup& column)
        : text_(text)
        , column_(column)
    {}

    QVariant whole()
    {
        // Text left over after a complete sum is an error, so "A B" raises instead of quietly
        // giving the value of A.
        QVariant value = sum();
        skipBlanks();
        if (at_ < text_.size())
            fail();
        return value;
    }

private:
    QVariant sum()
    {
        QVariant value = term();
        // A lone term keeps its own type, but "+" turns both sides into text: 1 + 2 gives "12",
        // and a null side adds nothing.
        while (take(QLatin1Char('+'))) {
            const QVariant right = term();
            value = value.toString() + right.toString();
        }
        return value;
    }

    QVariant term()
    {
        skipBlanks();
        if (at_ >= text_.size())
            fail();
        const QChar c = text_.at(at_);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            return quoted(c);
        if (c.isDigit() || c == QLatin1Char('-'))
            return number();
        if (take(QLatin1Char('('))) {
            QVariant value = sum();
            expect(QLatin1Char(')'));
            return value;
        }
        const QString name = identifier();
        if (take(QLatin1Char('(')))
            return call(name, arguments());
        if (take(QLatin1Char('.')))
            return column_(name, identifier());
        return column_(QString(), name);
    }

    QVariantList arguments()
    {
        QVariantList values;
        if (take(QLatin1Char(')')))
            return values;
        do
            values.append(sum());
        while (take(QLatin1Char(',')));
        expect(QLatin1Char(')'));
        return values;
    }

    QVariant call(const QString& name, const QVariantList& values)
    {
        const QString upper = name.toUpper();
        if (upper == PriceFormat::Name)
            return PriceFormat::evaluate(values);
        if (upper == Ean13Text::Name)
            return Ean13Text::evaluate(values);
        // Both arguments are evaluated before this point, so an unknown column in the second
        // raises even when the first has a value. Any other number of arguments falls through to
        // the unknown function message.
        if (upper == QLatin1String("IFNULL") && values.size() == 2)
            return values.at(0).isNull() ? values.at(1) : values.at(0);
        throw Exception(QStringLiteral("Ukjent funksjon i formularet: %1").arg(name));
    }

    QVariant quoted(QChar quote)
    {
        // There is no escape character: the text ends at the next quote of the same kind, so a
        // text containing ' has to stand in ".
        const qsizetype end = text_.indexOf(quote, at_ + 1);
        if (end < 0)
            fail();
        const QString value = text_.mid(at_ + 1, end - at_ - 1);
        at_ = end + 1;
        return value;
    }

    QVariant number()
    {
        // The first character is taken unchecked because term() has already seen a digit or "-"
        // there. "-5" becomes the integer -5, "12.50" stays the text "12.50", while a lone "-" and
        // "1.2.3" raise.
        const qsizetype start = at_++;
        while (at_ < text_.size() && (text_.at(at_).isDigit() || text_.at(at_) == QLatin1Char('.')))
            ++at_;
        bool ok = false;
        const QString digits = text_.mid(start, at_ - start);
        const qlonglong whole = digits.toLongLong(&ok);
        if (ok)
            return whole;
        // A decimal literal stays text so no binary fraction enters a price.
        if (digits.size() > 1 && digits.count(QLatin1Char('.')) <= 1)
            return digits;
        fail();
    }

    QString identifier()
    {
        skipBlanks();
        const qsizetype start = at_;
        while (at_ < text_.size() && (text_.at(at_).isLetterOrNumber() || text_.at(at_) == QLatin1Char('_')))
            ++at_;
        if (at_ == start)
            fail();
        return text_.mid(start, at_ - start);
    }

    bool take(QChar c)
    {
        skipBlanks();
        if (at_ < text_.size() && text_.at(at_) == c) {
            ++at_;
            return true;
        }
        return false;
    }

    void expect(QChar c)
    {
        if (!take(c))
            fail();
    }

    void skipBlanks()
    {
        while (at_ < text_.size() && text_.at(at_).isSpace())
            ++at_;
    }

    [[noreturn]] void fail() const
    {
        throw Exception(QStringLiteral("Uttrykket «%1» i formularet kan ikke leses").arg(text_));
    }

    const QString& text_;
    const ColumnLookup& column_;
    qsizetype at_ = 0;
};

} // namespace

QVariant evaluate(const QString& expression, const ColumnLookup& column)
{
    return Evaluator(expression, column).whole();
}

} // namespace FormExpression
