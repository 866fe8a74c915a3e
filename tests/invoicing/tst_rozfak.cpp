/*
 * Drives the analyses dialog through its pickers and buttons and checks captions, default period
 * and print parameters. A recorder registered in place of the print form logs each report call as
 * text in one shared list, which the tests compare whole, so both content and order count.
 * Registration runs once; before each test the clock is fixed and the list emptied, and dialogs
 * are created only after that.
 */
#include <QtTest>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include "helpers/Clock.h"
#include "invoicing/RegistraceFakturace.h"
#include "invoicing/frmRozFak.h"
#include "mainwindow/Fakturace.h"
#include "mainwindow/Formulare.h"
#include "ZaznamSestavy.h"

namespace {

// The caller owns the dialog, so it is destroyed when the test function ends. Inter comes out as
// pInter in the contract reports.
std::unique_ptr<frmRozFak> rozbor(Fakturace::Rozbor Druh, int Inter = 0)
{
    auto f = std::make_unique<frmRozFak>();
    f->setRezim(Druh);
    f->setInter(Inter);
    f->show();
    return f;
}

} // namespace

// The analyses dialog: its captions, its period and what each analysis prints.
class TestRozFak : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegistrujFakturaci();
        // The factory builds a new recorder on each call, so the tests read the log through the
        // static volani() and need no pointer to an instance.
        Formulare::Registruj("frmPrint", [] { return new ZaznamSestavy; });
    }
    void init()
    {
        // Qt Test calls init before every data row too. The May 2005 defaults expected below come
        // from this date.
        Clock::setFixed(QDateTime(QDate(2005, 5, 17), QTime(10, 0)));
        // Entries left from an earlier row would precede the new ones and break the whole-list
        // comparisons.
        ZaznamSestavy::volani().clear();
    }
    void cleanup() { Clock::setFixed({}); }

    void registrace() { QVERIFY(Fakturace::LzeRozbor()); }

    void popisky_data()
    {
        QTest::addColumn<int>("funkce");
        QTest::addColumn<QString>("titulek");
        QTest::newRow("0") << 0 << "Rozbor fakturace";
        QTest::newRow("1") << 1 << "Rozbor cestovních smluv dle CK";
        QTest::newRow("2") << 2 << "Rozbor cestovních smluv dle CK";
        QTest::newRow("3") << 3 << "Rozbor nezpracovaných cestovních smluv dle CK";
        QTest::newRow("4") << 4 << "Rozbor nezpracovaných cestovních smluv dle CK";
        // 7 lies outside the analyses 0 to 4 and must give the general caption.
        QTest::newRow("unknown") << 7 << "Rozbory fakturace";
    }
    void popisky()
    {
        QFETCH(int, funkce);
        QFETCH(QString, titulek);
        frmRozFak f;
        // The dialog is never shown here, so the caption has to be right after setFunkce alone.
        f.setFunkce(funkce);
        QCOMPARE(f.windowTitle(), titulek);
    }

    // Opened in May 2005: both pickers on May, both years 2005; the months as listed.
    void obdobi()
    {
        auto f = rozbor(Fakturace::Rozbor::Faktury);
        QCOMPARE(f->comOd->count(), 12);
        QCOMPARE(f->comOd->itemText(0), QString("01 - Leden"));
        QCOMPARE(f->comDo->itemText(11), QString("12 - Prosinec"));
        QCOMPARE(f->comOd->currentText(), QString("05 - Květen"));
        QCOMPARE(f->comDo->currentText(), QString("05 - Květen"));
        QCOMPARE(f->txtOd->value(), 2005);
        QCOMPARE(f->txtDo->value(), 2005);
        QCOMPARE(f->txtOd->minimum(), 1900);
        QCOMPARE(f->txtOd->maximum(), 2099);
    }

    // Printed at once in mode 0, then again with another period: the dialog stays open.
    void faktury()
    {
        auto f = rozbor(Fakturace::Rozbor::Faktury);
        f->cmdTisk->click();
        // Indexes start at zero while months start at one: index 0 with 2004 prints 200401, and
        // index 11 with the untouched year 2005 prints 200512.
        f->comOd->setCurrentIndex(0);
        f->txtOd->setValue(2004);
        f->comDo->setCurrentIndex(11);
        f->cmdTisk->click();
        QCOMPARE(ZaznamSestavy::volani(), (QStringList{"Report rozborfa", "pOd=200505", "pDo=200505", "exec",
                                                 "Report rozborfa", "pOd=200401", "pDo=200512", "exec"}));
        QVERIFY(f->isVisible());
        f->cmdKonec->click();
        QVERIFY(!f->isVisible());
    }

    void smlouvy_data()
    {
        QTest::addColumn<int>("funkce");
        QTest::addColumn<QString>("sablona");
        QTest::addColumn<QString>("zprac");
        QTest::newRow("detailed") << 1 << "rozborsd" << "0";
        QTest::newRow("summary") << 2 << "rozborss" << "0";
        QTest::newRow("not processed, detailed") << 3 << "rozborsd" << "1";
        QTest::newRow("not processed, summary") << 4 << "rozborss" << "1";
    }
    // January to March 2005: the seven parameters in order.
    void smlouvy()
    {
        QFETCH(int, funkce);
        QFETCH(QString, sablona);
        QFETCH(QString, zprac);
        // Only analysis 3 gets a nonzero Inter, so its row shows that the value reaches pInter.
        auto f = rozbor(Fakturace::Rozbor(funkce), funkce == 3 ? 42 : 0);
        // Both years keep the 2005 taken from the clock. Indexes 0 and 2 become months 1 and 3,
        // zero-padded in pObdobi but plain in pOdM and pDoM.
        f->comOd->setCurrentIndex(0);
        f->comDo->setCurrentIndex(2);
        f->cmdTisk->click();
        QCOMPARE(ZaznamSestavy::volani(), (QStringList{"Report " + sablona, "pObdobi=Za období 01/2005 - 03/2005", "pOdM=1",
                                                 "pOdR=2005", "pDoM=3", "pDoR=2005",
                                                 funkce == 3 ? "pInter=42" : "pInter=0", "pZprac=" + zprac, "exec"}));
    }

    void neznamyRozbor()
    {
        frmRozFak f;
        f.setFunkce(7);
        f.cmdTisk->click();
        // Even the "Report" entry must be absent, so an unknown analysis may not open a report at
        // all.
        QVERIFY(ZaznamSestavy::volani().isEmpty());
    }
};

QTEST_MAIN(TestRozFak)
#include "tst_rozfak.moc"
