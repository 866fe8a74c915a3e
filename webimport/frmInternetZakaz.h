#pragma once
#include "mainwindow/Dialog.h"
#include "webimport/data/Internet.h"

class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;

// "Import údajů zákazníka": for one person of a web order, the customer to receive the
// person's data (or a new one) and the fields to overwrite. The grid shows the web person,
// the overwrite ticks under the first band, then under the second the row of a new customer
// and the customers that the searches found; one of those rows is picked. OK stores the
// decision in the review form's Prirazeni; Konec and the close box leave it as it was. It
// writes nothing to the database.
class frmInternetZakaz : public Dialog
{
    Q_OBJECT
public:
    // The grid's rows below its header: the web person, the overwrite ticks, a new customer,
    // then the candidates; the bands lie over the rows between.
    enum Radek { RadekOsoby = 0, RadekPrepisu = 3, RadekNoveho = 6, PrvniKandidat = 7 };

    explicit frmInternetZakaz(QWidget *parent = nullptr);

    // Shows the dialog modal for the web person Id of the person snapshot TabulkaOsob.
    void Run(const QString &TabulkaOsob, int Id, Internet::Prirazeni &P);

    // Whether a cell carries the tick picture.
    bool Oznaceno(int Radek, int Sloupec) const;
    // The picked row.
    int Vybrany() const;
    void flg_DblClick(int Radek, int Sloupec);
    void cmdOK_Click();

    QTableWidget *flg;
    QFrame *fra1, *fra2, *sha, *fraBtn;
    QLabel *lbl1, *lbl2, *lblV;
    QPushButton *cmdOK, *cmdKonec;

protected:
    bool Form_Load() override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void NastavMrizku();
    void PridejRadek(const QStringList &Texty);
    void Zaskrtni(int Radek, int Sloupec, bool Ano);
    void Vyber(int Radek);
    void UmistiObrys();
    void flg_RowColChange(int Radek, int Predchozi);

    QString m_tabulka;
    int m_id = 0;
    Internet::Prirazeni *m_prirazeni = nullptr;
};
