/*
 * Converts form templates between their text file and the FormTemplate structure. Reading goes
 * line by line through TemplateReader: a header in brackets selects the current section, and each
 * key=value line after it is stored in that section's part of the form. text() is the counterpart
 * and writes the same headers, keys and names, so a key or value added on one side needs the other
 * as well. Any line the reader does not understand raises an Exception with the file name and the
 * line number, which comes from the shared counter line_.
 */
#include "reports/FormTemplate.h"

#include "frame/Exception.h"
#include "frame/WholeFile.h"

#include <QFile>

namespace {

const QString FormHeader = QStringLiteral("[Form]");
const QString DataSetHeader = QStringLiteral("[DataSet]");
const QString BandHeader = QStringLiteral("[Detail]");
const QString FieldHeader = QStringLiteral("[Field]");

// These spellings are the file format: named() reads them and nameOf() writes them. Changing one
// makes existing files that use it unreadable. The first entry of each list doubles as nameOf()'s
// fallback, so the order matters too.
const QList<std::pair<FormConnection, QString>> ConnectionNames{{FormConnection::Selection, "Utvalg"},
                                                                {FormConnection::Shop, "LumoraPOS"},
                                                                {FormConnection::BackOffice, "Lumora"}};
const QList<std::pair<FormFieldKind, QString>> KindNames{{FormFieldKind::Text, "Text"},
                                                         {FormFieldKind::Label, "Label"},
                                                         {FormFieldKind::Ean13, "Ean13"},
                                                         {FormFieldKind::Image, "Image"}};
const QList<std::pair<Qt::Alignment, QString>> AlignNames{
    {Qt::AlignLeft, "Left"}, {Qt::AlignHCenter, "Center"}, {Qt::AlignRight, "Right"}};

// Compares for exact equality and falls back to the first name. An alignment combined with another
// flag, such as right with vertical centre, matches no entry and is written as "Left".
template <typename T> QString nameOf(const QList<std::pair<T, QString>>& names, T value)
{
    for (const auto& [v, name] : names)
        if (v == value)
            return name;
    return names.first().second;
}

QString number(qreal value)
{
    // Ten significant digits hide binary rounding, so 0.1 + 0.2 is written as 0.3, and whole
    // numbers get no decimals. QString::number() uses a decimal point whatever the locale, which
    // leaves the comma free to separate the numbers of a list.
    return QString::number(value, 'g', 10);
}

// Reads one template; the form, the current section and the line counter build up in the members
// during read(), so each text needs a fresh reader.
class TemplateReader
{
public:
    TemplateReader(const QString& fileName)
        : fileName_(fileName)
    {}

    FormTemplate read(const QString& text)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Counts from 1 so that fail() can report the line as an editor numbers it; line_ is a
        // member because the failing check may sit several calls deeper.
        for (line_ = 1; line_ <= lines.size(); ++line_) {
            // Trimming also removes the carriage return of files with Windows line ends. Lines
            // starting with ";" are skipped and not stored, so they are gone once the form is
            // written back.
            const QString line = lines.at(line_ - 1).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
                continue;
            if (line.startsWith(QLatin1Char('[')))
                section(line);
            else
                entry(line);
        }
        if (!sawForm_)
            fail(QStringLiteral("mangler [Form]"));
        return form_;
    }

private:
    void section(const QString& header)
    {
        // [DataSet] and [Field] append a new default item each time, and the entries that follow
        // fill the last one. [Form] and [Detail] have one target, so repeating them only sets more
        // values on it, the latest winning for a repeated key.
        section_ = header;
        if (header == FormHeader)
            sawForm_ = true;
        else if (header == DataSetHeader)
            form_.dataSets.append(FormDataSet{});
        else if (header == FieldHeader)
            form_.detail.fields.append(FormField{});
        else if (header != BandHeader)
            fail(QStringLiteral("ukjent del %1").arg(header));
    }

