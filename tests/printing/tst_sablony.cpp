// Every template shipped in sestavy/: read strictly, declaring exactly the parameters its
// callers set, and printed to a PDF from one small fixture.
#include <QtTest>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPrinter>
#include <QTemporaryDir>
#include "helpers/KelvorError.h"
#include "Pdf.h"
#include "core/data/Schema.h"
#include "printing/Sestava.h"
#include "TestDatabaze.h"

namespace {

// What the callers of each template set (grep setReportName and Parametr), and texts its
// document shows from the fixture. A new template gets its row here.
struct Volani
{
    // Base name of the template file, without ".html". A name may stand in several rows, as
    // "seznam" does with pDoprava 0, 1 and 2, and each row is then printed on its own.
    QString sablona;
    // The keys must equal the set of parameters that the template declares, so a parameter set to
    // a null QVariant, such as "Nadpis" of "fa", is listed too: leaving it out fails the
    // comparison in vytiskni.
    QVariantMap parametry;
    // Looked for as plain substrings of the PDF's text, so numbers stand here as printed: the
    // fixture's Kc of 120 is "120,00".
    QStringList texty;
    QStringList chybi;   // texts it must not show
};
// The rows rest on the keys and amounts that naplnData stores: pInter 5 is the tour, 60 the
// invoice, 1 the receipt and 2 the expenditure document. Changing the fixture means checking the
// texts here. For example, the three people of the tour split by VlDoprava into two and one, hence
// "Počet účastníků: 3" for pDoprava 0, 2 for 1 and 1 for 2.
const QList<Volani> Volajici = {
    // payments/TiskDokladu.cpp
    {QStringLiteral("pdza"), {{QStringLiteral("pInter"), 1}, {QStringLiteral("castslovy"), QStringLiteral("stodvacet Kč")}, {QStringLiteral("pZaokrouhleni"), 0}, {QStringLiteral("pZaokrouhleno"), 120}},
     {QStringLiteral("PŘÍJMOVÝ POKLADNÍ DOKLAD"), QStringLiteral("Řehoř Šťastný"), QStringLiteral("120,00"),
      QStringLiteral("stodvacet Kč"), QStringLiteral("Úsvit")}},
    {QStringLiteral("vdza"), {{QStringLiteral("pInter"), 2}, {QStringLiteral("castslovy"), QStringLiteral("padesát Kč")}, {QStringLiteral("pZaokrouhleni"), 0}, {QStringLiteral("pZaokrouhleno"), 50}},
     {QStringLiteral("VÝDAJOVÝ POKLADNÍ DOKLAD"), QStringLiteral("Marie Veselá"), QStringLiteral("50,00"),
      QStringLiteral("padesát Kč")}},
    // catalogue/frmPopisKatalogu.cpp
    {QStringLiteral("popis"), {{QStringLiteral("pInter"), 5}, {QStringLiteral("Nadpis"), QStringLiteral("Itálie")}},
     {QStringLiteral("Řím a okolí"), QStringLiteral("1. den: odjezd")}},
    // contracts/frmRezervace.cpp
    {QStringLiteral("rezervace"), {{QStringLiteral("pInter"), 5}, {QStringLiteral("Nadpis"), QStringLiteral("Rezervace míst zájezdu")}},
     {QStringLiteral("Rezervace míst zájezdu"), QStringLiteral("Šťastný Řehoř"), QStringLiteral("Strana 1 z 1")}},
    // participants/frmZakaznici.cpp
    {QStringLiteral("seznam"), {{QStringLiteral("pInter"), 5}, {QStringLiteral("Nadpis"), QStringLiteral("Seznam účastníků zájezdu")}, {QStringLiteral("pDoprava"), 0}},
     {QStringLiteral("Seznam účastníků zájezdu"), QStringLiteral("ITA-1"), QStringLiteral("Šťastný Řehoř"), QStringLiteral("Veselá Marie"),
      QStringLiteral("Dvořák Petr"), QStringLiteral("Praha"), QStringLiteral("Brno"), QStringLiteral("Počet účastníků: 3")}},
    {QStringLiteral("seznam"), {{QStringLiteral("pInter"), 5}, {QStringLiteral("Nadpis"), QStringLiteral("Seznam účastníků zájezdu")}, {QStringLiteral("pDoprava"), 1}},
     {QStringLiteral("Šťastný Řehoř"), QStringLiteral("Dvořák Petr"), QStringLiteral("Počet účastníků: 2")}, {QStringLiteral("Veselá")}},
    {QStringLiteral("seznam"), {{QStringLiteral("pInter"), 5}, {QStringLiteral("Nadpis"), QStringLiteral("Seznam účastníků zájezdu")}, {QStringLiteral("pDoprava"), 2}},
     {QStringLiteral("Veselá Marie"), QStringLiteral("Počet účastníků: 1")}, {QStringLiteral("Šťastný"), QStringLiteral("Dvořák")}},
    {QStringLiteral("vyuctovani"), {{QStringLiteral("pInter"), 5}, {QStringLiteral("Nadpis"), QStringLiteral("Vyúčtování zájezdu")}},
     {QStringLiteral("Vyúčtování zájezdu"), QStringLiteral("Dvořák Petr"), QStringLiteral("24000,00"), QStringLiteral("34000,00"),
      QStringLiteral("6000,50"), QStringLiteral("Celkem smluv: 2")}},
    {QStringLiteral("seznamsj"), {{QStringLiteral("pInter"), 5}, {QStringLiteral("Nadpis"), QStringLiteral("Seznam účastníků zájezdu")}},
     {QStringLiteral("Skupina: A"), QStringLiteral("Skupina: Bez skupiny"), QStringLiteral("Dvořák Petr"), QStringLiteral("Strana 2 z 2")}},
    {QStringLiteral("seznamss"), {{QStringLiteral("pInter"), 5}, {QStringLiteral("Nadpis"), QStringLiteral("Seznam účastníků zájezdu")}},
     {QStringLiteral("Skupina: A"), QStringLiteral("Skupina: Bez skupiny"), QStringLiteral("Počet účastníků: 3")}},
    {QStringLiteral("nastmista"), {{QStringLiteral("pInter"), 5}, {QStringLiteral("Nadpis"), QStringLiteral("Nástupní místa")}},
     {QStringLiteral("Nástupní místa"), QStringLiteral("Brno"), QStringLiteral("Praha"), QStringLiteral("Dvořák Petr")}, {QStringLiteral("Veselá")}},
    {QStringLiteral("seznamp"), {{QStringLiteral("pInter"), 5}, {QStringLiteral("Nadpis"), QStringLiteral("Seznam pro pojišťovnu")}},
     {QStringLiteral("Šťastný Řehoř"), QStringLiteral("Veselá Marie"), QStringLiteral("Počet pojištěných: 2")}, {QStringLiteral("Dvořák")}},
    // participants/frmSeznamZak.cpp (the fixture's tour has no kind: the lists are empty)
    {QStringLiteral("seznamzak"), {{QStringLiteral("pTyp"), QStringLiteral("Z")}, {QStringLiteral("Nadpis"), QStringLiteral("Souhrnný seznam zákazníků zájezdů")}},
     {QStringLiteral("Souhrnný seznam zákazníků zájezdů"), QStringLiteral("Počet záznamů: 0")}, {QStringLiteral("Šťastný")}},
    {QStringLiteral("seznamzakz"), {{QStringLiteral("pTyp"), QStringLiteral("Z")}, {QStringLiteral("Nadpis"), QStringLiteral("Souhrnný seznam zákazníků zájezdů")}},
     {QStringLiteral("Souhrnný seznam zákazníků zájezdů")}, {QStringLiteral("Šťastný")}},
    {QStringLiteral("seznamzakl"), {{QStringLiteral("pTyp"), QStringLiteral("P")}, {QStringLiteral("Nadpis"), QStringLiteral("Souhrnný seznam zákazníků zájezdů - provizní prodej")}},
     {QStringLiteral("Souhrnný seznam zákazníků zájezdů - provizní prodej")}, {QStringLiteral("Šťastný")}},
    // participants/frmUbytovani.cpp
    {QStringLiteral("seznamuj"), {{QStringLiteral("pInter"), 5}, {QStringLiteral("Nadpis"), QStringLiteral("Ubytování účastníků zájezdu")}},
     {QStringLiteral("Ubytování účastníků zájezdu"), QStringLiteral("Hotel Úsvit"), QStringLiteral("Kemp"), QStringLiteral("Šťastný Řehoř"),
      QStringLiteral("Žďár"), QStringLiteral("volné"), QStringLiteral("Ubytování: 01.06.2026 – 07.06.2026"), QStringLiteral("Strana 2 z 2")}},
    {QStringLiteral("seznamus"), {{QStringLiteral("pInter"), 5}, {QStringLiteral("Nadpis"), QStringLiteral("Ubytování účastníků zájezdu")}},
     {QStringLiteral("Hotel Úsvit"), QStringLiteral("Pokoj 1"), QStringLiteral("Chatka"), QStringLiteral("Šťastný Řehoř"),
      QStringLiteral("Dvořák Petr"), QStringLiteral("Lůžek celkem: 3, obsazeno: 2"), QStringLiteral("Strana 1 z 1")}},
    // invoicing/TiskFaktury.cpp (PozadavkyTisku), frmRozFak.cpp and the invoice list
    {QStringLiteral("fa"), {{QStringLiteral("pInter"), 60}, {QStringLiteral("Nadpis"), QVariant()}, {QStringLiteral("Nazev10"), QStringLiteral("Řehoř Šťastný")}, {QStringLiteral("Jmeno10"), QStringLiteral("")}, {QStringLiteral("Nazev8"), QVariant()}, {QStringLiteral("Jmeno8"), QVariant()}, {QStringLiteral("DS"), 12}, {QStringLiteral("DZ"), 21}},
     {QStringLiteral("FAKTURA - DAŇOVÝ DOKLAD"), QStringLiteral("2026007"), QStringLiteral("Řehoř Šťastný"), QStringLiteral("Řím a okolí"), QStringLiteral("Rekapitulace DPH"), QStringLiteral("12 100,00")}},
    {QStringLiteral("faz"), {{QStringLiteral("pInter"), 60}, {QStringLiteral("Nadpis"), QVariant()}, {QStringLiteral("Nazev10"), QStringLiteral("Řehoř Šťastný")}, {QStringLiteral("Jmeno10"), QStringLiteral("")}, {QStringLiteral("Nazev8"), QVariant()}, {QStringLiteral("Jmeno8"), QVariant()}, {QStringLiteral("DS"), 12}, {QStringLiteral("DZ"), 21}},
     {QStringLiteral("FAKTURA - DAŇOVÝ DOKLAD"), QStringLiteral("Řím a okolí"), QStringLiteral("Množství")}},
    {QStringLiteral("fas"), {{QStringLiteral("pInter"), 60}, {QStringLiteral("Nadpis"), QVariant()}, {QStringLiteral("Nazev10"), QStringLiteral("Řehoř Šťastný")}, {QStringLiteral("Jmeno10"), QStringLiteral("")}, {QStringLiteral("Nazev8"), QVariant()}, {QStringLiteral("Jmeno8"), QVariant()}, {QStringLiteral("DS"), 12}, {QStringLiteral("DZ"), 21}},
     {QStringLiteral("FAKTURA - DAŇOVÝ DOKLAD"), QStringLiteral("Řím a okolí"), QStringLiteral("12 100,00")}},
    {QStringLiteral("fabd"), {{QStringLiteral("pInter"), 60}, {QStringLiteral("Nadpis"), QVariant()}, {QStringLiteral("Nazev10"), QStringLiteral("Řehoř Šťastný")}, {QStringLiteral("Jmeno10"), QStringLiteral("")}, {QStringLiteral("Nazev8"), QVariant()}, {QStringLiteral("Jmeno8"), QVariant()}},
     {QStringLiteral("FAKTURA"), QStringLiteral("Řím a okolí"), QStringLiteral("12 100,00")}, {QStringLiteral("Rekapitulace")}},
    {QStringLiteral("fabdz"), {{QStringLiteral("pInter"), 60}, {QStringLiteral("Nadpis"), QVariant()}, {QStringLiteral("Nazev10"), QStringLiteral("Řehoř Šťastný")}, {QStringLiteral("Jmeno10"), QStringLiteral("")}, {QStringLiteral("Nazev8"), QVariant()}, {QStringLiteral("Jmeno8"), QVariant()}},
     {QStringLiteral("FAKTURA"), QStringLiteral("Řím a okolí")}, {QStringLiteral("Rekapitulace")}},
    {QStringLiteral("fabds"), {{QStringLiteral("pInter"), 60}, {QStringLiteral("Nadpis"), QVariant()}, {QStringLiteral("Nazev10"), QStringLiteral("Řehoř Šťastný")}, {QStringLiteral("Jmeno10"), QStringLiteral("")}, {QStringLiteral("Nazev8"), QVariant()}, {QStringLiteral("Jmeno8"), QVariant()}},
     {QStringLiteral("FAKTURA"), QStringLiteral("Řím a okolí")}, {QStringLiteral("Rekapitulace")}},
    {QStringLiteral("dl"), {{QStringLiteral("pInter"), 60}, {QStringLiteral("Nadpis"), QStringLiteral("DODACÍ LIST")}, {QStringLiteral("Nazev10"), QStringLiteral("Řehoř Šťastný")}, {QStringLiteral("Jmeno10"), QStringLiteral("")}, {QStringLiteral("Nazev8"), QVariant()}, {QStringLiteral("Jmeno8"), QVariant()}},
     {QStringLiteral("DODACÍ LIST"), QStringLiteral("Řím a okolí")}, {QStringLiteral("12 100,00")}},
    {QStringLiteral("dls"), {{QStringLiteral("pInter"), 60}, {QStringLiteral("Nadpis"), QStringLiteral("DODACÍ LIST")}, {QStringLiteral("Nazev10"), QStringLiteral("Řehoř Šťastný")}, {QStringLiteral("Jmeno10"), QStringLiteral("")}, {QStringLiteral("Nazev8"), QVariant()}, {QStringLiteral("Jmeno8"), QVariant()}},
     {QStringLiteral("DODACÍ LIST"), QStringLiteral("Řím a okolí")}, {QStringLiteral("12 100,00")}},
    {QStringLiteral("pd"), {{QStringLiteral("pInter"), 60}, {QStringLiteral("castslovy"), QStringLiteral("dvanácttisícsto Kč")}, {QStringLiteral("pZaokrouhleni"), 0}, {QStringLiteral("pZaokrouhleno"), 12100}, {QStringLiteral("pDatTisku"), QDate(2026, 3, 16)}, {QStringLiteral("DS"), 12}, {QStringLiteral("DZ"), 21}},
     {QStringLiteral("PŘÍJMOVÝ POKLADNÍ DOKLAD"), QStringLiteral("2026007"), QStringLiteral("16.03.2026"), QStringLiteral("dvanácttisícsto Kč"), QStringLiteral("Rekapitulace DPH")}},
    {QStringLiteral("pdbd"), {{QStringLiteral("pInter"), 60}, {QStringLiteral("castslovy"), QStringLiteral("dvanácttisícsto Kč")}, {QStringLiteral("pZaokrouhleni"), 0}, {QStringLiteral("pZaokrouhleno"), 12100}, {QStringLiteral("pDatTisku"), QDate(2026, 3, 16)}},
     {QStringLiteral("PŘÍJMOVÝ POKLADNÍ DOKLAD"), QStringLiteral("12 100,00"), QStringLiteral("dvanácttisícsto Kč")}},
    {QStringLiteral("Faktury"), {}, {QStringLiteral("Přehled faktur"), QStringLiteral("2026007"), QStringLiteral("Řehoř Šťastný"), QStringLiteral("12 100,00")}},
    {QStringLiteral("rozborfa"), {{QStringLiteral("pOd"), 202603}, {QStringLiteral("pDo"), 202603}}, {QStringLiteral("Rozbor fakturace"), QStringLiteral("2026-03"), QStringLiteral("12 100,00")}},
    {QStringLiteral("rozborss"), {{QStringLiteral("pObdobi"), QStringLiteral("Za období 01/2026 - 12/2026")}, {QStringLiteral("pOdM"), 1}, {QStringLiteral("pOdR"), 2026}, {QStringLiteral("pDoM"), 12}, {QStringLiteral("pDoR"), 2026}, {QStringLiteral("pInter"), 0}, {QStringLiteral("pZprac"), 0}},
     {QStringLiteral("Za období 01/2026 - 12/2026"), QStringLiteral("Vlastní prodej"), QStringLiteral("34 000,00")}},
    {QStringLiteral("rozborsd"), {{QStringLiteral("pObdobi"), QStringLiteral("Za období 01/2026 - 12/2026")}, {QStringLiteral("pOdM"), 1}, {QStringLiteral("pOdR"), 2026}, {QStringLiteral("pDoM"), 12}, {QStringLiteral("pDoR"), 2026}, {QStringLiteral("pInter"), 0}, {QStringLiteral("pZprac"), 0}},
     {QStringLiteral("Vlastní prodej"), QStringLiteral("Šťastný Řehoř"), QStringLiteral("Veselá Marie")}},
};

// One small fixture for all: the agency, a receipt, an expenditure document, a tour with its
// description and a reservation.
void naplnData(Database &d)
{
    // An UPDATE changes only rows that exist, so this relies on the new database already holding a
    // row of F_Majitel. Without one the agency's name would be missing and the text "Úsvit"
    // expected of "pdza" would not be found.
    d.Execute(QStringLiteral("UPDATE F_Majitel SET Nazev = 'Cestovní kancelář Úsvit', Ico = '12345678', Ulice = 'Náměstí 1', "
                             "Mesto = 'Brno', Psc = '60200'"));
    // Inter 1 is the pInter of the "pdza" row, and the name and Kc 120 are the texts it expects.
    // pokladniDoklady later updates this table without a WHERE, which works because it holds this
    // one row.
    d.Execute(QStringLiteral("INSERT INTO F_PrijDokl (Inter, Datum, Doklad, Kc, Jmeno, Ulice, Mesto, PSC, Zajezd) "
                             "VALUES (1, '2026-03-14', 7, 120, 'Řehoř Šťastný', 'Dlouhá 5', 'Žďár', '59101', 'Řím a okolí')"));
    // Inter 2 is the pInter of "vdza". The amount and the name differ from the receipt's, so a
    // template reading the wrong table would not show the expected texts.
    d.Execute(QStringLiteral("INSERT INTO F_VydDokl (Inter, Datum, Doklad, Kc, Jmeno, Ulice, Mesto, PSC, Zajezd) "
                             "VALUES (2, '2026-03-15', 3, 50, 'Marie Veselá', 'Krátká 1', 'Brno', '60200', 'Řím a okolí')"));
    // Inter 5 is the key that the tour templates get as pInter and that the rows below refer to.
    // The column "do" is quoted because DO is an SQL keyword.
    d.Execute(QStringLiteral("INSERT INTO K_Katalog (Inter, Ident, Nazev, Od, \"do\", Dny, Cena, PocetMist, Obsazeno, Rezervace, Volne) "
                             "VALUES (5, 'ITA-1', 'Řím a okolí', '2026-06-01', '2026-06-08', 8, 12500, 40, 0, 2, 38)"));
    d.Execute(QStringLiteral("INSERT INTO K_PopisKatalogu (Inter, Popis) VALUES (5, ?)"), {QStringLiteral("1. den: odjezd")});
    // Customer 10 is referred to by the reservation, the first contract, its first traveller and a
    // bed, so this number has to stay the same in all of them.
    d.Execute(QStringLiteral("INSERT INTO F_Zakaz (Inter, Prijmeni, Jmeno, Mesto) VALUES (10, 'Šťastný', 'Řehoř', 'Žďár')"));
    d.Execute(QStringLiteral("INSERT INTO K_Rezervace (InterZ, Poradi, InterZak, Rezervace, DatRezervace, VlDoprava) "
                             "VALUES (5, 1, 10, 2, '2026-03-01', 0)"));
    // Two contracts of the tour: Šťastný's by bus with Dvořák, Veselá's on own transport.
    d.Execute(QStringLiteral("INSERT INTO F_Zakaz (Inter, Prijmeni, Jmeno, Mesto) VALUES (11, 'Veselá', 'Marie', 'Brno'), "
                             "(12, 'Dvořák', 'Petr', 'Kolín')"));
    // The prices add up to 24000 + 10000 = 34000, the total that "vyuctovani" and "rozborss"
    // expect. The first contract's balance is 24000 - 6000.5 = 17999.5; the half crown shows that
    // decimals are printed, as "6000,50". VlDoprava 0 and 1 are what the pDoprava rows of "seznam"
    // tell apart.
    d.Execute(QStringLiteral("INSERT INTO K_Smlouva (Inter, Ident, InterZ, InterZak, Cena, ZalohaKc, Platba, DoplatekKc, VlDoprava, Nastup) "
                             "VALUES (50, 7, 5, 10, 24000, 6000, 6000.5, 17999.5, 0, 'Brno'), (51, 8, 5, 11, 10000, 0, 0, 10000, 1, '')"));
    // One traveller has the group 'A' and two have none, so the lists by group show both "Skupina:
    // A" and "Skupina: Bez skupiny". Pojisteni is 1 for Šťastný and Veselá but 0 for Dvořák, which
    // gives "Počet pojištěných: 2" and keeps Dvořák out of "seznamp".
    d.Execute(QStringLiteral("INSERT INTO K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva, Skupina, NastMisto, Pojisteni) "
                             "VALUES (50, 0, 10, 12000, 0, 'A', 'Praha', 1), (50, 1, 12, 12000, 0, '', '', 0), "
                             "(51, 0, 11, 10000, 0, '', '', 1)"));
    // The tour's stay, and its beds: two in a room of the hotel, one taken, and a taken hut.
    d.Execute(QStringLiteral("UPDATE K_Katalog SET UbytOd = '2026-06-01', UbytDo = '2026-06-07' WHERE Inter = 5"));
    // InterZak 0 marks a bed that nobody has taken. Of the three beds two have a customer, hence
    // "Lůžek celkem: 3, obsazeno: 2" in "seznamus" and the text "volné" in "seznamuj".
    d.Execute(QStringLiteral("INSERT INTO K_Ubytovani (InterKat, Ubytovani, TriditJednotka, Jednotka, Tridit, InterZak) "
                             "VALUES (5, 'Hotel Úsvit', 1, 'Pokoj 1', 1, 10), (5, 'Hotel Úsvit', 1, 'Pokoj 1', 2, 0), "
                             "(5, 'Kemp', 1, 'Chatka', 1, 12)"));
    // Without a WHERE this sets both contracts, so it has to come after they are inserted. The
    // date lies within 01/2026 - 12/2026, the period that the "rozborss" and "rozborsd" rows ask
    // for.
    d.Execute(QStringLiteral("UPDATE K_Smlouva SET Datum = '2026-02-20', CK = ''"));
    // An invoice to Šťastný with one line.
    d.Execute(QStringLiteral("INSERT INTO F_VyfA (Inter, Rok, Faktura, TypFa, DruhFa, Nazev, DVystav, DDan, DSplat, Kc, KcDan, Zaplaceno) "
                             "VALUES (60, 2026, '2026007', 'S', 'F', 'Řehoř Šťastný', '2026-03-16', '2026-03-16', '2026-03-30', 12100, 2100, 0)"));
    // The line agrees with the head of the invoice: 10000 plus 21 % tax of 2100 is the 12100
    // stored there and printed as "12 100,00". A change to one amount has to be carried into the
    // others.
    d.Execute(QStringLiteral("INSERT INTO F_VyfB (Inter, Radek, Pozn, Mnozstvi, MJ, KcMJ, KcSleva, ProcDane, KcDan, Kc) "
                             "VALUES (60, 1, 'Řím a okolí', 1, 'ks', 10000, 10000, 21, 2100, 10000)"));
}

// Columns that a shipped template may print as markup (the format "html"): none. Every text the
// templates print was typed by a clerk or a customer or came from the web (names, addresses,
// notes; the tour's description is plain text too), so each prints as typed, "<", ">" and "&"
// included.
const QStringList SloupceHtml = {};

// Templates that print no text field at all: the invoicing by month is numbers only.
const QStringList BezTextu = {QStringLiteral("rozborfa")};

// The tables the fixture fills.
const QStringList TabulkyDat = {QStringLiteral("F_Majitel"), QStringLiteral("F_PrijDokl"), QStringLiteral("F_VydDokl"),
                                QStringLiteral("K_Katalog"), QStringLiteral("K_PopisKatalogu"), QStringLiteral("F_Zakaz"),
                                QStringLiteral("K_Rezervace"), QStringLiteral("K_Smlouva"), QStringLiteral("K_SmlouvaCestujici"),
                                QStringLiteral("K_Ubytovani"), QStringLiteral("F_VyfA"), QStringLiteral("F_VyfB")};

// A mark of its own for the n-th text, holding "<", ">" and "&", short enough for a column of five.
QString znacka(int n)
{
    // The two letters are n written in base 26: 0 gives "<aa>&", 1 gives "<ab>&" and 27 gives
    // "<bb>&". Each mark has five characters and starts with "<" and ends with "&", so no mark can
    // be found inside another, and counting or removing one leaves the others alone.
    return QStringLiteral("<%1%2>&").arg(QChar(u'a' + n / 26)).arg(QChar(u'a' + n % 26));
}

// Every text column of the fixture's tables that can hold a mark gets one in every row; the
// marks with the column each stands for.
QMap<QString, QString> oznacTexty(Database &d)
{
    // Keyed by the mark, so that a failure can name the column it came from. The size of the map
    // also serves as the number of the next mark.
    QMap<QString, QString> znacky;
    for (const QString &t : TabulkyDat)
        for (const SloupecDef &s : najdiTabulku(t)->sloupce) {
            // A mark has five characters, so a VarChar or Char column shorter than that is left
            // with its fixture value; a LongChar column is taken whatever its declared length.
            // Numbers and dates are skipped.
            if (!(s.typ == TypPole::LongChar || ((s.typ == TypPole::VarChar || s.typ == TypPole::Char) && s.delka >= 5)))
                continue;
            // The number is unique only because each mark is inserted below before the next one is
            // made.
            const QString z = znacka(int(znacky.size()));
            // There is no WHERE, so the rows of a table share one mark in this column and empty or
            // NULL values are overwritten too. The column name is quoted because one of them is
            // the keyword "do"; the mark is bound as a value, so its special characters never
            // become part of the SQL.
            d.Execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(t, d.quoteId(s.nazev)), {z});
            znacky.insert(z, t + QLatin1Char('.') + s.nazev);
        }
    return znacky;
}

