// Every form that saves, opened over stored texts of every awkward kind and saved by its save
// key without a change, writes back exactly what it read; one change writes that field alone.
#include <QtTest>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <functional>
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "catalogue/data/Cenik.h"
#include "catalogue/frmCenikDefinice.h"
#include "catalogue/frmStaty.h"
#include "catalogue/frmZajezd.h"
#include "contracts/frmPrihlaska.h"
#include "contracts/RegistraceSmluv.h"
#include "contracts/data/DataRezervaci.h"
#include "core/Stanice.h"
#include "core/data/Database.h"
#include "core/data/Session.h"
#include "customers/frmFirmy.h"
#include "customers/frmLide.h"
#include "customers/frmProvCK.h"
#include "customers/SloupceZakazniku.h"
#include "customers/frmZakaznik.h"
#include "gridcontrol/KelvorEdit.h"
#include "gridcontrol/MezPsani.h"
#include "helpers/Clock.h"
#include "invoicing/frmFaktura.h"
#include "mainwindow/Formulare.h"
#include "mainwindow/Relace.h"
#include "mainwindow/frmCisel.h"
#include "mainwindow/frmMajitel.h"
#include "mainwindow/Smlouvy.h"
#include "mainwindow/frmUzivatele.h"
#include "participants/PlanAutobusu.h"
#include "participants/data/Ubytovani.h"
#include "participants/frmAutobusDef.h"
#include "participants/frmUbytovaniDefinice.h"

namespace {

// Line breaks and spaces of every kind around a word.
const QString Zalomeni = QString::fromUtf16(u"\t\r\n\v\f\u0085\u2028\u2029 x \u2029\u2028\u0085\f\v\n\r\t");
const QString Znacky = "<b>x</b> & y";
const QString Sloucene = QString::fromUtf16(u"Zo\u0308e\u0301 Ne\u030c");
// A text of n characters ending in an emoji (one character, two UTF-16 units).
QString sEmoji(int n)
{
    return QString(n - 1, u'x') + QString::fromUtf16(u"\U0001F600");
}
const QVariant Nic = QVariant(QMetaType::fromType<QString>());

// Every row of every table, each cell as its type and text, the rows in key order. The
// locks of the stations, the station tables and the grid layouts belong to the session.
using Vypis = QMap<QString, QMap<QString, QStringList>>;   // table → key → cells
QString bunka(const QVariant &v)
{
    if (v.isNull())
        return "NULL";
    if (v.typeId() == QMetaType::QByteArray)
        return "bytes:" + v.toByteArray().toHex();
    if (v.typeId() == QMetaType::QDateTime)
        return "time:" + v.toDateTime().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::Double)
        return "real:" + QString::number(v.toDouble(), 'g', 17);
    return QString(v.metaType().name()) + ":" + v.toString();
}

Vypis vypis()
{
    Database &d = db();
    Vypis out;
    for (const QString &t : d.Tabulky()) {
        const QString m = t.toLower();
        if (m.startsWith("tmp") || m == "s_kont" || m == "s_grid" || m.startsWith("stanice"))
            continue;
        QSqlQuery q = d.OpenRecordset("select * from " + t);
        const QStringList klic = d.PrimarniKlic(t).columns;
        QMap<QString, QStringList> radky;
        while (q.next()) {
            const QSqlRecord r = q.record();
            QStringList bunky, k;
            for (int c = 0; c < r.count(); ++c) {
                // The reservations number their rows anew on every save.
                if (m == "k_rezervace" && r.fieldName(c).compare("poradi", Qt::CaseInsensitive) == 0)
                    continue;
                bunky << r.fieldName(c).toLower() + "=" + bunka(r.value(c));
                if (klic.contains(r.fieldName(c), Qt::CaseInsensitive))
                    k << bunka(r.value(c));
            }
            // The agency's own data is one row without a key.
            QString key = m == "f_majitel" ? QString() : klic.isEmpty() ? bunky.join('|') : k.join('|');
            while (radky.contains(key))
                key += "+";
            radky.insert(key, bunky);
        }
        out.insert(m, radky);
    }
    return out;
}

