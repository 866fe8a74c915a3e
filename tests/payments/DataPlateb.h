#pragma once
// Shared by the tests of the payments: a signed-in station on a first installation with a tour,
// its customers and contracts, on the engine of the test run; stand-ins for the print forms.
#include "mainwindow/Clenove.h"
#include "helpers/Clock.h"
#include "helpers/Currency.h"
#include "core/data/Database.h"
#include "mainwindow/Formulare.h"
#include "mainwindow/Prava.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "TestDatabaze.h"
#include <QApplication>
#include <QDialog>
#include <QSqlQuery>
#include <QLineEdit>
#include <QTimer>

// Expected dates should be built from this day and not from the system date, since the constructor
// stops the clock on it at 9:00.
inline QDate dnes()
{
    return QDate(2025, 3, 10);
}

// The report front end as the payments drive it: the report and its parameters.
class Sestava : public QDialog, public FormSestava
{
public:
    static QStringList &volani()
    {
        // One list for all instances, because the registry makes a new dialog for each print. It
        // is returned by reference so that it can be cleared.
        static QStringList v;
        return v;
    }
    void setReportName(const QString &ReportName) override { volani() << "Report " + ReportName; }
    void Parametr(const QString &Nazev, const QVariant &Hodnota) override
    {
        // An amount is a custom type inside the QVariant, for which toString() gives an empty text
        // unless a converter is registered. It is therefore written in its SQL form.
        volani() << Nazev + "=" + (Hodnota.userType() == qMetaTypeId<Currency>() ? Hodnota.value<Currency>().toSqlText()
                                                                                 : Hodnota.toString());
    }
    void Vyber(const QString &Where) override { volani() << "Vyber " + Where; }
    void SetSort(const QList<QPair<QString, QString>> &, int) override {}
    bool Storno() const override { return true; }
    int exec() override
    {
        // Nothing is shown and no event loop starts. The place of "exec" in the list tells which
        // settings were made before the dialog was run.
        volani() << "exec";
        return Accepted;
    }
};

// The document engine as the overview drives it.
class FalesnyDokument : public QDialog, public FormDokument
{
public:
    static QStringList &volani()
    {
        static QStringList v;
        return v;
    }
    void setInter(int Inter) override { volani() << QString("Inter %1").arg(Inter); }
    void setWhere(const QString &Where) override { volani() << "Where " + Where; }
    void Run(Dokument Druh, int pTyp) override { volani() << QString("Run %1 %2").arg(int(Druh)).arg(pTyp); }
    int exec() override
    {
        volani() << "exec";
        return Accepted;
    }
};

// Closes every saved notice as soon as it shows.
struct ZaviraniOznameni
{
    // It repeats, so it can close several notices in a row; a notice's own modal loop keeps it
    // firing. Being a member, it stops when the object goes out of scope, so the object has to
    // live as long as the tested calls.
    QTimer t;
    ZaviraniOznameni()
    {
        t.setInterval(5);
        QObject::connect(&t, &QTimer::timeout, [] {
            if (QWidget *w = QApplication::activeModalWidget(); w && w->objectName() == "SaveBox")
                w->close();
        });
        t.start();
    }
};

struct DataPlateb
{
    TestDatabaze databaze{TestDatabaze::PrvniInstalace};

