#include <QtTest>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include "Pdf.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "VzorovyZajezd.h"
#include "printing/frmTisk.h"

using namespace VzorovyZajezd;

namespace {

QString lbl(QWidget &w) { return w.findChild<QLabel *>(QStringLiteral("lbl"))->text(); }

// A layout of 65 positions, seat number p at position p except position 3 (no seat), and the
// tour's seating: key k at position p from the map.
void Obsazeni(Database &d, const QMap<int, int> &sedi)
{
    QStringList sloupce, hodnoty, obsazeni;
    QVariantList h{7, QStringLiteral("Setra S 415 HD – 49 míst")}, o{Zajezd, 7};
    for (int p = 1; p <= 65; ++p) {
        sloupce << QStringLiteral("I%1").arg(p);
        h << (p == 3 ? 0 : p);
        o << sedi.value(p, 0);
    }
    const QString otazniky = QStringLiteral(", ?").repeated(65);
    d.Execute(QStringLiteral("INSERT INTO S_Autobus (Inter, Typ, ") + sloupce.join(QStringLiteral(", "))
                  + QStringLiteral(") VALUES (?, ?") + otazniky + QLatin1Char(')'), h);
    d.Execute(QStringLiteral("INSERT INTO K_Autobus (InterKat, InterAut, ") + sloupce.join(QStringLiteral(", "))
                  + QStringLiteral(") VALUES (?, ?") + otazniky + QLatin1Char(')'), o);
}

} // namespace

class tst_Autobus : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        m_t->nastavJakoDb();
        Vytvor(m_t->d());
    }
    void cleanup() { m_t.reset(); }

    void bezObsazeni()
    {
        frmTisk f;
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok);
        f.setInter(Zajezd);
        f.Run(Dokument::Autobus);
        QCOMPARE(sp.texts(), QStringList{QStringLiteral("Údaje obsazení autobusu nebyly nalezeny")});
        QCOMPARE(sp.shown.first().title, QStringLiteral("Tisk obsazení autobusu"));
        QCOMPARE(sp.shown.first().icon, Prompt::Exclamation);
        QCOMPARE(f.windowTitle(), QStringLiteral("Tisk obsazení autobusu"));
        QCOMPARE(lbl(f), QStringLiteral("1/1"));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void plan()
    {
        Database &d = m_t->d();
        d.Execute(QStringLiteral("INSERT INTO F_Zakaz (Inter, Prijmeni, Jmeno) VALUES (1, 'Dvořák', 'Jiří'), "
                                 "(2, 'Černá', 'Alžběta'), (3, 'Schwarzenberg-Hohenlohe', 'Maxmilián Ferdinand'), "
                                 "(4, 'Skrytý', 'Pavel'), (5, 'Odjetý', 'Ota'), (6, 'Vlastní', 'Vít')"));
        Smlouva(d, 1, 1, QString(), QStringLiteral("Jihlava, autobusové nádraží"));
        Smlouva(d, 2, 3, QString(), QStringLiteral("Praha, Florenc, stanoviště číslo 12 u nástupiště"));
        Smlouva(d, 3, 6);
        d.Execute(QStringLiteral("UPDATE K_Smlouva SET VlDoprava = 1 WHERE Inter = 1003"));
        d.Execute(QStringLiteral("INSERT INTO K_SmlouvaCestujici (Inter, Poradi, InterZak, NastMisto) VALUES "
                                 "(1001, 1, 1, NULL), (1001, 2, 2, 'Havlíčkův Brod'), (1002, 1, 3, NULL), "
                                 "(1003, 1, 6, NULL)"));
        // Odjetý left the tour and Vlastní goes by his own transport since they were seated.
        Obsazeni(d, {{1, 1}, {2, 2}, {3, 4}, {4, 5}, {5, 6}, {7, 3}, {65, 999}});
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("autobus.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        f.setInter(Zajezd);
        f.Run(Dokument::Autobus);
        QCOMPARE(lbl(f), QStringLiteral("1/1"));
        // A range that leaves out page 1 still prints the plan.
        sp.printer(Pdf::doSouboru(pdf, 2, 3));
        f.findChild<QPushButton *>(QStringLiteral("cmdTisk"))->click();
        QVERIFY(sp.unexpected.isEmpty());
        QCOMPARE(Pdf::strany(pdf), 1);
        const QString text = Pdf::text(pdf);
        for (const char *t : {"OBSAZENÍ AUTOBUSU", "Autobus:", "Setra S 415 HD – 49 míst", "Dopravce:", "Autodoprava Šťastný",
                              "Zájezd č.:", "CZ - KRK-24-07", "Místo:", "Krkonoše – Špindlerův Mlýn", "ŘIDIČ", "Pavel Říha",
                              "Dvořák Jiří", "Jihlava, autobusové", "Černá Alžběta", "Havlíčkův Brod"})
            QVERIFY2(text.contains(QString::fromUtf8(t)), t);
        // Position 3 has no seat: no box, no customer, whatever the seating holds.
        QVERIFY(!text.contains(QStringLiteral("Skrytý")));
        // A seat of a customer who no longer goes by the bus prints empty.
        QVERIFY(!text.contains(QStringLiteral("Odjetý")));
        QVERIFY(!text.contains(QStringLiteral("Vlastní")));
        const auto slova = Pdf::slova(pdf, 1);
        // Seat 65 of a missing customer shows its number only; the column lefts are 2, 40, 78, ...
        const auto s65 = Pdf::najdi(slova, QStringLiteral("65"));
        QVERIFY(s65 && qAbs(s65->x - (154 + 18.5)) < 0.5 && qAbs(s65->y - 261) < 1.5);
        const auto s7 = Pdf::najdi(slova, QStringLiteral("7"));
        QVERIFY(s7 && qAbs(s7->x - (40 + 18.5)) < 0.5);
        // Names and boarding places are cut to 33 mm and stay inside their box.
        QVERIFY(text.contains(QStringLiteral("Schwarzenberg")));
        QVERIFY(!text.contains(QStringLiteral("Ferdinand")));
        QVERIFY(!text.contains(QStringLiteral("nástupiště")));
        const auto schw = std::find_if(slova.begin(), slova.end(),
                                       [](const Pdf::Slovo &s) { return s.text.startsWith(QStringLiteral("Schwarzenberg")); });
        QVERIFY2(schw != slova.end() && schw->x > 40 && schw->x < 44, qPrintable(QString::number(schw->x)));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

private:
    std::unique_ptr<TestDatabaze> m_t;
};

QTEST_MAIN(tst_Autobus)
#include "tst_autobus.moc"
