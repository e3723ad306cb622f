#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Prompter;
namespace db {
class Connection;
}

// The login that opens the list: true with the employee when the level was reached.
class IExtraSaleLogin
{
public:
    virtual ~IExtraSaleLogin() = default;
    virtual bool Login(int MinLevelNeeded, QString* An_Id, QString* An_Navn) = 0;
};

struct ExtraSaleRow
{
    QString Va_Id;
    QString Va_Navn;
};

// "Ekstrasalg varer": the list of upsell products. Changes are kept in memory while the clerk works and
// written in one short transaction on OK, so no transaction stays open while the dialog waits.
class ExtraSaleProducts
{
public:
    ExtraSaleProducts(db::Connection& connection, Prompter& prompter);

    // Ini "Security"/"MaintainExtraSaleProductsLevel".
    static constexpr int DefaultLevel = 2;
    bool Login(IExtraSaleLogin& login, int level);
    QString An_Id;
    QString An_Navn;

    // The list as it will be saved, ordered by product number.
    QList<ExtraSaleRow> Rows() const;
    // Raises "Denne vare er allerede lagt til"; an unknown product is refused too.
    void Add(const QString& Va_Id);
    // Asks first; false when the clerk said no.
    bool Delete(const QString& Va_Id);

    // "OK": asks, then writes every change in one transaction (rolled back on an error, which raises).
    bool ConfirmAndSave();
    // "Avbryt": asks; true when the changes are to be dropped.
    bool ConfirmCancel();

private:
    bool contains(const QList<ExtraSaleRow>& rows, const QString& Va_Id) const;

    db::Connection& connection_;
    Prompter& prompter_;
    QList<ExtraSaleRow> added_;
    QStringList removed_;
};