    void entry(const QString& line)
    {
        // Splits at the first "=" only, so "SQL=SELECT a FROM t WHERE b = 1" keeps the second one
        // in its value. A line that starts with "=" has no key and is refused.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            fail(QStringLiteral("mangler «=»"));
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // last() is valid in these branches because section() appended an item before the
        // section's name could match here.
        if (section_ == FormHeader)
            formEntry(key, value);
        else if (section_ == DataSetHeader)
            dataSetEntry(form_.dataSets.last(), key, value);
        else if (section_ == BandHeader)
            bandEntry(key, value);
        else if (section_ == FieldHeader)
            fieldEntry(form_.detail.fields.last(), key, value);
        else
            fail(QStringLiteral("står utenfor en del"));
    }

    void formEntry(const QString& key, const QString& value)
    {
        if (key == QLatin1String("Title")) {
            form_.title = value;
        } else if (key == QLatin1String("PageSize")) {
            const QList<qreal> v = numbers(value, 2);
            form_.pageSize = QSizeF(v[0], v[1]);
        } else if (key == QLatin1String("Margins")) {
            const QList<qreal> v = numbers(value, 4);
            form_.margins = QMarginsF(v[0], v[1], v[2], v[3]);
        } else if (key == QLatin1String("Columns")) {
            // Fractions are cut off, so 2.9 gives 2 columns and 0.5 gives 0, which the check below
            // refuses.
            form_.columns = int(numbers(value, 1)[0]);
            if (form_.columns < 1)
                fail(QStringLiteral("Columns må være minst 1"));
        } else {
            unknown(key);
        }
    }

    void dataSetEntry(FormDataSet& set, const QString& key, const QString& value)
    {
        if (key == QLatin1String("Name"))
            set.name = value;
        else if (key == QLatin1String("Connection"))
            set.connection = named(ConnectionNames, value);
        else if (key == QLatin1String("Master"))
            set.master = value;
        else if (key == QLatin1String("SQL"))
            set.sql = set.sql.isEmpty() ? value : set.sql + QLatin1Char(' ') + value;
        else
            unknown(key);
    }

    void bandEntry(const QString& key, const QString& value)
    {
        if (key == QLatin1String("Size")) {
            const QList<qreal> v = numbers(value, 2);
            form_.detail.width = v[0];
            form_.detail.height = v[1];
        } else {
            unknown(key);
        }
    }

    void fieldEntry(FormField& field, const QString& key, const QString& value)
    {
        if (key == QLatin1String("Kind")) {
            field.kind = named(KindNames, value);
        } else if (key == QLatin1String("Rect")) {
            const QList<qreal> v = numbers(value, 4);
            field.left = v[0];
            field.top = v[1];
            field.width = v[2];
            field.height = v[3];
        } else if (key == QLatin1String("Value")) {
            field.expression = value;
        } else if (key == QLatin1String("Font")) {
            // Expects "10" or "10,bold". With nothing in the value, parts.value(0) is an empty
            // string, which numbers() refuses. Only "bold" in lower case sets the flag; another
            // second part is ignored.
            const QStringList parts = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
            field.pointSize = numbers(parts.value(0), 1)[0];
            field.bold = parts.size() > 1 && parts.at(1).trimmed() == QLatin1String("bold");
        } else if (key == QLatin1String("Color")) {
            field.color = QColor::fromString(value);
            if (!field.color.isValid())
                fail(QStringLiteral("ugyldig farge %1").arg(value));
        } else if (key == QLatin1String("Align")) {
            field.align = named(AlignNames, value);
        } else {
            unknown(key);
        }
    }

    // Takes exactly count comma-separated numbers, none negative, with a decimal point. The loop
    // stops at the first bad part, so both counts are checked below: for "1,2,x" with a count of
    // 2, two numbers were read but there are three parts, and it is refused.
    QList<qreal> numbers(const QString& value, int count)
    {
        const QStringList parts = value.split(QLatin1Char(','));
        QList<qreal> out;
        for (const QString& part : parts) {
            bool ok = false;
            const qreal v = part.trimmed().toDouble(&ok);
            if (!ok || v < 0)
                break;
            out.append(v);
        }
        if (out.size() != count || parts.size() != count)
            fail(QStringLiteral("venter %1 tall, ikke «%2»").arg(count).arg(value));
        return out;
    }

