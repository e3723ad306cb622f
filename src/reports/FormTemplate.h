#pragma once

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Where a template's data set reads: the caller's selection, the shop database or the back office.
enum class FormConnection
{
    Selection,
    Shop,
    BackOffice
};

// A query of the template. A data set with a master runs once per row of it, its parameters (":va_id")
// taken from the master row's columns of the same name.
struct FormDataSet
{
    QString name;
    FormConnection connection = FormConnection::Shop;
    QString master;
    QString sql;
};

enum class FormFieldKind
{
    Text,  // the value of its expression
    Label, // its expression is the text itself
    Ean13, // bars of the MAKEEAN13 text its expression gives
    Image  // a picture file beside the template, named by its expression
};

// A field of a band, in millimetres from the band's top left corner.
struct FormField
{
    FormFieldKind kind = FormFieldKind::Text;
    qreal left = 0;
    qreal top = 0;
    qreal width = 40;
    qreal height = 6;
    QString expression;
    qreal pointSize = 10;
    bool bold = false;
    QColor color = Qt::black;
    Qt::Alignment align = Qt::AlignLeft;
};

// The detail band: one per row of the first data set, laid out across the columns and down the page.
struct FormBand
{
    qreal width = 190;
    qreal height = 30;
    QList<FormField> fields;
};

// A form template: page, columns, data sets and the detail band, kept in a readable text file.
struct FormTemplate
{
    QString title;
    QSizeF pageSize{210, 297}; // millimetres, portrait
    QMarginsF margins{10, 10, 10, 10};
    int columns = 1;
    QList<FormDataSet> dataSets;
    FormBand detail;

    // Raises with the file and line that cannot be read.
    static FormTemplate read(const QString& fileName);
    static FormTemplate parse(const QString& text, const QString& fileName);
    QString text() const;
    // Raises when the file cannot be written.
    void write(const QString& fileName) const;
};
