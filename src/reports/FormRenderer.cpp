/*
 * Lays out a template as pages by walking the rows of its first data set and placing one band for
 * each. For every driving row, fillDetails() first reruns the other data sets, then place()
 * evaluates the band's fields against the rows now current, so that order must hold. The data sets
 * and their current rows live in current_, in the template's order, which also decides where an
 * unqualified column is found. Measurements are converted from millimetres to points on the way
 * into the report.
 */
#include "reports/FormRenderer.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "reports/FormExpression.h"
#include "reports/ReadOnlyQuery.h"

#include <QDir>

namespace FormRenderer {

namespace {

constexpr qreal PointsPerMm = 72.0 / 25.4;

// One data set of the template with its latest result and the row fields read from. Only the first
// data set steps through its rows; the others stay on row 0 or have none.
struct CurrentRow
{
    const FormDataSet* set;
    db::Rows rows;
    int row = -1; // -1: no row
    // On the back office of a program without one: its fields print empty.
    bool absent = false;
};

class FormFiller
{
public:
    FormFiller(const FormTemplate& form, const FormSources& sources)
        : form_(form)
        , sources_(sources)
    {}

    ReportDocument render()
    {
        if (form_.dataSets.isEmpty())
            throw Exception(QStringLiteral("Formularet %1 har ingen datasett").arg(form_.title));
        // The reference driving, taken on the next line, is used throughout the layout loop.
        // Reserving room for every data set keeps the later push_back calls from reallocating the
        // vector and leaving it dangling.
        current_.reserve(size_t(form_.dataSets.size()));
        CurrentRow& driving = current_.emplace_back(CurrentRow{&form_.dataSets.first(), {}});
        // Only the first data set must have its connection, as it decides how many bands there
        // are. A later one without a connection is marked absent in fillDetails() instead.
        if (!connectionOf(*driving.set))
            throw Exception(QStringLiteral("Formularet leser fra Lumora, men filen Lumora.UDL finnes ikke"));
        driving.rows = run(*driving.set, {});
        for (qsizetype i = 1; i < form_.dataSets.size(); ++i)
            current_.push_back(CurrentRow{&form_.dataSets.at(i), {}});
        const QSizeF page = form_.pageSize * PointsPerMm;
        const qreal bandWidth = form_.detail.width * PointsPerMm;
        const qreal bandHeight = form_.detail.height * PointsPerMm;
        const qreal left = form_.margins.left() * PointsPerMm;
        const qreal top = form_.margins.top() * PointsPerMm;
        const qreal bottom = page.height() - form_.margins.bottom() * PointsPerMm;
        QList<ReportPage> pages;
        int column = 0;
        qreal y = top;
        for (int row = 0; row < driving.rows.size(); ++row) {
            current_.front().row = row;
            fillDetails();
            // A page breaks only at the start of a line of bands, so bands side by side stay
            // together. With the default page, margins and band height, lines start at 10, 40 and
            // so on to 250 mm; a tenth would end at 310, past the limit of 287, and opens a new
            // page. The y > top test lets a band taller than the page be placed anyway, without an
            // empty page before it. No rows give no pages.
            if (pages.isEmpty() || (column == 0 && y + bandHeight > bottom && y > top)) {
                pages.append(ReportPage{});
                y = top;
            }
            place(pages.last(), QPointF(left + column * bandWidth, y));
            if (++column >= form_.columns) {
                column = 0;
                y += bandHeight;
            }
        }
        return ReportDocument(form_.title, page, pages);
    }

private:
    db::Connection* connectionOf(const FormDataSet& set) const
    {
        return set.connection == FormConnection::BackOffice ? sources_.backOffice : &sources_.shop;
    }

    db::Rows run(const FormDataSet& set, const std::function<QVariant(const QString&)>& parameter) const
    {
        const QString sql = set.connection == FormConnection::Selection ? sources_.selection : set.sql;
        return ReadOnlyQuery::run(*connectionOf(set), sql, parameter);
    }

    // Each data set below the first runs for the current row of its master (the first when it names none).
    void fillDetails()
    {
        // Data sets run in list order, so a master must stand before its details to be on the
        // right row when their parameters are read.
        for (size_t i = 1; i < current_.size(); ++i) {
            CurrentRow& detail = current_[i];
            detail.absent = !connectionOf(*detail.set);
            if (detail.absent)
                continue;
            const CurrentRow& master =
                find(detail.set->master.isEmpty() ? current_.front().set->name : detail.set->master);
            detail.rows = run(*detail.set, [&](const QString& name) { return valueOf(master, name); });
            // Only the first row of a detail is printed; -1 makes its columns null when the query
            // finds nothing.
            detail.row = detail.rows.isEmpty() ? -1 : 0;
        }
    }

    const CurrentRow& find(const QString& name) const
    {
        for (const CurrentRow& set : current_)
            if (set.set->name.compare(name, Qt::CaseInsensitive) == 0)
                return set;
        throw Exception(QStringLiteral("Formularet har ikke datasettet %1").arg(name));
    }

    // The order of the checks matters: an absent data set has no result to look for columns in and
    // gives null at once. After that a misspelled column raises even when there is no row, so the
    // mistake shows regardless of the data.
    static QVariant valueOf(const CurrentRow& set, const QString& column)
    {
        if (set.absent)
            return QVariant();
        if (set.rows.columnIndex(column) < 0)
            throw Exception(QStringLiteral("Datasettet %1 har ikke feltet %2").arg(set.set->name, column));
        return set.row < 0 ? QVariant() : set.rows.value(set.row, column);
    }

    QVariant column(const QString& dataSet, const QString& column) const
    {
        if (!dataSet.isEmpty())
            return valueOf(find(dataSet), column);
        // The first data set that has the column wins, even when it has no current row; the value
        // is then null and later data sets are not tried. A qualified name is needed to reach a
        // column of the same name further down.
        for (const CurrentRow& set : current_)
            if (!set.absent && set.rows.columnIndex(column) >= 0)
                return valueOf(set, column);
        throw Exception(QStringLiteral("Formularet har ikke feltet %1").arg(column));
    }

    void place(ReportPage& page, QPointF origin) const
    {
        const FormExpression::ColumnLookup lookup = [this](const QString& set, const QString& name) {
            return column(set, name);
        };
        for (const FormField& field : form_.detail.fields) {
            ReportCell cell;
            cell.pointSize = field.pointSize;
            cell.bold = field.bold;
            cell.color = field.color;
            cell.align = field.align;
            if (field.kind == FormFieldKind::Label) {
                cell.text = field.expression;
            } else {
                const QVariant value = FormExpression::evaluate(field.expression, lookup);
                cell.text =
                    value.typeId() == QMetaType::QString ? value.toString().trimmed() : value.toString();
            }
            cell.ean13Bars = field.kind == FormFieldKind::Ean13;
            if (field.kind == FormFieldKind::Image) {
                cell.image = QImage(QDir(sources_.folder).filePath(cell.text));
                // For a picture the expression gave a file name, resolved against the template's
                // folder above; clearing it keeps the name from being passed on as the cell's
                // text.
                cell.text.clear();
            }
            const QRectF rect(origin + QPointF(field.left, field.top) * PointsPerMm,
                              QSizeF(field.width, field.height) * PointsPerMm);
            page.cells.append(PlacedCell{rect, std::move(cell)});
        }
    }

    const FormTemplate& form_;
    const FormSources& sources_;
    std::vector<CurrentRow> current_;
};

} // namespace

ReportDocument render(const FormTemplate& form, const FormSources& sources)
{
    return FormFiller(form, sources).render();
}

} // namespace FormRenderer
