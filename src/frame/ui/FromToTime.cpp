/*
 * Asks for a from and a to time and hands the texts back only when they form a usable range.
 * createWindow picks the registered factory's window or else the plain dialog. The dialog's
 * execute presets both fields, runs modally and copies the texts out on OK. Its OK handler leaves
 * the decision to refusal, which returns a message or an empty string; while there is a message
 * the dialog shows it and stays open.
 */
#include "frame/ui/FromToTime.h"

#include "frame/Exception.h"
#include "frame/Functions.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TouchControls.h"
#include "frame/ui/WidgetPrompter.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace FromToTime {

namespace {
FromToTimeWindowFactory& factory()
{
    // Built on first use, so a factory can be registered even while other static objects are still
    // being set up.
    static FromToTimeWindowFactory registered;
    return registered;
}

// A text that passes the check but is no time of day (24:00) cannot be taken either.
bool convertible(const QString& text)
{
    if (!Functions::IsValidTimeText(text))
        return false;
    try {
        // The time itself is dropped; only whether the conversion raises an Exception matters
        // here.
        Functions::TextToTime(text);
        return true;
    } catch (const Exception&) {
        return false;
    }
}
} // namespace

void setWindowFactory(FromToTimeWindowFactory newFactory)
{
    factory() = std::move(newFactory);
}

std::unique_ptr<FromToTimeWindow> createWindow()
{
    // The first pair of brackets fetches the stored function, the second runs it. An empty
    // function tests false and leads to the plain window.
    if (factory())
        return factory()();
    return std::make_unique<FromToTimeDialog>();
}

QString refusal(const QString& fromText, const QString& toText, bool anyMinute)
{
    // Both texts are proved convertible before TextToTime is called on them below, so bad input
    // becomes a message and not an exception.
    if (!convertible(fromText))
        return QStringLiteral("Korrigert fra klokkeslett er ugyldig");
    if (!convertible(toText))
        return QStringLiteral("Korrigert til klokkeslett er ugyldig");
    const QTime from = Functions::TextToTime(fromText);
    const QTime to = Functions::TextToTime(toText);
    // The times carry no date, so a range across midnight is refused: 2200 to 0200 compares as
    // from later than to.
    if (from > to)
        return QStringLiteral("Fra tidspunktet må være før til tidspunktet");
    if (from == to)
        return QStringLiteral("Fra og til tidspunkt kan ikke være likt");
    // One uneven time is enough to refuse the pair: 0800 to 0907 fails unless anyMinute is set.
    if (!anyMinute && !(Functions::IsQuarterHour(fromText) && Functions::IsQuarterHour(toText)))
        return QStringLiteral("Tidspunkt må avrundes til hele kvarter");
    return QString();
}

} // namespace FromToTime

FromToTimeDialog::FromToTimeDialog(QWidget* parent, Prompter* prompter, bool anyMinute)
    : TModalForm(parent)
    , prompter_(prompter ? prompter : &WidgetPrompter::instance())
    , anyMinute_(anyMinute)
{
    setObjectName(QStringLiteral("frmVelgFraTilTid"));
    setWindowTitle(QStringLiteral("Velg fra og til tid"));

    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setTextFormat(Qt::PlainText);
    lblCaption->setWordWrap(true);
    meKorrigert_FraTid = new QLineEdit(this);
    meKorrigert_FraTid->setObjectName(QStringLiteral("meKorrigert_FraTid"));
    meKorrigert_TilTid = new QLineEdit(this);
    meKorrigert_TilTid->setObjectName(QStringLiteral("meKorrigert_TilTid"));
    for (QLineEdit* field : {meKorrigert_FraTid, meKorrigert_TilTid}) {
        field->setMaxLength(4);
        field->setMinimumHeight(44);
        // Lets eventFilter see when either field gets the focus and point the keypad at it.
        field->installEventFilter(this);
    }

    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    fraTastatur->btnAntall->hide();
    // Gives the keypad a target before the first focus event arrives.
    fraTastatur->SetEditControl(meKorrigert_FraTid);

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    connect(OKBtn, &QPushButton::clicked, this, &FromToTimeDialog::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Fra:"), meKorrigert_FraTid);
    fields->addRow(QStringLiteral("Til:"), meKorrigert_TilTid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblCaption);
    layout->addLayout(fields);
    layout->addWidget(fraTastatur, 1);
    layout->addLayout(buttons);

    SetFixedSize(true);
    // Needs the controls above to exist, because it searches the window's children. The fixed size
    // set before it keeps FormShow from replacing the size below with the main window's.
    FormCreate();
    resize(380, 520);
}

bool FromToTimeDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The keypad types into the field the user last touched.
    if (event->type() == QEvent::FocusIn)
        fraTastatur->SetEditControl(qobject_cast<QLineEdit*>(watched));
    return TModalForm::eventFilter(watched, event);
}

bool FromToTimeDialog::execute(const QString& heading, QString& fromText, QString& toText)
{
    lblCaption->setText(heading);
    meKorrigert_FraTid->setText(fromText);
    meKorrigert_TilTid->setText(toText);
    meKorrigert_FraTid->setFocus();
    // With the preset text selected, the first digit typed replaces it.
    meKorrigert_FraTid->selectAll();
    // On cancel the caller's two texts stay as they were.
    if (exec() != QDialog::Accepted)
        return false;
    fromText = meKorrigert_FraTid->text();
    toText = meKorrigert_TilTid->text();
    return true;
}

void FromToTimeDialog::OKBtnClick()
{
    const QString refusal =
        FromToTime::refusal(meKorrigert_FraTid->text(), meKorrigert_TilTid->text(), anyMinute_);
    if (!refusal.isEmpty()) {
        prompter_->showMessage(refusal);
        return;
    }
    accept();
}

#include "moc_FromToTime.cpp"
