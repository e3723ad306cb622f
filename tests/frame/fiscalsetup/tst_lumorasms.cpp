#include "frame/actions/SaleStartRules.h"
#include "frame/fiscalsetup/LumoraSMS.h"
#include "support/main/TestMain.h"

#include <QTest>
#include <QVariant>
#include <QVariantMap>

namespace {

class MapSettingsRow final : public ISettingsRow
{
public:
    explicit MapSettingsRow(QVariantMap values)
        : values_(std::move(values))
    {}
    QVariant Value(const QString& column) const override { return values_.value(column); }

private:
    QVariantMap values_;
};

// The two values padded as the settings row may store them.
QVariantMap paddedShopIdentity()
{
    return {{QStringLiteral("IN_AVDNR"), QStringLiteral(" 120 ")},
            {QStringLiteral("IN_KASSENR"), QStringLiteral("3  ")}};
}

} // namespace

class TestLumoraSms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void smsSenderIsMadeOnceWithTheValuesAsStored()
    {
        LumoraSMSProperty property;
        TLumoraSMS& sender = property.LumoraSMS(MapSettingsRow(paddedShopIdentity()));
        QCOMPARE(sender.fDepartmentId, QStringLiteral(" 120 "));
        QCOMPARE(sender.fCashPointId, QStringLiteral("3  "));
        QCOMPARE(&property.LumoraSMS(MapSettingsRow({})), &sender);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestLumoraSms)
#include "tst_lumorasms.moc"
