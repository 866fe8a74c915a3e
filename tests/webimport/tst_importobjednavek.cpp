// The import of web orders as data: the checks of an order, its writing as a web contract
// with new and updated customers, the price items, the note with the identity card number and
// a failure that rolls the order back.
#include <QtTest>
#include <QSqlQuery>
#include <QSqlRecord>
#include "webimport/data/ImportObjednavek.h"
#include "contracts/data/DataSmlouvy.h"
#include "payments/data/Platby.h"
#include "core/data/Citace.h"
#include "core/data/Database.h"
#include "core/data/PgDotaz.h"
#include "helpers/Chyby.h"
#include "helpers/KelvorError.h"
#include "OdmitnutiZapisu.h"
#include "PripravenePrikazy.h"
#include "TestDatabaze.h"
#include "TestFolder.h"
#include "WebObjednavky.h"
#include "../contracts/VlaknoStanice.h"

using namespace Internet;

static const QString Suffix = "_jan";

// The saves that take counters and locks: a web order, a new contract, a payment.
enum class Ulozeni { Objednavka, NovaSmlouva, Platba };

class tst_importobjednavek : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabaze> t;

    // The import staging and the user's snapshot of it; Prenos: a statement the transfer
    // program ran before the snapshot, on the columns it fills beyond their declared type.
    Database &pripravena(const QString &Prenos = {})
    {
        WebObjednavky::vlozImport(*t);
        if (!Prenos.isEmpty()) {
            std::unique_ptr<Database> w = t->otevri();
            // SQLite takes any text into them; the server only once they are plain texts.
            if (TestDatabaze::postgres())
                for (const char *sloupec : {"W_Objednavka.Nastupni_misto", "W_Priplatek.Nazev", "W_Priplatek.Cena",
                                            "W_Osoba.Email", "W_Osoba.Telefon_Mobilni",
                                            "W_Osoba.Cislo_Obcanskeho_Prukazu"}) {
                    const QStringList s = QString(sloupec).split('.');
                    w->Execute("alter table " + s[0] + " alter column " + s[1] + " type text");
                }
            w->Execute(Prenos);
        }
        VytvorSnimky(t->d(), Suffix);
        return t->d();
    }
    QVariant hodnota(const QString &Sql, const QVariantList &Hodnoty = {}) { return t->d().Scalar(Sql, Hodnoty); }
    // Another station saves a contract of customer Zakaznik on tour 500; Pred: a statement first.
    void smlouvaJineStanice(int Zakaznik, const QString &Pred)
    {
        std::unique_ptr<Database> w = t->otevri();
        w->Execute(Pred);
        SmlouvaKUlozeni s;
        s.inter = NoveInter(*w);
        s.nova = true;
        s.interZ = 500;
        s.cestujici = {CestujiciSmlouvy{1, Zakaznik}};
        ZapisSmlouvu(*w, s);
    }
    QStringList radky(const QString &Sql, const QVariantList &Hodnoty = {})
    {
        QStringList out;
        QSqlQuery q = t->d().OpenRecordset(Sql, Hodnoty);
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << (q.value(i).isNull() ? "NULL" : q.value(i).toString());
            out << r.join('|');
        }
        return out;
    }
    // The decisions of the staging without those of the persons Bez.
    static Prirazeni bez(const QList<int> &Bez)
    {
        Prirazeni out;
        const Prirazeni vse = WebObjednavky::rozhodnutiImportu();
        for (const Rozhodnuti &r : vse.Polozky())
            if (!Bez.contains(r.Osoba))
                out.Uloz(r);
        return out;
    }
    static Currency castka(const QVariant &v) { return Currency::fromVariant(v); }

