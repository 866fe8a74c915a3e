// A list's entry as a form's save takes it: the clerk's pick is written once it differs from the
// entry the list showed when it was watched or last saved.
#include <QtTest>
#include <QComboBox>
#include "core/data/ZmenyRadku.h"
#include "gridcontrol/PuvodniTexty.h"

class tst_puvodnitexty : public QObject
{
    Q_OBJECT

    // What a save of the list's row writes of its column, then the save done.
    static QVariant ulozeni(PuvodniTexty &Pole, const QComboBox &Box)
    {
        ZmenyRadku z("K_Smlouva", "Inter", 1);
        Pole.Zapis(z, &Box, Box.currentText());
        Pole.Ulozeno();
        return z.Hodnota("CK");
    }

private slots:
    // Picked, saved, picked back, saved: the second save stores the pick back to the entry shown
    // when loaded, since the first save stored another; the entry a save stored, picked again,
    // is no edit.
    void vyberZpetPoUlozeni()
    {
        QComboBox ck;
        ck.addItems({"ALFA", "BETA"});
        PuvodniTexty pole;
        pole.Sleduj(&ck, "CK");
        QTest::keyClick(&ck, Qt::Key_Down);
        QCOMPARE(ck.currentText(), QString("BETA"));
        QCOMPARE(ulozeni(pole, ck), QVariant("BETA"));
        QTest::keyClick(&ck, Qt::Key_Up);
        QCOMPARE(ck.currentText(), QString("ALFA"));
        QVERIFY(pole.Upraveno(&ck));
        QCOMPARE(ulozeni(pole, ck), QVariant("ALFA"));
        QTest::keyClick(&ck, Qt::Key_Down);
        QTest::keyClick(&ck, Qt::Key_Up);
        QVERIFY(!pole.Upraveno(&ck));
        QCOMPARE(ulozeni(pole, ck), QVariant());
    }
};

QTEST_MAIN(tst_puvodnitexty)
#include "tst_puvodnitexty.moc"
