#pragma once

#include <optional>
#include <QList>
#include <QString>
#include <QVariant>

class QGroupBox;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// One answer option of a survey with its button.
struct TQuestionItem
{
    QPushButton* AButton = nullptr;
    qint64 USL_ID = 0;
    bool Selected = false;
};

// A survey's page: its caption and the scroll box its panels stand in.
struct TQuestionTabsheet
{
    QWidget* page = nullptr;
    QVBoxLayout* ScrollBox = nullptr;
    QString caption;
};

// The pages, panels and answer buttons of the surveys, one page per survey and one panel per category.
class TQuestionCollection
{
public:
    explicit TQuestionCollection(QStackedWidget& pages);

    void AddTabsheet(const QString& caption);
    void AddPanel(const QString& category);
    // A button on the current panel; colour is a Windows colour value (0x00BBGGRR) or null.
    QPushButton* AddItem(qint64 usl_Id, const QString& text, const QVariant& colour);
    void Select(QPushButton* button);
    // The first page's caption; empty when there is none.
    QString SetFirstTabAndPanel();
    // The next page's caption; none on the last page.
    std::optional<QString> SetNextTabAndPanel();
    int QuestionCount() const { return int(tabsheets_.size()); }
    // The chosen options, in the order of the pages.
    QList<qint64> SelectedOptions() const;

private:
    QStackedWidget& pages_;
    QList<TQuestionTabsheet> tabsheets_;
    QList<TQuestionItem> items_;
    QGroupBox* CurrenTQuestionPanel = nullptr;
    int panelButtons_ = 0;
};
