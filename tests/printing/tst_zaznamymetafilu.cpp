#include <QtTest>
#include "printing/dekoder/ZaznamyMetafilu.h"
#include "Bajty.h"

using Druh = ZaznamyMetafilu::Druh;

// The walk over a metafile's records, which every check before a converter and the text
// decoder take: however a record's size lies, it stops and reads nothing outside the bytes.
namespace {

// The header of a WMF on disk (no placeable header before it): its records start at 18.
QByteArray hlavickaWmf()
{
    Bajty h;
    h.w16(1).w16(9).w16(0x0300).w32(0).w16(0).w32(0).w16(0);
    return h.b;
}

} // namespace

class TestZaznamyMetafilu : public QObject
{
    Q_OBJECT

private slots:
    // Each file is given as a part of larger bytes whose rest (za) holds what a walk reaching
    // past the end would take for the closing record.
    void prochazka_data()
    {
        QTest::addColumn<Druh>("druh");
        QTest::addColumn<QByteArray>("bajty");
        QTest::addColumn<QByteArray>("za");
        QTest::addColumn<QList<int>>("typy");
        QTest::addColumn<bool>("cely");

        const QByteArray wmf = hlavickaWmf();
        const QByteArray polygon = Bajty().w32(4).w16(0x0324).w16(0).b;   // 4 words, no points
        const QByteArray konecWmf = Bajty().w32(3).w16(0).b;
        QTest::newRow("WMF celý") << Druh::Wmf << wmf + polygon + konecWmf << QByteArray() << QList<int>{0x0324, 0} << true;
        QTest::newRow("WMF po závěrečném nic") << Druh::Wmf << wmf + konecWmf + polygon << QByteArray() << QList<int>{0}
                                                 << true;
        QTest::newRow("WMF velikost 0") << Druh::Wmf << wmf + Bajty().w32(0).w16(0x0324).b + konecWmf << QByteArray()
                                          << QList<int>{} << false;
        QTest::newRow("WMF velikost za koncem") << Druh::Wmf << wmf + Bajty().w32(6).w16(0x0324).b
                                                  << QByteArray(6, '\0') + konecWmf << QList<int>{} << false;
        QTest::newRow("WMF useknutá hlavička záznamu") << Druh::Wmf << wmf + polygon + Bajty().w32(3).b
                                                         << Bajty().w16(0).b << QList<int>{0x0324} << false;
        QTest::newRow("WMF bez hlavičky") << Druh::Wmf << wmf.left(10) << wmf.mid(10) + konecWmf << QList<int>{}
                                            << false;

        const QByteArray hlavicka = Bajty().w32(1).w32(16).w32(0).w32(0).b;
        const QByteArray konecEmf = Bajty().w32(14).w32(20).w32(0).w32(16).w32(20).b;
        QTest::newRow("EMF celý") << Druh::Emf << hlavicka + konecEmf << QByteArray() << QList<int>{1, 14} << true;
        QTest::newRow("EMF velikost 0") << Druh::Emf << Bajty().w32(1).w32(0).b + konecEmf << QByteArray()
                                          << QList<int>{} << false;
        QTest::newRow("EMF velikost menší než hlavička") << Druh::Emf << Bajty().w32(1).w32(4).w32(14).w32(8).b
                                                           << QByteArray() << QList<int>{} << false;
        QTest::newRow("EMF lichá velikost") << Druh::Emf << Bajty().w32(1).w32(10).w16(0).b + konecEmf << QByteArray()
                                              << QList<int>{} << false;
        QTest::newRow("EMF velikost za koncem") << Druh::Emf << Bajty().w32(1).w32(28).b
                                                  << QByteArray(8, '\0') + konecEmf << QList<int>{} << false;
        QTest::newRow("EMF useknutá hlavička záznamu") << Druh::Emf << hlavicka + Bajty().w32(14).b
                                                         << Bajty().w32(8).b << QList<int>{1} << false;
    }
    void prochazka()
    {
        QFETCH(Druh, druh);
        QFETCH(QByteArray, bajty);
        QFETCH(QByteArray, za);
        QFETCH(QList<int>, typy);
        QFETCH(bool, cely);

        const QByteArray vse = bajty + za;
        const QByteArray soubor = QByteArray::fromRawData(vse.constData(), bajty.size());
        QList<int> prosle;
        bool zaverecny = false;
        for (const ZaznamMetafilu &z : ZaznamyMetafilu(soubor, druh)) {
            QVERIFY(z.zacatek >= 0 && z.zacatek + z.velikost() <= soubor.size());
            prosle.append(int(z.typ));
            QVERIFY(prosle.size() <= typy.size());   // not round and round one record
            zaverecny = z.zaverecny;
        }
        QCOMPARE(prosle, typy);
        QCOMPARE(zaverecny, cely);
    }
};

QTEST_MAIN(TestZaznamyMetafilu)
#include "tst_zaznamymetafilu.moc"
