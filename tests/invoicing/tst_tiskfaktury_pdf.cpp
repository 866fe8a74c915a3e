// The invoice templates printed to PDF from a realistic set of invoices and contracts, with the
// parameters their callers send, and read back.
#include <QtTest>
#include <QPrinter>
#include <QTemporaryDir>
#include "core/data/Castky.h"
#include "core/data/Database.h"
#include "helpers/KelvorError.h"
#include "invoicing/data/PozadavkyTisku.h"
#include "printing/Sestava.h"
#include "tests/printing/Pdf.h"
#include "TestDatabaze.h"

namespace {

// The templates are taken from the source tree, relative to the directory of this test, not from a
// test database's folder.
const QString Sablony = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../sestavy");

// The agency; three invoices of the three types, paid in cash, by transfer and with an advance;
// one issued to a buyer of a long name; contracts of the spring sold by two partner agencies
// and by the agency itself, one of them from the web.
void naplnFaktury(Database &d)
{
    // An update and not an insert, so it relies on the agency's row being there after
    // PrvniInstalace.
    d.Execute("update F_Majitel set Nazev = 'Cestovní kancelář Úsvit s.r.o.', Ico = '12345678', Dic = 'CZ12345678', "
              "Ulice = 'Náměstí Míru 12', Mesto = 'Brno', Psc = '60200', Telefon = '541 123 456', Email = 'info@usvit.cz'");
    // The four invoices differ in what the reports have to tell apart. 100 has an advance of 500
    // and nothing paid, 101 is paid in full, 102 belongs to 2024 and must drop out of the reports
    // on 2025, and 103 is an advance invoice with no date of supply and 1000 of its 3000 paid.
    d.Execute("insert into F_VyfA (Inter, Rok, Faktura, TypFa, DruhFa, Nazev, Jmeno, Ulice, Mesto, PSC, ICO, DIC, DVystav, DDan, "
              "DSplat, FUhrady, Banka, PredUcet, Ucet, KodB, KS, Registrace, Kc, KcDan, Zaplaceno, ZalohaKc, Zaloha, Pozn) values "
              "(100, 2025, '2025017', 'S', 'F', 'Šťastná cesta s.r.o.', 'Řehoř Žlutý', 'Dlouhá 5', 'Žďár nad Sázavou', '59101', "
              "'87654321', 'CZ87654321', '2025-03-10', '2025-03-10', '2025-03-24', 'Hotově', 'Komerční banka', '19', '123456789', "
              "'0100', '0308', 'Zapsáno v OR u KS v Brně, oddíl C, vložka 1234', 2756, 456, 0, 500, 'ZF 2025003', 'Děkujeme za nákup'), "
              "(101, 2025, '2025018', 'Z', 'F', 'Knihkupectví U Čápa', '', 'Krátká 1', 'Olomouc', '77900', '11223344', '', "
              "'2025-04-02', '2025-04-02', '2025-04-16', 'Převodním příkazem', 'ČSOB', '', '998877', '0300', '', '', "
              "1024.54, 177.82, 1024.54, 0, '', ''), "
              "(102, 2024, '2024101', 'K', 'F', 'Obecní úřad Lhota', 'Starosta obce', 'Lhota 1', 'Lhota', '39401', '00112233', '', "
              "'2024-11-20', '2024-11-20', '2024-12-04', 'Převodním příkazem', 'ČSOB', '', '998877', '0300', '', '', "
              "1120, 120, 0, 0, '', ''), "
              "(103, 2025, '2025019', 'S', 'Z', 'Sdružení přátel historických železnic Vysočiny, z. s.', 'Ing. Bohumil Dvořáček', "
              "'Nádražní 7', 'Jihlava', '58601', '', '', '2025-05-05', null, '2025-05-19', 'Převodním příkazem', '', '', '', '', "
              "'', '', 3000, 0, 1000, 0, '', '')");
    // The lines of 100 add up to its total: 2000 + 420 and 300 + 36 make 2756. Those of 101 do
    // not: 846,85 + 177,82 is 1024,67 against 1024,54 on the invoice, so it shows whether a
    // printed figure comes from the lines or from the invoice itself.
    d.Execute("insert into F_VyfB (Inter, Radek, Ident, Pozn, Mnozstvi, MJ, KcMJ, KcSleva, ProcDane, KcDan, Kc) values "
              "(100, 1, '', 'Zájezd Řím a Florencie, 1.–8. 7. 2025', 1, 'ks', 2000, 2000, 21, 420, 2000), "
              "(100, 2, '', 'Pojištění léčebných výloh', 2, 'os', 150, 150, 12, 36, 300), "
              "(101, 1, '', 'Průvodce Itálií', 3, 'ks', 249, 249, 21, 156.87, 747), "
              "(101, 2, '', 'Mapa Toskánska', 1, 'ks', 99.85, 99.85, 21, 20.95, 99.85), "
              "(102, 1, 'UB-07', 'Ubytování účastníků semináře', 1, 'ks', 1000, 1000, 12, 120, 1000), "
              "(103, 1, '', 'Záloha na zájezd Šumava', 1, 'ks', 3000, 3000, 0, 0, 3000)");
    // A contract refers to its partner agency by Zkratka, not by Inter; an empty CK is the
    // agency's own sale.
    d.Execute("insert into F_ProvCK (Inter, Zkratka, Nazev) values (1, 'ALFA', 'Alfa Tour Plzeň'), (2, 'BETA', 'Beta Travel')");
    d.Execute("insert into K_Katalog (Inter, Ident, Nazev) values (5, 'ITA-1', 'Řím a Florencie'), (6, 'CRO-2', 'Chorvatsko')");
    d.Execute("insert into F_Zakaz (Inter, Prijmeni, Jmeno) values (10, 'Šťastný', 'Řehoř'), (11, 'Veselá', 'Marie'), "
              "(12, 'Dvořák', 'Petr')");
    // InterZ points to K_Katalog and InterZak to F_Zakaz. The first three contracts fall within
    // January to March. The one of 1 April lies a day past that period, so its 9000 must not
    // appear in the reports.
    d.Execute("insert into K_Smlouva (Inter, Ident, InterZ, InterZak, Datum, Cena, ProvizeCK, Platba, CK, Internet) values "
              "(50, 7, 5, 10, '2025-01-15', 24000, 0, 6000, '', 0), "
              "(51, 8, 5, 11, '2025-02-03', 12500, 1250, 12500, 'ALFA', 0), "
              "(52, 9, 6, 12, '2025-03-28', 18000, 1800, 0, 'BETA', 1), "
              "(53, 10, 6, 10, '2025-04-01', 9000, 0, 0, '', 0)");
}

FaktaFaktury fakta(int Inter, const QString &Typ, const QString &Druh, const QString &Nazev, const QString &Jmeno, bool Platce = true)
{
    // The amount and the form of payment keep their defaults, as the requests built from these
    // facts do not carry them; dokladSHalere() sets Kc itself.
    return {Inter, Typ, Druh, Nazev, Jmeno, Platce, 12, 21, {}, {}};
}

// One report run: the template, its parameters, the selection and the sort key. It serves as a
// data column, so invoices, lists and analyses go through the same vytiskni().
struct Tisk
{
    QString sablona;
    QList<QPair<QString, QVariant>> parametry;
    QString vyber;
    QString razeni;
};

Tisk zPozadavku(const PozadavekTisku &p)
{
    // Invoice documents need neither a selection nor a sort key, since pInter among the parameters
    // says which invoice to print.
    return {p.Sablona, p.Parametry, {}, {}};
}

// January to March 2025, with the months and years as separate parameters. pZprac has to stay
// last, because the "rozborsd web" row changes the last pair of its copy.
const QList<QPair<QString, QVariant>> RozborSmluv = {
    {"pObdobi", "Za období 01/2025 - 03/2025"}, {"pOdM", 1}, {"pOdR", 2025}, {"pDoM", 3}, {"pDoR", 2025}, {"pInter", 0}, {"pZprac", 0}};

// The lines of the VAT recap on page 1 of the PDF, each whole as it stands: those under the
// recap's header that begin with a rate.
QStringList rekapitulace(const QString &Soubor)
{
    const QList<Pdf::Slovo> slova = Pdf::slova(Soubor, 1);
    // The height of each line of the page, once. Words of one line may differ slightly in y, so a
    // word closer than 0,5 to a height already noted adds no new one.
    QList<double> vysky;
    for (const Pdf::Slovo &s : slova)
        if (std::none_of(vysky.begin(), vysky.end(), [&](double y) { return qAbs(y - s.y) < 0.5; }))
            vysky << s.y;
    // The loop below needs the lines from the top down, so that the header is met before its
    // rates.
    std::sort(vysky.begin(), vysky.end());
    // The rate has to open the line, as in "12 % 300,00 36,00 336,00"; a line with a rate further
    // on does not match.
    static const QRegularExpression sazba("^\\d+ %");
    QStringList radky;
    // Lines above the header are passed over, even if they begin with a rate. Below it the first
    // line without a rate at its start ends the recap. A page with no such header gives an empty
    // list, so the comparison with the expected lines fails.
    bool podHlavou = false;
    for (double y : std::as_const(vysky)) {
        const QString r = Pdf::radek(slova, y);
        if (r == "Sazba Základ DPH Celkem")
            podHlavou = true;
        else if (podHlavou && sazba.match(r).hasMatch())
            radky << r;
        else if (podHlavou)
            break;
    }
    return radky;
}

} // namespace