// The cells that differ, as "table key column: before → after".
QStringList rozdil(const Vypis &a, const Vypis &b)
{
    QStringList out;
    for (auto t = a.cbegin(); t != a.cend(); ++t) {
        const QMap<QString, QStringList> bt = b.value(t.key());
        for (auto r = t->cbegin(); r != t->cend(); ++r) {
            if (!bt.contains(r.key())) {
                out << t.key() + " " + r.key() + ": row gone";
                continue;
            }
            const QStringList br = bt.value(r.key());
            for (qsizetype c = 0; c < r->size(); ++c)
                if (r->at(c) != br.value(c))
                    out << t.key() + " " + r.key() + " " + r->at(c) + " → " + br.value(c);
        }
        for (auto r = bt.cbegin(); r != bt.cend(); ++r)
            if (!t->contains(r.key()))
                out << t.key() + " " + r.key() + ": row added";
    }
    return out;
}

void vloz(const QString &Tabulka, const QVariantMap &Radek)
{
    QStringList sloupce;
    QVariantList hodnoty;
    for (auto i = Radek.cbegin(); i != Radek.cend(); ++i) {
        sloupce << i.key();
        hodnoty << i.value();
    }
    db().Execute("insert into " + Tabulka + " (" + sloupce.join(", ") + ") values (" +
                     QStringList(sloupce.size(), "?").join(", ") + ")",
                 hodnoty);
}

