#include <QtTest>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include "gridcontrol/NahledStran.h"
#include "core/data/Nastaveni.h"
#include "printing/Obrazky.h"
#include "Metafily.h"
#include "Pdf.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "VzorovaSmlouva.h"
#include "printing/frmTisk.h"

using namespace VzorovaSmlouva;

namespace {

QString lbl(QWidget &w) { return w.findChild<QLabel *>(QStringLiteral("lbl"))->text(); }

// The contract in the preview, then printed to a PDF with the range 1 to 1.
QString Vytiskni(frmTisk &f, const QString &pdf, ScriptedPrompt &sp)
{
    f.setInter(Smlouva);
    f.setWhere(QString());
    f.Run(Dokument::Smlouva);
    sp.printer(Pdf::doSouboru(pdf, 1, 1));
    f.findChild<QPushButton *>(QStringLiteral("cmdTisk"))->click();
    return Pdf::text(pdf);
}

// The first word of the page that begins with the text.
std::optional<Pdf::Slovo> Najdi(const QList<Pdf::Slovo> &slova, const QString &text)
{
    for (const Pdf::Slovo &s : slova)
        if (s.text.startsWith(text))
            return s;
    return std::nullopt;
}

// A text of exactly n characters: the words repeated, as a clerk fills a field to its end.
QString Plny(const QString &slova, int n)
{
    QString t;
    while (t.size() < n)
        t += (t.isEmpty() ? QString() : QStringLiteral(" ")) + slova;
    t.truncate(n);
    return t.endsWith(QLatin1Char(' ')) ? t.left(n - 1) + QLatin1Char('x') : t;
}

// Every text field of the contract at the length its column holds; four travellers with five
// items each, two discounts, amounts in millions.
void NejdelsiTexty(Database &d, const QVariant &poznamka)
{
    Naplnit(d, 4, 5);
    d.Execute(QStringLiteral("UPDATE F_Majitel SET Nazev = ?, Ulice = ?, Mesto = ?, Psc = ?, PredUcet1 = ?, Ucet1 = ?, "
                             "KodB1 = ?, Banka1 = ?, Ico = ?, Dic = ?, Telefon = ?, Fax = ?, Email = ?"),
              {Plny("Cestovní kancelář Vysočina", 40), Plny("Náměstí Svobody", 40), Plny("Žďár nad Sázavou", 40),
               "59101", "123456", "1234567890", "0800", Plny("Československá obchodní banka", 40), "12345678901234",
               "CZ1234567890123", Plny("+420 566 123 456", 100), Plny("+420 566 123 457", 100),
               Plny("rezervace.zajezdu@kelvortour.cz", 40)});
    d.Execute(QStringLiteral("UPDATE F_ProvCK SET Nazev = ?, Ulice = ?, Mesto = ?, ICO = ?, DIC = ?, Telefon = ?, "
                             "Fax = ?, EMail = ?"),
              {Plny("Cestovní agentura Jižní Morava", 60), Plny("Masarykovo náměstí", 40), Plny("Brno-Královo Pole", 40),
               "87654321012345", "CZ8765432101234", Plny("+420 543 210 000", 20), Plny("+420 543 210 001", 20),
               Plny("objednavky.zajezdu@alfatravel.cz", 40)});
    d.Execute(QStringLiteral("UPDATE S_Param SET SmlouvaPoznamka = ?"), {poznamka});
    d.Execute(QStringLiteral("UPDATE K_Katalog SET Stat = ?, Ident = ?, Nazev = ?"),
              {"CZE", Plny("KRK-2024-07-SPINDL", 20), Plny("Krkonoše – Špindlerův Mlýn, hotel Horal", 65)});
    d.Execute(QStringLiteral("UPDATE K_Smlouva SET Ident = ?, VS = ?, Pozn1 = ?, ZalohaKc = ?, DoplatekKc = ?"),
              {2147483647, "123456789012345", Plny("Pokoj s výhledem na hory, přistýlka pro dítě.", 600),
               9999999.99, 9999999.99});
    d.Execute(QStringLiteral("UPDATE F_Zakaz SET Titul = ?, Prijmeni = ?, Jmeno = ?, RCislo = ?, Ulice = ?, Mesto = ?, "
                             "Email = ?, Telefon = ?, Telefon2 = ?, Pas = ?"),
              {Plny("prof. MUDr.", 20), Plny("Svatopluková-Dlouhánská", 25), Plny("Marie Magdaléna", 25),
               "7001011234xx", Plny("Nábřeží Kapitána Jaroše", 35), Plny("Hradec Králové", 35),
               Plny("svatoplukova.dlouhanska@seznam.cz", 35), Plny("+420 603 111 222", 30),
               Plny("+420 777 333 444", 30), "1234567890"});
    d.Execute(QStringLiteral("UPDATE K_SmlouvaCestujici SET Cena = ?, Sleva = ?, NastMisto = ?"),
              {999999.99, 99999.99, Plny("Jihlava, autobusové nádraží", 50)});
    d.Execute(QStringLiteral("UPDATE K_Cena SET Popis = ?, Cena1 = ?"),
              {Plny("Pojištění léčebných výloh a storna zájezdu", 50), 999999.99});
    d.Execute(QStringLiteral("UPDATE K_Sleva SET Popis = ?, Cena1 = ?"), {Plny("Sleva pro děti do dvanácti let", 50), -99999.99});
    d.Execute(QStringLiteral("INSERT INTO K_SmlouvaSlevy (Inter, InterZak, Poradi, Ident) SELECT Inter, InterZak, 1, 401 "
                             "FROM K_SmlouvaCestujici WHERE InterZak NOT IN (SELECT InterZak FROM K_SmlouvaSlevy)"));
    UlozNastaveni(QStringLiteral("SmlouvuVystavil"), QStringLiteral("Ing. Marie Šimková-Dvořáková, DiS."));
}

// A page of the preview drawn at 150 dpi, and a rectangle of it in millimetres.
QImage StranaNahledu(frmTisk &f, int strana)
{
    const VexEdit::NahledStran *nahled = f.findChild<VexEdit::NahledStran *>();
    const double dpi = 150;
    QImage i((QSizeF(nahled->Velikost()) * dpi / 1440).toSize(), QImage::Format_RGB32);
    i.fill(Qt::white);
    QPainter p(&i);
    p.scale(dpi / 1440, dpi / 1440);
    p.drawPicture(0, 0, nahled->Strana(strana));
    return i;
}
QRect Mm(const QRectF &mm)
{
    return QRectF(mm.topLeft() * 150 / 25.4, mm.size() * 150 / 25.4).toRect();
}

QImage Bitmapa(QSizeF mm, int dpi = 300)
{
    QImage i(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi), QImage::Format_RGB32);
    i.fill(Qt::darkBlue);
    i.setDotsPerMeterX(qRound(dpi / 0.0254));
    i.setDotsPerMeterY(qRound(dpi / 0.0254));
    return i;
}

} // namespace

