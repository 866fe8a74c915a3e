/*
 * Runs a register of organisations whose table, titles, columns and order come from a Popis, so
 * one class can serve several tables. Form_Load sets the grid up for updating or viewing and
 * builds the first query in m_sql. NactiData fills the grid from m_sql, and Vybrano replaces m_sql
 * when the user's selection changes.
 */
#include "RegistrOrganizaci.h"
#include "gridcontrol/MezPsani.h"
#include "helpers/CteniBunek.h"
#include "core/data/Database.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Prompt.h"
#include "helpers/SqlText.h"
#include "core/data/Session.h"
#include "gridcontrol/Sloupce.h"
#include "core/Stanice.h"
#include <QPushButton>
#include <QSqlQuery>

RegistrOrganizaci::RegistrOrganizaci(const Popis &p, QWidget *parent)
    : Registr(parent), m_popis(p)
{
    PEdit->setEnableSelect(true);
    PEdit->setEnableSort(true);
    cmdEnd->setToolTip("Ukončení práce v evidenci zákazníků");
    connect(PEdit, &KelvorEdit::Vybrano, this, &RegistrOrganizaci::Vybrano);
}

bool RegistrOrganizaci::Form_Load()
{
    // m_funkce must be set before this call. Only the update mode takes over a lock, which m_zamek
    // keeps until UvolniZamek returns it.
    if (m_funkce == Rezim::Aktualizace)
        m_zamek = ZamekFunkce::Prevzaty(m_popis.Kod, m_popis.Aplikace);
    m_sql = QString("select * from ") + m_popis.Tabulka + poradi(m_popis.Poradi);
    PEdit->SetData(db().connection());
    PEdit->setUserName(App::Login);
    PEdit->setSortCol(true, m_popis.SloupecRazeni);
    const bool aktualizace = m_funkce == Rezim::Aktualizace;
    setWindowTitle(aktualizace ? m_popis.TitulekAktualizace : m_popis.TitulekProhlizeni);
    PEdit->setEdited(aktualizace ? 1 : 2);
    cmdOK->setVisible(aktualizace);
    cmdSave->setVisible(aktualizace);
    PEdit->setAddString(m_popis.Pridat);
    // The columns are defined before NactiData puts rows into them.
    DefinujSloupce(*PEdit, m_popis.Sloupce, {.PevneSloupce = 1});
    NactiData();
    // Cleared after the filling, so a register just loaded counts as unchanged.
    bZmena = false;
    return true;
}

void RegistrOrganizaci::NactiData()
{
    QSqlQuery q = db().OpenRecordset(m_sql);
    NaplnMrizku(*PEdit, q, m_popis.Radek);
}

void RegistrOrganizaci::Vybrano(QString &cWhere)
{
    // The first function tells whether a condition finds any row, the second shows its rows. An
    // empty condition brings back the whole table in the order of the Popis; any other is ordered
    // by Nazev. As m_sql keeps the condition, a later NactiData reads the same selection.
    PouzijVyber(
        cWhere,
        [this](const QString &w) {
            return db().Scalar("select count(*) from " + QString(m_popis.Tabulka) + " where " + w).toInt() != 0;
        },
        [this](const QString &w) {
            const QString tabulka = QString("select * from ") + m_popis.Tabulka;
            m_sql = w.isEmpty() ? tabulka + poradi(m_popis.Poradi) : tabulka + " where " + w + poradi({"Nazev"});
            NactiData();
        });
}

// Each field goes through the database's cesky(), while the key is added as it is: {"Nazev"}
// orders by cesky("Nazev"), then Inter. An empty list orders by Inter alone.
QString RegistrOrganizaci::poradi(const QStringList &Pole) const
{
    QStringList p;
    for (const QString &f : Pole)
        p << db().cesky(f);
    // The key last, so that both engines list equal names alike.
    return SeradPodle(p << "Inter");
}

void RegistrOrganizaci::UvolniZamek()
{
    m_zamek.vrat();
}