// The stored rows: each text column of the forms holds one of the hard cases.
void naplnData()
{
    const QVariantMap roky{{"rok0", 0}, {"rok1", 0}, {"rok2", 0}, {"rok3", 0}, {"rok4", 0}, {"rok5", 0},
                           {"rok6", 0}, {"rok7", 0}, {"rok8", 0}, {"rok9", 0}, {"vedouci", 0}};
    QVariantMap z = roky;
    z.insert({{"inter", 5001}, {"druh", "V"}, {"titul", "Ing. Mgr."}, {"jmeno", Nic}, {"prijmeni", sEmoji(25)},
              {"rcislo", " 8055151234 "}, {"datnarozeni", QDate(1980, 5, 15)}, {"mistonarozeni", Zalomeni},
              {"pas", Sloucene.left(10)}, {"ulice", Znacky}, {"mesto", "  Praha  "}, {"psc", "110"},
              {"telefon", ""}, {"telefon2", Nic}, {"email", QString::fromUtf16(u"a@b.cz\u2028")},
              {"pozn", "Poznámka delší, než kolik karta dovolí napsat: 47"}, {"firma", Zalomeni}});
    vloz("F_Zakaz", z);
    z = roky;
    z.insert({{"inter", 5002}, {"druh", "V"}, {"prijmeni", "  Nullová\t"}, {"jmeno", Zalomeni}, {"titul", Nic},
              {"pozn", Znacky}, {"email", sEmoji(35)}});
    vloz("F_Zakaz", z);

    vloz("K_Staty", {{"inter", 6001}, {"stat", "ZZ"}, {"popis", " " + Znacky + " "}});
    vloz("K_Staty", {{"inter", 6002}, {"stat", "ZY"}, {"popis", Nic}});
    vloz("K_Staty", {{"inter", 6003}, {"stat", "ZX"}, {"popis", Zalomeni}});

    // A tour of a state outside the list of states.
    vloz("K_Katalog", {{"inter", 9001}, {"stat", "QQ"}, {"ident", " T1\t"}, {"nazev", Znacky}, {"od", QDate(2026, 7, 1)},
                       {"\"do\"", QDate(2026, 7, 8)}, {"dny", 8}, {"cena", 12345}, {"stav", "A"}, {"pocetmist", 40},
                       {"obsazeno", 0}, {"rezervace", 0}, {"volne", 40}, {"nahradnici", 0}, {"dopravce", Zalomeni},
                       {"pruvodce", sEmoji(30)}, {"pozn", Sloucene}, {"typ", "V"}, {"pojisteni", 0},
                       {"pocetmista", 40}, {"vldoprava", 0}, {"ubytod", QDate(2026, 7, 1)},
                       {"ubytdo", QDate(2026, 7, 8)}, {"ridic", Nic}});
    vloz("F_Organ", {{"inter", 7001}, {"ico", "\t123 "}, {"dic", Nic}, {"nazev", Znacky}, {"jmeno", sEmoji(60)},
                     {"ulice", Zalomeni}, {"mesto", Sloucene}, {"psc", " 11 "}, {"telefon", ""}, {"sleva", Nic},
                     {"preducet", " 12 "}, {"ucet", Nic}, {"kodb", "08"}});
    vloz("F_ProvCK", {{"inter", 7101}, {"zkratka", " CK "}, {"nazev", Zalomeni}, {"jmeno", Nic}, {"ico", Znacky},
                      {"psc", "\t1 "}, {"email", sEmoji(40)}, {"www", Sloucene}});

    vloz("S_Users", {{"login", "pepa "}, {"jmeno", " Pepa\t"}, {"prijmeni", "pepa "}, {"pristup", "x"}});
    vloz("S_Users", {{"login", " eva"}, {"jmeno", Zalomeni}, {"prijmeni", Nic}, {"pristup", "x"}});

    vloz("F_VyfA", {{"inter", 8001}, {"rok", 2026}, {"faktura", " 12 "}, {"kc", 121}, {"kcdan", 21},
                    {"ico", "\t123\r"}, {"dic", Nic}, {"nazev", Znacky}, {"jmeno", sEmoji(60)}, {"ulice", Zalomeni},
                    {"mesto", Sloucene}, {"psc", QString::fromUtf16(u"\u2028110")}, {"dvystav", QDate(2026, 3, 1)},
                    {"ddan", QDate(2026, 3, 1)}, {"dsplat", QDate(2026, 3, 15)}, {"smlouva", " 7 "},
                    {"ks", QString::fromUtf16(u"\u0085KS\u2029")}, {"preducet", "\v12\f"}, {"ucet", " 123\n"},
                    {"kodb", "\t08\r"}, {"banka", Nic}, {"fuhrady", "hotově\n"}, {"zpdopravy", ""},
                    {"prijemce", Zalomeni}, {"murceni", Nic}, {"pozn", QString(50, u'p')}, {"sleva", 0},
                    {"zaplaceno", 0}, {"zaloha", Nic}, {"zalohakc", 0}, {"skupina", "\tA\u2029 "},
                    {"typfa", "S"}, {"registrace", Znacky}, {"druhfa", "X"}, {"iban", sEmoji(40)}, {"bic", Nic}});
    vloz("F_VyfB", {{"inter", 8001}, {"radek", 1}, {"ident", Nic}, {"pozn", Zalomeni}, {"mnozstvi", 1},
                    {"mj", "ks"}, {"kcmj", 100}, {"kcsleva", 100}, {"procdane", 21}, {"kcdan", 21}, {"kc", 100},
                    {"provedeni", Nic}});

    // The accommodation templates of the first state (ZX), a bus layout and the price list of
    // the tour; a further tour of its state without a price list.
    const QList<QVariantList> sablony{{Znacky, " A1 ", 2, Nic},      {Znacky, sEmoji(30), 3, 0},
                                      {Zalomeni, Nic, Nic, 1},       {Nic, Sloucene, 1, 0},
                                      {"  Hotel  ", "\tP\r\n", 0, 2}};
    for (int i = 0; i < sablony.size(); ++i)
        vloz("F_Ubytovani", {{"interstat", 6003}, {"tridit", i + 1}, {"ubytovani", sablony[i][0]},
                             {"jednotka", sablony[i][1]}, {"luzka", sablony[i][2]}, {"pristylky", sablony[i][3]}});
    vloz("F_Ubytovani", {{"interstat", 6002}, {"tridit", 1}, {"ubytovani", Nic}, {"jednotka", Nic}});
    vloz("S_Autobus", {{"inter", 9201}, {"typ", sEmoji(50)}, {"i1", 1}, {"i2", 2}, {"i4", -1}, {"i5", 0}, {"i6", 7}});
    const QList<QVariantList> ceny{{1, 9101, Znacky, 1250.5, 1}, {3, 9102, Zalomeni, 100, 0},
                                   {4, 9103, Nic, 0, Nic},       {5, 9104, sEmoji(50), -20, 0},
                                   {7, 9105, " \tx\v ", 12, 1}};
    for (const QVariantList &c : ceny)
        vloz("K_Cena", {{"interkat", 9001}, {"poradi", c[0]}, {"ident", c[1]}, {"popis", c[2]}, {"cena1", c[3]},
                        {"zaklad", c[4]}});
    vloz("K_Katalog", {{"inter", 9002}, {"stat", "QQ"}, {"ident", "\tT2 "}, {"nazev", Zalomeni}, {"od", QDate(2026, 8, 1)}});
    // The agency's own data, its currency outside the list of currencies.
    db().Execute("update F_Majitel set ico=?, dic=?, nazev=?, ulice=?, mesto=?, psc=?, telefon=?, tiskpoznamka=?, "
                 "banka1=?, registrace=?, iban1=?, mena=?",
                 {" 123 ", Nic, Znacky, Zalomeni, sEmoji(40), "\t11 ", "", Sloucene, "  Banka  ", sEmoji(70),
                  QString::fromUtf16(u"\u2028CZ12"), "XYZ"});
    // A code list shown first, its items of every hard case.
    vloz("S_CisA", {{"ciselnik", "zkouska"}, {"nazev", " Aaa"}, {"typ", "T"}, {"aktual", 1}});
    vloz("S_CisB", {{"ciselnik", "zkouska"}, {"tridit", 1}, {"hodnota", "a\tb"}, {"ext1", Nic}, {"ext2", ""},
                    {"popis", Zalomeni}});
    vloz("S_CisB", {{"ciselnik", "zkouska"}, {"tridit", 2}, {"hodnota", Znacky}, {"ext1", sEmoji(20)}, {"ext2", Nic},
                    {"popis", sEmoji(50)}});
    // Contracts and reservations of a tour, their travellers' customers marked as the
    // contract's save marks them (the leader, the year, the kind) and the tour's counters as
    // the saves count them. The editor always stores Nastup, Pozn2 and Pozn3 empty.
    vloz("K_Katalog", {{"inter", 9101}, {"stat", "ZZ"}, {"ident", "T2"}, {"nazev", Zalomeni}, {"od", QDate(2026, 7, 1)},
                       {"\"do\"", QDate(2026, 7, 8)}, {"dny", 8}, {"cena", 1000}, {"stav", "A"}, {"pocetmist", 40},
                       {"obsazeno", 3}, {"rezervace", 3}, {"volne", 34}, {"typ", "Z"}, {"vldoprava", 0}});
    vloz("K_Cena", {{"interkat", 9101}, {"poradi", 0}, {"ident", 91}, {"popis", Znacky}, {"cena1", 1000},
                    {"zaklad", 1}});
    vloz("K_Sleva", {{"interkat", 9101}, {"poradi", 0}, {"ident", 92}, {"popis", Zalomeni}, {"cena1", 200},
                     {"zaklad", 0}});
    const QList<QVariantMap> cestujici{
        {{"inter", 5101}, {"druh", "V"}, {"vedouci", 1}, {"prijmeni", Znacky}, {"jmeno", Nic}, {"titul", "Ing. Mgr."}},
        {{"inter", 5102}, {"druh", "V"}, {"vedouci", 0}, {"prijmeni", "Bártová"}, {"jmeno", Zalomeni}},
        {{"inter", 5103}, {"druh", "P"}, {"vedouci", 1}, {"prijmeni", "Cibulka"}, {"jmeno", Sloucene},
         {"rcislo", " 8055151234 "}}};
    for (const QVariantMap &c : cestujici) {
        z = roky;
        z.insert(c);
        z.insert("rok6", 1);
        vloz("F_Zakaz", z);
    }
    vloz("K_Smlouva", {{"inter", 9501}, {"ident", 12}, {"interz", 9101}, {"interzak", 5101}, {"nastup", ""},
                       {"datum", QDate(2026, 3, 1)}, {"cena", 1800}, {"zalohakc", 500.125}, {"zalohado", QDate(2026, 3, 20)},
                       {"zalohaz", Nic}, {"platba", 0}, {"doplatekkc", 1299.875}, {"doplatekdo", QDate(2026, 6, 1)},
                       {"doplatekz", Nic}, {"pozn1", Nic}, {"pozn2", ""}, {"pozn3", ""}, {"vldoprava", 0}, {"ck", Nic},
                       {"provizeck", 0}, {"internet", 0}, {"vs", Nic}});
    vloz("K_SmlouvaCestujici", {{"inter", 9501}, {"poradi", 0}, {"interzak", 5101}, {"cena", 1000}, {"sleva", 0},
                                {"skupina", sEmoji(10)}, {"nastmisto", Nic}, {"pojisteni", 1}});
    vloz("K_SmlouvaCestujici", {{"inter", 9501}, {"poradi", 1}, {"interzak", 5102}, {"cena", 1000}, {"sleva", 200},
                                {"skupina", Nic}, {"nastmisto", Zalomeni}, {"pojisteni", 0}});
    vloz("K_SmlouvaCeny", {{"inter", 9501}, {"interzak", 5101}, {"poradi", 0}, {"ident", 91}});
    vloz("K_SmlouvaCeny", {{"inter", 9501}, {"interzak", 5102}, {"poradi", 1}, {"ident", 91}});
    vloz("K_SmlouvaSlevy", {{"inter", 9501}, {"interzak", 5102}, {"poradi", 0}, {"ident", 92}});
    // Sold by an agency that the list of agencies no longer holds.
    vloz("K_Smlouva", {{"inter", 9502}, {"ident", 13}, {"interz", 9101}, {"interzak", 5103}, {"nastup", ""},
                       {"datum", QDate(2026, 3, 2)}, {"cena", 1000}, {"zalohakc", 0},
                       {"zalohado", QDate(2026, 3, 16)}, {"zalohaz", Nic}, {"platba", 0}, {"doplatekkc", 1000},
                       {"doplatekdo", QDate(2026, 6, 2)}, {"doplatekz", Nic},
                       {"pozn1", Zalomeni + Znacky + Sloucene}, {"pozn2", ""}, {"pozn3", ""}, {"vldoprava", 0},
                       {"ck", "NEZNAMA"}, {"provizeck", 100}, {"internet", 0}, {"vs", " 12 "}});
    vloz("K_SmlouvaCestujici", {{"inter", 9502}, {"poradi", 0}, {"interzak", 5103}, {"cena", 1000}, {"sleva", 0},
                                {"skupina", " A\t"}, {"nastmisto", "  Brno\t"}, {"pojisteni", 0}});
    vloz("K_SmlouvaCeny", {{"inter", 9502}, {"interzak", 5103}, {"poradi", 0}, {"ident", 91}});
    vloz("K_Rezervace", {{"interz", 9101}, {"poradi", 0}, {"interzak", 5102}, {"rezervace", 2},
                         {"datrezervace", QDate(2026, 4, 1)}, {"vldoprava", 0}, {"poznr", Nic}});
    vloz("K_Rezervace", {{"interz", 9101}, {"poradi", 2}, {"interzak", 5103}, {"rezervace", 1},
                         {"datrezervace", Nic}, {"vldoprava", 1}, {"poznr", sEmoji(50)}});
}

