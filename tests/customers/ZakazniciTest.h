#pragma once
// Shared by the tests of the customers: the data of a first installation with this station
// signed in, and small helpers to add people and type into boxes.
#include "Database.h"
#include "Formulare.h"
#include "Lib.h"
#include "Session.h"
#include "Stanice.h"
#include "TestDatabaze.h"
#include <QLineEdit>
#include <QtTest>

struct DataZakazniku
{
    TestDatabaze databaze{TestDatabaze::PrvniInstalace};
    explicit DataZakazniku(const QString &login = "jan")
    {
        databaze.nastavJakoDb();
        App::Stanice = "PC1";
        App::Login = login;
        PrihlasStanici();
    }
    ~DataZakazniku()
    {
        OdhlasStanici();
        Formulare::ZrusVse();
    }
};

// A person of kind Druh with the given surname and first name; returns the key.
inline int pridejZakaznika(const QString &Prijmeni, const QString &Jmeno = QString(), const QString &Druh = "V",
                           int Inter = 0)
{
    static int dalsi = 1000;
    if (Inter == 0)
        Inter = ++dalsi;
    db().Execute("insert into F_Zakaz (inter, prijmeni, jmeno, druh, rok0, rok1, rok2, rok3, rok4, rok5, rok6, rok7, "
                 "rok8, rok9, vedouci) values (?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
                 {Inter, Prijmeni, Jmeno, Druh});
    return Inter;
}

// Typing into a box as the user does: the old text selected and replaced.
inline void napis(QLineEdit *t, const QString &text)
{
    t->setFocus();
    t->selectAll();
    QTest::keyClick(t, Qt::Key_Delete);
    // Key by key, Czech letters too (keyClicks takes ASCII only).
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, t, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}
