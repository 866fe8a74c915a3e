#include <QtTest>
#include <QSqlField>
#include <QSqlRecord>
#include "core/data/Database.h"
#include "core/data/KopieTabulek.h"
#include "core/data/Schema.h"
#include "TestDatabaze.h"

// The copy of one table from its previous version, on a file that holds the old tables
// (renamed to <name>_old) beside the freshly created schema.
class TestKopie : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabaze> data;

    // The old tables; "{datum}" stands for the engine's type of a date column.
    void pripravit(const QStringList &stare)
    {
        data = std::make_unique<TestDatabaze>();
        data->nastavJakoDb();
        for (QString sql : stare)
            db().Execute(sql.replace("{datum}", db().nazevTypu(TypPole::Date)));
        VytvorTabulky(db());
    }

    static QList<QVariantList> radky(const QString &sql)
    {
        QList<QVariantList> out;
        QSqlQuery q = db().OpenRecordset(sql);
        while (q.next()) {
            QVariantList r;
            for (int i = 0; i < q.record().count(); ++i)
            {
                const QVariant v = q.value(i);
                // A date as the data file writes it, on either engine.
                if (v.isNull())
                    r << QVariant();
                else if (v.metaType().id() == QMetaType::QDateTime)
                    r << v.toDate().toString("yyyy-MM-dd");
                // A money column as a number (the server hands over its exact text).
                else if (q.record().field(i).metaType().id() == QMetaType::Double)
                    r << v.toDouble();
                else
                    r << v;
            }
            out << r;
        }
        return out;
    }

private slots:
    void cleanup()
    {
        odeberDb();
        data.reset();
    }

    void novaTabulkaZustavaPrazdna()
    {
        pripravit({});
        QCOMPARE(KopirujData(db(), "W_Zajezd"), 0);
        QCOMPARE(db().Scalar("SELECT count(*) FROM W_Zajezd").toInt(), 0);
    }

    // Columns are matched by name; text becomes the number it begins with, a number becomes
    // whole-number text; columns of the old table alone go, new ones start as '' or 0.
    void sloupcePodleNazvuSPrevodemTypu()
    {
        pripravit({
            "CREATE TABLE K_Katalog_old (Inter INTEGER NOT NULL, nazev VARCHAR(65), Cena VARCHAR(20), PocetMist VARCHAR(10), "
            "Stat INTEGER, Od {datum}, Pozn VARCHAR(50), Stare VARCHAR(10))",
            "INSERT INTO K_Katalog_old VALUES (1, 'Alpy', '12,5 Kč', '40 míst', 420, '2024-05-01', 'p', 'x')",
            "INSERT INTO K_Katalog_old VALUES (2, NULL, 'bez ceny', NULL, 0, NULL, NULL, 'y')",
            "INSERT INTO K_Katalog_old VALUES (3, 'Řím', ' 1999.5', '12.7', 7.6, '2024-06-01', '', 'z')"});
        QCOMPARE(KopirujData(db(), "K_Katalog"), 0);

        const QList<QVariantList> r = radky("SELECT Inter, Nazev, Cena, PocetMist, Stat, Od, Pozn, Dopravce, Dny, UbytOd, Pojisteni "
                                            "FROM K_Katalog ORDER BY Inter");
        QCOMPARE(r.size(), 3);
        QCOMPARE(r[0], (QVariantList{1, "Alpy", 12, 40, "420", "2024-05-01", "p", "", 0, QVariant(), QVariant()}));
        QCOMPARE(r[1], (QVariantList{2, "", 0, 0, "", QVariant(), "", "", 0, QVariant(), QVariant()}));
        QCOMPARE(r[2], (QVariantList{3, "Řím", 1999.5, 13, "8", "2024-06-01", "", "", 0, QVariant(), QVariant()}));
        QVERIFY(!db().ExistujeTabulka("K_Katalog_old"));

        // A second call finds no old table and leaves the rows alone.
        QCOMPARE(KopirujData(db(), "K_Katalog"), 0);
        QCOMPARE(db().Scalar("SELECT count(*) FROM K_Katalog").toInt(), 3);
    }

    // Rows without a value that the new table requires (a key, a NOT NULL column) are
    // left out and counted; the others come across.
    void radkyBezPovinneHodnotySeVynechajiASpocitaji()
    {
        pripravit({
            "CREATE TABLE S_CisB_old (Ciselnik VARCHAR(25), Tridit SMALLINT, Hodnota VARCHAR(50))",
            "INSERT INTO S_CisB_old VALUES ('mesta', 1, 'Brno'), (NULL, 2, 'Praha'), ('mesta', NULL, 'Ostrava'), ('mesta', 3, NULL)",
            "CREATE TABLE K_Smlouva_old (Inter INTEGER, Ident INTEGER)",
            "INSERT INTO K_Smlouva_old VALUES (5, 1), (NULL, 2)"});
        QCOMPARE(KopirujData(db(), "S_CisB"), 2);
        QCOMPARE(radky("SELECT Ciselnik, Tridit, Hodnota FROM S_CisB ORDER BY Tridit"),
                 (QList<QVariantList>{{"mesta", 1, "Brno"}, {"mesta", 3, ""}}));
        // A key column that is not declared NOT NULL: the row would get an invented key.
        QCOMPARE(KopirujData(db(), "K_Smlouva"), 1);
        QCOMPARE(radky("SELECT Inter, Ident FROM K_Smlouva"), (QList<QVariantList>{{5, 1}}));
    }

    void duplicitniKlicZastaviKopii()
    {
        pripravit({"CREATE TABLE F_Zakaz_old (Inter INTEGER, Prijmeni VARCHAR(25))",
                      "INSERT INTO F_Zakaz_old VALUES (1, 'Novák'), (1, 'Svoboda')"});
        QVERIFY_THROWS_EXCEPTION(KelvorError, KopirujData(db(), "F_Zakaz"));
    }

    // Companies of versions without a key take keys from the old counter in row order, each
    // one, whatever its identification number; the counter reaches the new S_Param.
    void firmyBezKliceDostanouKlicZCitace()
    {
        pripravit({
            "CREATE TABLE S_Param_old (Inter INTEGER, Smlouva INTEGER)",
            "INSERT INTO S_Param_old VALUES (500, 7)",
            "CREATE TABLE F_Organ_old (ICO VARCHAR(14), Nazev VARCHAR(60))",
            "INSERT INTO F_Organ_old VALUES ('12345678', 'A'), ('abc', 'B'), ('12345678', 'C'), (NULL, 'D')"});
        QCOMPARE(KopirujData(db(), "F_Organ"), 0);
        QCOMPARE(radky("SELECT Inter, ICO, Nazev FROM F_Organ ORDER BY Inter"),
                 (QList<QVariantList>{{500, "12345678", "A"}, {501, "abc", "B"}, {502, "12345678", "C"}, {503, "", "D"}}));
        QCOMPARE(KopirujData(db(), "S_Param"), 0);
        QCOMPARE(db().Scalar("SELECT Inter FROM S_Param").toInt(), 504);
    }
};

QTEST_MAIN(TestKopie)
#include "tst_kopie.moc"
