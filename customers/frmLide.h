#pragma once
#include "mainwindow/Clenove.h"
#include "mainwindow/Registr.h"

class QTimer;

// The customer register "Aktualizace zákazníků" / "Prohlížení zákazníků", an MDI child:
// Funkce 0 own customers update, 1 own customers view, 2 commission-sale customers update,
// 3 commission-sale customers view. The update modes are opened under the register lock
// that the main window takes ("AZ", "AZp") and give it back when they close.
class frmLide : public Registr, public FormFunkce, public FormTisk
{
    Q_OBJECT
public:
    explicit frmLide(QWidget *parent = nullptr);

    int Funkce() const { return m_funkce; }
    void setFunkce(int Funkce) override;
    bool IsLoaded() const { return bAktivovano; }

    // 1 the list, 2 address labels, 3 to 6 envelopes (small, long, large, own size).
    void Tisk(int Sestava) override;
    void cmdTiskP_Click();
    void cmdZajezdy_Click();
    void cmdZajezdyPP_Click();
    void cmdZakaznik_Click();

    QPushButton *cmdTiskP, *cmdZajezdyPP, *cmdZajezdy, *cmdZakaznik;
    QTimer *tmrActivate;

protected:
    void NactiData() override;
    PrikazSql PrikazRadku(Database &d, const QStringList &Radek, QLatin1StringView Stav) override;
    void UvolniZamek() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void NastavSloupce();
    void otevri(const QString &Podminka);
    void Vybrano(QString &cWhere);
    void Smazat(bool &Cancel);

    int m_funkce = 0;
    QString m_sql;                // the statement of the rows shown, re-run by a refresh
    bool bAktivovano = false;
};
