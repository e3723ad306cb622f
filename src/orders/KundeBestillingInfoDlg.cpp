/*
 * Turns the change list inside an order's JSON into plain text in a read-only memo. Execute() has
 * ShowHistory() fill the memo before the modal loop starts, so unreadable data raises an exception
 * and no window opens. The memo starts with its no-history text, which stays until a parse
 * succeeds.
 */
#include "orders/KundeBestillingInfoDlg.h"

#include "frame/Exception.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmKundeBestillingInfoDlg::TfrmKundeBestillingInfoDlg(QWidget* parent)
    : TfrmGeneric(parent)
{
    setObjectName(QStringLiteral("frmKundeBestillingInfoDlg"));
    setWindowTitle(QStringLiteral("Kundebestilling"));
    auto* layout = new QVBoxLayout(this);
    memHistory = new QPlainTextEdit(QStringLiteral("Ingen historikk"), this);
    memHistory->setObjectName(QStringLiteral("memHistory"));
    memHistory->setReadOnly(true);
    // Unwrapped lines in a fixed-width font keep any columns in the change texts aligned.
    memHistory->setLineWrapMode(QPlainTextEdit::NoWrap);
    memHistory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memHistory->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    memHistory->setFont(fixed);
    memHistory->setMinimumSize(760, 420);
    layout->addWidget(memHistory);
    auto* buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
}

void TfrmKundeBestillingInfoDlg::ShowHistory(const QString& AJSONData)
{
    // Blank data is no error: the memo keeps the text it has.
    if (AJSONData.trimmed().isEmpty())
        return;
    QJsonParseError error;
    const QJsonDocument data = QJsonDocument::fromJson(AJSONData.toUtf8(), &error);
    // Valid JSON with an array at the top level is refused too.
    if (error.error != QJsonParseError::NoError || !data.isObject())
        throw Exception(QStringLiteral("Historikken på ordren kan ikke leses"));
    // A missing or wrongly typed key gives an empty object or array, so the loop below runs zero
    // times instead of failing.
    const QJsonArray changes = data.object()
                                   .value(QStringLiteral("LumoraPosSiSHistory"))
                                   .toObject()
                                   .value(QStringLiteral("Changes"))
                                   .toArray();
    QStringList lines;
    for (const QJsonValue& entry : changes) {
        const QJsonObject change = entry.toObject();
        // Both values go into one arg() call, so a %2 inside the first is not taken as a place
        // marker.
        lines << QStringLiteral("Endret %1 av %2")
                     .arg(change.value(QStringLiteral("Time")).toString(),
                          change.value(QStringLiteral("EmployeeId")).toString());
        QString text = change.value(QStringLiteral("Change")).toString();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // One trailing newline goes, since the empty string added below already makes the blank
        // line between entries: "a\nb\n" becomes "a\nb".
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        lines << text << QString();
    }
    memHistory->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfrmKundeBestillingInfoDlg::Execute(const QString& AJSONData)
{
    ShowHistory(AJSONData);
    exec();
}

#include "moc_KundeBestillingInfoDlg.cpp"
