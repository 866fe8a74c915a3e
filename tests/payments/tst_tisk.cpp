#include <QtTest>
#include <QPushButton>
#include <QTemporaryDir>
#include "DataPlateb.h"
#include "TestDatabaze.h"
#include "gridcontrol/KelvorEdit.h"
#include "Pdf.h"
#include "printing/RegistraceTisku.h"
#include "ScriptedPrompt.h"
#include "payments/TiskDokladu.h"
#include "payments/frmPlatba.h"
#include "payments/frmPlatby.h"

// From the payment to the printed page, through the program's own print forms.
class TestTisk : public QObject
{
    Q_OBJECT

    // Clicks a button of the modal form as soon as it shows, then its closing button if it is still open.
    static void klikni(const char *Formular, const char *Tlacitko, const char *Zavrit = nullptr)
    {
        QTimer::singleShot(0, [=] {
            QWidget *w = QApplication::activeModalWidget();
            QVERIFY(w && w->objectName() == Formular);
            QPointer<QWidget> form = w;
            w->findChild<QPushButton *>(Tlacitko)->click();
            if (form && Zavrit && form->isVisible())
                form->findChild<QPushButton *>(Zavrit)->click();
        });
    }

private slots:
    void prijmovyDoklad()
    {
        DataPlateb data;
        RegistrujTisk();
        QTemporaryDir dir;
        const QString pdf = dir.filePath("doklad.pdf");
        // The shipped template prints what was typed, marks of markup included.
        db().Execute("insert into F_Zakaz (Inter, Prijmeni, Jmeno, Ulice, Mesto, PSC) values "
                     "(14, 'Dvořák', '<VIP> & syn', 'U Mostu 5', 'Brno', '60200')");
        ScriptedPrompt p;
        p.answer(Prompt::Yes).text("14.03.2025").printer(Pdf::doSouboru(pdf));
        frmPlatba f;
        QVERIFY(f.Priprav(500, 14, "P"));
        f.txtNova->setText("1 000,50");
        klikni("frmPrint", "cmdSP");
        f.cmdSave_Click();
        QCOMPARE(Pdf::strany(pdf), 1);
        const QString text = Pdf::text(pdf).replace(QChar::Nbsp, ' ');
        for (const QString &t : {"PŘÍJMOVÝ POKLADNÍ DOKLAD", "1/2025", "14.03.2025", "1 000,50",
                                 "jedentisíc Kč, 50hal", "Dvořák <VIP> & syn", "Řím a Florencie"})
            QVERIFY2(text.contains(t), qPrintable(t + "\n" + text));
        if (qEnvironmentVariableIsSet("KELVOR_SHOTS"))
            QFile::copy(pdf, qEnvironmentVariable("KELVOR_SHOTS") + "/doklad.pdf");
    }

    // A reversed document reprints marked "STORNO" at its head and beside its amount, so that
    // it cannot pass for money received or paid; a live one carries no mark.
    void stornovanyDoklad_data()
    {
        QTest::addColumn<bool>("prijmovy");
        QTest::addColumn<int>("storno");
        QTest::newRow("příjmový platný") << true << 0;
        QTest::newRow("příjmový stornovaný") << true << 1;
        QTest::newRow("výdajový stornovaný") << false << 1;
    }
    void stornovanyDoklad()
    {
        QFETCH(bool, prijmovy);
        QFETCH(int, storno);
        DataPlateb data;
        RegistrujTisk();
        DataPlateb::platba(prijmovy ? "F_PrijDokl" : "F_VydDokl", 1, "2025-01-10", 17, storno ? 0 : 500,
                           storno ? 0 : 100, "1500", storno, "Ing. Novák Jan");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("storno.pdf");
        ScriptedPrompt p;
        p.printer(Pdf::doSouboru(pdf));
        klikni("frmPrint", "cmdSP");
        TiskniDoklad(prijmovy ? DruhDokladu::Prijmovy : DruhDokladu::Vydajovy, 1, Currency::fromUnits(1500));
        const QString text = Pdf::text(pdf).replace(QChar::Nbsp, ' ');
        QVERIFY2(text.contains("17/2025") && text.contains("1 500,00"), qPrintable(text));
        QCOMPARE(text.count("STORNO"), storno ? 2 : 0);
        if (storno && prijmovy && qEnvironmentVariableIsSet("KELVOR_SHOTS"))
            QFile::copy(pdf, qEnvironmentVariable("KELVOR_SHOTS") + "/storno.pdf");
    }

