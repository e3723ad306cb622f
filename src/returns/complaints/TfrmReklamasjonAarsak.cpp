/*
 * Asks for the reason of a complaint line, what happens to the goods and the order number.
 * ExecuteFor fills the controls from the choice, Execute builds the reason buttons and runs the
 * dialog, and okClicked lets it end only with a reason chosen. The chosen reason lives in
 * selected_, while the type is read from the radio buttons when needed. Clicks on either group are
 * reported through OnDetailsChange while the dialog is open, and the choice is written back only
 * after OK.
 */
#include "returns/complaints/TfrmReklamasjonAarsak.h"

#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/ReasonSource.h"
#include "frame/ui/Tastatur.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int complaintReasonType = 12;

} // namespace

TfrmReklamasjonAarsak::TfrmReklamasjonAarsak(ReasonSource& reasons, const IniAccess& ini, Prompter& prompter,
                                             const QString& shopName, QWidget* parent)
    : TModalForm(parent)
    , reasons_(reasons)
    , ini_(ini)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("frmReklamasjonAarsak"));
    setWindowTitle(QStringLiteral("Reklamasjon valg"));
    auto* layout = new QVBoxLayout(this);
    pnlVare = new QLabel(this);
    pnlVare->setObjectName(QStringLiteral("pnlVare"));
    layout->addWidget(pnlVare);
    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);
    gbReklamasjon = new QGroupBox(QStringLiteral("Reklamasjon"), this);
    gbReklamasjon->setObjectName(QStringLiteral("gbReklamasjon"));
    // Left empty here; buildReasonButtons fills it later and casts it to QVBoxLayout, so it has to
    // stay of that class.
    new QVBoxLayout(gbReklamasjon);
    body->addWidget(gbReklamasjon, 1);
    auto* right = new QVBoxLayout;
    body->addLayout(right);
    gbModus = new QGroupBox(QStringLiteral("Kaste, rabattere eller reparere"), this);
    gbModus->setObjectName(QStringLiteral("gbModus"));
    auto* modes = new QVBoxLayout(gbModus);
    // Adds one radio button with its note. Both have gbModus as parent, so these buttons exclude
    // each other but not the reasons in the other group box.
    auto mode = [this, modes](const QString& caption, const char* name, const QString& note) {
        auto* button = new QRadioButton(caption, gbModus);
        button->setObjectName(QString::fromLatin1(name));
        modes->addWidget(button);
        auto* label = new QLabel(note, gbModus);
        modes->addWidget(label);
        // The signal is clicked, not toggled, so setting a button from code, as CheckType does,
        // reports nothing.
        connect(button, &QRadioButton::clicked, this, [this] { detailsChanged(); });
        return std::pair{button, label};
    };
    rbKastes =
        mode(QStringLiteral("Varen kastes"), "rbKastes", QStringLiteral("Føres ut av butikkbeholdning"))
            .first;
    rbRabatteres = mode(QStringLiteral("Selges og evt. rabatteres"), "rbRabatteres",
                        QStringLiteral("Beholdes i butikkbeholdning"))
                       .first;
    std::tie(rbRepareres, lblRepareresNote) = mode(QStringLiteral("Repareres for kunde"), "rbRepareres",
                                                   QStringLiteral("Påvirker ikke beholdning"));
    rbKastes->setChecked(true);
    right->addWidget(gbModus);
    lblRepairOnly = new QLabel(QStringLiteral("Repareres for kunde"), this);
    lblRepairOnly->setObjectName(QStringLiteral("lblRepairOnly"));
    lblRepairOnly->hide();
    right->addWidget(lblRepairOnly);
    lblVaskelapp = new QLabel(QStringLiteral("(Se vaskelapp)"), this);
    lblVaskelapp->setObjectName(QStringLiteral("lblVaskelapp"));
    lblVaskelapp->setStyleSheet(QStringLiteral("color: red"));
    // The shop name is put in upper case first, so the match ignores case.
    lblVaskelapp->setVisible(shopName.trimmed().toUpper().contains(QLatin1String("ZUL")));
    right->addWidget(lblVaskelapp);
    right->addWidget(new QLabel(QStringLiteral("Best. nr.:"), this));
    meBestNr = new QLineEdit(this);
    meBestNr->setObjectName(QStringLiteral("meBestNr"));
    const int longest =
        ini_.ReadInteger(QStringLiteral("General"), QStringLiteral("ComplaintsMaxOrderNoLength"), 0);
    // 0, the default when nothing is configured, leaves the field's own limit in place.
    if (longest > 0)
        meBestNr->setMaxLength(longest);
    right->addWidget(meBestNr);
    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    fraTastatur->setPrompter(&prompter_);
    fraTastatur->SetEditControl(meBestNr);
    right->addWidget(fraTastatur);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton* button : {OKBtn, CancelBtn}) {
        button->setMinimumSize(120, 48);
        bottom->addWidget(button);
    }
    layout->addLayout(bottom);
    connect(OKBtn, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

// The choice of what happens to the goods is open only in moReklamasjon; the other modes hide it,
// since there the outcome is given.
void TfrmReklamasjonAarsak::SetModus(TModus modus)
{
    gbReklamasjon->setTitle(modus == TModus::moReklamasjon ? QStringLiteral("Reklamasjon")
                            : modus == TModus::moKasteVare ? QStringLiteral("Kaste vare")
                                                           : QStringLiteral("Reparere vare"));
    gbModus->setVisible(modus == TModus::moReklamasjon);
}

// Checks the button of the given reason, and selected_ ends as -1 when no button has it. With
// reasons 3 and 5, a Gr_Id of 5 gives 5, while 0 gives -1 and leaves the clerk to choose.
void TfrmReklamasjonAarsak::SetSelected_Gr_Id(qint64 Gr_Id)
{
    selected_ = -1;
    for (QRadioButton* button : reasonButtons) {
        const bool chosen = button->property("Gr_Id").toLongLong() == Gr_Id;
        button->setChecked(chosen);
        if (chosen)
            selected_ = Gr_Id;
    }
}

// Works for hidden buttons too, which repairOnly relies on: there gbModus is hidden but
// rbRepareres stays checked. Thrown away is the answer when neither of the others is checked.
ComplaintLineType TfrmReklamasjonAarsak::CheckedType() const
{
    if (rbRepareres->isChecked())
        return ComplaintLineType::Repaired;
    if (rbRabatteres->isChecked())
        return ComplaintLineType::KeptForSale;
    return ComplaintLineType::ThrownAway;
}

void TfrmReklamasjonAarsak::CheckType(ComplaintLineType type)
{
    (type == ComplaintLineType::Repaired      ? rbRepareres
     : type == ComplaintLineType::KeptForSale ? rbRabatteres
                                              : rbKastes)
        ->setChecked(true);
}

// Starts from scratch, so a second run of the dialog doesn't double the buttons. They appear in
// the order the source gives. A reason "Defekt" with id 4 becomes "Defekt (4)", named rbGrunn4.
void TfrmReklamasjonAarsak::buildReasonButtons()
{
    qDeleteAll(reasonButtons);
    reasonButtons.clear();
    auto* column = static_cast<QVBoxLayout*>(gbReklamasjon->layout());
    for (const Reason& reason : reasons_.reasons(complaintReasonType)) {
        auto* button = new QRadioButton(QStringLiteral("%1 (%2)").arg(reason.name.trimmed()).arg(reason.id),
                                        gbReklamasjon);
        button->setObjectName(QStringLiteral("rbGrunn%1").arg(reason.id));
        // SetSelected_Gr_Id finds the button again by this property.
        button->setProperty("Gr_Id", qint64(reason.id));
        button->setMinimumHeight(40);
        // The id is captured by value, because the reason itself is gone after the loop.
        connect(button, &QRadioButton::clicked, this, [this, id = qint64(reason.id)] {
            selected_ = id;
            detailsChanged();
        });
        column->addWidget(button);
        reasonButtons.append(button);
    }
}

void TfrmReklamasjonAarsak::detailsChanged()
{
    if (OnDetailsChange)
        OnDetailsChange(*this);
}

// The order counts: the buttons must exist before one can be checked, and the first detailsChanged
// reports the proposed type before the clerk has clicked anything.
bool TfrmReklamasjonAarsak::Execute(qint64 DefaultGr_Id)
{
    buildReasonButtons();
    SetSelected_Gr_Id(DefaultGr_Id);
    detailsChanged();
    return exec() == QDialog::Accepted;
}

// Takes the proposals from choice and writes the answers back to it. When the dialog is cancelled
// choice stays as it was, though typeClicked may already have been called.
bool TfrmReklamasjonAarsak::ExecuteFor(ComplaintReasonChoice& choice,
                                       const std::function<void(ComplaintLineType)>& typeClicked)
{
    rbRepareres->setVisible(choice.repairsOffered);
    lblRepareresNote->setVisible(choice.repairsOffered);
    pnlVare->setText(choice.product);
    SetModus(TModus::moReklamasjon);
    CheckType(choice.type);
    // Comes after CheckType, so repair wins over whatever type was proposed.
    if (choice.repairOnly) {
        gbModus->hide();
        rbRepareres->setChecked(true);
        lblRepairOnly->show();
        SetModus(TModus::moReparereVare);
    }
    // A configured maximum length also cuts the proposed number.
    meBestNr->setText(choice.bestNr);
    // The lambda holds a reference to the caller's typeClicked, which is valid only during this
    // call; that is why it is removed right after Execute.
    OnDetailsChange = [&typeClicked](TfrmReklamasjonAarsak& dialog) {
        if (typeClicked)
            typeClicked(dialog.CheckedType());
    };
    const bool confirmed = Execute(choice.Gr_Id);
    OnDetailsChange = {};
    if (!confirmed)
        return false;
    choice.Gr_Id = selected_;
    choice.type = CheckedType();
    choice.bestNr = meBestNr->text().trimmed();
    return true;
}

void TfrmReklamasjonAarsak::okClicked()
{
    // Covers both -1, no button checked, and a reason with id 0.
    if (selected_ <= 0) {
        prompter_.showMessage(QStringLiteral("Du må fylle ut en årsakskode"), TMsgDlgType::mtError);
        return;
    }
    // The question comes last in the condition, so it is asked only when the number is blank and
    // the setting is on. Yes keeps the dialog open with the cursor in the field; no accepts it
    // without a number.
    if (meBestNr->text().trimmed().isEmpty() &&
        ini_.ReadBool(QStringLiteral("General"), QStringLiteral("AskForOrderNoOnComplaints"), true) &&
        prompter_.confirm(QStringLiteral("Bestillingsnummer"),
                          QStringLiteral("Har du bestillingsnummer tilgjengelig?"))) {
        meBestNr->setFocus();
        meBestNr->selectAll();
        return;
    }
    accept();
}

#include "moc_TfrmReklamasjonAarsak.cpp"
