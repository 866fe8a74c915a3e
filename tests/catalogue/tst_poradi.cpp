// The catalogue's lists of accommodation names and of a tour's pictures: rows of one key come in
// one order on both engines, whatever order they were written in.
#include <QtTest>
#include "TestDatabaze.h"
#include "catalogue/data/ObrazkyKatalogu.h"
#include "catalogue/data/Zajezd.h"
#include "helpers/Lib.h"

class TestPoradi : public QObject
{
    Q_OBJECT

private slots:
    // Names equal but for case follow in the order of their characters' codes, capitals first
    // (the server's collation puts small letters first); a missing name comes first. On SQLite
    // a grouping hands the names over in that order anyway: the server's rows show the fault.
    void nazvyUbytovani()
    {
        TestDatabaze t(TestDatabaze::Tabulky);
        Database &d = t.d();
        const QVariantList nazvy = {"hotel", "Chata", "Hotel", Null(), "Astra", "HOTEL"};
        for (int i = 0; i < nazvy.size(); ++i) {
            d.Execute("insert into F_Ubytovani (InterStat, Tridit, Ubytovani) values (7, ?, ?)", {i + 1, nazvy[i]});
            d.Execute("insert into K_Ubytovani (InterKat, Ubytovani, Tridit) values (9, ?, ?)", {nazvy[i], i + 1});
        }
        const QStringList cesky = {"", "Astra", "HOTEL", "Hotel", "hotel", "Chata"};
        QCOMPARE(UbytovaniStatu(d, 7), cesky);
        QCOMPARE(UbytovaniSLuzky(d, 9), cesky);
    }

    // The table of pictures has no key: pictures of one place come by name on both engines,
    // neither in the order written nor in its reverse.
    void obrazkyJednohoMista()
    {
        TestDatabaze t(TestDatabaze::Tabulky);
        Database &d = t.d();
        const std::pair<int, const char *> obrazky[] = {{2, "a.jpg"}, {1, "b.jpg"}, {1, "c.jpg"}, {1, "a.jpg"}};
        for (const auto &[poradi, soubor] : obrazky)
            d.Execute("insert into K_Images (Inter, Poradi, PoradiX, PictureName) values (5, ?, ?, ?)",
                      {poradi, poradi, soubor});
        QStringList seznam;
        for (const ObrazekVlastnika &o : NactiObrazky(d, 5, 1, 2))
            seznam << QString::number(o.Poradi) + " " + o.PictureName;
        QCOMPARE(seznam, (QStringList{"1 a.jpg", "1 b.jpg", "1 c.jpg", "2 a.jpg"}));
    }
};

QTEST_MAIN(TestPoradi)
#include "tst_poradi.moc"
