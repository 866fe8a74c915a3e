#include <QtTest>
#include <QComboBox>
#include <QPushButton>
#include "core/data/Database.h"
#include "invoicing/data/DataFaktury.h"
#include "JinaStanice.h"
#include "KliceNapred.h"
#include "ProstrediFaktury.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"

using Rezim = frmFaktura::Rezim;

// The type a new invoice offers is that of the invoice saved last, whichever station saved it,
// also when the stations take their other record keys ahead in blocks.
class TestTypFaktury : public QObject
{
    Q_OBJECT

    // A new invoice of the type Klavesa ("Z" goods, "S" services) saved at the session's station;
    // the type it offered first.
    static int ulozNovou(Qt::Key Klavesa)
    {
        ScriptedPrompt prompt;
        auto f = otevri(Rezim::Nova);
        const int nabidnuty = f->txtTypFa->currentIndex();
        f->txtTypFa->setFocus();
        QTest::keyClick(f->txtTypFa, Klavesa);
        prompt.answer(Prompt::Ok);
        f->cmdUlozit->click();
        if (prompt.texts() != QStringList{"Změny byly uloženy."})
            qWarning() << "the invoice was not saved:" << prompt.texts();
        return nabidnuty;
    }

private slots:
    void typPosledniUlozene()
    {
        Prostredi p;
        JinaStanice pc2(p.databaze);
        KliceNapred(p.databaze, db());
        pc2([&] { KliceNapred(p.databaze, db()); });
        if (TestDatabaze::postgres())
            QVERIFY(db().Napred().konec > db().Napred().dalsi);

        // PC2 saves one of goods; PC1, with a contract's key from its block between, one of services.
        QCOMPARE(pc2([] { return ulozNovou(Qt::Key_Z); }), 1);
        NoveInter(db());
        QCOMPARE(ulozNovou(Qt::Key_S), 0);
        QCOMPARE(db().Scalar("select count(*) from F_VyfA").toInt(), 2);
        // Each station offers the services of PC1's, saved last.
        QCOMPARE(TypPosledniFaktury(db()), QString("S"));
        pc2([] {
            auto f = otevri(Rezim::Nova);
            QCOMPARE(f->txtTypFa->currentIndex(), 1);
        });
        auto f = otevri(Rezim::Nova);
        QCOMPARE(f->txtTypFa->currentIndex(), 1);
    }
};

QTEST_MAIN(TestTypFaktury)
#include "tst_typfaktury.moc"
