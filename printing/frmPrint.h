#pragma once
#include <QDialog>
#include <QList>
#include <QPair>
#include <QVariant>
#include <memory>
#include "mainwindow/Clenove.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;
class Sestava;

// The report front end: the small modal dialog through which a caller prints a report
// template (Sestava::Cesta finds it). The caller names the report, passes its typed
// parameters, the grid's selection and sort choices, and shows the dialog modal; the user
// prints on the screen (a modal preview; the dialog stays open) or on a printer (then it
// closes). A report whose template is missing says so when it is named, and is not shown.
class frmPrint : public QDialog, public FormSestava
{
    Q_OBJECT
public:
    explicit frmPrint(QWidget *parent = nullptr);
    ~frmPrint() override;

    // The report's name without extension, or "INV": a choice among the options, no template.
    void setReportName(const QString &ReportName) override;
    QString ReportName() const { return m_reportName; }
    void Parametr(const QString &Nazev, const QVariant &Hodnota) override;
    void Vyber(const QString &Where) override { m_vyber = Where; }
    void SetSort(const QList<QPair<QString, QString>> &Volby, int Prvni) override;
    bool Storno() const override { return m_storno; }
    // Returns at once (Rejected) when the template is missing: nothing could be printed.
    int exec() override;

    void setPDPar(int PDPar) { m_pdPar = PDPar; }
    int LastDev() const { return m_lastDev; }
    QString LastDevName() const { return m_lastDevName; }
    // How many times the last printer output ran the report.
    int Behu() const { return m_behu; }

private:
    void cmdO_Click();
    void cmdSP_Click();
    // The report filled with the caller's values; raises KelvorError.
    std::unique_ptr<Sestava> PripravSestavu();
    void ChybaSestavy(const std::exception &e);

    QString m_reportName;
    QString m_cesta;
    QList<QPair<QString, QVariant>> m_parametry;
    QString m_vyber;
    bool m_razeniAktivni = false;
    bool m_kopieBoxem = true;   // the copies box is offered: the printer driver makes no copies
    bool m_storno = true;
    int m_pdPar = 0x140004;
    int m_lastDev = 99;
    QString m_lastDevName;
    int m_behu = 0;

    QWidget *fra;
    QPushButton *cmdO;
    QPushButton *cmdSP;
    QPushButton *cmdKonec;
    QLabel *lbl;
    QSpinBox *txt;
    QGroupBox *fraSort;
    QList<QRadioButton *> opt;
};
