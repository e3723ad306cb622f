#pragma once

#include "frame/db/Connection.h"

#include <memory>
#include <QDateTime>

class UpgradedDatabase;

// A shop database with the program's schema and the employees, cards and extra-card registrations a login
// test seeds. Made once per test case; clear() empties what the tests seed.
class LoginShop
{
public:
    LoginShop();
    ~LoginShop();

    db::Connection& connection();
    void clear();

    void addEmployee(const QString& id, const QString& name, int level = 0, bool active = true,
                     const QVariant& maxDiscount = QVariant());
    void addCard(const QString& cardId, const QString& employeeId, bool active = true);
    void addSettlement(int id, const QDateTime& finished);
    // An extra card lent out; a settlement of 0 is the open one.
    void addExtraCardRegistration(int id, const QString& cardEmployeeId, int settlementId,
                                  const QString& name, const QString& linkedEmployeeId = QString());
    void setShopDepartment(const QString& department);
    // The employee numbers of the login events in the journal, oldest first.
    QStringList loginEvents();

private:
    std::unique_ptr<UpgradedDatabase> database_;
};
