/*
 * Decides whether an extra card may be registered to a clerk and passes the registration to the
 * store. The three settings are read once in the constructor and stay fixed for the object's life.
 * EmployeeChosen remembers the linked employee, and a later Ok combines that link with the name
 * from the window and, when required, a confirming login. Each refusal returns before the store is
 * called.
 */
#include "frame/actions/ExtraCardRegistration.h"

#include "frame/config/IniAccess.h"
#include "frame/data/ExtraCards.h"
#include "frame/db/Connection.h"
#include "frame/Prompter.h"

bool ShopExtraCardStore::Insert(const QString& eaoAnId, const QString& navn, const QString& utlevAvAnId,
                                const QString& koblettilAnId)
{
    const QString count = QStringLiteral("SELECT COUNT(*) AS N FROM EKSTRAANSATTOPPGJOR WHERE EAO_AN_ID = ?");
    // Success is a rise in the count, since the card may have older rows: 2 before and 3 after is
    // true, 2 and 2 is false.
    const int before = connection_.query(count, {eaoAnId}).first(QStringLiteral("N")).toInt();
    ExtraCards(connection_, ini_).InsertRegistration(eaoAnId, navn, utlevAvAnId, koblettilAnId);
    return connection_.query(count, {eaoAnId}).first(QStringLiteral("N")).toInt() > before;
}

ExtraCardRegistration::ExtraCardRegistration(const IniAccess& ini, IConfirmingLogin& login,
                                             IExtraCardStore& store, Prompter& prompter, QString eaoAnId)
    : login_(login)
    , store_(store)
    , prompter_(prompter)
    , eaoAnId_(std::move(eaoAnId))
    , verifyTempCardByEmployee_(
          ini.ReadBool(QStringLiteral("General"), QStringLiteral("VerifyTempCardByEmployee"), false))
    , chooseEmployeeVisible_(
          ini.ReadBool(QStringLiteral("General"), QStringLiteral("EnableLinkExtraCardToEmployee"), false))
    , keyboardVisible_(
          ini.ReadBool(QStringLiteral("General"), QStringLiteral("EnableManualExtraCardNames"), false))
{}

QString ExtraCardRegistration::EmployeeChosen(const std::optional<RegistrationEmployee>& employee)
{
    // The link changes only here. Editing the name afterwards leaves it in place until the next
    // pick.
    koblettilAnId_ = employee ? employee->anId.trimmed() : QString();
    return employee ? employee->anNavn.trimmed() : QString();
}

bool ExtraCardRegistration::Ok(const QString& name)
{
    if (!OkEnabled(name))
        return false;
    // Stays empty, and is stored so, when no confirmation is required.
    QString confirmingAnId;
    if (verifyTempCardByEmployee_) {
        const std::optional<RegistrationEmployee> confirming = login_.Login();
        // This test comes first so that an extra card gets its own message, even if its id is
        // blank. The card is recognised by the employee's name.
        if (confirming && ExtraCards::IsExtraCard(confirming->anNavn)) {
            prompter_.showMessage(
                QStringLiteral("Ekstrakort kan ikke brukes til å bekrefte utlevering av ekstrakort"),
                TMsgDlgType::mtWarning);
            return false;
        }
        // A cancelled login and an employee with a blank id are refused alike, since neither gives
        // an id to store as the confirmer.
        if (!confirming || confirming->anId.trimmed().isEmpty()) {
            prompter_.showMessage(
                QStringLiteral("Du må velge en ansatt som kan bekrefte utlevering av ekstrakort"),
                TMsgDlgType::mtWarning);
            return false;
        }
        confirmingAnId = confirming->anId.trimmed();
    }
    // The link is empty when no employee was picked, as with a typed name alone.
    store_.Insert(eaoAnId_, name.trimmed(), confirmingAnId, koblettilAnId_);
    return true;
}