// The columns that the template's block declares with the format "html".
QStringList sloupceHtml(const QString &Soubor)
{
    // Reads the JSON block straight from the file instead of through Sestava, so the declaration
    // is checked independently of how the engine treats it.
    QFile f(Soubor);
    // The text returned for a file that can't be opened is not in SloupceHtml, so the caller's
    // check fails. An empty list would pass as a template without such columns.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("(unreadable)")};
    const QByteArray obsah = f.readAll();
    // The JSON starts at the first "{" after the id and ends before the next "</script>", so the
    // tag around it is left out. Text that doesn't parse yields an empty object and therefore no
    // columns.
    const qsizetype od = obsah.indexOf('{', obsah.indexOf("id=\"sestava\""));
    const QJsonObject formaty = QJsonDocument::fromJson(obsah.mid(od, obsah.indexOf("</script>", od) - od))
                                    .object().value(QStringLiteral("formaty")).toObject();
    QStringList html;
    // Only the exact value "html" counts; a column with another format is passed over.
    for (auto it = formaty.begin(); it != formaty.end(); ++it)
        if (it.value().toString() == QLatin1String("html"))
            html << it.key();
    return html;
}

} // namespace

// Prints the templates through Sestava and QPrinter into temporary PDF files and reads the text
// back. The data functions choose the templates, Volajici supplies parameters and expected texts,
// and each printing gets a new TestDatabaze filled by naplnData, so no test sees data changed by
// another. Within a printing the order is fixed: database, fixture, parameters, Sestav, Tiskni,
// and only then reading the PDF.
class tst_Sablony : public QObject
{
    Q_OBJECT

private slots:
    // Makes one test row for each template found in the directory at run time, so a newly added
    // template is tested without any change here. znakyHtml takes its rows from this function as
    // well.
    void kazdaSablona_data()
    {
        QTest::addColumn<QString>("nazev");
        // DODANE_SABLONY has to be a macro that expands to a string literal, because
        // QStringLiteral can't take a variable.
        const QDir sestavy(QStringLiteral(DODANE_SABLONY));
        for (const QString &f : sestavy.entryList({QStringLiteral("*.html")}, QDir::Files)) {
            QFile s(sestavy.filePath(f));
            QVERIFY(s.open(QIODevice::ReadOnly));
            // Partials have no block of their own: they are read with the templates using them.
            if (s.readAll().contains("id=\"sestava\""))
                QTest::newRow(qPrintable(f)) << QFileInfo(f).completeBaseName();
        }
    }
    // Prints the template once for each of its rows in Volajici. A failed check inside vytiskni
    // normally leaves only vytiskni, so the remaining rows are still printed and the test is
    // reported as failed.
    void kazdaSablona()
    {
        QFETCH(QString, nazev);
        QList<Volani> volani;
        // Comparing the whole name matters, since several names begin alike: "seznam", "seznamsj"
        // and "seznamss" are different templates.
        std::copy_if(Volajici.begin(), Volajici.end(), std::back_inserter(volani), [&](const Volani &v) { return v.sablona == nazev; });
        // Without this check a template missing from Volajici would run no loop at all and pass
        // unprinted.
        QVERIFY2(!volani.isEmpty(), qPrintable(QStringLiteral("no callers listed for %1").arg(nazev)));
        for (const Volani &v : volani)
            vytiskni(nazev, v);
    }

