#pragma once
// What the tests of the invoice editor share: a station on a new database and the editor
// opened in a mode.
#include <QtTest>
#include <memory>
#include "invoicing/frmFaktura.h"
#include "mainwindow/Relace.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "TestDatabaze.h"
#include "TestFolder.h"

// A signed-in station on a new database, a VAT payer with the rates 5 and 22, on 15 March 2026.
struct Prostredi
{
    TestDatabaze databaze{TestDatabaze::PrvniInstalace};
    FixedClock hodiny{QDate(2026, 3, 15)};
    Prostredi()
    {
        databaze.nastavJakoDb();
        App::Stanice = "PC1";
        App::Login = "jan";
        PrihlasStanici();
        App::PlatceDPH = true;
        App::SazbaSnizena = 5;
        App::SazbaZakladni = 22;
        App::CislovatFa = false;
    }
    ~Prostredi() { OdhlasStanici(); }
};

inline std::unique_ptr<frmFaktura> otevri(frmFaktura::Rezim Funkce, int Inter = 0)
{
    auto f = std::make_unique<frmFaktura>();
    f->setRezim(Funkce);
    f->Aktualizace(Inter);
    f->show();
    f->activateWindow();
    if (!QTest::qWaitForWindowActive(f.get()))
        qWarning("the editor did not become active");
    return f;
}
