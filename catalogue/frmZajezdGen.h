#pragma once
#include <QDialog>
#include <QList>
#include <QPointer>
#include "catalogue/data/SerieZajezdu.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The tour series generator: the parameters of a series of tours that follow one another
// through a period. "&Generuj" checks them and shows the review (frmZajezdGenPreh), which
// saves the series; this form stays open beneath it and saves nothing itself. The caller
// sets Typ, the kind of the tours ("Z" own, "P" commission sale), and shows it modal.
class frmZajezdGen : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Typ READ Typ WRITE setTyp)
public:
    explicit frmZajezdGen(QWidget *parent = nullptr);

    QString Typ() const { return m_typ; }
    void setTyp(const QString &Typ) { m_typ = Typ; }

    // The fields as they stand, which the review generates from.
    ParametrySerie Parametry() const;
    QStringList ZaskrtnuteUbytovani() const;

    int exec() override;

    QComboBox *cmbStat;
    QLineEdit *txtNazevStatu, *txtKod, *txtRok, *txtNazev, *txtOd, *txtDo, *txtDny, *txtUbytovaniPlus,
        *txtUbytovaniMinus, *txtDnyUbytovani, *txtOffset, *txtPocetMist, *txtPocetMistA, *txtCena, *txtDopravce,
        *txtPruvodce, *txtStav, *txtPoznamka;
    QCheckBox *chkPojisteni, *chkVlDoprava;
    QLabel *lblKod;
    QListWidget *lstUbytovani;
    QPushButton *cmdOK, *cmdKonec;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void vytvorOvladace();
    void Form_Load();
    void cmbStat_Click();
    void NahledKodu();
    void DnyUbytovani();
    void opusteno(QLineEdit *Pole);
    void cmdOK_Click();
    bool klavesa(QWidget *Pole, const QKeyEvent *k);

    QString m_typ;
    QList<QLineEdit *> m_pravidla; // the fields with rules for leaving them
    QPointer<QWidget> m_stisknuto;  // the control that a key was pressed in, until its release
};
