#pragma once
#include "mainwindow/Adresar.h"
#include "mainwindow/Clenove.h"
#include "mainwindow/Registr.h"
#include "core/data/ZamkyStanic.h"
#include <span>

class QSqlQuery;
struct SloupecMrizky;

// What the registers of partner agencies and of companies share: every row of one table in
// the grid, for update (opened under the lock Kod, given back when it closes) or to view.
// The full list comes in the table's own order, a selection by the grid's condition in name
// order. A view window activated again reads its rows anew when it shows some, so that it
// shows what an update window has stored meanwhile.
class RegistrOrganizaci : public Registr, public FormFunkce
{
    Q_OBJECT
public:
    struct Popis
    {
        const char *Tabulka;             // "F_ProvCK"
        QStringList Poradi;              // the fields of the full list's order, in Czech order
        int SloupecRazeni;               // the grid's sort column at loading
        const char *TitulekAktualizace;
        const char *TitulekProhlizeni;
        const char *Kod, *Aplikace;      // the update window's lock
        std::span<const SloupecMrizky> Sloupce;
        QString (*Radek)(const QSqlQuery &); // the tab-joined text of a record
        QString Pridat;                  // the text of a row the user adds
    };

    using Rezim = Adresar::Organizace;
    int Funkce() const { return int(m_funkce); }
    void setFunkce(int Funkce) override { m_funkce = Rezim(Funkce); }

protected:
    RegistrOrganizaci(const Popis &p, QWidget *parent);

    void NactiData() override;
    void UvolniZamek() override;
    // A view brings its rows up to date; the update window keeps what the user did.
    bool ObnovitPriNavratu() const override { return m_funkce > Rezim::Aktualizace; }
    bool Form_Load() override;

private:
    void Vybrano(QString &cWhere);
    QString poradi(const QStringList &Pole) const;

    const Popis m_popis;
    Rezim m_funkce = Rezim::Aktualizace;
    ZamekFunkce m_zamek;   // the update register's, while it is open
    QString m_sql;                // the statement of the rows shown, re-run by a reload
};
