#include "OpravyDat.h"
#include "Hlasky.h"
#include "core/data/Citace.h"
#include "helpers/Clock.h"
#include "core/data/Database.h"
#include "helpers/Lib.h"
#include "helpers/SqlText.h"
#include "Rutiny.h"
#include "core/data/Schema.h"
#include <QCoreApplication>

bool PodVerzi(const QString &Verze, int Minor)
{
    const int major = VerzeMajor(Verze);
    if (major != 3)
        return major < 3;
    return VerzeMinor(Verze) < Minor;
}

// The wait window stays drawn while rows are walked one by one.
static void udalosti()
{
    QCoreApplication::processEvents();
}

static QList<QVariantList> nactiRadky(Database &d, const QString &sql, int sloupcu)
{
    QList<QVariantList> out;
    QSqlQuery q = d.OpenRecordset(sql);
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < sloupcu; ++i)
            r << q.value(i);
        out << r;
    }
    return out;
}

// Before 3.2 reservations were kept in K_Zakaz and a tour had one price: each reservation
// becomes a contract with its customer as the only traveller and the tour's base price.
static void smlouvyZRezervaci(Database &d)
{
    if (d.Scalar("SELECT smlouva FROM s_param").toInt() == 0)
        NastavParametry(d, {{"Smlouva", 1}});

    for (const QVariantList &z : nactiRadky(d, "SELECT inter, cena FROM k_katalog", 2)) {
        d.Execute("INSERT INTO K_Cena (InterKat, Poradi, Ident, Popis, Cena1, Zaklad) VALUES ("
                  + CSQL(z[0]) + ", 1, " + CSQL(NoveInter(d)) + ", 'Základní cena', "
                  + Currency::fromVariant(z[1]).toSqlText() + ", 1)");
        udalosti();
    }

    // A file of such a version that never had the table has no reservations to carry over.
    if (d.ExistujeTabulka("K_Zakaz")) {
        const QString dnes = Clock::today().toString("yyyyMMdd");
        for (const QVariantList &r : nactiRadky(d, "SELECT interkat, interzak, cena, sleva, ck FROM k_zakaz", 5)) {
            const int klic = NoveInter(d), cislo = DalsiCislo(d, "Smlouva");

            const Currency cena = Currency::fromVariant(r[2]) - Currency::fromVariant(r[3]);
            QVariant datum = Null();
            Currency zaplaceno;
            QSqlQuery k = d.OpenRecordset("SELECT od FROM k_katalog WHERE inter=?", {r[0]});
            if (k.next()) {
                const QDate od = TextNaDatum(k.value(0).toString());
                datum = od.isValid() ? QVariant(od) : Null();
                // A tour that has started counts as paid in full.
                zaplaceno = od.toString("yyyyMMdd") > dnes ? Currency() : cena;
            }
            k.finish();
            d.Execute("INSERT INTO K_Smlouva (Inter, Ident, InterZ, InterZak, Nastup, Datum, Cena, ZalohaKc, ZalohaDo, "
                      "ZalohaZ, Platba, DoplatekKc, DoplatekDo, DoplatekZ, Pozn1, Pozn2, Pozn3, VlDoprava, CK, ProvizeCK, "
                      "Internet, VS) VALUES (" + CSQL(klic) + ", " + CSQL(cislo) + ", " + CSQL(r[0]) + ", " + CSQL(r[1])
                      + ", '', " + CSQL(datum) + ", " + cena.toSqlText() + ", 0, null, null, " + zaplaceno.toSqlText()
                      + ", 0, null, null, '', '', '', 0, " + CSQL(r[4]) + ", 0, 0, '')");
            udalosti();
        }
    }

    d.Execute("INSERT INTO K_SmlouvaCeny (Inter, InterZak, Poradi, Ident) "
              "SELECT s.Inter, s.InterZak, 0, (SELECT c.Ident FROM K_Cena c WHERE c.InterKat=s.InterZ ORDER BY c.Poradi LIMIT 1) "
              "FROM K_Smlouva s WHERE EXISTS (SELECT 1 FROM K_Cena c WHERE c.InterKat=s.InterZ)");
    d.Execute("INSERT INTO K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva, Skupina, NastMisto) "
              "SELECT Inter, 0, InterZak, Cena, 0, '', '' FROM K_Smlouva");
}