    // Every text field, of the data and of the parameters, holding "<", ">" and "&" prints
    // exactly as stored, wherever the template shows it: none is read as markup or escaped twice.
    void znakyHtml_data() { kazdaSablona_data(); }
    // Fills the fixture's text columns and the text parameters with marks, prints, and compares
    // two results: the HTML that the engine built, where a mark must stand escaped, and the PDF's
    // text, where it must stand as stored.
    void znakyHtml()
    {
        QFETCH(QString, nazev);
        const QString soubor = QDir(QStringLiteral(DODANE_SABLONY)).filePath(nazev + QStringLiteral(".html"));
        // As SloupceHtml is empty, a single column declared "html" fails here, before anything is
        // printed. A template that really needs markup has to have its column entered there.
        for (const QString &c : sloupceHtml(soubor))
            QVERIFY2(SloupceHtml.contains(c), qPrintable(c + QStringLiteral(" declared html")));
        for (const Volani &v : Volajici) {
            if (v.sablona != nazev)
                continue;
            // A new database for each row of parameters, because oznacTexty overwrites the texts
            // of the previous one. Sestava is given just a file name, so the database has to be
            // set before the template is used.
            TestDatabaze t(TestDatabaze::PrvniInstalace);
            t.nastavJakoDb();
            QVERIFY(QDir(t.slozka().file(QStringLiteral("sestavy"))).removeRecursively());
            naplnData(t.d());
            // The marks go in after the fixture, since they are written with UPDATE and need rows
            // to change.
            QMap<QString, QString> znacky = oznacTexty(t.d());
            try {
                Sestava s(soubor);
                for (auto it = v.parametry.cbegin(); it != v.parametry.cend(); ++it) {
                    QVariant h = it.value();
                    // Only a text with something in it is replaced. A null "Nadpis", an empty
                    // "Jmeno10", numbers and dates are passed as the callers set them.
                    if (h.typeId() == QMetaType::QString && !h.toString().isEmpty()) {
                        // The numbering goes on where the columns ended: with 40 marks in the map
                        // the first parameter gets number 40. Inserting it at once keeps the next
                        // parameter's mark different.
                        h = znacka(int(znacky.size()));
                        znacky.insert(h.toString(), QStringLiteral("parameter ") + it.key());
                    }
                    s.Parametr(it.key(), h);
                }
                // The parameters have to be set by now, because the document is built here; Tiskni
                // below prints what was built.
                s.Sestav();
                QTemporaryDir dir;
                const QString pdf = dir.filePath(QStringLiteral("sestava.pdf"));
                QPrinter p(QPrinter::HighResolution);
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(pdf);
                s.Tiskni(p);
                const QString text = Pdf::text(pdf);
                // Taken from the same object that was printed, so the counts below compare the
                // HTML and the PDF of one document.
                const QString html = s.Html();
                QString zbytek = text;
                int vytistene = 0;
                for (auto it = znacky.cbegin(); it != znacky.cend(); ++it) {
                    // The bare mark in the HTML means that the value was inserted without escaping
                    // and would be read as a tag.
                    QVERIFY2(!html.contains(it.key()), qPrintable(it.value() + QStringLiteral(" goes in as markup")));
                    // Counts the places where the template shows the value: the mark "<aa>&"
                    // stands in the HTML as "&lt;aa&gt;&amp;". A column that the template doesn't
                    // show gives 0 and asks nothing of the PDF.
                    const qsizetype n = html.count(it.key().toHtmlEscaped());
                    // The PDF may hold the mark more often than the HTML, but not less often:
                    // fewer means that some place lost or changed it.
                    QVERIFY2(text.count(it.key()) >= n,
                             qPrintable(it.value() + QStringLiteral(" not printed as stored, ") + it.key() + QLatin1Char('\n') + text));
                    vytistene += int(n);
                    // Removes all occurrences of the mark, so what remains at the end is the text
                    // that no whole mark accounts for.
                    zbytek.remove(it.key());
                }
                // The two conditions must differ: a template in BezTextu has to print no mark, any
                // other at least one. This keeps the test from passing merely because no text was
                // shown.
                QVERIFY2((vytistene > 0) != BezTextu.contains(nazev),
                         qPrintable(QStringLiteral("text fields printed: %1").arg(vytistene)));
                static const QRegularExpression znak(QStringLiteral("[<>&]"));
                // Catches what the counts miss. A value escaped twice stands in the HTML as
                // "&amp;lt;aa…", which counts as 0 above, but it prints as "&lt;aa&gt;&amp;" and
                // leaves its "&" here; so does a mark cut or broken across lines. The check also
                // means that a template's fixed texts may not print "<", ">" or "&".
                QVERIFY2(!zbytek.contains(znak), qPrintable(QStringLiteral("a mark printed in part:\n") + text));
            } catch (const KelvorError &e) {
                QFAIL(qPrintable(e.Description));
            }
        }
    }