private slots:
    void init() { t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace); }
    void cleanup() { t.reset(); }

    void kontroly_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QList<int>>("nerozhodnuti");
        QTest::addColumn<QString>("zprava");
        QTest::addColumn<QString>("prenos");
        QTest::newRow("passes") << 9001 << QList<int>{} << QString() << QString();
        QTest::newRow("orderer undecided") << 9001 << QList<int>{11, 12}
            << "V objednávce zájezdu ITA - 0712 nejsou odsouhlaseni všichni zákazníci. Zájezd nebude importován." << QString();
        QTest::newRow("fellow undecided") << 9001 << QList<int>{13}
            << "V objednávce zájezdu ITA - 0712 nejsou odsouhlaseni všichni zákazníci.  Zájezd nebude importován." << QString();
        QTest::newRow("no orderer") << 9004 << QList<int>{}
            << "V objednávce zájezdu ITA - 0712 nejsou navedeni žádní zákazníci. Zájezd nebude importován." << QString();
        QTest::newRow("long passport") << 9005 << QList<int>{}
            << "V objednávce zájezdu ITA - 0712 má osoba Veselý Lukáš chybné údaje: číslo pasu je delší než 10 znaků. "
               "Zájezd nebude importován." << QString();
        QTest::newRow("no tour") << 9006 << QList<int>{}
            << "Zájezd AUT - 0805 nebyl nalezen v katalogu. Zájezd nebude importován." << QString();
        QTest::newRow("already travel") << 9007 << QList<int>{}
            << "Uvedení zákazníci jsou již v zájezdu ITA - 0712 navedeni. Zájezd nebude importován.\r\n"
               "\r\nProcházka Karel\r\nProcházková Věra" << QString();

        // Staged values the contract, the price list or the customer register cannot take.
        const QString chybne = "V objednávce zájezdu ITA - 0712 jsou chybné údaje: ";
        const QString osoba = "V objednávce zájezdu ITA - 0712 má osoba ";
        const QString konec = ". Zájezd nebude importován.";
        QTest::newRow("boarding place of 300") << 9001 << QList<int>{}
            << chybne + "nástupní místo je delší než 50 znaků" + konec
            << "update W_Objednavka set Nastupni_misto = '" + QString(300, 'x') + "' where Id = 9001";
        QTest::newRow("boarding place of 50 letters") << 9001 << QList<int>{} << QString()
            << "update W_Objednavka set Nastupni_misto = '" + QString(50, u'ž') + "' where Id = 9001";
        // Characters beyond the basic plane are two units of the text each, one in the column.
        const QString smajlik = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("boarding place of 50 faces") << 9001 << QList<int>{} << QString()
            << "update W_Objednavka set Nastupni_misto = '" + smajlik.repeated(50) + "' where Id = 9001";
        QTest::newRow("boarding place of 51 faces") << 9001 << QList<int>{}
            << chybne + "nástupní místo je delší než 50 znaků" + konec
            << "update W_Objednavka set Nastupni_misto = '" + smajlik.repeated(51) + "' where Id = 9001";
        QTest::newRow("price no number") << 9001 << QList<int>{}
            << chybne + "cena příplatku „Výlet na Capri“ není číslo" + konec
            << "update W_Priplatek set Cena = '1 250,50' where Id = 2";
        QTest::newRow("surcharge name of 51") << 9001 << QList<int>{}
            << chybne + "název příplatku je delší než 50 znaků" + konec
            << "update W_Priplatek set Nazev = '" + QString(51, 'x') + "' where Id = 1";
        QTest::newRow("new customer's e-mail of 36") << 9001 << QList<int>{}
            << osoba + "Dvořák Petr chybné údaje: e-mail je delší než 35 znaků" + konec
            << "update W_Osoba set Email = '" + QString(36, 'x') + "' where Id = 12";
        QTest::newRow("new customer's identity card of 41") << 9001 << QList<int>{}
            << osoba + "Dvořák Petr chybné údaje: poznámka s číslem OP by byla delší než 50 znaků" + konec
            << "update W_Osoba set Cislo_Obcanskeho_Prukazu = '" + QString(41, '1') + "' where Id = 12";
        QTest::newRow("ticked mobile of 31") << 9002 << QList<int>{}
            << osoba + "Černý Tomáš chybné údaje: mobilní telefon je delší než 30 znaků" + konec
            << "update W_Osoba set Telefon_Mobilni = '" + QString(31, '7') + "' where Id = 21";
        QTest::newRow("unticked e-mail of 36") << 9002 << QList<int>{} << QString()
            << "update W_Osoba set Email = '" + QString(36, 'x') + "' where Id = 22";
        // A NUL, which no column holds; the server keeps no staged text with one.
        if (!TestDatabaze::postgres()) {
            QTest::newRow("new customer's e-mail with a NUL") << 9001 << QList<int>{}
                << osoba + "Dvořák Petr chybné údaje: e-mail obsahuje neplatný znak NUL" + konec
                << "update W_Osoba set Email = 'a' || char(0) || 'b' where Id = 12";
            QTest::newRow("boarding place with a NUL") << 9001 << QList<int>{}
                << chybne + "nástupní místo obsahuje neplatný znak NUL" + konec
                << "update W_Objednavka set Nastupni_misto = 'Praha' || char(0) where Id = 9001";
            QTest::newRow("surcharge name with a NUL") << 9001 << QList<int>{}
                << chybne + "název příplatku obsahuje neplatný znak NUL" + konec
                << "update W_Priplatek set Nazev = 'Výlet' || char(0) where Id = 1";
        }
    }
    // Each order gets the first refusal that applies, and nothing is written; the same when the
    // orders of a click are read once for both passes.
    void kontroly()
    {
        QFETCH(int, id);
        QFETCH(QList<int>, nerozhodnuti);
        QFETCH(QString, zprava);
        QFETCH(QString, prenos);
        Database &d = pripravena(prenos);
        NacteneObjednavky nactene(d, Suffix);
        QCOMPARE(KontrolaObjednavky(d, Suffix, id, bez(nerozhodnuti)), zprava);
        QCOMPARE(KontrolaObjednavky(d, Suffix, id, bez(nerozhodnuti), &nactene), zprava);
        if (!zprava.isEmpty()) {
            QCOMPARE(ImportujObjednavku(d, Suffix, id, bez(nerozhodnuti)), zprava);
            QCOMPARE(ImportujObjednavku(d, Suffix, id, bez(nerozhodnuti), &nactene), zprava);
        }
        QCOMPARE(hodnota("select count(*) from F_Zakaz").toInt(), 4);
        QCOMPARE(hodnota("select count(*) from K_Smlouva").toInt(), 1);
        QCOMPARE(hodnota("select count(*) from W_Prenos").toInt(), 0);
        QCOMPARE(hodnota("select Smlouva from S_Param").toInt(), 250);
    }

    // A NUL in a staged text that goes into a text column refuses its order alone, naming the
    // field, and the other order of the click goes in: a new customer's field, a chosen
    // customer's ticked one (an unticked one is not written), the identity card that goes into
    // the note, the message that goes to the contract.
    void nulVTextu_data()
    {
        if (TestDatabaze::postgres())
            QSKIP("the server keeps no staged text with a NUL");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("prenos");
        QTest::addColumn<QList<int>>("prepsat");   // ticked for Tomáš Černý (21) on card 301
        QTest::addColumn<QString>("zprava");
        const QString osoba = "V objednávce zájezdu ITA - 0712 má osoba ";
        const QString chybne = "V objednávce zájezdu ITA - 0712 jsou chybné údaje: ";
        const QString konec = " obsahuje neplatný znak NUL. Zájezd nebude importován.";
        const QString nul(QChar(0));
        QTest::newRow("new customer's surname") << 9001
            << "update W_Osoba set Prijmeni = 'Dvo' || char(0) || 'řák' where Id = 12" << QList<int>{}
            << osoba + "Dvo" + nul + "řák Petr chybné údaje: příjmení" + konec;
        QTest::newRow("new customer's identity card") << 9001
            << "update W_Osoba set Cislo_Obcanskeho_Prukazu = '123' || char(0) where Id = 11" << QList<int>{}
            << osoba + "Dvořáková Jana chybné údaje: číslo OP" + konec;
        QTest::newRow("message of new customers' order") << 9001
            << "update W_Objednavka set Vzkaz = 'Prosíme' || char(0) where Id = 9001" << QList<int>{}
            << chybne + "vzkaz" + konec;
        QTest::newRow("chosen customer's ticked surname") << 9002
            << "update W_Osoba set Prijmeni = 'Čer' || char(0) || 'ný' where Id = 21" << QList<int>{Zakaz::Prijmeni}
            << osoba + "Čer" + nul + "ný Tomáš chybné údaje: příjmení" + konec;
        QTest::newRow("chosen customer's unticked surname") << 9002
            << "update W_Osoba set Prijmeni = 'Čer' || char(0) || 'ný' where Id = 21" << QList<int>{} << QString();
        QTest::newRow("chosen customer's ticked identity card") << 9002
            << "update W_Osoba set Cislo_Obcanskeho_Prukazu = char(0) where Id = 21" << QList<int>{Zakaz::OP}
            << osoba + "Černý Tomáš chybné údaje: číslo OP" + konec;
        QTest::newRow("message of chosen customers' order") << 9002
            << "update W_Objednavka set Vzkaz = char(0) where Id = 9002" << QList<int>{} << chybne + "vzkaz" + konec;
    }
    void nulVTextu()
    {
        QFETCH(int, id);
        QFETCH(QString, prenos);
        QFETCH(QList<int>, prepsat);
        QFETCH(QString, zprava);
        Database &d = pripravena(prenos);
        Prirazeni p = WebObjednavky::rozhodnutiImportu();
        Rozhodnuti r = *p.Najdi(21);
        for (int c : prepsat)
            r.Prepsat[c] = true;
        p.Uloz(r);
        const int dalsi = id == 9001 ? 9002 : 9001;
        NacteneObjednavky nactene(d, Suffix);
        QCOMPARE(KontrolaObjednavek(d, Suffix, {id, dalsi}, p, &nactene), QStringList({zprava, QString()}));
        QStringList zpravy;
        QVERIFY(ImportujObjednavky(d, Suffix, {id, dalsi}, p, &nactene, {}, [&](const QString &Text, bool Chyba) {
            zpravy << (Chyba ? "chyba: " : "") + Text;
        }));
        const bool odmitnuta = !zprava.isEmpty();
        QCOMPARE(zpravy, odmitnuta ? QStringList{zprava} : QStringList{});
        QCOMPARE(radky("select Id from W_Prenos order by Id"),
                 odmitnuta ? QStringList{QString::number(dalsi)} : QStringList({"9001", "9002"}));
        QCOMPARE(hodnota("select count(*) from W_Objednavka where Id = ?", {id}).toInt(), odmitnuta ? 1 : 0);
        QCOMPARE(hodnota("select count(*) from K_Smlouva").toInt(), odmitnuta ? 2 : 3);
        // 9001 makes three customers; 9002 writes Tomáš's ticked mobile onto his card.
        const bool nova = id == 9002 || !odmitnuta, karta = id == 9001 || !odmitnuta;
        QCOMPARE(hodnota("select count(*) from F_Zakaz").toInt(), nova ? 7 : 4);
        QCOMPARE(radky("select Prijmeni, Pozn, Telefon2 from F_Zakaz where Inter = 301"),
                 QStringList{"Černý|stálý klient|" + QString(karta ? "777888999" : "600111222")});
    }

    // The orders of a click checked together give each the refusal it gets alone; a customer on
    // one tour already is refused there and not on another tour.
    void kontrolaVsech()
    {
        Database &d = pripravena();
        Prirazeni p = WebObjednavky::rozhodnutiImportu();
        p.Uloz(Rozhodnuti{31, "303", {}});
        const QList<int> ids{9001, 9002, 9003, 9004, 9005, 9006, 9007};
        NacteneObjednavky nactene(d, Suffix);
        const QStringList zpravy = KontrolaObjednavek(d, Suffix, ids, p, &nactene);
        QCOMPARE(zpravy.size(), ids.size());
        for (qsizetype k = 0; k < ids.size(); ++k)
            QCOMPARE(zpravy[k], KontrolaObjednavky(d, Suffix, ids[k], p));
        QCOMPARE(zpravy.mid(0, 3), QStringList({"", "", ""}));
        QVERIFY(zpravy[6].startsWith("Uvedení zákazníci jsou již v zájezdu ITA - 0712 navedeni."));
    }

    // Two persons of an order matched to one customer of the register: the check and the import
    // refuse the order, which stays staged with nothing written; persons to be created as new
    // customers are never one customer, however many (9001's three).
    void zakaznikDvemaOsobam()
    {
        Database &d = pripravena();
        Prirazeni p = WebObjednavky::rozhodnutiImportu();
        p.Uloz(Rozhodnuti{22, "301", {}});
        const QString zprava = "V objednávce zájezdu ITA - 0712 je zákazník Černý Tomáš přiřazen více osobám. Zájezd "
                               "nebude importován.";
        NacteneObjednavky nactene(d, Suffix);
        QCOMPARE(KontrolaObjednavek(d, Suffix, {9001, 9002}, p, &nactene), QStringList({QString(), zprava}));
        QCOMPARE(ImportujObjednavku(d, Suffix, 9002, p), zprava);
        QCOMPARE(ImportujObjednavku(d, Suffix, 9002, p, &nactene), zprava);
        QCOMPARE(hodnota("select count(*) from K_Smlouva").toInt(), 1);
        QCOMPARE(hodnota("select count(*) from K_SmlouvaCestujici").toInt(), 2);
        QCOMPARE(hodnota("select count(*) from K_SmlouvaCeny").toInt(), 0);
        QCOMPARE(radky("select Obsazeno, Volne from K_Katalog where Inter = 500"), QStringList{"2|38"});
        QCOMPARE(hodnota("select count(*) from W_Prenos").toInt(), 0);
        QCOMPARE(hodnota("select count(*) from W_Objednavka where Id = 9002").toInt(), 1);
        QCOMPARE(hodnota("select count(*) from " + Tabulka(Snimek::Objednavky, Suffix) + " where Id = 9002").toInt(), 1);
        QCOMPARE(radky("select Inter, Smlouva from S_Param"), QStringList{"1000|250"});
        QCOMPARE(hodnota("select Telefon2 from F_Zakaz where Inter = 301").toString(), QString("600111222"));
    }

    // The note with the identity card number is held to 50 characters as the column counts
    // them: a character beyond the basic plane is one.
    void poznamkaSOPVeZnacich_data()
    {
        QTest::addColumn<int>("znaku");
        QTest::addColumn<bool>("prijata");
        QTest::newRow("49") << 49 << true;
        QTest::newRow("50") << 50 << true;
        QTest::newRow("51") << 51 << false;
    }
    void poznamkaSOPVeZnacich()
    {
        QFETCH(int, znaku);
        QFETCH(bool, prijata);
        Database &d = pripravena("update W_Osoba set Cislo_Obcanskeho_Prukazu = '207889900' where Id = 21");
        const QString zaznam = "; Číslo OP: 207889900";
        const QString pozn = "Klient " + QString::fromUcs4(U"\U0001F600\U0001F3D6\U0001F30D") + " "
                             + QString(znaku - int(zaznam.size()) - 11, u'x');
        QCOMPARE(int(pozn.toUcs4().size() + zaznam.size()), znaku);
        d.Execute("update F_Zakaz set Pozn = ? where Inter = 301", {pozn});
        Prirazeni p = WebObjednavky::rozhodnutiImportu();
        Rozhodnuti r = *p.Najdi(21);
        r.Prepsat[Zakaz::OP] = true;
        p.Uloz(r);
        const QString zprava = prijata ? QString()
                                       : "V objednávce zájezdu ITA - 0712 má osoba Černý Tomáš chybné údaje: poznámka s "
                                         "číslem OP by byla delší než 50 znaků. Zájezd nebude importován.";
        QCOMPARE(KontrolaObjednavky(d, Suffix, 9002, p), zprava);
        QCOMPARE(ImportujObjednavku(d, Suffix, 9002, p), zprava);
        QCOMPARE(hodnota("select Pozn from F_Zakaz where Inter = 301").toString(), prijata ? pozn + zaznam : pozn);
        QCOMPARE(hodnota("select count(*) from K_Smlouva").toInt(), prijata ? 2 : 1);
    }

    // A chosen customer's passport, ticked, is held to the card's column as a new customer's
    // is: eleven characters refuse the order, ten go onto the card.
    void pasVybranehoZakaznika_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::addColumn<QString>("zprava");
        QTest::newRow("11") << "CZ123456789"
                            << "V objednávce zájezdu ITA - 0712 má osoba Černá Zdeňka chybné údaje: číslo pasu je delší "
                               "než 10 znaků. Zájezd nebude importován.";
        QTest::newRow("10") << "CZ12345678" << QString();
    }
    void pasVybranehoZakaznika()
    {
        QFETCH(QString, pas);
        QFETCH(QString, zprava);
        Database &d = pripravena("update W_Osoba set Cislo_Pasu = '" + pas + "' where Id = 22");
        Prirazeni p = WebObjednavky::rozhodnutiImportu();
        Rozhodnuti r = *p.Najdi(22);
        r.Prepsat[Zakaz::Pas] = true;
        p.Uloz(r);
        QCOMPARE(KontrolaObjednavky(d, Suffix, 9002, p), zprava);
        QCOMPARE(ImportujObjednavku(d, Suffix, 9002, p), zprava);
        const QVariant ulozeny = hodnota("select Pas from F_Zakaz where Inter = 302");
        if (zprava.isEmpty())
            QCOMPARE(ulozeny.toString(), pas);
        else
            QVERIFY(ulozeny.isNull());
    }

    // The seven orders of the staging one after another: three contracts, four refused and staged.
    void import()
    {
        FixedClock hodiny(QDate(2027, 3, 10));
        Database &d = pripravena();
        d.Execute("update S_Param set SmlouvaZalohaS = 30, SmlouvaZalohaSD = 1, SmlouvaDoplatekS = NULL, "
                  "SmlouvaDoplatekSD = NULL");
        const Prirazeni p = WebObjednavky::rozhodnutiImportu();
        // The orders read once, as a click reads them.
        NacteneObjednavky nactene(d, Suffix);
        for (int id = 9001; id <= 9007; ++id)
            QCOMPARE(ImportujObjednavku(d, Suffix, id, p, &nactene).isEmpty(), id <= 9003);

        // 9001: three new customers, Jana leading; her street alone and her identity card in the note.
        QSqlQuery s = d.OpenRecordset("select Inter, InterZ, InterZak, Nastup, Datum, Cena, ZalohaKc, ZalohaDo, ZalohaZ, "
                                      "Platba, DoplatekKc, DoplatekDo, Pozn1, Pozn2, CK, ProvizeCK, Internet, VS "
                                      "from K_Smlouva where Ident = 250");
        QVERIFY(s.next());
        const int smlouva = s.value("Inter").toInt();
        const int jana = s.value("InterZak").toInt();
        QCOMPARE(s.value("InterZ").toInt(), 500);
        QCOMPARE(s.value("Nastup").toString(), QString("Brno"));
        QCOMPARE(s.value("Datum").toDate(), QDate(2027, 3, 10));
        QCOMPARE(castka(s.value("Cena")), Currency::fromRaw(522015000));
        QCOMPARE(castka(s.value("DoplatekKc")), Currency::fromRaw(522015000));
        QCOMPARE(castka(s.value("ZalohaKc")), Currency());
        QCOMPARE(castka(s.value("Platba")), Currency());
        QCOMPARE(s.value("ZalohaDo").toDate(), QDate(2027, 6, 1));
        QCOMPARE(s.value("DoplatekDo").toDate(), QDate(2027, 6, 17));
        QVERIFY(s.value("ZalohaZ").isNull());
        QCOMPARE(s.value("Pozn1").toString(), QString("Prosíme o pokoj s výhledem"));
        QCOMPARE(s.value("Pozn2").toString(), QString(""));
        QCOMPARE(s.value("Internet").toInt(), 1);
        QVERIFY(s.value("VS").isNull());
        QSqlQuery c = d.OpenRecordset("select c.Poradi, z.Jmeno, c.Cena from K_SmlouvaCestujici c join F_Zakaz z "
                                      "on z.Inter = c.InterZak where c.Inter = ? order by c.Poradi", {smlouva});
        QStringList jmena;
        while (c.next()) {
            QCOMPARE(castka(c.value(2)), Currency::fromRaw(174005000));
            jmena << c.value(0).toString() + " " + c.value(1).toString();
        }
        QCOMPARE(jmena, QStringList({"0 Jana", "1 Petr", "2 Eliška"}));
        const int capri = hodnota("select Ident from K_Cena where InterKat = 500 and Popis = 'Výlet na Capri'").toInt();
        QCOMPARE(radky("select Poradi, Cena1, Zaklad from K_Cena where Ident = ?", {capri}).size(), 1);
        QCOMPARE(hodnota("select Poradi from K_Cena where Ident = ?", {capri}).toInt(), 4);
        QCOMPARE(hodnota("select Zaklad from K_Cena where Ident = ?", {capri}).toInt(), 0);
        QStringList polozky;
        QSqlQuery q = d.OpenRecordset("select Poradi, Ident from K_SmlouvaCeny where Inter = ? order by Poradi", {smlouva});
        for (int n = 1; q.next(); ++n) {
            QCOMPARE(q.value(0).toInt(), n);
            polozky << q.value(1).toString();
        }
        const QString cap = QString::number(capri);
        QCOMPARE(polozky, QStringList({"601", "601", "601", "602", "602", "602", "603", "603", "603", cap, cap, cap}));
        QCOMPARE(radky("select Ulice, Pozn, Titul, Druh, Pas, Vedouci, Rok7 from F_Zakaz where Inter = ?", {jana}),
                 QStringList{"Lidická|Číslo OP: 123456789||V|NULL|0|0"});

        // 9002: on their cards, only Tomáš's mobile changes; no boarding place.
        QCOMPARE(radky("select Nastup, Cena, InterZak from K_Smlouva where Ident = 251").value(0).split('|').value(0),
                 QString(""));
        QCOMPARE(castka(hodnota("select Cena from K_Smlouva where Ident = 251")), Currency::fromUnits(26700));
        QCOMPARE(hodnota("select InterZak from K_Smlouva where Ident = 251").toInt(), 301);
        QCOMPARE(radky("select Jmeno, Prijmeni, Telefon2, Ulice, Pozn, Druh from F_Zakaz where Inter in (301, 302) "
                       "order by Inter"),
                 QStringList({"Tomáš|Černý|777888999|NULL|stálý klient|Z", "Zdeňka|Černá|NULL|NULL|NULL|Z"}));

        // 9003: the second tour, over its places; Marie's empty web values stay empty.
        QCOMPARE(hodnota("select InterZ from K_Smlouva where Ident = 252").toInt(), 510);
        QCOMPARE(radky("select Obsazeno, Volne from K_Katalog order by Inter"), QStringList({"7|33", "2|-2"}));
        QCOMPARE(radky("select Pas, Titul, Pozn, Druh, DatNarozeni, Email from F_Zakaz where Jmeno = 'Marie'"),
                 QStringList{"NULL||Číslo OP: |V|NULL|NULL"});

        QCOMPARE(hodnota("select Smlouva from S_Param").toInt(), 253);
        QCOMPARE(hodnota("select count(*) from F_Zakaz").toInt(), 9);
        QCOMPARE(radky("select Id, Typ from W_Prenos order by Id"), QStringList({"9001|1", "9002|1", "9003|1"}));
        QCOMPARE(radky("select Id from W_Objednavka order by Id"), QStringList({"9004", "9005", "9006", "9007"}));
        QCOMPARE(radky("select Id from " + Tabulka(Snimek::Objednavky, Suffix) + " order by Id"),
                 QStringList({"9004", "9005", "9006", "9007"}));
    }

    // What a click sends the server for each order it writes, in round trips: the order's
    // savepoint goes with its first statement; the new customers, the contract with its items
    // and travellers and the tour's counts in one. 9001 makes three customers, 9002 updates a
    // card.
    void kolaNaServeru()
    {
        Database &d = pripravena();
        if (d.engine() != Database::PostgreSQL)
            QSKIP("SQLite has no round trips");
        const Prirazeni p = WebObjednavky::rozhodnutiImportu();
        const QList<int> objednavky = {9001, 9002, 9003};
        NacteneObjednavky nactene(d, Suffix);
        KontrolaObjednavek(d, Suffix, objednavky, p, &nactene);
        QList<PrikazSql> prikazy;
        Transakce skupina(d);
        d.Zaznam = &prikazy;
        for (int id : objednavky)
            QCOMPARE(ImportujObjednavku(d, Suffix, id, p, &nactene), QString());
        const qsizetype konec = prikazy.size();
        QCOMPARE(UzavriObjednavky(d, nactene, skupina), QString());
        d.Zaznam = nullptr;
        QList<int> kol;
        for (qsizetype i = 0; i < prikazy.size(); ++i) {
            const PrikazSql &s = prikazy[i];
            // An order's own part, and the group's end; the part inside an order that takes the
            // counters starts no order.
            if (s.Sql.startsWith("SAVEPOINT cast0") || i == konec)
                kol << 0;
            if (!s.Predem)
                ++kol.last();
        }
        // Each order: its savepoint with taking it out of the staging, the check, its keys, the
        // rest together. 9001 also reads the payment terms for the click and adds its surcharge
        // to the tour's price list (its search and its key read, its insert with the rest). The
        // group's end: the locks with the checks again, a card's update, the contracts' numbers,
        // the counts with the commit.
        QCOMPARE(kol, (QList<int>{6, 3, 3, 4}));
        for (int n : std::as_const(kol))
            QVERIFY2(n <= 8, qPrintable(QString("%1 round trips for an order").arg(n)));
        // Each text with values prepared once, those of the pipeline too.
        QSet<QString> texty;
        for (const PrikazSql &s : std::as_const(prikazy))
            if (!s.Hodnoty.isEmpty())
                texty << PgParametry(s.Sql);
        for (const QString &text : std::as_const(texty))
            QCOMPARE(hodnota("SELECT count(*) FROM pg_prepared_statements WHERE statement = ?", {text}).toInt(), 1);
        QCOMPARE(hodnota("select count(*) from K_SmlouvaCestujici").toInt(), 9);
        QCOMPARE(radky("select Obsazeno, Volne from K_Katalog order by Inter"), QStringList({"7|33", "2|-2"}));
    }

    // A click prepares each text it sends once, for all its orders, on both engines.
    void kazdyTextPripravenJednou()
    {
        Database &d = pripravena();
        const Prirazeni p = WebObjednavky::rozhodnutiImportu();
        PripravenePrikazy pripravene(d);
        NacteneObjednavky nactene(d, Suffix);
        QStringList zpravy;
        QVERIFY(ImportujObjednavky(d, Suffix, {9001, 9002, 9003}, p, &nactene, {},
                                   [&](const QString &Text, bool) { zpravy << Text; }));
        QCOMPARE(hodnota("select count(*) from K_SmlouvaCestujici").toInt(), 9);
        qInfo("the click sent %lld texts", qlonglong(pripravene.textu()));
        const QStringList vicekrat = pripravene.vicekrat();
        QVERIFY2(vicekrat.isEmpty(), qPrintable(vicekrat.join("\n")));
    }

    // Orders imported in groups, each group one transaction as a click commits them, with the
    // tours' counters made wrong by another station before each group: the first order of a tour
    // in a group counts its travellers, each later one adds its own, and the next group counts again.
    // With the window's check before, on the server the first order of a group reads both tours.
    void pocitaniVeSkupinach_data()
    {
        QTest::addColumn<QList<QList<int>>>("skupiny");
        QTest::addColumn<bool>("okno");
        for (const bool okno : {false, true}) {
            const QString po = okno ? ", after the window's check" : "";
            QTest::newRow(qPrintable("one group" + po)) << QList<QList<int>>{{9001, 9004, 9002, 9003}} << okno;
            QTest::newRow(qPrintable("the tour again in the next group" + po))
                << QList<QList<int>>{{9001}, {9004, 9003, 9002}} << okno;
        }
    }

    void pocitaniVeSkupinach()
    {
        QFETCH(QList<QList<int>>, skupiny);
        QFETCH(bool, okno);
        Database &d = pripravena();
        const Prirazeni p = WebObjednavky::rozhodnutiImportu();
        NacteneObjednavky nactene(d, Suffix);
        if (okno)
            KontrolaObjednavek(d, Suffix, {9001, 9002, 9003, 9004}, p, &nactene);
        for (const QList<int> &skupina : skupiny) {
            t->otevri()->Execute("update K_Katalog set Obsazeno = 99, Volne = -99");
            Transakce t(d);
            for (int id : skupina)
                QCOMPARE(ImportujObjednavku(d, Suffix, id, p, &nactene).isEmpty(), id <= 9003);
            QCOMPARE(UzavriObjednavky(d, nactene, t), QString());
        }
        QCOMPARE(radky("select Obsazeno, Volne from K_Katalog order by Inter"), QStringList({"7|33", "2|-2"}));
    }

    // On the server a group holds neither its tours nor its cards between its orders: another
    // station takes them at once and saves a contract on the tour meanwhile. The group's end takes
    // them, checks every order again, finds that customer on the tour and refuses the group with
    // the order's sentence; nothing of the group is stored.
    void skupinaNedrziZajezdy()
    {
        Database &d = pripravena();
        if (d.engine() != Database::PostgreSQL)
            QSKIP("On SQLite the open transaction keeps every other station out");
        const Prirazeni p = WebObjednavky::rozhodnutiImportu();
        NacteneObjednavky nactene(d, Suffix);
        KontrolaObjednavek(d, Suffix, {9001, 9002, 9003}, p, &nactene);
        const QStringList pred = radky("select Inter, Pozn, Telefon2 from F_Zakaz order by Inter");
        std::unique_ptr<Database> w = t->otevri();
        {
            Transakce skupina(d);
            QCOMPARE(ImportujObjednavku(d, Suffix, 9001, p, &nactene), QString());
            QCOMPARE(ImportujObjednavku(d, Suffix, 9002, p, &nactene), QString());
            QVERIFY(w->OpenRecordset("select Inter from K_Katalog where Inter in (500, 510) for update nowait").next());
            QVERIFY(w->OpenRecordset("select Inter from F_Zakaz where Inter in (301, 302) for update nowait").next());
            smlouvaJineStanice(301, "SET lock_timeout = '5s'");
            QCOMPARE(ImportujObjednavku(d, Suffix, 9003, p, &nactene), QString());
            QVERIFY(UzavriObjednavky(d, nactene, skupina).startsWith(
                "Uvedení zákazníci jsou již v zájezdu ITA - 0712 navedeni. Zájezd nebude importován.\r\n"));
        }
        QCOMPARE(hodnota("select count(*) from K_Smlouva").toInt(), 2);
        QCOMPARE(hodnota("select count(*) from W_Prenos").toInt(), 0);
        QCOMPARE(hodnota("select count(*) from W_Objednavka where Id in (9001, 9002, 9003)").toInt(), 3);
        QCOMPARE(radky("select Inter, Pozn, Telefon2 from F_Zakaz order by Inter"), pred);
        // The click then refuses that order alone.
        QStringList zpravy;
        QVERIFY(ImportujObjednavky(d, Suffix, {9001, 9002, 9003}, p, &nactene, {},
                                   [&](const QString &Text, bool) { zpravy << Text; }));
        QCOMPARE(zpravy.size(), 1);
        QVERIFY(zpravy.first().startsWith("Uvedení zákazníci jsou již v zájezdu ITA - 0712"));
        QCOMPARE(hodnota("select count(*) from K_Smlouva").toInt(), 4);
    }

    // An order refused keeps nothing it read: the next order of the tour in the same transaction
    // reads the tour's travellers again and sees the contract another station saved meanwhile.
    void odmitnutaObjednavkaPustiZajezd()
    {
        Database &d = pripravena();
        if (d.engine() != Database::PostgreSQL)
            QSKIP("On SQLite the open transaction keeps every other station out");
        const Prirazeni p = WebObjednavky::rozhodnutiImportu();
        NacteneObjednavky nactene(d, Suffix);
        Transakce skupina(d);
        QVERIFY(!ImportujObjednavku(d, Suffix, 9004, p, &nactene).isEmpty());
        // A tour still locked fails the save instead of waiting for ever.
        smlouvaJineStanice(301, "SET lock_timeout = '5s'");
        QVERIFY(ImportujObjednavku(d, Suffix, 9002, p, &nactene).startsWith("Uvedení zákazníci jsou již v zájezdu"));
        QCOMPARE(UzavriObjednavky(d, nactene, skupina), QString());
    }

    // A numbered save takes the counters' row last: held at one of its own locks (an order's or a
    // new contract's tour, the numbering of receipts), it holds no counter meanwhile, so another
    // station takes its keys and numbers at once; released, the save goes on.
    void citaceNaKonci_data()
    {
        QTest::addColumn<int>("ulozeni");
        QTest::addColumn<QString>("zamek");
        QTest::addColumn<QString>("ulozeno");
        const QString zajezd = "select Inter from K_Katalog where Inter=500 for update";
        QTest::newRow("web order") << int(Ulozeni::Objednavka) << zajezd
                                   << "select count(*) from W_Prenos where Id = 9001 and Typ = 1";
        QTest::newRow("new contract") << int(Ulozeni::NovaSmlouva) << zajezd
                                      << "select count(*) from K_Smlouva where Inter = 600";
        QTest::newRow("payment") << int(Ulozeni::Platba) << "LOCK TABLE F_PrijDokl IN SHARE ROW EXCLUSIVE MODE"
                                 << "select count(*) from F_PrijDokl where InterS = 400 and Kc = 100";
    }
    void citaceNaKonci()
    {
        QFETCH(int, ulozeni);
        QFETCH(QString, zamek);
        QFETCH(QString, ulozeno);
        Database &d = pripravena();
        if (!TestDatabaze::postgres())
            QSKIP("On SQLite one lock holds the whole data file");
        d.Execute("update K_Smlouva set Cena = 10000 where Inter = 400");
        const std::function<void(Database &)> uloz[] = {
            [](Database &s) {
                const QString zprava = ImportujObjednavku(s, Suffix, 9001, WebObjednavky::rozhodnutiImportu());
                if (!zprava.isEmpty())
                    throw KelvorError(Chyba::Neplatne, "test", zprava);
            },
            [](Database &s) {
                SmlouvaKUlozeni n;
                n.inter = 600;
                n.nova = true;
                n.interZ = 500;
                n.cestujici = {CestujiciSmlouvy{1, 301}};
                ZapisSmlouvu(s, n);
            },
            [](Database &s) {
                UlozPlatbu(s, NactiUdajePlatby(s, 400, 303), {"P", QDate(2027, 3, 1), Currency::fromUnits(100), "", ""});
            },
        };
        std::unique_ptr<Database> druha = t->otevri(), dohled = t->otevri();
        std::optional<VlaknoStanice> stanice;
        std::optional<Transakce> drzi(std::in_place, *druha);
        druha->Execute(zamek);
        stanice.emplace([&] { uloz[ulozeni](*t->otevri()); });
        QVERIFY(dockejNaZamek(*dohled, 1, 5000));
        QCOMPARE(zkusZamknout(*dohled, {"select Inter from S_Param for update nowait"}), QString());
        const int smlouva = hodnota("select Smlouva from S_Param").toInt();
        {
            Transakce jina(*dohled);
            QCOMPARE(DalsiCislo(*dohled, "Smlouva"), smlouva);
            jina.commit();
        }
        drzi.reset();
        QVERIFY(stanice->skonci());
        QCOMPARE(stanice->chyba(), QString());
        QCOMPARE(hodnota(ulozeno).toInt(), 1);
    }

    // A station that holds record keys ahead (on the server it waited once for the counters'
    // row, held by another station's save) imports an order: its next key is no stored key, and
    // the counter lies above every stored key and that one.
    void klicePoImportu()
    {
        pripravena();
        std::unique_ptr<Database> druha = t->otevri(), dohled = t->otevri();
        std::optional<Transakce> drzi;
        if (TestDatabaze::postgres()) {
            drzi.emplace(*druha);
            DalsiCislo(*druha, "Smlouva");
        }
        int klic = 0;
        VlaknoStanice stanice([&] {
            std::unique_ptr<Database> s = t->otevri();
            NoveInter(*s);
            const QString zprava = ImportujObjednavku(*s, Suffix, 9001, WebObjednavky::rozhodnutiImportu());
            if (!zprava.isEmpty())
                throw KelvorError(Chyba::Neplatne, "test", zprava);
            klic = NoveInter(*s);
        });
        if (drzi) {
            QVERIFY(dockejNaZamek(*dohled, 1, 5000));
            drzi.reset();
        }
        QVERIFY(stanice.skonci());
        QCOMPARE(stanice.chyba(), QString());
        QCOMPARE(hodnota("select count(*) from K_Smlouva where Internet = 1").toInt(), 1);
        const QString klice = "(select Inter as k from K_Smlouva union all select Inter from F_Zakaz union all "
                              "select Inter from K_Katalog union all select Ident from K_Cena) m";
        QCOMPARE(hodnota("select count(*) from " + klice + " where k = ?", {klic}).toInt(), 0);
        QVERIFY(hodnota("select Inter from S_Param").toInt() > std::max(klic, hodnota("select max(k) from " + klice).toInt()));
    }

    // Two programs' snapshots of one order: the second import is refused and writes nothing,
    // so the order has one contract, its new customers once, one acknowledgement and its
    // travellers counted once.
    void dvaSnimky()
    {
        Database &d = pripravena();
        std::unique_ptr<Database> druhy = t->otevri();
        VytvorSnimky(*druhy, "_eva");
        const Prirazeni p = WebObjednavky::rozhodnutiImportu();
        QCOMPARE(ImportujObjednavku(d, Suffix, 9001, p), QString());
        QCOMPARE(ImportujObjednavku(*druhy, "_eva", 9001, p),
                 QString("Objednávka 9001 již mezi objednávkami z internetu není, mezitím byla importována nebo "
                         "zrušena. Objednávka nebude importována."));
        QCOMPARE(hodnota("select count(*) from K_Smlouva where InterZ = 500").toInt(), 2);
        QCOMPARE(hodnota("select count(*) from F_Zakaz").toInt(), 7);
        QCOMPARE(radky("select Id, Typ from W_Prenos"), QStringList{"9001|1"});
        QVERIFY(!NactiObjednavky(*druhy, "_eva").isEmpty());
        for (const QStringList &r : NactiObjednavky(*druhy, "_eva"))
            QVERIFY(r.value(Objednavka::Id) != "9001");
        QCOMPARE(hodnota("select Obsazeno from K_Katalog where Inter = 500").toInt(), 5);
        QCOMPARE(hodnota("select Smlouva from S_Param").toInt(), 251);
    }

    // Empty settings: the deposit 14 days after today, the balance 14 days before the start.
    void splatnostBezNastaveni()
    {
        FixedClock hodiny(QDate(2027, 3, 10));
        Database &d = pripravena();
        d.Execute("update S_Param set SmlouvaZalohaS = NULL, SmlouvaZalohaSD = NULL, SmlouvaDoplatekS = NULL, "
                  "SmlouvaDoplatekSD = NULL");
        QCOMPARE(ImportujObjednavku(d, Suffix, 9003, WebObjednavky::rozhodnutiImportu()), QString());
        QSqlQuery s = d.OpenRecordset("select ZalohaDo, DoplatekDo from K_Smlouva where Ident = 250");
        QVERIFY(s.next());
        QCOMPARE(s.value(0).toDate(), QDate(2027, 3, 24));
        QCOMPARE(s.value(1).toDate(), QDate(2027, 6, 7));
    }

    void ceny_data()
    {
        QTest::addColumn<int>("zajezd");
        QTest::addColumn<QString>("priplatky");   // W_Priplatek rows "id,name,price", ';' between
        QTest::addColumn<QList<int>>("objednane"); // W_Priplatek ids ordered (0: a missing one)
        QTest::addColumn<QStringList>("polozky");  // K_Cena.Popis of the ticked items
        QTest::addColumn<QString>("cena");
        QTest::addColumn<int>("novych");
        QTest::newRow("base and surcharge") << 700 << "1,Výlet,300" << QList<int>{1}
                                            << QStringList{"Základ", "Pojištění", "Výlet"} << "1500" << 1;
        QTest::newRow("existing item") << 700 << "1,Večeře,500" << QList<int>{1}
                                       << QStringList{"Základ", "Pojištění", "Večeře"} << "1700" << 0;
        QTest::newRow("other price") << 700 << "1,Večeře,550.5" << QList<int>{1}
                                     << QStringList{"Základ", "Pojištění", "Večeře"} << "1750.5" << 1;
        QTest::newRow("equal to a base price") << 700 << "1,Základ,1000" << QList<int>{1}
                                               << QStringList{"Základ", "Pojištění", "Základ"} << "2200" << 0;
        QTest::newRow("missing surcharge") << 700 << "" << QList<int>{0} << QStringList{"Základ", "Pojištění"}
                                           << "1200" << 0;
        QTest::newRow("nothing") << 701 << "" << QList<int>{} << QStringList{} << "0" << 0;
        QTest::newRow("empty price") << 701 << "1,Doprava," << QList<int>{1} << QStringList{"Doprava"} << "0" << 1;
    }
    // The items ticked and the price of one traveller: base prices, then the surcharges found or added.
    void ceny()
    {
        QFETCH(int, zajezd);
        QFETCH(QString, priplatky);
        QFETCH(QList<int>, objednane);
        QFETCH(QStringList, polozky);
        QFETCH(QString, cena);
        QFETCH(int, novych);
        Database &d = t->d();
        d.Execute("insert into K_Katalog (Inter, Stat, Ident) values (700, 'AUT', '1'), (701, 'AUT', '2')");
        d.Execute("insert into K_Cena (InterKat, Poradi, Ident, Popis, Cena1, Zaklad) values (700, 1, 801, 'Základ', 1000, 1), "
                  "(700, 2, 802, 'Pojištění', 200, 1), (700, 3, 803, 'Večeře', 500, 0)");
        for (const QString &r : priplatky.split(';', Qt::SkipEmptyParts)) {
            const QStringList p = r.split(',');
            d.Execute("insert into W_Priplatek (Id, Nazev, Cena) values (?, ?, ?)",
                      {p[0].toInt(), p[1], p[2].isEmpty() ? QVariant() : QVariant(p[2])});
        }
        for (int i = 0; i < objednane.size(); ++i)
            d.Execute("insert into W_ObjPriplatek (Id, Pocet, Id_Objednavka, Id_Priplatek) values (?, 3, 9001, ?)",
                      {i + 1, objednane[i] == 0 ? 99 : objednane[i]});
        const int pred = hodnota("select count(*) from K_Cena").toInt();
        const CenyObjednavky c = NactiCenyObjednavky(d, zajezd, 9001);
        QStringList popisy;
        for (int ident : c.Polozky)
            popisy << hodnota("select Popis from K_Cena where Ident = ?", {ident}).toString();
        QCOMPARE(popisy, polozky);
        Currency ocekavana;
        QVERIFY(Currency::parse(cena, &ocekavana));
        QCOMPARE(c.Cena, ocekavana);
        QCOMPARE(hodnota("select count(*) from K_Cena").toInt(), pred + novych);
        // Found again by a later order, whatever the regional setting.
        QCOMPARE(NactiCenyObjednavky(d, zajezd, 9001).Polozky, c.Polozky);
    }

    // The contract of two travellers with the items of the first row above: price rows 1-6 item
    // by item, each traveller at 1500, the contract at 3000 and nothing paid.
    void webovaSmlouva()
    {
        Database &d = t->d();
        WebovaSmlouva s;
        s.inter = 900;
        s.ident = 77;
        s.interZ = 700;
        s.vedouci = 10;
        s.datum = QDate(2026, 3, 1);
        s.cenaCestujiciho = Currency::fromUnits(1500);
        s.cestujici = {10, 11};
        s.polozky = {801, 802, 804};
        ZapisWebovouSmlouvu(d, s);
        QCOMPARE(radky("select Poradi, InterZak, Ident from K_SmlouvaCeny where Inter=900 order by Poradi"),
                 (QStringList{"1|10|801", "2|11|801", "3|10|802", "4|11|802", "5|10|804", "6|11|804"}));
        QCOMPARE(radky("select Poradi, InterZak from K_SmlouvaCestujici where Inter=900 order by Poradi"),
                 (QStringList{"0|10", "1|11"}));
        for (const QVariant &c : {hodnota("select Cena from K_SmlouvaCestujici where Inter=900 and Poradi=1"),
                                  hodnota("select Cena/2 from K_Smlouva where Inter=900"),
                                  hodnota("select DoplatekKc/2 from K_Smlouva where Inter=900")})
            QCOMPARE(castka(c), Currency::fromUnits(1500));
        QCOMPARE(radky("select Nastup, Internet, Pozn1 from K_Smlouva where Inter=900"), QStringList{"|1|NULL"});
    }

    // A customer twice among the travellers: the web contract's save refuses it on its own,
    // writing nothing.
    void webovaSmlouvaZakaznikDvakrat()
    {
        Database &d = t->d();
        WebovaSmlouva s;
        s.inter = 900;
        s.ident = 77;
        s.interZ = 700;
        s.vedouci = 10;
        s.datum = QDate(2026, 3, 1);
        s.cenaCestujiciho = Currency::fromUnits(1500);
        s.cestujici = {10, 11, 10};
        s.polozky = {801};
        try {
            ZapisWebovouSmlouvu(d, s);
            QFAIL("the contract was saved");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, QString("Zákazník je již naveden (cestující na řádku 3)."));
        }
        for (const char *tabulka : {"K_Smlouva", "K_SmlouvaCestujici", "K_SmlouvaCeny"})
            QCOMPARE(hodnota(QString("select count(*) from ") + tabulka).toInt(), 0);
    }

    void poznamka_data()
    {
        QTest::addColumn<QString>("pozn");
        QTest::addColumn<QString>("vysledek");
        QTest::newRow("empty") << "" << "Číslo OP: 123";
        QTest::newRow("other note") << "stálý klient" << "stálý klient; Číslo OP: 123";
        QTest::newRow("entry first") << "Číslo OP: 111; stálý klient" << "Číslo OP: 123; stálý klient";
        QTest::newRow("entry last") << "stálý klient; Číslo OP: 111" << "stálý klient; Číslo OP: 123";
        QTest::newRow("too long") << QString(38, 'x') << QString();
    }
    void poznamka()
    {
        QFETCH(QString, pozn);
        QFETCH(QString, vysledek);
        QCOMPARE(PoznamkaSOP(pozn, "123").value_or(QString()), vysledek);
    }

    // A ticked identity card that would overflow the note, or a chosen customer gone: the order
    // is refused and the card stays as it was.
    void chybneUdaje()
    {
        Database &d = pripravena();
        const QString dlouha(36, 'x');
        d.Execute("update F_Zakaz set Pozn = ? where Inter = 301", {dlouha});
        Prirazeni p = WebObjednavky::rozhodnutiImportu();
        Rozhodnuti r = *p.Najdi(21);
        r.Prepsat[Zakaz::OP] = true;
        p.Uloz(r);
        const QString zprava = "V objednávce zájezdu ITA - 0712 má osoba Černý Tomáš chybné údaje: poznámka s číslem OP "
                               "by byla delší než 50 znaků. Zájezd nebude importován.";
        QCOMPARE(KontrolaObjednavky(d, Suffix, 9002, p), zprava);
        QCOMPARE(ImportujObjednavku(d, Suffix, 9002, p), zprava);
        QCOMPARE(radky("select Pozn, Telefon2 from F_Zakaz where Inter = 301"), QStringList{dlouha + "|600111222"});

        d.Execute("delete from F_Zakaz where Inter = 302");
        QCOMPARE(ImportujObjednavku(d, Suffix, 9002, WebObjednavky::rozhodnutiImportu()),
                 QString("V objednávce zájezdu ITA - 0712 má osoba Černá Zdeňka chybné údaje: vybraný zákazník již "
                         "není v evidenci. Zájezd nebude importován."));
        QCOMPARE(hodnota("select count(*) from K_Smlouva").toInt(), 1);
    }

    // A failure while 9002's travellers are written, or at its last write, the acknowledgement,
    // rolls that order back whole, counters and customer updates too, and leaves it staged;
    // 9001 before it stays imported.
    void selhani_data()
    {
        QTest::addColumn<QString>("tabulka");
        QTest::addColumn<QString>("podminka");
        QTest::newRow("travellers") << "k_smlouvacestujici" << "new.interzak = 301";
        QTest::newRow("acknowledgement") << "w_prenos" << "new.id = 9002";
    }
    void selhani()
    {
        QFETCH(QString, tabulka);
        QFETCH(QString, podminka);
        Database &d = pripravena();
        const Prirazeni p = WebObjednavky::rozhodnutiImportu();
        QCOMPARE(ImportujObjednavku(d, Suffix, 9001, p), QString());
        const QString citace = radky("select Inter, Smlouva from S_Param").value(0);
        OdmitnutiZapisu odmitnuti(d, tabulka, "insert", podminka);
        QVERIFY_THROWS_EXCEPTION(KelvorError, ImportujObjednavku(d, Suffix, 9002, p));
        QCOMPARE(hodnota("select count(*) from " + Tabulka(Snimek::Objednavky, Suffix) + " where Id = 9002").toInt(), 1);
        // The contract's number goes back with the order; on the server its keys, drawn apart,
        // stay a gap.
        const QStringList po = radky("select Inter, Smlouva from S_Param").value(0).split('|');
        QCOMPARE(po.value(1), citace.section('|', 1));
        if (TestDatabaze::postgres())
            QVERIFY(po.value(0).toInt() >= citace.section('|', 0, 0).toInt());
        else
            QCOMPARE(po.value(0), citace.section('|', 0, 0));
        QCOMPARE(hodnota("select Telefon2 from F_Zakaz where Inter = 301").toString(), QString("600111222"));
        QCOMPARE(hodnota("select count(*) from K_Smlouva").toInt(), 2);
        QCOMPARE(radky("select Obsazeno from K_Katalog where Inter = 500"), QStringList{"5"});
        QCOMPARE(hodnota("select count(*) from W_Objednavka where Id = 9002").toInt(), 1);
        QCOMPARE(radky("select Id, Typ from W_Prenos"), QStringList{"9001|1"});
    }

    // Another station saves a contract on the tour between two orders of the pass: the tour's
    // count is every traveller stored, its and the import's.
    void jinaStanice()
    {
        Database &d = pripravena();
        const Prirazeni p = WebObjednavky::rozhodnutiImportu();
        QCOMPARE(ImportujObjednavku(d, Suffix, 9001, p), QString());
        smlouvaJineStanice(305, "insert into F_Zakaz (Inter, Jmeno, Prijmeni, Druh) values (305, 'Ivan', 'Malý', 'V')");
        QCOMPARE(ImportujObjednavku(d, Suffix, 9002, p), QString());
        QCOMPARE(hodnota("select Obsazeno from K_Katalog where Inter = 500").toInt(), 8);
        QCOMPARE(hodnota("select count(*) from K_SmlouvaCestujici c join K_Smlouva s on s.Inter = c.Inter "
                         "where s.InterZ = 500").toInt(), 8);
    }
};

QTEST_GUILESS_MAIN(tst_importobjednavek)
#include "tst_importobjednavek.moc"