// QTest hands the column over through Qt's metatypes, so Tisk has to be declared as one. The macro
// must stand outside any namespace and after the complete type.
Q_DECLARE_METATYPE(Tisk)

class TestTiskFakturyPdf : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Where the PDF of that name goes: KELVOR_PDF_DIR when it is set, for a look at its pages.
    QString cesta(const QString &Soubor) const
    {
        // The temporary directory is used only when the variable is not set, and it is deleted
        // together with the test object; PDFs written to a directory of one's own stay there.
        return QDir(qEnvironmentVariable("KELVOR_PDF_DIR", m_dir.path())).filePath(Soubor + ".pdf");
    }

    // The report printed to a PDF (cesta); its text.
    QString vytiskni(const Tisk &t, const QString &Soubor)
    {
        // Parameters, selection and sort key are handed over before Sestav(), which builds the
        // report from them, and only the built report can be printed and its pages counted.
        Sestava s(QDir(Sablony).filePath(t.sablona + ".html"));
        for (const auto &[n, v] : t.parametry)
            s.Parametr(n, v);
        s.Vyber(t.vyber);
        s.Radit(t.razeni);
        s.Sestav();
        const QString pdf = cesta(Soubor);
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        const int stran = s.Tiskni(p);
        // The page count has to agree in three places: what Tiskni() returns, what the report
        // holds and what the file has. A difference is returned in place of the text, so tisk()
        // does not find its expected texts and shows the two counts in its message.
        if (stran != s.PocetStran() || Pdf::strany(pdf) != stran)
            return QString("pages %1 of %2").arg(stran).arg(s.PocetStran());
        return Pdf::text(pdf);
    }