// Opens an editor over every editable cell of a register and commits it with Enter, as a
// clerk walking the grid does.
void projdiBunky(KelvorEdit *g)
{
    auto *txt = g->findChild<QLineEdit *>("txtEdit");
    auto *cmb = g->findChild<QComboBox *>("cmbEdit");
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols() - 1; ++c) {
            if (g->ColWidth(c) == 0)
                continue;
            g->setRow(r);
            g->setCol(c);
            int k = 13;
            g->flg_KeyPress(k);
            QWidget *e = txt->isVisible() ? static_cast<QWidget *>(txt) : cmb->isVisible() ? cmb : nullptr;
            if (e)
                QTest::keyClick(e, Qt::Key_Return);
        }
}

// The row of a register's grid whose column holds the text.
int radek(KelvorEdit *g, int Sloupec, const QString &Text)
{
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TMatrix(r, Sloupec) == Text)
            return r;
    return -1;
}

// Types a new text into a register's cell through its editor.
void prepis(KelvorEdit *g, int Radek, int Sloupec, const QString &Text)
{
    g->setRow(Radek);
    g->setCol(Sloupec);
    int k = 13;
    g->flg_KeyPress(k);
    auto *txt = g->findChild<QLineEdit *>("txtEdit");
    QVERIFY(txt->isVisible());
    txt->selectAll();
    QTest::keyClicks(txt, Text);
    QTest::keyClick(txt, Qt::Key_Return);
}

