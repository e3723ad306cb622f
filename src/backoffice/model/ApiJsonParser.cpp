/*
 * Turns the UTF-8 text of a reply into an ApiJsonValue tree, with nlohmann's SAX parser calling a
 * builder for each piece it reads. A value goes into the innermost open container, or becomes the
 * root when none is open. Containers are attached to their parent while still empty and filled
 * afterwards through the pointer kept on the stack. A callback that returns false stops the
 * parsing, and parse then throws with the failure text the builder kept.
 */
#include "backoffice/model/ApiJsonParser.h"

#include "frame/Exception.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <string>
#include <vector>

namespace ApiJsonParser {

namespace {

using Json = nlohmann::json;

// The parser hands over a number's text with the C library's decimal point, a comma under a Norwegian
// locale; the wire's own point is put back and the value read without the locale.
ApiJsonValue floatOf(const std::string& lexed, double lexedValue)
{
    std::string text = lexed;
    for (char& c : text) {
        // What is not a digit, a sign or an exponent letter can only be the decimal point, so
        // "12,5" becomes "12.5".
        if ((c < '0' || c > '9') && c != '-' && c != '+' && c != 'e' && c != 'E')
            c = '.';
    }
    // from_chars leaves its target alone when the number is out of range, as for 1e-400, so the
    // lexer's value stands in that case.
    double value = lexedValue;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return ApiJsonValue::numberText(QString::fromLatin1(text.data(), qsizetype(text.size())), value);
}

// Builds the value tree from the parser's events; the key of each open object waits on the stack.
class TreeBuilder
{
public:
    ApiJsonValue result() const { return root_; }
    QString failure() const { return failure_; }

    bool null() { return put(ApiJsonValue()); }
    bool boolean(bool value) { return put(ApiJsonValue::boolean(value)); }
    bool number_integer(Json::number_integer_t value) { return put(ApiJsonValue::integer(value)); }
    bool number_unsigned(Json::number_unsigned_t value)
    {
        return put(ApiJsonValue::integerText(QString::number(value), qint64(value), double(value)));
    }
    // An integer too large for 64 bits arrives here as well, and its text still keeps all its
    // digits.
    bool number_float(Json::number_float_t value, const Json::string_t& text)
    {
        return put(floatOf(text, value));
    }
    bool string(Json::string_t& text) { return put(ApiJsonValue::string(QString::fromStdString(text))); }
    bool binary(Json::binary_t&) { return false; }

    bool start_object(std::size_t)
    {
        auto object = ApiJsonObject::create();
        // Attached before it is opened, because put adds to the top of the stack: opened first,
        // the object would be added to itself.
        if (!put(ApiJsonValue::object(object)))
            return false;
        return open(Open{object, nullptr, {}});
    }
    bool key(Json::string_t& name)
    {
        // The key stays here while a nested container is open above it, until the next key of the
        // same object replaces it.
        stack_.back().key = QString::fromStdString(name);
        return true;
    }
    bool end_object()
    {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t)
    {
        auto array = ApiJsonArray::create();
        if (!put(ApiJsonValue::array(array)))
            return false;
        return open(Open{nullptr, array, {}});
    }
    bool end_array()
    {
        stack_.pop_back();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&)
    {
        failure_ = QStringLiteral("The reply is not valid JSON: error at byte %1").arg(position);
        return false;
    }

private:
    struct Open
    {
        ApiJsonObjectPtr object;
        ApiJsonArrayPtr array;
        QString key;
    };

    bool open(Open container)
    {
        // Checked before the push: 512 containers may be open at once, and the 513th ends the
        // parsing.
        if (int(stack_.size()) >= MaxDepth) {
            failure_ = QStringLiteral("The reply is nested deeper than %1 levels").arg(MaxDepth);
            return false;
        }
        stack_.push_back(std::move(container));
        return true;
    }

    bool put(ApiJsonValue value)
    {
        if (stack_.empty())
            root_ = std::move(value);
        else if (stack_.back().object)
            stack_.back().object->add(stack_.back().key, std::move(value));
        else
            stack_.back().array->append(std::move(value));
        return true;
    }

    ApiJsonValue root_;
    std::vector<Open> stack_;
    QString failure_;
};

} // namespace

ApiJsonValue parse(const QByteArray& utf8)
{
    TreeBuilder builder;
    // Text after the first complete value counts as an error too, so "1 2" fails although "1"
    // alone is accepted.
    const bool complete = Json::sax_parse(utf8.cbegin(), utf8.cend(), &builder);
    if (!complete) {
        throw Exception(builder.failure().isEmpty() ? QStringLiteral("The reply is not valid JSON")
                                                    : builder.failure());
    }
    return builder.result();
}

} // namespace ApiJsonParser
