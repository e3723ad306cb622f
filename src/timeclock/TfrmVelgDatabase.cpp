/*
 * Builds a fixed-size dialog with one button for each data-link file and reports which one was
 * pressed. Execute drops the last choice, then has addDatabase open each database in turn for its
 * shop name and address, stacking the rows by a running top coordinate. A press stores the path
 * and accepts the dialog, so the choice can be read once Execute returns true.
 */
#include "timeclock/TfrmVelgDatabase.h"

#include "frame/db/Connection.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/TouchControls.h"
#include "timeclock/DatabaseCollection.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int Margin = 10;
constexpr int ButtonWidth = 360;
constexpr int LabelHeight = 18;
} // namespace

TfrmVelgDatabase::TfrmVelgDatabase(const IniAccess& ini, const QString& folder, QWidget* parent)
    : TfrmGeneric(parent)
    , ini_(ini)
    , folder_(folder)
{
    setObjectName(QStringLiteral("frmVelgDatabase"));
    setWindowTitle(QStringLiteral("Velg avdeling"));
    SetFixedSize(true);
    FormCreate();
}

const QStringList& TfrmVelgDatabase::UDLFileList()
{
    // The list is read on first use and then kept; an empty result is not remembered, so the ini
    // is asked again next time.
    if (udlFileList_.isEmpty())
        udlFileList_ = TDatabaseCollection::UDLFileList(ini_);
    return udlFileList_;
}

void TfrmVelgDatabase::addDatabase(const QString& file, int& top)
{
    const QString path = db::DataLink::findFile(folder_, file);
    // The connection is local and ends with this call; the button keeps only the path.
    db::Connection connection(db::DataLink::read(path));
    const db::Rows shop =
        connection.query(QStringLiteral("SELECT IN_AVDNR, IN_KASSENR, IN_NAVN, IN_ADR1 FROM INNSTILLINGER"));
    const int buttonHeight = MainWindowLink::buttonGeometry().stdButtonHeight;
    auto* button =
        TouchControls::button(shop.first(QStringLiteral("IN_NAVN")).toString().trimmed(),
                              QStringLiteral("btnDatabase%1").arg(udlFileList_.indexOf(file)), this);
    button->setGeometry(Margin, top, ButtonWidth, buttonHeight);
    // The path is captured by value because the click comes long after this local has gone.
    connect(button, &QPushButton::clicked, this, [this, path] {
        selectedUDLFile_ = path;
        accept();
    });
    top += buttonHeight;
    auto* label =
        new QLabel(shop.first(QStringLiteral("IN_AVDNR")).toString().trimmed() + QStringLiteral("  ") +
                       shop.first(QStringLiteral("IN_ADR1")).toString().trimmed(),
                   this);
    QFont small = label->font();
    small.setPointSize(8);
    label->setFont(small);
    label->setGeometry(Margin, top, ButtonWidth, LabelHeight);
    top += LabelHeight + MainWindowLink::buttonGeometry().stdButtonVertSpace;
}

bool TfrmVelgDatabase::Execute()
{
    // Cleared first, so a cancelled run leaves an empty path instead of the previous choice.
    selectedUDLFile_.clear();
    int top = Margin;
    for (const QString& file : UDLFileList())
        addDatabase(file, top);
    resize(ButtonWidth + 2 * Margin, top + Margin);
    return exec() == QDialog::Accepted;
}

#include "moc_TfrmVelgDatabase.cpp"