    // The cash documents, of a contract and of an invoice, alike: the amounts grouped by
    // thousands, the address of whom the money is from or for without a comma that stands for
    // nothing, and no text over a line or another text.
    void pokladniDoklady_data()
    {
        QTest::addColumn<QString>("sablona");
        // The table whose row supplies the document's amount and address; the test overwrites
        // those columns in it. "pd" and "pdbd" both print from the invoice in F_VyfA.
        QTest::addColumn<QString>("tabulka");
        QTest::addColumn<int>("inter");
        QTest::newRow("pdza") << "pdza" << "F_PrijDokl" << 1;
        QTest::newRow("vdza") << "vdza" << "F_VydDokl" << 2;
        QTest::newRow("pd") << "pd" << "F_VyfA" << 60;
        QTest::newRow("pdbd") << "pdbd" << "F_VyfA" << 60;
    }
    // Prints one document with eight combinations of street, postcode, town and name, and compares
    // whole lines of its first page, because a stray comma or a missing label would not show in a
    // search for substrings.
    void pokladniDoklady()
    {
        QFETCH(QString, sablona);
        QFETCH(QString, tabulka);
        QFETCH(int, inter);
        // A null string, which is a different case from the empty string: the table below tries
        // both, since a template could drop one and print a comma for the other.
        const QVariant nic(QMetaType(QMetaType::QString));
        // A firm without a contact name: its name is the first line beside the label.
        const struct { QVariant ulice, psc, mesto; QString adresa; QVariant jmeno, nazev; } adresy[] = {
            {"Dlouhá 5", "59101", "Žďár", "Dlouhá 5, 59101 Žďár"},
            {nic, nic, nic, ""},
            {"", "", "", ""},
            {"Dlouhá 5", "", "", "Dlouhá 5"},
            {"", "59101", "Žďár", "59101 Žďár"},
            {nic, nic, "Žďár", "Žďár"},
            {"Dlouhá 5", "59101", "Žďár", "Dlouhá 5, 59101 Žďár", "", "Cestovní agentura Jih"},
            {"Dlouhá 5", "59101", "Žďár", "Dlouhá 5, 59101 Žďár", nic, "Cestovní agentura Jih"},
        };
        // Starts from the parameters listed for the template in Volajici, so the set stays
        // complete, and then replaces the two rounding values. insert overwrites an existing key.
        Volani v{sablona, {}, {}, {}};
        for (const Volani &c : Volajici)
            if (c.sablona == sablona)
                v.parametry = c.parametry;
        // These fit the amount stored below: 1000.1 rounded by -0.1 is 1000. The sum is above a
        // thousand so that the grouping of digits shows, and the rounding is negative so that its
        // sign does.
        v.parametry.insert(QStringLiteral("pZaokrouhleni"), -0.1);
        v.parametry.insert(QStringLiteral("pZaokrouhleno"), 1000);
        // Matches a comma at the start of a line or after a blank when a blank or the end follows,
        // and a comma that ends a line. So ", 59101 Žďár" and "Dlouhá 5," are found, while "Dlouhá
        // 5, 59101 Žďár" and "1 000,10" are not.
        static const QRegularExpression samaCarka(QStringLiteral("(^| ),( |$)|,$"));
        // The element has to be taken by reference, because its address is compared with the start
        // of the array below; a copy would never be equal to it.
        for (const auto &a : adresy) {
            TestDatabaze t(TestDatabaze::PrvniInstalace);
            t.nastavJakoDb();
            QVERIFY(QDir(t.slozka().file(QStringLiteral("sestavy"))).removeRecursively());
            naplnData(t.d());
            // No WHERE is needed, as the fixture puts one row in each of the three tables. Only
            // the table name is put into the SQL text; the address values are bound, so null stays
            // distinct from empty.
            t.d().Execute(QStringLiteral("UPDATE %1 SET Kc = 1000.1, Ulice = ?, PSC = ?, Mesto = ?").arg(tabulka),
                          {a.ulice, a.psc, a.mesto});
            // The rows of adresy that give no name leave both members as invalid QVariants, and
            // the fixture's name is kept. Only the two rows of a firm, with Jmeno empty and null,
            // change it.
            if (a.nazev.isValid())
                t.d().Execute(QStringLiteral("UPDATE %1 SET Jmeno = ?, Nazev = ?").arg(tabulka), {a.jmeno, a.nazev});
            // Declared before the try block because the checks after it still need the lines, when
            // the temporary directory and the PDF are gone.
            QStringList radky;
            try {
                Sestava s(QDir(QStringLiteral(DODANE_SABLONY)).filePath(sablona + QStringLiteral(".html")));
                for (auto it = v.parametry.cbegin(); it != v.parametry.cend(); ++it)
                    s.Parametr(it.key(), it.value());
                s.Sestav();
                QTemporaryDir dir;
                const QString pdf = dir.filePath(QStringLiteral("doklad.pdf"));
                QPrinter p(QPrinter::HighResolution);
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(pdf);
                s.Tiskni(p);
                // Non-breaking spaces become plain ones, so the comparisons below can be written
                // with an ordinary blank, as in "1 000,10", whichever kind the template prints.
                radky = Pdf::radky(Pdf::slova(pdf, 1)).replaceInStrings(QString(QChar::Nbsp), QStringLiteral(" "));
                // Overlaps are looked for only in the first case, the one with a full address; for
                // the others the list is simply empty.
                const QStringList prekryvy = &a == adresy ? Pdf::prekryvy(pdf, 1) : QStringList();
                QVERIFY2(prekryvy.isEmpty(), qPrintable(prekryvy.join(QLatin1Char('\n'))));
            } catch (const KelvorError &e) {
                QFAIL(qPrintable(e.Description));
            }
            const QString vse = radky.join(QLatin1Char('\n'));
            // Each amount has to be a line of its own together with its label, not merely occur on
            // the page. The values follow from the ones set above: 1000.1, -0.1 and 1000.
            for (const QString &r : {QStringLiteral("Částka Kč: 1 000,10"), QStringLiteral("Zaokrouhlení Kč: -0,10"),
                                     QStringLiteral("Celkem Kč: 1 000,00")})
                QVERIFY2(radky.contains(r), qPrintable(r + QLatin1Char('\n') + vse));
            for (const QString &r : std::as_const(radky))
                QVERIFY2(!r.contains(samaCarka), qPrintable(r + QLatin1Char('\n') + vse));
            // The two cases without any address part expect an empty text and are covered by the
            // comma check alone. Otherwise the address is a whole line or follows a label ending
            // in ": "; an extra part in front, as in "5, 59101 Žďár", would match neither.
            if (!a.adresa.isEmpty())
                QVERIFY2(std::any_of(radky.cbegin(), radky.cend(), [&](const QString &r) {
                             return r == a.adresa || r.endsWith(QStringLiteral(": ") + a.adresa);
                         }), qPrintable(a.adresa + QLatin1Char('\n') + vse));
            if (a.nazev.isValid()) {
                // The expenditure document names whom the money is for, the others whom it is
                // from, so the table decides the label. The whole line is compared: the firm's
                // name has to follow the label directly, with no gap for the empty contact name.
                const QString prvni = (tabulka == QLatin1String("F_VydDokl") ? QStringLiteral("Vyplaceno komu: ")
                                                                             : QStringLiteral("Přijato od: "))
                                      + a.nazev.toString();
                QVERIFY2(radky.contains(prvni), qPrintable(prvni + QLatin1Char('\n') + vse));
            }
        }
    }

private:
    // Checks one row of Volajici from end to end: the declared parameters, the page counts, and
    // the texts that must and must not be printed. kazdaSablona calls it once for each row.
    void vytiskni(const QString &nazev, const Volani &v)
    {

        // Local to this call, so that each row of parameters starts from a new database with the
        // fixture alone.
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        t.nastavJakoDb();
        // Only the shipped templates of the source tree: none of the data folder's.
        QVERIFY(QDir(t.slozka().file(QStringLiteral("sestavy"))).removeRecursively());
        naplnData(t.d());
        try {
            Sestava s(QDir(QStringLiteral(DODANE_SABLONY)).filePath(nazev + QStringLiteral(".html")));
            QStringList deklarovane = s.Parametry();
            QStringList volane = v.parametry.keys();
            deklarovane.sort();
            volane.sort();
            // Both lists are sorted first, so only the sets matter and not the order of
            // declaration. A parameter that the template declares but its row lacks fails here,
            // and so does one that the row sets but the template doesn't declare.
            QCOMPARE(deklarovane, volane);
            // Parameters with null values are passed on too, as the callers do, and all of them
            // before Sestav builds the document.
            for (auto it = v.parametry.cbegin(); it != v.parametry.cend(); ++it)
                s.Parametr(it.key(), it.value());
            s.Sestav();
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("sestava.pdf"));
            QPrinter p(QPrinter::HighResolution);
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            // Three page counts must agree: what Tiskni returns, what the document reports, and
            // below it the pages really present in the file. A page lost or added while printing
            // would show as a difference.
            QCOMPARE(s.Tiskni(p), s.PocetStran());
            QCOMPARE(Pdf::strany(pdf), s.PocetStran());
            const QString text = Pdf::text(pdf);
            // The whole text of the PDF is added to the message, since a missing text is often
            // there in another form, such as with other spacing.
            for (const QString &c : v.texty)
                QVERIFY2(text.contains(c), qPrintable(c + QLatin1Char('\n') + text));
            for (const QString &c : v.chybi)
                QVERIFY2(!text.contains(c), qPrintable(c + QLatin1Char('\n') + text));
            // Guards against a "{{" of the template's own notation reaching the paper.
            QVERIFY(!text.contains(QStringLiteral("{{")));
        } catch (const KelvorError &e) {
            // QtTest can't tell what a KelvorError holds, so its Description is turned into the
            // message of an ordinary failure.
            QFAIL(qPrintable(e.Description));
        }
    }
};

// Supplies main, which creates the application object and runs the private slots. The .moc file
// has to be included after it or at least after the class, because a class with Q_OBJECT is
// defined in this .cpp and not in a header.
QTEST_MAIN(tst_Sablony)
#include "tst_sablony.moc"