// Before 3.8 partner agencies were items of the code list 'cestovky' with their details
// in Popis as "name, street, town, postcode, contact, telephone, fax, e-mail, web".
static void cestovniKancelare(Database &d)
{
    static const QStringList sloupce = {"Nazev", "Ulice", "Mesto", "PSC", "Jmeno", "Telefon", "Fax", "EMail", "WWW"};
    d.Execute("DELETE FROM F_ProvCK");
    // Keys in the Czech order of the codes.
    for (const QVariantList &c : nactiRadky(d, "SELECT hodnota, popis FROM s_cisb WHERE ciselnik='cestovky'"
                                                   + SeradPodle({d.cesky("hodnota"), "tridit"}), 2)) {
        const QString zkratka = c[0].toString().trimmed();
        // The parts up to the first empty one. An empty text has none: the tokenizer would go
        // on with the text of the agency before.
        QStringList casti;
        if (const QString popis = c[1].toString(); !popis.isEmpty()) {
            int pocet = 0;
            DalsiSlovo(popis, ",", pocet);
            for (;;) {
                pocet = 0;
                const QString cast = DalsiSlovo(QString(), QString(), pocet).trimmed();
                if (cast.isEmpty())
                    break;
                casti << cast;
            }
        }
        if (casti.size() > sloupce.size())
            throw KelvorError(Chyba::Neplatne, "Konverze", QString("Údaje cestovní kanceláře %1 v číselníku 'cestovky' mají více než %2 částí "
                                                        "oddělených čárkou.").arg(zkratka).arg(sloupce.size()));
        if (casti.size() > 3)
            casti[3].remove(' ');
        QStringList hodnoty = {CSQL(NoveInter(d)), "''", "''", CSQL(zkratka)};
        for (int i = 0; i < sloupce.size(); ++i)
            hodnoty << (i < casti.size() ? CSQL(casti[i]) : QString("''"));
        d.Execute("INSERT INTO F_ProvCK (Inter, ICO, DIC, Zkratka, " + sloupce.join(", ") + ") VALUES (" + hodnoty.join(", ") + ")");
        udalosti();
    }
}

void OpravyDat(Database &d, const QString &VerzeDat)
{
    ZvedniCitacKlicu(d);

    DoplnCiselnik(d, "mesta");
    DoplnCiselnik(d, "druhpoj");
    // Items of 'vkategorie' left without their header.
    if (d.Scalar("SELECT count(*) FROM S_CisA WHERE Ciselnik='vkategorie'").toInt() == 0)
        d.Execute("DELETE FROM S_CisB WHERE Ciselnik='vkategorie'");

    if (PodVerzi(VerzeDat, 2))
        smlouvyZRezervaci(d);
    if (PodVerzi(VerzeDat, 8)) {
        PrepocetDruhuZakazniku(d);
        cestovniKancelare(d);
    }
    if (PodVerzi(VerzeDat, 9)) {
        d.Execute("DELETE FROM S_CisA WHERE ciselnik='vkategorie'");
        d.Execute("DELETE FROM S_CisB WHERE ciselnik='vkategorie'");
        DoplnCiselnik(d, "textycen");
    }
    if (PodVerzi(VerzeDat, 10)) {
        d.Execute("UPDATE k_smlouva SET ck='' WHERE ck IS NULL");
        d.Execute("UPDATE k_smlouva SET provizeck=0 WHERE provizeck IS NULL");
    }
    if (PodVerzi(VerzeDat, 12))
        DoplnCiselnik(d, "nastmista");
}

void PrepocetDruhuZakazniku(Database &d)
{
    // The tours on which each customer travels; later kinds override earlier ones: a customer
    // who travels through an agency and also direct on an own tour is 'O', through an agency
    // only 'P', on a commission tour 'C', else 'V'. One statement writes the customers whose
    // kind changes, and only them.
    const QString cesty = "SELECT k_smlouvacestujici.interzak FROM k_smlouvacestujici, k_smlouva, k_katalog "
                          "WHERE k_smlouvacestujici.inter=k_smlouva.inter AND k_smlouva.interz=k_katalog.inter AND ";
    const QString presCK = "inter IN (" + cesty + "k_katalog.typ<>'P' AND k_smlouva.ck<>'')";
    const QString druh = "(CASE WHEN " + presCK + " AND inter IN (" + cesty + "k_katalog.typ<>'P' AND k_smlouva.ck='') "
                         "THEN 'O' WHEN " + presCK + " THEN 'P' WHEN inter IN (" + cesty + "k_katalog.typ='P') THEN 'C' "
                         "ELSE 'V' END)";
    d.Execute("UPDATE f_zakaz SET druh=" + druh + " WHERE COALESCE(druh,'')<>" + druh);
}