// The form's save command by its access key (Alt and the underlined letter of the button),
// pressed where the focus is, as the clerk presses it.
void uloz(QWidget *w, const char *Tlacitko)
{
    auto *b = w->findChild<QPushButton *>(Tlacitko);
    QVERIFY(b && b->isVisible() && b->isEnabled());
    const qsizetype i = b->text().indexOf('&');
    QVERIFY(i >= 0 && i + 1 < b->text().size());
    w->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w->window()));
    QWidget *fokus = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QSignalSpy stisk(b, &QPushButton::clicked);
    QTest::keyClick(fokus, b->text().at(i + 1).toLower().toLatin1(), Qt::AltModifier);
    // The button acts on the key as on a short press.
    QTRY_COMPARE(stisk.count(), 1);
}

template <class Formular>
std::unique_ptr<Formular> otevri(int Funkce = -1)
{
    auto f = std::make_unique<Formular>();
    if constexpr (requires { f->setFunkce(0); })
        if (Funkce >= 0)
            f->setFunkce(Funkce);
    f->show();
    f->activateWindow();
    if (!QTest::qWaitForWindowActive(f.get()))
        qWarning("the form did not become active");
    return f;
}

// A form: what it does without a change and with one, and the one cell that change makes.
struct Formular
{
    std::function<void(bool Zmenit)> Prace;
    QString Zmena;           // the changed cell as it reads after the change
    bool PrazdnyText = false;   // the form stores an empty box as '', a NULL among them
};