private slots:
    void tisk_data()
    {
        QTest::addColumn<Tisk>("tisk");
        // Each text of texty must be in the PDF and none of chybi may be. The second list guards
        // what a template has to leave out, such as the VAT on a non-payer's invoice.
        QTest::addColumn<QStringList>("texty");
        QTest::addColumn<QStringList>("chybi");
        // The names repeat those stored by naplnFaktury(), because a request carries the buyer's
        // name as a parameter.
        const FaktaFaktury fas = fakta(100, "S", "F", "Šťastná cesta s.r.o.", "Řehoř Žlutý");
        const FaktaFaktury faz = fakta(101, "Z", "F", "Knihkupectví U Čápa", "");
        const FaktaFaktury fa = fakta(102, "K", "F", "Obecní úřad Lhota", "Starosta obce");
        const FaktaFaktury zaloha = fakta(103, "S", "Z", "Sdružení přátel historických železnic Vysočiny, z. s.", "Ing. Bohumil Dvořáček");
        const QStringList dodavatel{"Cestovní kancelář Úsvit s.r.o.", "Náměstí Míru 12", "IČ: 12345678", "DIČ: CZ12345678"};
        // The figures follow from the lines: 300 + 36 = 336 and 2000 + 420 = 2420 for the two
        // rates, 2300 for both bases together. What is left to pay is the total less the advance,
        // 2756 - 500 = 2256.
        QTest::newRow("fas") << zPozadavku(*PozadavekFaktury(fas))
                             << dodavatel + QStringList{"FAKTURA - DAŇOVÝ DOKLAD", "2025017", "Šťastná cesta s.r.o.", "Řehoř Žlutý",
                                                        "Žďár nad Sázavou", "Zájezd Řím a Florencie", "Pojištění léčebných výloh",
                                                        "Rekapitulace DPH", "12 %", "21 %", "336,00", "2 420,00", "2 756,00",
                                                        "456,00", "2 300,00", "Zbývá uhradit", "2 256,00", "ZF 2025003",
                                                        "19-123456789/0100", "Zapsáno v OR", "Datum uskut. zdanitelného plnění",
                                                        "Děkujeme za nákup"}
                             << QStringList{"Kód", "Množství"};
        // Invoice 101 has the whole 1024,54 paid, and its page must not mention anything left to
        // pay.
        QTest::newRow("faz") << zPozadavku(*PozadavekFaktury(faz))
                             << QStringList{"FAKTURA - DAŇOVÝ DOKLAD", "2025018", "Knihkupectví U Čápa", "Průvodce Itálií", "Množství",
                                            "3", "249,00", "156,87", "1 024,54", "177,82"}
                             << QStringList{"Zbývá uhradit", "Kód"};
        QTest::newRow("fa") << zPozadavku(*PozadavekFaktury(fa))
                            << QStringList{"2024101", "Kód", "UB-07", "Ubytování účastníků semináře", "1 120,00", "Rekapitulace DPH"}
                            << QStringList{};
        // An advance invoice prints without VAT and without a date of supply. This one also has no
        // bank details, so the caption of the account has to be missing too.
        QTest::newRow("fabds") << zPozadavku(*PozadavekFaktury(zaloha))
                               << QStringList{"ZÁLOHOVÁ FAKTURA", "2025019", "Sdružení přátel historických železnic Vysočiny, z. s.",
                                              "Ing. Bohumil Dvořáček", "Záloha na zájezd Šumava", "Celkem:", "3 000,00"}
                               << QStringList{"Rekapitulace DPH", "zdanitelného", "DPH:", "Číslo účtu"};
        // The same invoice as in "faz", printed for a non-payer: the VAT of 177,82 stored with it
        // must not bring up a recap.
        QTest::newRow("fabdz") << zPozadavku(*PozadavekFaktury(fakta(101, "Z", "F", "Knihkupectví U Čápa", "", false)))
                               << QStringList{"FAKTURA", "Průvodce Itálií", "Množství", "1 024,54"} << QStringList{"DAŇOVÝ", "Rekapitulace"};
        QTest::newRow("fabd") << zPozadavku(*PozadavekFaktury(fakta(102, "K", "F", "Obecní úřad Lhota", "Starosta obce", false)))
                              << QStringList{"FAKTURA", "UB-07", "1 120,00"} << QStringList{"DAŇOVÝ", "Rekapitulace"};
        // The amount and its words are written by hand, so this row checks the template apart from
        // the rounding, which dokladSHalere() covers.
        QTest::newRow("pd") << zPozadavku(PozadavekDokladu(fas, {{"castslovy", "dvatisícesedmsetpadesátšest Kč"}, {"pZaokrouhleni", 0}, {"pZaokrouhleno", 2756}},
                                                               QDate(2025, 3, 12)))
                            << QStringList{"PŘÍJMOVÝ POKLADNÍ DOKLAD", "K faktuře číslo: 2025017", "12.03.2025", "Šťastná cesta s.r.o.",
                                           "2 756,00", "dvatisícesedmsetpadesátšest Kč", "Úhrada faktury č. 2025017", "Rekapitulace DPH", "Cestovní kancelář Úsvit"}
                            << QStringList{};
        QTest::newRow("pdbd") << zPozadavku(PozadavekDokladu(zaloha, {{"castslovy", "třitisíce Kč"}, {"pZaokrouhleni", 0}, {"pZaokrouhleno", 3000}},
                                                                   QDate(2025, 5, 6)))
                              << QStringList{"PŘÍJMOVÝ POKLADNÍ DOKLAD", "2025019", "06.05.2025", "3 000,00", "třitisíce Kč"}
                              << QStringList{"Rekapitulace"};
        // A delivery note lists the items without prices, so the 1 000,00 of the stored line must
        // not show.
        QTest::newRow("dl") << zPozadavku(*PozadavekDodacihoListu(fa))
                            << QStringList{"DODACÍ LIST", "2024101", "Obecní úřad Lhota", "UB-07", "Ubytování účastníků semináře", "Převzal"}
                            << QStringList{"1 000,00", "Celkem"};
        QTest::newRow("dls") << zPozadavku(*PozadavekDodacihoListu(zaloha))
                             << QStringList{"DODACÍ LIST", "2025019", "Sdružení přátel historických železnic Vysočiny, z. s.", "Záloha na zájezd Šumava"}
                             << QStringList{"3 000,00", "Kód"};
        // Three invoices of 2025: 2756 + 1024,54 + 3000 = 6780,54 in total, 1024,54 + 1000 =
        // 2024,54 paid and 4756 left. The list does not deduct the advance of 500 on invoice 100
        // and counts its whole 2756 as left, while the printed invoice states 2256.
        QTest::newRow("Faktury") << Tisk{"Faktury", {}, "F_VyfA.Rok = 2025", "@Zbyva"}
                                 << QStringList{"Přehled faktur", "2025017", "2025018", "2025019", "Šťastná cesta s.r.o.",
                                                "Faktur celkem: 3", "6 780,54", "2 024,54", "4 756,00", "Strana 1 z 1"}
                                 << QStringList{"2024101"};
        // A bound of the period is the year times 100 plus the month, so 202503 to 202505 takes in
        // March to May and leaves out the invoice of November 2024.
        QTest::newRow("rozborfa") << Tisk{"rozborfa", {{"pOd", 202503}, {"pDo", 202505}}, {}, {}}
                                  << QStringList{"Rozbor fakturace", "období 03/2025 - 05/2025", "2025-03", "2025-04", "2025-05", "2 756,00", "1 024,54", "3 000,00",
                                                 "6 780,54", "Celkem"}
                                  << QStringList{"2024-11"};
        // The total 54 500,00 is 24000 of the agency's own sale plus 12500 and 18000 of the two
        // partners.
        QTest::newRow("rozborss") << Tisk{"rozborss", RozborSmluv, {}, {}}
                                  << QStringList{"Za období 01/2025 - 03/2025", "Vlastní prodej", "ALFA - Alfa Tour Plzeň",
                                                 "BETA - Beta Travel", "24 000,00", "12 500,00", "1 250,00", "54 500,00"}
                                  << QStringList{"9 000,00", "nezpracované"};
        QTest::newRow("rozborsd") << Tisk{"rozborsd", RozborSmluv, {}, {}}
                                  << QStringList{"Vlastní prodej", "Šťastný Řehoř", "Veselá Marie", "Dvořák Petr", "ITA-1 Řím a Florencie",
                                                 "03.02.2025", "Za období celkem smluv: 3"}
                                  << QStringList{"9 000,00"};
        // A copy, so the other rows keep the shared parameters. With pZprac at 1 only contract 52
        // remains, the one from the web.
        QList<QPair<QString, QVariant>> web = RozborSmluv;
        web.last().second = 1;
        QTest::newRow("rozborsd web") << Tisk{"rozborsd", web, {}, {}}
                                      << QStringList{"jen nezpracované smlouvy z internetu", "Dvořák Petr", "18 000,00"}
                                      << QStringList{"Šťastný", "Veselá"};
    }
    void tisk()
    {
        QFETCH(Tisk, tisk);
        QFETCH(QStringList, texty);
        QFETCH(QStringList, chybi);
        // Each row has its own database, so a row can be run alone and none depends on what
        // another has stored.
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        t.nastavJakoDb();
        // With the sestavy folder of the test database gone, nothing in it can stand in for a
        // template from Sablony.
        QDir(t.slozka().file("sestavy")).removeRecursively();
        naplnFaktury(t.d());
        // An exception that left the test function would end the whole run; caught here, it fails
        // just this row and gives its description.
        try {
            const QString text = vytiskni(tisk, QTest::currentDataTag());
            // The message carries the text of the whole PDF, so a failure can be judged without
            // opening the file.
            for (const QString &c : texty)
                QVERIFY2(text.contains(c), qPrintable(c + "\n" + text));
            for (const QString &c : chybi)
                QVERIFY2(!text.contains(c), qPrintable(c + "\n" + text));
        } catch (const KelvorError &e) {
            QFAIL(qPrintable(e.Description));
        }
    }

    // Each line of the VAT recap is its rate's: the base and the VAT summed over that rate's
    // lines (so 99,85 at 21 % with a VAT of 20,95 keeps its stored VAT), and their total.
    void rekapitulaceDph_data()
    {
        QTest::addColumn<Tisk>("tisk");
        QTest::addColumn<QStringList>("radky");
        const FaktaFaktury fas = fakta(100, "S", "F", "Šťastná cesta s.r.o.", "Řehoř Žlutý");
        // Shared by the invoice and its receipt, which must show the same recap.
        const QStringList dveSazby{"12 % 300,00 36,00 336,00", "21 % 2 000,00 420,00 2 420,00"};
        QTest::newRow("fas") << zPozadavku(*PozadavekFaktury(fas)) << dveSazby;
        // Two lines at one rate make one line of the recap: 747 + 99,85 = 846,85 and 156,87 +
        // 20,95 = 177,82. VAT worked out again from 99,85 would be 20,97. The total is 1 024,67
        // and not the invoice's 1 024,54, because it is summed from the lines.
        QTest::newRow("faz") << zPozadavku(*PozadavekFaktury(fakta(101, "Z", "F", "Knihkupectví U Čápa", "")))
                             << QStringList{"21 % 846,85 177,82 1 024,67"};
        QTest::newRow("fa") << zPozadavku(*PozadavekFaktury(fakta(102, "K", "F", "Obecní úřad Lhota", "Starosta obce")))
                            << QStringList{"12 % 1 000,00 120,00 1 120,00"};
        QTest::newRow("pd") << zPozadavku(PozadavekDokladu(fas, {{"castslovy", "dvatisícesedmsetpadesátšest Kč"}, {"pZaokrouhleni", 0}, {"pZaokrouhleno", 2756}}, QDate(2025, 3, 12)))
                            << dveSazby;
    }
    void rekapitulaceDph()
    {
        QFETCH(Tisk, tisk);
        QFETCH(QStringList, radky);
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        t.nastavJakoDb();
        QDir(t.slozka().file("sestavy")).removeRecursively();
        naplnFaktury(t.d());
        try {
            // The prefix keeps these PDFs from overwriting those of tisk(), whose rows have the
            // same names.
            const QString nazev = QString("rekapitulace ") + QTest::currentDataTag();
            // The returned text is not needed: the recap is read from the positions of the words
            // in the file.
            vytiskni(tisk, nazev);
            QCOMPARE(rekapitulace(cesta(nazev)), radky);
        } catch (const KelvorError &e) {
            QFAIL(qPrintable(e.Description));
        }
    }

    // The receipt of an invoice with haléře: the total, the rounding and the rounded total each on
    // a line of their own, and the words state the rounded total (to tenths, then to whole crowns
    // by the settings of a new installation).
    void dokladSHalere()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        t.nastavJakoDb();
        QDir(t.slozka().file("sestavy")).removeRecursively();
        naplnFaktury(t.d());
        FaktaFaktury f = fakta(101, "Z", "F", "Knihkupectví U Čápa", "");
        // 1024,54 in ten-thousandths. It is rounded to 1024,5 and then to 1024, which leaves the
        // rounding of -0,54 expected below.
        f.Kc = Currency::fromRaw(10245400);
        try {
            vytiskni(zPozadavku(PozadavekDokladu(f, ParametryCastkyDokladu(f.Kc), QDate(2025, 4, 2))), "pd s haléři");
        } catch (const KelvorError &e) {
            QFAIL(qPrintable(e.Description));
        }
        const QString pdf = cesta("pd s haléři");
        // Non-breaking spaces become plain ones, so that the lines can be compared with texts
        // typed with ordinary spaces.
        const QStringList radky = Pdf::radky(Pdf::slova(pdf, 1)).replaceInStrings(QString(QChar::Nbsp), " ");
        // contains() on the list looks for whole lines, so two of these figures printed side by
        // side would fail.
        for (const QString r : {"Částka Kč: 1 024,54", "Zaokrouhlení Kč: -0,54", "Celkem Kč: 1 024,00",
                                "Slovy: jedentisícdvacetčtyři Kč"})
            QVERIFY2(radky.contains(r), qPrintable(r + "\n" + radky.join('\n')));
    }

    // The list sorts by each of the overview's 22 columns; "Zbývá uhradit" by the remainder.
    void seznamRazeni()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        t.nastavJakoDb();
        QDir(t.slozka().file("sestavy")).removeRecursively();
        naplnFaktury(t.d());
        try {
            Sestava s(QDir(Sablony).filePath("Faktury.html"));
            // The fields stand for the sort choices of the overview. A key the template does not
            // know fails here under its own name.
            for (const char *pole : {"F_VyfA.Rok", "F_VyfA.Faktura", "F_VyfA.Kc", "F_VyfA.KcDan", "F_VyfA.Zaplaceno", "@Zbyva",
                                     "F_VyfA.Skupina", "F_VyfA.Nazev", "F_VyfA.DVystav", "F_VyfA.DSplat", "F_VyfA.DDan",
                                     "F_VyfA.Pozn", "F_VyfA.FUhrady", "F_VyfA.Smlouva", "F_VyfA.Ks", "F_VyfA.ZpDopravy",
                                     "F_VyfA.Prijemce", "F_VyfA.ICO", "F_VyfA.DIC", "F_VyfA.Ulice", "F_VyfA.Mesto", "F_VyfA.PSC"})
                QVERIFY2(s.MaKlic(pole), pole);
            // Remainders: 2025018 0, 2025019 2 000, 2024101 1 120, 2025017 2 756.
            const QString text = vytiskni({"Faktury", {}, {}, "@Zbyva"}, "Faktury podle zbytku");
            // The place where each number first occurs in the text stands for the order of the
            // rows. A missing number gives -1, which could still pass as sorted at the front, so
            // it is ruled out separately. No selection is set, so the invoice of 2024 is listed
            // too.
            QList<qsizetype> mista;
            for (const char *f : {"2025018", "2024101", "2025019", "2025017"})
                mista << text.indexOf(f);
            QVERIFY2(!mista.contains(-1) && std::is_sorted(mista.begin(), mista.end()), qPrintable(text));
        } catch (const KelvorError &e) {
            QFAIL(qPrintable(e.Description));
        }
    }
};

// The class with Q_OBJECT is declared in a .cpp, so the moc output has to be included below for
// the test to link.
QTEST_MAIN(TestTiskFakturyPdf)
#include "tst_tiskfaktury_pdf.moc"