    // The amount, the rounding and the rounded amount each on a line of their own, and the words
    // state the rounded amount (rounded to tenths, then to half crowns by the settings).
    void castkaSHalere_data()
    {
        QTest::addColumn<QString>("kc");
        QTest::addColumn<QStringList>("radky");
        QTest::newRow("1234,56") << "1234.56"
                                 << QStringList{"Částka Kč: 1 234,56", "Zaokrouhlení Kč: -0,06", "Celkem Kč: 1 234,50",
                                                "Slovy: jedentisícdvěstětřicetčtyři Kč, 50hal"};
        QTest::newRow("0,01") << "0.01"
                              << QStringList{"Částka Kč: 0,01", "Zaokrouhlení Kč: -0,01", "Celkem Kč: 0,00", "Slovy: nula Kč"};
    }
    void castkaSHalere()
    {
        QFETCH(QString, kc);
        QFETCH(QStringList, radky);
        DataPlateb data;
        RegistrujTisk();
        DataPlateb::platba("F_PrijDokl", 1, "2025-01-10", 17, 500, 100, kc, 0, "Ing. Novák Jan");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("doklad.pdf");
        ScriptedPrompt p;
        p.printer(Pdf::doSouboru(pdf));
        klikni("frmPrint", "cmdSP");
        Currency c;
        QVERIFY(Currency::parse(kc, &c));
        TiskniDoklad(DruhDokladu::Prijmovy, 1, c);
        const QStringList text = Pdf::radky(Pdf::slova(pdf, 1)).replaceInStrings(QString(QChar::Nbsp), " ");
        for (const QString &r : radky)
            QVERIFY2(text.contains(r), qPrintable(r + "\n" + text.join('\n')));
    }

    void prehledZajezdu()
    {
        DataPlateb data;
        RegistrujTisk();
        DataPlateb::platba("F_PrijDokl", 1, "2025-01-10", 17, 500, 100, "1234.56", 0, "Ing. Novák Jan");
        DataPlateb::platba("F_PrijDokl", 2, "2025-01-12", 18, 502, 100, "2000", 0, "Dvořák Petr");
        db().Execute("update K_Smlouva set Platba=1234.56 where Inter=500");
        db().Execute("update K_Smlouva set Platba=2000 where Inter=502");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("zajezd.pdf");
        ScriptedPrompt p;
        p.allowUnscripted();
        p.printer(Pdf::doSouboru(pdf));
        frmPlatby f;
        f.setFunkce(0);
        f.NactiPlatby(500);
        f.show();
        QVERIFY(f.cmdTiskP->isEnabled());
        klikni("frmTisk", "cmdTisk", "cmdKonec");
        f.cmdTiskP_Click();
        QVERIFY(Pdf::strany(pdf) >= 1);
        // The whole tour: the contract on screen and the other one, each with its own receipt.
        const auto slova = Pdf::slova(pdf, 1);
        const auto prvni = Pdf::najdi(slova, "57");
        const auto druha = Pdf::najdi(slova, "59");
        QVERIFY(prvni && druha);
        QCOMPARE(Pdf::radek(slova, prvni->y), QString("57 24751,00 6600,00 1234,56 24751,00 Ing. Novák Jan 17 1234,56"));
        QCOMPARE(Pdf::radek(slova, druha->y), QString("59 12000,00 3000,00 2000,00 12000,00 Dvořák Petr 18 2000,00"));
        if (qEnvironmentVariableIsSet("KELVOR_SHOTS"))
            QFile::copy(pdf, qEnvironmentVariable("KELVOR_SHOTS") + "/zajezd.pdf");
    }
};

QTEST_MAIN(TestTisk)
#include "tst_tisk.moc"