QMap<QString, Formular> formulare()
{
    QMap<QString, Formular> f;
    f["customer card"] = {[](bool Zmenit) {
                              frmZakaznik k;
                              k.setFunkce(int(frmZakaznik::Rezim::Uprava));
                              k.Aktualizace(5001);
                              k.show();
                              QVERIFY(QTest::qWaitForWindowActive(&k));
                              if (Zmenit) {
                                  k.txtTelefon->setFocus();
                                  QTest::keyClicks(k.txtTelefon, "777");
                              }
                              uloz(&k, "cmdOK");
                              QVERIFY(k.isHidden());
                          },
                          "telefon=QString:777"};
    f["customers register"] = {[](bool Zmenit) {
                                   auto w = otevri<frmLide>(int(frmLide::Rezim::Aktualizace));
                                   projdiBunky(w->PEdit);
                                   if (Zmenit)
                                       prepis(w->PEdit, radek(w->PEdit, SeznamZakazniku::Prijmeni, "  Nullová "),
                                              SeznamZakazniku::Telefon, "777");
                                   uloz(w.get(), "cmdSave");
                               },
                               "telefon=QString:777"};
    f["states register"] = {[](bool Zmenit) {
                                auto w = otevri<frmStaty>(int(frmStaty::Rezim::Aktualizace));
                                projdiBunky(w->PEdit);
                                if (Zmenit)
                                    prepis(w->PEdit, radek(w->PEdit, Staty::Stat, "ZY"), Staty::Popis, "Novy");
                                uloz(w.get(), "cmdSave");
                            },
                            "popis=QString:Novy"};
    f["companies register"] = {[](bool Zmenit) {
                                   auto w = otevri<frmFirmy>(int(frmFirmy::Rezim::Aktualizace));
                                   projdiBunky(w->PEdit);
                                   if (Zmenit)
                                       prepis(w->PEdit, radek(w->PEdit, 0, "7001"), 9, "777");
                                   uloz(w.get(), "cmdSave");
                               },
                               "fax=QString:777"};
    f["agencies register"] = {[](bool Zmenit) {
                                  auto w = otevri<frmProvCK>(int(frmProvCK::Rezim::Aktualizace));
                                  projdiBunky(w->PEdit);
                                  if (Zmenit)
                                      prepis(w->PEdit, radek(w->PEdit, 0, "7101"), 10, "777");
                                  uloz(w.get(), "cmdSave");
                              },
                              "fax=QString:777"};
    f["users"] = {[](bool Zmenit) {
                      auto w = otevri<frmUzivatele>();
                      if (Zmenit) {
                          QTableWidget *g = w->flg;
                          int r = 0;
                          while (r < g->rowCount() && g->item(r, Uzivatele::Login)->text() != "pepa ")
                              ++r;
                          QVERIFY(r < g->rowCount());
                          g->setCurrentCell(r, Uzivatele::Jmeno);
                          QTest::keyClick(g, 'J');
                          QTest::keyClicks(w->txtedit, "osef");
                          QTest::keyClick(w->txtedit, Qt::Key_Return);
                      }
                      uloz(w.get(), "cmdSave");
                  },
                  "jmeno=QString:Josef"};
    f["tour"] = {[](bool Zmenit) {
                     frmZajezd z;
                     z.setFunkce(int(frmZajezd::Rezim::Uprava));
                     z.Aktualizace(9001);
                     z.show();
                     QVERIFY(QTest::qWaitForWindowActive(&z));
                     if (Zmenit) {
                         z.txtRidic->setFocus();
                         QTest::keyClicks(z.txtRidic, "Novak");
                     }
                     uloz(&z, "cmdOK");
                     QVERIFY(z.isHidden());
                 },
                 "ridic=QString:Novak", true};
    f["invoice editor"] = {[](bool Zmenit) {
                               auto w = std::make_unique<frmFaktura>();
                               w->setRezim(frmFaktura::Rezim::Uprava);
                               w->Aktualizace(8001);
                               w->show();
                               w->activateWindow();
                               QVERIFY(QTest::qWaitForWindowActive(w.get()));
                               if (Zmenit) {
                                   w->txtZpDopr->setFocus();
                                   QTest::keyClicks(w->txtZpDopr, "Posta");
                               }
                               uloz(w.get(), "cmdUlozit");
                           },
                           "zpdopravy=QString:Posta"};
    // Rooming and seating definitions, the price list.
    f["rooming definition"] = {[](bool Zmenit) {
                                   frmUbytovaniDefinice w;
                                   w.setFunkce(int(frmUbytovaniDefinice::Rezim::Aktualizace));
                                   w.show();
                                   QVERIFY(QTest::qWaitForWindowActive(&w));
                                   QCOMPARE(w.cmbStat->currentText(), "ZX");
                                   // Each cell opened and committed with Enter, as the clerk walks them.
                                   for (int r = 0; r < w.flg->rowCount(); ++r)
                                       for (int c : {DefiniceUbytovani::Ubytovani, DefiniceUbytovani::Jednotka,
                                                     DefiniceUbytovani::Luzka}) {
                                           w.flg->setCurrentCell(r, c);
                                           w.flg->setFocus();
                                           QTest::keyClick(w.flg, Qt::Key_Space);
                                           QVERIFY(w.txtedit->isVisible());
                                           QTest::keyClick(w.txtedit, Qt::Key_Return);
                                       }
                                   if (Zmenit) {
                                       w.flg->setCurrentCell(3, DefiniceUbytovani::Jednotka);
                                       QTest::keyClick(w.flg, 'B');
                                       QTest::keyClicks(w.txtedit, "2");
                                       QTest::keyClick(w.txtedit, Qt::Key_Return);
                                   }
                                   uloz(&w, "cmdOK");
                                   QVERIFY(w.isHidden());
                               },
                               "jednotka=QString:B2"};
    f["bus layout"] = {[](bool Zmenit) {
                           frmAutobusDef w;
                           w.show();
                           QVERIFY(QTest::qWaitForWindowActive(&w));
                           w.com->setCurrentIndex(w.com->findData(9201));
                           QVERIFY(w.tmr->isActive());
                           w.tmr_Timer();
                           QVERIFY(w.plan->JeMisto(6) && !w.plan->JeMisto(3));
                           if (Zmenit)
                               QTest::mouseClick(w.plan->pic[3], Qt::LeftButton);
                           uloz(&w, "cmdOK");
                           QVERIFY(w.isHidden());
                       },
                       ":3"};
    f["price list"] = {[](bool Zmenit) {
                           frmCenikDefinice w;
                           w.setFunkce(int(frmCenikDefinice::Rezim::Ceny));
                           w.setInter(9001);
                           w.show();
                           QVERIFY(QTest::qWaitForWindowActive(&w));
                           projdiBunky(w.PEdit);
                           if (Zmenit)
                               prepis(w.PEdit, radek(w.PEdit, CenikIdent, "9105"), CenikPopis, "Novy");
                           uloz(&w, "cmdOK");
                           QVERIFY(w.isHidden());
                       },
                       "popis=QString:Novy"};
    f["owner data"] = {[](bool Zmenit) {
                           frmMajitel w;
                           w.show();
                           QVERIFY(QTest::qWaitForWindowActive(&w));
                           if (Zmenit) {
                               w.txt[29]->setFocus();
                               QTest::keyClicks(w.txt[29], "777");
                           }
                           uloz(&w, "cmdOK");
                           QVERIFY(w.isHidden());
                       },
                       "fax=QString:777"};
    f["code lists"] = {[](bool Zmenit) {
                           frmCisel w;
                           w.show();
                           QVERIFY(QTest::qWaitForWindowActive(&w));
                           QCOMPARE(w.Com->currentText(), " Aaa");
                           projdiBunky(w.PEdit);
                           if (Zmenit)
                               prepis(w.PEdit, radek(w.PEdit, Polozka::Tridit, "1"), Polozka::Ext2, "777");
                           uloz(&w, "cmdOK");
                           QVERIFY(w.isHidden());
                       },
                       "ext2=QString:777"};

    // Contracts and reservations: the travellers' cells are walked as a clerk walks them.
    const auto smlouva = [](int Inter, const std::function<void(frmPrihlaska &)> &Zmena) {
        return [Inter, Zmena](bool Zmenit) {
            frmPrihlaska s;
            s.setFunkce(int(Smlouvy::Rezim::Uprava));
            s.Aktualizace(Inter);
            s.show();
            QVERIFY(QTest::qWaitForWindowActive(&s));
            projdiBunky(s.PEdit);
            if (Zmenit)
                Zmena(s);
            uloz(&s, "cmdOK");
            QVERIFY(s.isHidden());
        };
    };
    f["contract"] = {smlouva(9501,
                             [](frmPrihlaska &s) {
                                 s.txtPoznamka->setFocus();
                                 QTest::keyClicks(s.txtPoznamka, "Novy");
                             }),
                     "pozn1=QString:Novy"};
    f["contract of an agency no longer listed"] = {
        smlouva(9502, [](frmPrihlaska &s) { prepis(s.PEdit, 1, frmPrihlaska::CSkupina, "B"); }),
        "skupina=QString:B"};
    f["reservations"] = {[](bool Zmenit) {
                             // Through the registry: the form's header shares a name with the tour editor's.
                             RegistrujSmlouvy();
                             std::unique_ptr<QWidget> w(Smlouvy::Rezervace(9101));
                             QVERIFY(w);
                             w->show();
                             QVERIFY(QTest::qWaitForWindowActive(w.get()));
                             auto *g = w->findChild<KelvorEdit *>("PEdit");
                             projdiBunky(g);
                             if (Zmenit)
                                 prepis(g, radek(g, Rezervace::Prijmeni, "Bártová"), Rezervace::Poznamka, "Novy");
                             uloz(w.get(), "cmdOK");
                             QVERIFY(w->isHidden());
                         },
                         "poznr=QString:Novy"};
    return f;
}

} // namespace

