#pragma once

#include "reports/FormTemplate.h"
#include "reports/ReportDocument.h"

#include <functional>
#include <QDialog>

class Prompter;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;

// The editor of a form template: its page, data sets, detail band and the fields with their properties,
// beside a preview of its first page over the real data.
class TfrmFormEditor final : public QDialog
{
    Q_OBJECT

public:
    using Renderer = std::function<ReportDocument(const FormTemplate&)>;

    // Raises with the user's message when the file cannot be read.
    TfrmFormEditor(QString fileName, Renderer render, Prompter& prompter, QWidget* parent = nullptr);

    const FormTemplate& Form() const { return form_; }
    // The preview's message when the template cannot be drawn; empty when it can.
    QString PreviewProblem() const { return previewProblem_; }
    void RefreshPreview();

    QDoubleSpinBox* edPageWidth;
    QDoubleSpinBox* edPageHeight;
    QDoubleSpinBox* edMargin;
    QSpinBox* edColumns;
    QDoubleSpinBox* edBandWidth;
    QDoubleSpinBox* edBandHeight;
    QTableWidget* gridDataSets;
    QListWidget* lbFields;
    QComboBox* cbKind;
    QDoubleSpinBox* edLeft;
    QDoubleSpinBox* edTop;
    QDoubleSpinBox* edWidth;
    QDoubleSpinBox* edHeight;
    QLineEdit* edValue;
    QDoubleSpinBox* edFontSize;
    QCheckBox* cbBold;
    QLineEdit* edColor;
    QComboBox* cbAlign;
    QPushButton* btnNewField;
    QPushButton* btnDeleteField;
    QPushButton* btnNewDataSet;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    QLabel* lblPreview;

private:
    void showForm();
    void showField();
    void takeForm();
    void takeField();
    void btnSaveClick();
    void changed();

    QString fileName_;
    Renderer render_;
    Prompter& prompter_;
    FormTemplate form_;
    QString previewProblem_;
    QTimer* previewTimer_;
    bool showing_ = false;
};
