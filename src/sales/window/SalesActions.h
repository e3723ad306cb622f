#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The group an action belongs to: the receipt or its current line.
enum class SalesActionCategory
{
    None,
    Order,
    OrderItem
};

// One action of the sales screen as it stands before the screen's creation adjusts it.
struct SalesActionRow
{
    QString name;
    QString caption; // empty: the caption is the tender's name, set at creation
    SalesActionCategory category = SalesActionCategory::None;
    bool enabled = true;
    bool visible = true;
    int tag = 0;
};

// The action list alOrdre, in its order.
const QList<SalesActionRow>& SalesActionTable();

// The live state of every action of one screen, started from the table.
class SalesActions
{
public:
    SalesActions();

    bool contains(const QString& name) const { return index_.contains(name); }
    const SalesActionRow& operator[](const QString& name) const;
    QStringList names() const;

    void setEnabled(const QString& name, bool on);
    void setVisible(const QString& name, bool on);
    void setCaption(const QString& name, const QString& caption);
    void setTag(const QString& name, int tag);

private:
    SalesActionRow& row(const QString& name);

    QList<SalesActionRow> rows_;
    QHash<QString, int> index_;
};