class TestBezZmeny : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabaze> m_t;
    std::unique_ptr<FixedClock> m_hodiny;

private slots:
    void init()
    {
        m_t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        m_t->nastavJakoDb();
        m_hodiny = std::make_unique<FixedClock>(QDate(2026, 3, 15));
        App::Stanice = "PC1";
        App::Login = "jan";
        App::CislovatFa = false;
        App::PlatceDPH = true;
        App::SazbaSnizena = 12;
        App::SazbaZakladni = 21;
        PrihlasStanici();
        naplnData();
    }
    void cleanup()
    {
        OdhlasStanici();
        Formulare::ZrusVse();
        m_hodiny.reset();
        m_t.reset();
    }

    // A typing limit stops only what is typed or pasted: a stored text stays whole and may be
    // shortened, and an emoji is one character.
    void mezPsani_data()
    {
        QTest::addColumn<QString>("ulozeno");
        QTest::addColumn<QStringList>("psani");   // each typed or pasted at the end; "<" is Backspace
        QTest::addColumn<QString>("vysledek");
        const QString e = QString::fromUtf16(u"\U0001F600");
        QTest::newRow("longer stored text stays whole") << "abcdefgh" << QStringList() << "abcdefgh";
        QTest::newRow("nothing typed past it") << "abcdefgh" << QStringList{"x", "y"} << "abcdefgh";
        QTest::newRow("shortened, not lengthened again") << "abcdefgh" << QStringList{"<", "xy"} << "abcdefg";
        QTest::newRow("emoji fills the last place") << "abcd" << QStringList{e, "y"} << "abcd" + e;
        QTest::newRow("emoji stored at the limit") << "abcd" + e << QStringList{"y", e} << "abcd" + e;
        QTest::newRow("a paste is cut at the limit") << "ab" << QStringList{"cdefg"} << "abcde";
    }
    void mezPsani()
    {
        QFETCH(QString, ulozeno);
        QFETCH(QStringList, psani);
        QFETCH(QString, vysledek);
        QLineEdit t;
        MezPsani(&t, 5);
        t.setText(ulozeno);
        QCOMPARE(t.text(), ulozeno);
        for (const QString &krok : psani) {
            t.end(false);
            if (krok == "<")
                t.backspace();
            else
                t.insert(krok);
        }
        QCOMPARE(t.text(), vysledek);
    }

    void ulozeni_data()
    {
        QTest::addColumn<QString>("formular");
        QTest::addColumn<bool>("zmenit");
        for (const QString &n : formulare().keys()) {
            QTest::newRow(qPrintable(n + ", unchanged")) << n << false;
            QTest::newRow(qPrintable(n + ", one change")) << n << true;
        }
    }
    void ulozeni()
    {
        QFETCH(QString, formular);
        QFETCH(bool, zmenit);
        const Formular f = formulare().value(formular);
        const Vypis pred = vypis();
        {
            ScriptedPrompt p;
            p.allowUnscripted();
            f.Prace(zmenit);
            if (QTest::currentTestFailed())
                return;
        }
        QStringList r = rozdil(pred, vypis());
        if (f.PrazdnyText)
            r.removeIf([](const QString &c) { return QRegularExpression("=NULL → \\w+=QString:$").match(c).hasMatch(); });
        if (!zmenit) {
            QVERIFY2(r.isEmpty(), qPrintable(r.join('\n')));
        } else {
            QVERIFY2(r.size() == 1 && r.first().endsWith(f.Zmena), qPrintable(r.join('\n')));
        }
    }
};

QTEST_MAIN(TestBezZmeny)
#include "tst_bezzmeny.moc"