    DataPlateb()
    {
        Clock::setFixed(QDateTime(dnes(), QTime(9, 0)));
        // The order matters: signing in and db() need the current database, and the station and
        // login have to be set before PrihlasStanici().
        databaze.nastavJakoDb();
        App::Stanice = "PC1";
        App::Login = "jan";
        PrihlasStanici();
        Prava::Nastav({});
        Sestava::volani().clear();
        FalesnyDokument::volani().clear();
        Database &d = db();
        d.Execute("update S_Param set Inter=1000, OkrCele=0, OkrDole=0");
        d.Execute("insert into K_Staty (Inter, Stat, Popis) values (1, 'IT', 'Itálie')");
        // The name "do" is quoted because it is a keyword in some SQL dialects. Tour 101 has a
        // code of 20 characters and a long name; contract 503 joins it with customer 13, whose
        // name and title are long too.
        d.Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Od, \"do\", PocetMist, Typ) values "
                  "(100, 'IT', 'IT-01', 'Řím a Florencie', '2025-07-01', '2025-07-08', 40, 'Z'), "
                  "(101, 'IT', 'IT-ABCDEFGHIJKLMNOPQ', "
                  "'Velký okruh po Itálii s pobytem u moře, výlety do hor a k jezerům', "
                  "'2025-08-01', '2025-08-15', 40, 'Z')");
        // The title comes filled, empty and null, and customer 12 has no address at all, so both
        // kinds of missing value occur.
        d.Execute("insert into F_Zakaz (Inter, Titul, Prijmeni, Jmeno, RCislo, Ulice, Mesto, PSC) values "
                  "(10, 'Ing.', 'Novák', 'Jan', '800101/1234', 'Dlouhá 1', 'Praha', '11000'), "
                  "(11, '', 'Nováková', 'Eva', '825101/1234', 'Dlouhá 1', 'Praha', '11000'), "
                  "(12, null, 'Dvořák', 'Petr', '750505/5555', null, null, null), "
                  "(13, 'prof. MUDr. Ing. CSc', 'Svatopluková-Dlouhánská', 'Maxmiliána Kristýna', "
                  "'905505/5555', 'Nová 3', 'Plzeň', '30100')");
        // Contract 500: price 24 751, partner commission 1 100, nothing paid yet.
        d.Execute("insert into K_Smlouva (Inter, Ident, InterZ, InterZak, Datum, Cena, ProvizeCK, ZalohaKc, Platba, "
                  "DoplatekKc) values "
                  "(500, 57, 100, 10, '2025-02-01', 24751, 1100, 6600, 0, 24751), "
                  "(502, 59, 100, 12, '2025-02-03', 12000, 0, 3000, 0, 12000), "
                  "(503, 60, 101, 13, '2025-02-04', 30000, 0, 0, 0, 30000)");
        // The travellers' prices add up to the contract's price: 12000 + 12751 = 24751 for
        // contract 500. Poradi 0 is the customer who holds the contract. A change here has to keep
        // both.
        d.Execute("insert into K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva) values "
                  "(500, 0, 10, 12000, 0), (500, 1, 11, 12751, 0), (502, 0, 12, 12000, 0), (503, 0, 13, 30000, 0)");
    }
    ~DataPlateb()
    {
        // Signing off still needs the database, which is a member and so is destroyed only after
        // this body has run.
        OdhlasStanici();
        Formulare::ZrusVse();
        Prava::Nastav({});
        Clock::setFixed(QDateTime());
    }

    static void registrujTisk()
    {
        Formulare::Registruj("frmPrint", [] { return new Sestava; });
        Formulare::Registruj("frmTisk", [] { return new FalesnyDokument; });
    }

    // A payment row written directly.
    static void platba(const char *Tabulka, int Inter, const QString &Datum, int Doklad, int InterS, int InterZ,
                       const QString &Kc, int Storno = 0, const QString &Jmeno = QString())
    {
        // Only the table name is put into the text, since a name cannot be bound as a parameter. A
        // date of more than 10 characters is read with its time: "2025-03-10" is bound as a date,
        // "2025-03-10 09:00:00" as a date and time. A null Jmeno is stored as an empty text, not
        // as NULL.
        db().Execute(QString("insert into %1 (Inter, Datum, Doklad, InterS, InterZ, Kc, KcDan, Jmeno, Storno, VS, "
                             "Pozn) values (?, ?, ?, ?, ?, ?, 0, ?, ?, '', '')")
                         .arg(Tabulka),
                     {Inter, Datum.size() > 10 ? QVariant(QDateTime::fromString(Datum, "yyyy-MM-dd HH:mm:ss"))
                                               : QVariant(QDate::fromString(Datum, Qt::ISODate)),
                      Doklad, InterS, InterZ, Kc, Jmeno.isNull() ? QString("") : Jmeno, Storno});
    }
    static QVariant hodnota(const QString &Sql, const QVariantList &Parametry = {})
    {
        return db().Scalar(Sql, Parametry);
    }
    static QString castka(const QString &Sql, const QVariantList &Parametry = {})
    {
        // Going through Currency gives an amount one text form, whatever numeric type the driver
        // returns, so tests can compare it as a string.
        return Currency::fromVariant(db().Scalar(Sql, Parametry)).toSqlText();
    }
};