    template <typename T> T named(const QList<std::pair<T, QString>>& names, const QString& value)
    {
        // Case is ignored when reading, so "label" is accepted, while text() writes back the
        // spelling from the list.
        for (const auto& [v, name] : names)
            if (name.compare(value, Qt::CaseInsensitive) == 0)
                return v;
        fail(QStringLiteral("ukjent verdi %1").arg(value));
    }

    [[noreturn]] void unknown(const QString& key) { fail(QStringLiteral("ukjent nøkkel %1").arg(key)); }

    [[noreturn]] void fail(const QString& what) const
    {
        throw Exception(
            QStringLiteral("Formularet %1 kan ikke leses: linje %2 %3").arg(fileName_).arg(line_).arg(what));
    }

    QString fileName_;
    FormTemplate form_;
    QString section_;
    bool sawForm_ = false;
    int line_ = 0;
};

} // namespace

FormTemplate FormTemplate::read(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Formularet %1 kan ikke åpnes: %2").arg(fileName, file.errorString()));
    return parse(QString::fromUtf8(file.readAll()), fileName);
}

// Nothing is opened here; fileName serves only to name the template in error messages.
FormTemplate FormTemplate::parse(const QString& text, const QString& fileName)
{
    return TemplateReader(fileName).read(text);
}

// Builds text that parse() can read back. The empty strings streamed in become blank lines between
// sections, which the reader skips.
QString FormTemplate::text() const
{
    QStringList out{FormHeader, QStringLiteral("Title=") + title,
                    QStringLiteral("PageSize=%1,%2").arg(number(pageSize.width()), number(pageSize.height())),
                    QStringLiteral("Margins=%1,%2,%3,%4")
                        .arg(number(margins.left()), number(margins.top()), number(margins.right()),
                             number(margins.bottom())),
                    QStringLiteral("Columns=%1").arg(columns)};
    for (const FormDataSet& set : dataSets) {
        out << QString() << DataSetHeader << QStringLiteral("Name=") + set.name
            << QStringLiteral("Connection=") + nameOf(ConnectionNames, set.connection);
        if (!set.master.isEmpty())
            out << QStringLiteral("Master=") + set.master;
        // An entry must fit on one line, since the reader would take the rest of a query with line
        // breaks for new entries. The replacement works on a copy, so the form keeps its own line
        // breaks.
        out << QStringLiteral("SQL=") + QString(set.sql).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    out << QString() << BandHeader
        << QStringLiteral("Size=%1,%2").arg(number(detail.width), number(detail.height));
    // The order of the fields is kept, and it is also the order in which the renderer adds their
    // cells. color.name() gives the #rrggbb form, so transparency is not stored.
    for (const FormField& field : detail.fields) {
        out << QString() << FieldHeader << QStringLiteral("Kind=") + nameOf(KindNames, field.kind)
            << QStringLiteral("Rect=%1,%2,%3,%4")
                   .arg(number(field.left), number(field.top), number(field.width), number(field.height))
            << QStringLiteral("Value=") + field.expression
            << QStringLiteral("Font=%1%2").arg(number(field.pointSize), field.bold ? ",bold" : "")
            << QStringLiteral("Color=") + field.color.name()
            << QStringLiteral("Align=") + nameOf(AlignNames, field.align);
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void FormTemplate::write(const QString& fileName) const
{
    // The failure is declared in the condition so that its reason is still in scope for the
    // message when the write returns false.
    if (WholeFile::Failure failure; !WholeFile::write(fileName, text().toUtf8(), &failure))
        throw Exception(QStringLiteral("Formularet %1 kan ikke lagres: %2").arg(fileName, failure.reason));
}