class tst_Smlouva : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        m_t->nastavJakoDb();
    }
    void cleanup() { m_t.reset(); }

    void stranyPodleCestujicich_data()
    {
        QTest::addColumn<int>("cestujicich");
        QTest::addColumn<int>("stran");
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("4") << 4 << 1;
        QTest::newRow("5") << 5 << 2;
        QTest::newRow("8") << 8 << 2;
        QTest::newRow("9") << 9 << 3;
    }
    void stranyPodleCestujicich()
    {
        QFETCH(int, cestujicich);
        QFETCH(int, stran);
        Naplnit(m_t->d(), cestujicich);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("smlouva.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        const QString text = Vytiskni(f, pdf, sp);
        QVERIFY(sp.unexpected.isEmpty());
        QCOMPARE(f.windowTitle(), QStringLiteral("Tisk cestovní smlouvy"));
        QCOMPARE(lbl(f), QStringLiteral("1/%1").arg(stran));
        // The range chosen does not apply to the contract.
        QCOMPARE(Pdf::strany(pdf), stran);
        for (int s = 1; s <= stran; ++s) {
            const QString strana = Pdf::text(pdf, s);
            QVERIFY2(strana.contains(stran == 1 ? QStringLiteral("CESTOVNÍ SMLOUVA č.2024015\n")
                                                : QStringLiteral("CESTOVNÍ SMLOUVA č.2024015/%1").arg(s)),
                     qPrintable(strana));
            QCOMPARE(strana.contains(QStringLiteral("Strana %1/%2").arg(s).arg(stran)), s < stran);
            QCOMPARE(strana.contains(QStringLiteral("Cena celkem")), s == stran);
        }
        for (int i = 0; i < cestujicich; ++i)
            QVERIFY2(text.contains(QString::fromUtf8(Prijmeni[i % 10])), Prijmeni[i % 10]);
        QVERIFY(text.contains(QStringLiteral("Ing. Dvořák")));
        QVERIFY(text.contains(QStringLiteral("Alfa Travel a.s.")));
        QVERIFY(text.contains(QStringLiteral("Bank.spojení 19-2000145399/0800 Česká spořitelna")));
        QVERIFY(text.contains(QStringLiteral("Zájezd č. CZ - KRK-24-07")));
        QVERIFY(text.contains(QStringLiteral("Termín: 13.07.2024 - 20.07.2024")));
        QVERIFY(text.contains(QStringLiteral("Zvláštní podmínky, poznámky:")));
        const int celkem = cestujicich * 8900 - cestujicich / 2 * 500;
        QVERIFY2(text.contains(QString::number(celkem)), qPrintable(QString::number(celkem)));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void chybejiciData_data()
    {
        QTest::addColumn<QString>("smazat");
        QTest::newRow("no contract") << "DELETE FROM K_Smlouva";
        QTest::newRow("no tour") << "DELETE FROM K_Katalog";
        QTest::newRow("no travellers") << "DELETE FROM K_SmlouvaCestujici";
    }
    void chybejiciData()
    {
        QFETCH(QString, smazat);
        Naplnit(m_t->d(), 2);
        m_t->d().Execute(smazat);
        frmTisk f;
        f.setInter(Smlouva);
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok);
        f.Run(Dokument::Smlouva);
        QCOMPARE(sp.texts(), QStringList{QStringLiteral("Pro tisk cestovní smlouvy nejsou všechna potřebná data.")});
        QCOMPARE(sp.shown.first().title, QStringLiteral("Tisk cestovní smlouvy"));
        QCOMPARE(sp.shown.first().icon, Prompt::Exclamation);
        QCOMPARE(lbl(f), QStringLiteral("1/1"));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void bezMajitele()
    {
        Naplnit(m_t->d(), 1);
        m_t->d().Execute(QStringLiteral("DELETE FROM F_Majitel"));
        frmTisk f;
        f.setInter(Smlouva);
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok);
        f.Run(Dokument::Smlouva);
        QCOMPARE(sp.texts(), QStringList{QStringLiteral("Chyba při tisku cestovní smlouvy.\nŽádný aktuální záznam.")});
        QCOMPARE(lbl(f), QStringLiteral("1/1"));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Without a partner agency the right half holds only its label; without a street the
    // address rows show the town and the postcode.
    void bezAgentaABezUlice()
    {
        Naplnit(m_t->d(), 2);
        m_t->d().Execute(QStringLiteral("UPDATE K_Smlouva SET CK = ''"));
        m_t->d().Execute(QStringLiteral("UPDATE F_Zakaz SET Ulice = NULL WHERE Inter = 1002"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("s.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        const QString text = Vytiskni(f, pdf, sp);
        QVERIFY(text.contains(QStringLiteral("zastoupená provizním prodejcem")));
        QVERIFY(!text.contains(QStringLiteral("Alfa")));
        QVERIFY(!text.contains(QStringLiteral("Husova")));
        const auto slova = Pdf::slova(pdf, 1);
        const auto lipova = Najdi(slova, QStringLiteral("Lipová"));
        QVERIFY(lipova);
        QVERIFY(qAbs(lipova->x - 49) < 0.5);
        QVERIFY(qAbs(lipova->y - 83) < 1);
        // The second traveller's column begins at 85.
        QList<QPair<QString, double>> adresa;
        for (const Pdf::Slovo &s : slova)
            if (s.x > 84 && s.x < 87 && s.y > 82 && s.y < 93)
                adresa.append({s.text, std::round(s.y)});
        const QList<QPair<QString, double>> ocekavana = {{"Jihlava", 83}, {"58601", 87}};
        QCOMPARE(adresa, ocekavana);
    }

    void poznamka_data()
    {
        QTest::addColumn<QVariant>("poznamka");
        QTest::newRow("Null") << QVariant();
        QTest::newRow("empty") << QVariant(QString(""));
    }
    void poznamka()
    {
        QFETCH(QVariant, poznamka);
        Naplnit(m_t->d(), 1);
        m_t->d().Execute(QStringLiteral("UPDATE S_Param SET SmlouvaPoznamka = ?"),
                         {poznamka.isValid() ? poznamka : QVariant(QMetaType(QMetaType::QString))});
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("s.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        Vytiskni(f, pdf, sp);
        const auto nadpis = Najdi(Pdf::slova(pdf, 1), QStringLiteral("Zvláštní"));
        QCOMPARE(bool(nadpis), poznamka.isValid());
        if (nadpis)
            QVERIFY2(qAbs(nadpis->y - 248.5) < 0.5, qPrintable(QString::number(nadpis->y)));
    }

    // The notes as the editors store them, Enter as LF alone, or as CR LF, mixed, and with an
    // empty line: the contract's note (at most four lines) and the agency's note print a line
    // for each paragraph, in its order, none glued to the next, and no word over another.
    void radkyPoznamek_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("radky");
        const QStringList dva{"První řádek", "Druhý řádek"};
        QTest::newRow("LF") << "První řádek\nDruhý řádek" << dva;
        QTest::newRow("CR LF") << "První řádek\r\nDruhý řádek" << dva;
        QTest::newRow("an empty line between") << "První řádek\n\nDruhý řádek" << dva;
        QTest::newRow("mixed, six lines") << "1. Záloha\r\n2. Doplatek\n3. Storno\r\n\r\n4. Pojištění\n5. Zavazadla\n6. Pas"
                                          << QStringList{"1. Záloha", "2. Doplatek", "3. Storno", "4. Pojištění",
                                                         "5. Zavazadla", "6. Pas"};
    }
    void radkyPoznamek()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, radky);
        Naplnit(m_t->d(), 1);
        m_t->d().Execute(QStringLiteral("UPDATE K_Smlouva SET Pozn1 = ?"), {text});
        m_t->d().Execute(QStringLiteral("UPDATE S_Param SET SmlouvaPoznamka = ?"), {text});
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("s.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        Vytiskni(f, pdf, sp);
        const QList<Pdf::Slovo> slova = Pdf::slova(pdf, 1);
        const auto vOblasti = [&slova](const QRectF &oblast) {
            QList<Pdf::Slovo> l;
            for (const Pdf::Slovo &w : slova)
                if (oblast.contains(w.x, w.y))
                    l.append(w);
            return Pdf::radky(l);
        };
        QCOMPARE(vOblasti(QRectF(54, 119.5, 136, 14.5)), radky.mid(0, 4));
        const auto nadpis = Najdi(slova, QStringLiteral("Zvláštní"));
        QVERIFY(nadpis);
        QCOMPARE(vOblasti(QRectF(12, nadpis->y + 1, 178, 254 - nadpis->y - 1)), radky);
        const QStringList prekryvy = Pdf::prekryvySlov(slova);
        QVERIFY2(prekryvy.isEmpty(), qPrintable(prekryvy.join(QLatin1Char('\n'))));
    }

    // The agency's note of 40 lines, as typed with Enter, beside every field at its longest,
    // reaches where the deposit and the balance stand: they go to a page of their own above
    // it, and the note prints every line in its order below them, over nothing.
    void dlouhaPoznamkaPodZalohou()
    {
        QStringList radky;
        for (int i = 1; i <= 40; ++i)
            radky << QStringLiteral("%1. Zákazník bere na vědomí podmínku číslo %1.").arg(i);
        NejdelsiTexty(m_t->d(), radky.join(QLatin1Char('\n')));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("s.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        Vytiskni(f, pdf, sp);
        const int strany = Pdf::strany(pdf);
        const QList<Pdf::Slovo> slova = Pdf::slova(pdf, strany);
        const auto nadpis = Najdi(slova, QStringLiteral("Zvláštní"));
        const auto podpis = Najdi(slova, QStringLiteral("pracovníka"));   // the deposit table's last line
        QVERIFY(nadpis && podpis);
        QVERIFY2(podpis->yMax < nadpis->y - 2, qPrintable(QStringLiteral("%1 %2").arg(podpis->yMax).arg(nadpis->y)));
        QList<Pdf::Slovo> poznamka;
        for (const Pdf::Slovo &w : slova)
            if (w.y > nadpis->y + 1 && w.y < 254)
                poznamka.append(w);
        QCOMPARE(Pdf::radky(poznamka), radky);
        QStringList chyby;
        for (int strana = 1; strana <= strany; ++strana)
            for (const QString &c : Pdf::prekryvy(pdf, strana))
                chyby << QStringLiteral("%1: %2").arg(strana).arg(c);
        if (qEnvironmentVariableIsSet("KELVOR_SHOTS"))
            QFile::copy(pdf, qEnvironmentVariable("KELVOR_SHOTS") + QStringLiteral("/smlouva_40_radku.pdf"));
        QVERIFY2(chyby.isEmpty(), qPrintable(chyby.join(QLatin1Char('\n'))));
    }

    // Many items push the total and the payments onto a page of their own, which repeats
    // the title and the letterhead; nothing is printed over the note or the signatures.
    void prekryvNaDalsiStranu()
    {
        Naplnit(m_t->d(), 1, 14);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("s.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        Vytiskni(f, pdf, sp);
        QCOMPARE(lbl(f), QStringLiteral("1/2"));
        QCOMPARE(Pdf::strany(pdf), 2);
        const QString prvni = Pdf::text(pdf, 1);
        const QString druha = Pdf::text(pdf, 2);
        QVERIFY(prvni.contains(QStringLiteral("CESTOVNÍ SMLOUVA č.2024015/1")));
        QVERIFY(prvni.contains(QStringLiteral("Strana 1/2")));
        QVERIFY(!prvni.contains(QStringLiteral("Cena celkem")));
        QVERIFY(druha.contains(QStringLiteral("CESTOVNÍ SMLOUVA č.2024015/2")));
        QVERIFY(druha.contains(QStringLiteral("Kelvor Tour s.r.o.")));
        for (const QString &t : {QStringLiteral("Cena celkem"), QStringLiteral("Záloha"), QStringLiteral("Zvláštní"),
                                 QStringLiteral("Vystavil")})
            QVERIFY2(druha.contains(t), qPrintable(t));
    }

    // Long texts: an item's description wraps so that its last line leaves room for its
    // amount, the tour's code and place wrap within their cells, a long name is printed
    // smaller, and one too long even at 6 pt is cut after its last blank that fits; none
    // over another, none past the frame.
    void dlouheTexty()
    {
        Naplnit(m_t->d(), 4, 3);
        Database &d = m_t->d();
        d.Execute(QStringLiteral("UPDATE K_Cena SET Popis = ?, Cena1 = ? WHERE Ident = 302"),
                  {QStringLiteral("Příplatek jednolůžkový pokoj"), 3501});
        d.Execute(QStringLiteral("UPDATE K_Cena SET Popis = ?, Cena1 = ? WHERE Ident = 303"),
                  {QStringLiteral("Pojištění léčebných výloh a storna zájezdu Komplet"), -12345.5});
        d.Execute(QStringLiteral("UPDATE K_Katalog SET Ident = ?, Nazev = ?"),
                  {QStringLiteral("KRK-2024-07-SPINDL"),
                   QStringLiteral("Krkonoše – Špindlerův Mlýn, hotel Horal s polopenzí a wellness")});
        d.Execute(QStringLiteral("UPDATE F_Zakaz SET Titul = ?, Prijmeni = ? WHERE Inter = 1002"),
                  {QStringLiteral("prof. MUDr."), QStringLiteral("Svatopluková-Dlouhánská")});
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("dlouhe.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        const QString text = Vytiskni(f, pdf, sp).simplified();
        for (const QString &t : {QStringLiteral("Příplatek jednolůžkový pokoj 3501 Kč"),
                                 QStringLiteral("Komplet -12345,5 Kč"), QStringLiteral("Zájezd č. CZ"),
                                 QStringLiteral("KRK-2024-07-SPINDL"), QStringLiteral("Termín: 13.07.2024 - 20.07.2024"),
                                 QStringLiteral("hotel Horal s polopenzí a wellness"),
                                 QStringLiteral("prof... Svatopluková-Dlouhánská Alžběta")})
            QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral("\n") + text));

        QStringList chyby = Pdf::prekryvy(pdf, 1);
        for (const Pdf::Slovo &w : Pdf::slova(pdf, 1))
            if (w.x < 9.5 || w.xMax > 190)
                chyby << w.text + QStringLiteral(" mimo rámeček");
        QVERIFY2(chyby.isEmpty(), qPrintable(chyby.join(QLatin1Char('\n'))));
        if (qEnvironmentVariableIsSet("KELVOR_SHOTS"))
            QFile::copy(pdf, qEnvironmentVariable("KELVOR_SHOTS") + QStringLiteral("/smlouva_dlouhe.pdf"));
    }

    // Every field at its longest and the agency's note of none, one or many lines: on no page
    // does a text stand over another or a line run through it, nor a text leave the frame, nor
    // is one printed too small to read.
    void nejdelsiTexty_data()
    {
        QTest::addColumn<QString>("poznamka");
        QTest::newRow("empty note") << QString("");
        QTest::newRow("one line") << QString("Cestovní kancelář je pojištěna proti úpadku.");
        QTest::newRow("many lines") << Plny(QStringLiteral("Zákazník potvrzuje, že se seznámil se Všeobecnými smluvními "
                                                           "podmínkami, které jsou nedílnou součástí této smlouvy."), 900);
    }
    void nejdelsiTexty()
    {
        QFETCH(QString, poznamka);
        NejdelsiTexty(m_t->d(), poznamka);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("nejdelsi.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        Vytiskni(f, pdf, sp);
        QVERIFY(sp.unexpected.isEmpty());
        QVERIFY(Pdf::strany(pdf) >= 1);
        QStringList chyby;
        for (int strana = 1; strana <= Pdf::strany(pdf); ++strana) {
            for (const QString &c : Pdf::prekryvy(pdf, strana))
                chyby << QStringLiteral("%1: %2").arg(strana).arg(c);
            // Nothing is printed smaller than paper lets read, 6 pt: a word's height against
            // that of a label of 10 pt.
            const QList<Pdf::Slovo> slova = Pdf::slova(pdf, strana);
            const auto popis = Najdi(slova, QStringLiteral("IČ:"));
            for (const Pdf::Slovo &w : slova) {
                if (w.x < 9.5 || w.xMax > 190.5)
                    chyby << QStringLiteral("%1: %2 mimo rámeček").arg(strana).arg(w.text);
                const double body = popis ? 10 * (w.yMax - w.y) / (popis->yMax - popis->y) : 0;
                if (body < 5.95)
                    chyby << QStringLiteral("%1: %2 písmem %3 b.").arg(strana).arg(w.text).arg(body, 0, 'f', 1);
            }
        }
        if (qEnvironmentVariableIsSet("KELVOR_SHOTS"))
            QFile::copy(pdf, qEnvironmentVariable("KELVOR_SHOTS") + QStringLiteral("/smlouva_%1.pdf").arg(QTest::currentDataTag()));
        for (const QString &c : std::as_const(chyby))
            qWarning("%s", qPrintable(c));
        QVERIFY(chyby.isEmpty());
    }

    void velikostObrazku_data()
    {
        QTest::addColumn<QSizeF>("vlastni");
        QTest::addColumn<QSizeF>("logo");
        QTest::addColumn<QRectF>("razitko");
        QTest::newRow("40 x 20") << QSizeF(40, 20) << QSizeF(24, 12) << QRectF(147.5, 257.5, 40, 20);
        QTest::newRow("100 x 10") << QSizeF(100, 10) << QSizeF(85, 8.5) << QRectF(146, 265.35, 43, 4.3);
        QTest::newRow("30 x 10") << QSizeF(30, 10) << QSizeF(30, 10) << QRectF(152.5, 262.5, 30, 10);
        QTest::newRow("60 x 30") << QSizeF(60, 30) << QSizeF(24, 12) << QRectF(146.5, 257, 42, 21);
        QTest::newRow("50 x 20") << QSizeF(50, 20) << QSizeF(30, 12) << QRectF(146, 258.9, 43, 17.2);
        QTest::newRow("30 x 20") << QSizeF(30, 20) << QSizeF(18, 12) << QRectF(152.5, 257.5, 30, 20);
    }
    void velikostObrazku()
    {
        QFETCH(QSizeF, vlastni);
        QFETCH(QSizeF, logo);
        QFETCH(QRectF, razitko);
        const QSizeF l = VelikostLoga(vlastni);
        QVERIFY2(qAbs(l.width() - logo.width()) < 1e-6 && qAbs(l.height() - logo.height()) < 1e-6,
                 qPrintable(QStringLiteral("%1 x %2").arg(l.width()).arg(l.height())));
        const QRectF r = MistoRazitka(vlastni);
        for (double rozdil : {r.x() - razitko.x(), r.y() - razitko.y(), r.width() - razitko.width(),
                              r.height() - razitko.height()})
            QVERIFY2(qAbs(rozdil) < 1e-6, qPrintable(QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y())
                                                          .arg(r.width()).arg(r.height())));
    }

    // The logo and the stamp from their files, sized by the files' resolution; a path moved
    // from another installation is found in "img" of the program folder.
    void logoARazitko()
    {
        Naplnit(m_t->d(), 1);
        QDir(m_t->slozka().path()).mkpath(QStringLiteral("img"));
        QVERIFY(Bitmapa({40, 20}).save(m_t->slozka().file(QStringLiteral("img/logo.png"))));
        QVERIFY(Bitmapa({60, 30}, 200).save(m_t->slozka().file(QStringLiteral("razitko.png"))));
        m_t->d().Execute(QStringLiteral("UPDATE S_Param SET Logo = ?, Razitko = ?"),
                         {QStringLiteral("C:\\Program Files\\KelvorCK\\img\\logo.png"),
                          m_t->slozka().file(QStringLiteral("razitko.png"))});
        UlozNastaveni(QStringLiteral("SmlouvuVystavil"), QStringLiteral("Marie Šimková"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("s.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        const QString text = Vytiskni(f, pdf, sp);
        const QList<QSizeF> obrazky = Pdf::obrazky(pdf);
        QCOMPARE(obrazky.size(), 2);
        QVERIFY2(qAbs(obrazky.at(0).width() - 24) < 0.3 && qAbs(obrazky.at(0).height() - 12) < 0.3,
                 qPrintable(QStringLiteral("%1 x %2").arg(obrazky.at(0).width()).arg(obrazky.at(0).height())));
        QVERIFY2(qAbs(obrazky.at(1).width() - 42) < 0.3 && qAbs(obrazky.at(1).height() - 21) < 0.3,
                 qPrintable(QStringLiteral("%1 x %2").arg(obrazky.at(1).width()).arg(obrazky.at(1).height())));
        // With the logo the agency's name stands beside its street; with the stamp there is no
        // "Potvrzení CK".
        QVERIFY(text.contains(QStringLiteral("Kelvor Tour s.r.o., Náměstí Míru 12")));
        QVERIFY(!text.contains(QStringLiteral("Potvrzení CK")));
        QVERIFY(text.contains(QStringLiteral("Marie Šimková")));
    }

    // Metafiles and SVG drawings as logo and stamp are drawn, once, into pictures of 300 dpi of
    // the sizes their own frames give: 60 x 30 mm (an SVG of 240 x 120 points at 96 dpi) makes
    // the logo 24 x 12 mm and the stamp 42 x 21 mm.
    void metafilyJakoLogoARazitko_data()
    {
        QTest::addColumn<QByteArray>("obsah");
        QTest::newRow("WMF") << Metafily::Wmf();
        QTest::newRow("EMF") << Metafily::Emf();
        QTest::newRow("SVG") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='240' height='120'>"
                                           "<rect width='240' height='120' fill='#0000ff'/></svg>");
    }
    void metafilyJakoLogoARazitko()
    {
        QFETCH(QByteArray, obsah);
        Naplnit(m_t->d(), 1);
        const QString soubor = m_t->slozka().file(QStringLiteral("obrazek"));
        QVERIFY(Metafily::Zapis(soubor, obsah));
        m_t->d().Execute(QStringLiteral("UPDATE S_Param SET Logo = ?, Razitko = ?"), {soubor, soubor});
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("s.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        const QString text = Vytiskni(f, pdf, sp);
        const QList<Pdf::Obraz> obrazy = Pdf::obrazy(pdf);
        QCOMPARE(obrazy.size(), 2);
        const QList<QSizeF> mista{{24, 12}, {42, 21}};
        for (int i = 0; i < 2; ++i) {
            const Pdf::Obraz &o = obrazy.at(i);
            QVERIFY2(qAbs(o.mm.width() - mista.at(i).width()) < 0.3 && qAbs(o.mm.height() - mista.at(i).height()) < 0.3
                         && qAbs(o.dpi.width() - 300) < 3 && qAbs(o.dpi.height() - 300) < 3,
                     qPrintable(QStringLiteral("%1 x %2 mm, %3 x %4 dpi")
                                    .arg(o.mm.width()).arg(o.mm.height()).arg(o.dpi.width()).arg(o.dpi.height())));
        }
        QVERIFY(text.contains(QStringLiteral("Kelvor Tour s.r.o., Náměstí Míru 12")));
        QVERIFY(!text.contains(QStringLiteral("Potvrzení CK")));
        if (obsah.startsWith("<svg"))
            return;

        const int dpi = 150;
        Pdf::spust(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                                QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("s"))});
        const QImage strana(dir.filePath(QStringLiteral("s.png")));
        QVERIFY(!strana.isNull());
        const auto px = [dpi](const QRectF &mm) {
            return QRectF(mm.topLeft() * dpi / 25.4, mm.size() * dpi / 25.4);
        };
        // 60 x 30 mm: the logo 24 x 12 at (13, 18), the stamp 42 x 21 at (146.5, 257).
        QCOMPARE(Metafily::Barvy(strana, px(QRectF(13, 18, 24, 12))), Metafily::Ocekavane);
        QCOMPARE(Metafily::Barvy(strana, px(QRectF(146.5, 257, 42, 21))), Metafily::Ocekavane);
    }

    // A logo or stamp whose file is there but cannot be drawn fails the print with the
    // document's message, the file and why: the pages drawn so far stay, and the stamp's cell
    // does not say "Potvrzení CK" as if there were none. A logo fails before any page.
    void obrazekKteryNelzeNakreslit_data()
    {
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QByteArray>("obsah");
        QTest::addColumn<QString>("duvod");
        const QString poskozeny = QStringLiteral("Soubor je poškozený nebo neznámého druhu.");
        QTest::newRow("stamp too complex") << "Razitko" << Metafily::Tezky(true, true)
                                           << "Obrázek je příliš velký na zobrazení: jeho kresba je příliš složitá.";
        QTest::newRow("damaged WMF stamp") << "Razitko" << Metafily::Poskozeny(Metafily::Wmf()) << poskozeny;
        QTest::newRow("damaged EMF logo") << "Logo" << Metafily::Poskozeny(Metafily::Emf()) << poskozeny;
        QTest::newRow("damaged bitmap logo") << "Logo" << QByteArray("\x89PNG\r\n\x1a\n nejde o obrázek") << poskozeny;
    }
    void obrazekKteryNelzeNakreslit()
    {
        QFETCH(QString, pole);
        QFETCH(QByteArray, obsah);
        QFETCH(QString, duvod);
        Naplnit(m_t->d(), 1);
        const QString soubor = m_t->slozka().file(QStringLiteral("obrazek"));
        QVERIFY(Metafily::Zapis(soubor, obsah));
        m_t->d().Execute(QStringLiteral("UPDATE S_Param SET %1 = ?").arg(pole), {soubor});
        frmTisk f;
        f.setInter(Smlouva);
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok);
        f.Run(Dokument::Smlouva);
        QCOMPARE(sp.texts(), QStringList{QStringLiteral("Chyba při tisku cestovní smlouvy.\n") + soubor + QLatin1Char('\n') + duvod});
        QCOMPARE(sp.shown.first().title, QStringLiteral("Tisk cestovní smlouvy"));
        QCOMPARE(sp.shown.first().icon, Prompt::Exclamation);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // The customer grid drawn, when the stamp failed; nothing in the stamp's cell.
        const QImage strana = StranaNahledu(f, 0);
        QCOMPARE(Metafily::HorniOkraj(strana, Mm(QRectF(11, 67, 30, 40))) >= 0, pole == QLatin1String("Razitko"));
        QCOMPARE(Metafily::HorniOkraj(strana, Mm(QRectF(146, 256, 43, 23))), -1);
    }

    // A stamp path that is empty or names no file means no stamp, and nothing is said.
    void bezRazitka()
    {
        Naplnit(m_t->d(), 1);
        for (const QString &cesta : {QString(), m_t->slozka().file(QStringLiteral("chybi.png"))}) {
            m_t->d().Execute(QStringLiteral("UPDATE S_Param SET Logo = ?, Razitko = ?"), {cesta, cesta});
            QTemporaryDir dir;
            frmTisk f;
            ScriptedPrompt sp;
            const QString text = Vytiskni(f, dir.filePath(QStringLiteral("s.pdf")), sp);
            QCOMPARE(sp.texts(), QStringList{QString()});   // the print dialog alone
            QVERIFY(text.contains(QStringLiteral("Potvrzení CK")));
            QVERIFY(text.contains(QStringLiteral("Kelvor Tour s.r.o.\n")));
        }
    }

    // The logo and the stamp, a camera photo and a heavy metafile, are read once a run each,
    // for the preview and for the print, never on the window's thread; the photo and the
    // metafile's bitmap are kept and embedded at no more than 300 dpi of their printed sizes.
    void obrazkyJednouMimoOkno()
    {
        Naplnit(m_t->d(), 5);   // two pages, the logo on both
        QImage foto(4000, 3000, QImage::Format_RGB32);
        foto.fill(Qt::darkGreen);
        const QString logo = m_t->slozka().file(QStringLiteral("foto.jpg"));
        QVERIFY(foto.save(logo, "JPEG"));
        const QString razitko = m_t->slozka().file(QStringLiteral("razitko.emf"));
        QVERIFY(Metafily::Zapis(razitko, Metafily::Tezky(true)));
        m_t->d().Execute(QStringLiteral("UPDATE S_Param SET Logo = ?, Razitko = ?"), {logo, razitko});
        QMutex zamek;
        QStringList cteni;
        int naOkne = 0;
        SledujCteni([&](const QString &soubor) {
            const QMutexLocker z(&zamek);
            cteni << QFileInfo(soubor).fileName();
            naOkne += QThread::currentThread() == qApp->thread();
        });
        // Its function refers to this test's variables: it goes with them, however the test ends.
        const auto konecSledovani = qScopeGuard([] { SledujCteni({}); });
        const auto prectene = [&] {
            const QMutexLocker z(&zamek);
            QStringList l = cteni;
            l.sort();
            return l;
        };
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("s.pdf"));
        frmTisk f;
        f.setInter(Smlouva);
        f.Run(Dokument::Smlouva);
        QCOMPARE(prectene(), (QStringList{"foto.jpg", "razitko.emf"}));
        ScriptedPrompt sp;
        sp.printer(Pdf::doSouboru(pdf));
        f.findChild<QPushButton *>(QStringLiteral("cmdTisk"))->click();
        SledujCteni({});
        QCOMPARE(prectene(), (QStringList{"foto.jpg", "foto.jpg", "razitko.emf", "razitko.emf"}));
        QCOMPARE(naOkne, 0);
        QCOMPARE(Pdf::strany(pdf), 2);
        // The photo (4000 x 3000 points at 96 dpi) printed 12 mm high, once on each page.
        const QList<Pdf::Obraz> obrazy = Pdf::obrazy(pdf);
        int loga = 0;
        for (const Pdf::Obraz &o : obrazy) {
            QVERIFY2(o.dpi.width() <= 300 && o.dpi.height() <= 300, qPrintable(QStringLiteral("%1 x %2 dpi")
                                                                              .arg(o.dpi.width()).arg(o.dpi.height())));
            if (qAbs(o.mm.height() - 12) < 0.3 && qAbs(o.mm.width() - 16) < 0.3)
                ++loga;
        }
        QCOMPARE(loga, 2);
        QCOMPARE(obrazy.size(), 3);
    }

    // The longest title before the longest surname, the longest street before its house
    // number: the surname and the number are printed whole, at 6 pt at the least, where the
    // title and the street's name give way.
    void prijmeniACisloDomu()
    {
        NejdelsiTexty(m_t->d(), QString());
        m_t->d().Execute(QStringLiteral("UPDATE F_Zakaz SET Ulice = ?"), {Plny("Nábřeží Kapitána Jaroše", 27) + " 1234/56"});
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("s.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        Vytiskni(f, pdf, sp);
        const QList<Pdf::Slovo> slova = Pdf::slova(pdf, 1);
        const auto popis = Najdi(slova, QStringLiteral("IČ:"));
        QVERIFY(popis);
        for (double x : {49, 85, 121, 157}) {
            QList<Pdf::Slovo> radek;
            for (const Pdf::Slovo &w : slova)
                if (w.x >= x - 0.5 && w.xMax <= x + 33 && w.y > 66 && w.y < 70.5)
                    radek.append(w);
            QList<Pdf::Slovo> ulice;
            for (const Pdf::Slovo &w : slova)
                if (w.x >= x - 0.5 && w.xMax <= x + 33 && w.y > 82.5 && w.y < 86)
                    ulice.append(w);
            const QString text = Pdf::radky(radek).join(QLatin1Char(' '));
            QVERIFY2(text.endsWith(QStringLiteral("Svatopluková-Dlouhánská S")), qPrintable(text));
            const QString adresa = Pdf::radky(ulice).join(QLatin1Char(' '));
            QVERIFY2(adresa.startsWith(QStringLiteral("Nábřeží")) && adresa.endsWith(QStringLiteral(".. 1234/56")),
                     qPrintable(adresa));
            for (const Pdf::Slovo &w : radek + ulice)
                QVERIFY2(10 * (w.yMax - w.y) / (popis->yMax - popis->y) >= 5.95, qPrintable(w.text));
        }
    }

    // A metafile's Czech text (in Windows-1250 where 8-bit) is drawn in the contract's logo
    // and stamp as its letters: the háček of "Ž" stands above the "Z" of the text without it.
    void ceskyTextLogaARazitka_data()
    {
        QTest::addColumn<Metafily::TextovyZaznam>("zaznam");
        QTest::newRow("WMF") << Metafily::TextovyZaznam::WmfExtTextOut;
        QTest::newRow("EMF 8bitový") << Metafily::TextovyZaznam::EmfA;
        QTest::newRow("EMF 16bitový") << Metafily::TextovyZaznam::EmfW;
    }
    void ceskyTextLogaARazitka()
    {
        QFETCH(Metafily::TextovyZaznam, zaznam);
        Naplnit(m_t->d(), 1);
        // The tops of the ink in the logo's and the stamp's places, the text printed in both.
        const auto vrcholy = [&](const QString &text) {
            const QString soubor = m_t->slozka().file(QStringLiteral("obrazek"));
            Metafily::Zapis(soubor, Metafily::Text(zaznam, text));
            m_t->d().Execute(QStringLiteral("UPDATE S_Param SET Logo = ?, Razitko = ?"), {soubor, soubor});
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("s.pdf"));
            frmTisk f;
            ScriptedPrompt sp;
            Vytiskni(f, pdf, sp);
            const int dpi = 300;
            Pdf::spust(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                                    QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("s"))});
            const QImage strana(dir.filePath(QStringLiteral("s.png")));
            const auto px = [dpi](const QRectF &mm) {
                return QRectF(mm.topLeft() * dpi / 25.4, mm.size() * dpi / 25.4).toRect();
            };
            return QList<int>{Metafily::HorniOkraj(strana, px(QRectF(13, 18, 24, 12))),
                              Metafily::HorniOkraj(strana, px(QRectF(146.5, 257, 42, 21)))};
        };
        const QList<int> sHackem = vrcholy(QStringLiteral("Žár"));
        const QList<int> bez = vrcholy(QStringLiteral("Zar"));
        for (int i : {0, 1})
            QVERIFY2(bez[i] > 0 && sHackem[i] > 0 && sHackem[i] < bez[i] - 2,
                     qPrintable(QStringLiteral("%1 / %2").arg(sHackem[i]).arg(bez[i])));
    }

private:
    std::unique_ptr<TestDatabaze> m_t;
};

QTEST_MAIN(tst_Smlouva)
#include "tst_smlouva.moc"
