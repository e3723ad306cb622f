#pragma once

#include <optional>
#include <QString>

class IniAccess;
class Prompter;

namespace db {
class Connection;
}

// An employee as the registration picks or confirms one.
struct RegistrationEmployee
{
    QString anId;
    QString anNavn;
};

// The login that confirms the hand-out of an extra card: extra cards are not resolved as such, the keyboard
// button shows, no automatic time-out, the serial scanner on while it is open. None when cancelled.
class IConfirmingLogin
{
public:
    virtual ~IConfirmingLogin() = default;
    virtual std::optional<RegistrationEmployee> Login() = 0;
};

// Where a registration is stored; false when the row could not be written (the failure has been shown).
class IExtraCardStore
{
public:
    virtual ~IExtraCardStore() = default;
    virtual bool Insert(const QString& eaoAnId, const QString& navn, const QString& utlevAvAnId,
                        const QString& koblettilAnId) = 0;
};

class ShopExtraCardStore final : public IExtraCardStore
{
public:
    ShopExtraCardStore(db::Connection& connection, const IniAccess& ini)
        : connection_(connection)
        , ini_(ini)
    {}
    bool Insert(const QString& eaoAnId, const QString& navn, const QString& utlevAvAnId,
                const QString& koblettilAnId) override;

private:
    db::Connection& connection_;
    const IniAccess& ini_;
};

// "Innmelding av ekstrakort": the first use of an extra card in a settlement period registers the clerk who
// uses it, confirmed by a regular employee when the shop asks for it.
class ExtraCardRegistration
{
public:
    ExtraCardRegistration(const IniAccess& ini, IConfirmingLogin& login, IExtraCardStore& store,
                          Prompter& prompter, QString eaoAnId);

    bool VerifyTempCardByEmployee() const { return verifyTempCardByEmployee_; }
    // "Velg ansatt".
    bool ChooseEmployeeVisible() const { return chooseEmployeeVisible_; }
    // The keyboard, and with it the name edit.
    bool KeyboardVisible() const { return keyboardVisible_; }

    const QString& EAO_AN_ID() const { return eaoAnId_; }
    const QString& EAO_KOBLETTIL_AN_ID() const { return koblettilAnId_; }

    static bool OkEnabled(const QString& name) { return !name.trimmed().isEmpty(); }

    // The employee picker's answer: a chosen employee links the clerk and gives the name, none clears both.
    // Returns the name edit's new text.
    QString EmployeeChosen(const std::optional<RegistrationEmployee>& employee);

    // "OK": true when the window closes; a refusal is shown and keeps it open. A row that cannot be
    // written is shown by the store and the registration still counts as done.
    bool Ok(const QString& name);

private:
    IConfirmingLogin& login_;
    IExtraCardStore& store_;
    Prompter& prompter_;
    const QString eaoAnId_;
    QString koblettilAnId_;
    bool verifyTempCardByEmployee_;
    bool chooseEmployeeVisible_;
    bool keyboardVisible_;
};
