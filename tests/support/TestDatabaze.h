#pragma once
#include <QString>
#include <memory>
#include "core/data/Database.h"
#include "TestFolder.h"

// A fresh database for one test, on the engine that the test run asks for: KELVOR_TEST_ENGINE
// "sqlite" (the default) or "postgres". On SQLite it is the data file VexData.mdb of the
// fixture's program folder; on PostgreSQL a database of the test process on the server of
// scripts/pgtest, that no other fixture holds while this one lives, reset to the content
// asked for (see TestDatabaze.cpp). So one test runs on both engines (CMake registers a
// test that includes this header a second time, as <test>_pg).
class TestDatabaze
{
public:
    enum Obsah {
        Prazdna,        // no tables
        Tabulky,        // the whole schema, no rows
        PrvniInstalace  // what a first installation starts with: the schema and its rows
    };

    explicit TestDatabaze(Obsah obsah = Prazdna);
    ~TestDatabaze();
    TestDatabaze(const TestDatabaze &) = delete;
    TestDatabaze &operator=(const TestDatabaze &) = delete;

    // The engine of this test run.
    static Database::Engine stroj();
    static bool postgres() { return stroj() == Database::PostgreSQL; }

    // The fixture's own connection.
    Database &d();
    // Another connection to the same database, as another station would have.
    std::unique_ptr<Database> otevri() const;
    // Makes a new connection the session's database (db()); taken back when the fixture goes.
    // The connection that made the database ready serves, when the test has not used d() yet:
    // a connection costs the test server a process, a large part of a test's time there.
    void nastavJakoDb();

    // Writes KelvorCK.ini of the program folder so that the program opens this database: on
    // PostgreSQL the test server and this database. Sitova: a network installation.
    void zapisInstalaci(bool Sitova = false) const;

    // The program folder of the test (KELVORCK_DIR, settings).
    const TestFolder &slozka() const { return m_slozka; }
    // The data file (SQLite) or the name of the database on the server.
    QString nazev() const { return m_nazev; }

private:
    void pripravNaServeru();

    TestFolder m_slozka;
    Obsah m_obsah;
    QString m_nazev;
    std::unique_ptr<Database> m_db;
    bool m_dPouzito = false;
    bool m_jeDb = false;
};
