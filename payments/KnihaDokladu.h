#pragma once
#include <QByteArray>
#include <functional>
#include "mainwindow/OknoFormulare.h"
#include "payments/data/Platby.h"
#include "StornoPlatby.h"

class KelvorEdit;
class QFrame;
class QPushButton;

// A book of cash documents, an MDI child that opens maximised: every numbered document of its
// table, newest year first and the highest number first, with the document print, the list print
// and the cancel. The receipt book and the expenditure book differ only in their Definice.
class KnihaDokladu : public OknoFormulare<QWidget>
{
    Q_OBJECT
public:
    struct Definice
    {
        const char *Formular;  // the form's name, "frmPrijDokl"
        const char *Titulek;   // its caption
        DruhDokladu Druh;
        const char *Pole;      // the table as the data fields name it: "F_PrijDokl", "f_vyddokl"
        const char *TiskPD;    // the caption of the document print, "&Tisk PD"
        const char *Doklad;    // the kind in the questions of the cancel, "příjmový"
    };

    enum Sloupec {
        Inter, Stav, Rok, Doklad, Datum, Kc, Dph, Zajezd, Termin, Ico, Dic, Nazev, Jmeno, Ulice, Mesto, Psc, Pozn,
        PocetSloupcu
    };

    KelvorEdit *PEdit;
    QFrame *fraLBtn, *fraRBtn;
    QPushButton *cmdTisk, *cmdTiskP, *cmdCancel, *cmdEnd;

    void cmdTisk_Click();
    void cmdTiskP_Click();
    void cmdCancel_Click();
    void NaplnPrehled();
    void ObnovPrehled();

protected:
    explicit KnihaDokladu(const Definice &Kniha, QWidget *parent = nullptr);
    void resizeEvent(QResizeEvent *e) override;
    bool Form_Load() override;

private:
    void NastavSloupce();
    void PEdit_Vybrano(QString &cWhere);
    // The book's statement with a selection condition (none: the whole book).
    QString Prikaz(const QString &Podminka, bool Razeni) const;

    const Definice m_kniha;
    QByteArray m_pole[PocetSloupcu]; // the data fields
    QString m_podminka;              // the selection in force
};
