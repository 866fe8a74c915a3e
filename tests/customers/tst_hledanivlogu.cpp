// A failed statement goes into the log by its shape alone: the customer search, which writes
// what the clerk typed into its text as literals, leaves none of those values there.
#include <QtTest>
#include <QPushButton>
#include <QSqlQuery>
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "ZakazniciTest.h"
#include "customers/frmNajdiZakaznika.h"

// What the clerk searches for, and each of its values as the statement may write it.
static const QStringList Hledani{"Nováková", "Jarmila", "17.03.1971", "715317/4242"};
static const char *const Hodnoty[] = {"715317", "4242", "Nováková", "Jarmila", "1971", "-03-17", "-03-18"};

class tst_hledanivlogu : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataZakazniku> m_d;

    static QStringList &zaznamy()
    {
        static QStringList z;
        return z;
    }
    // The lines of the log that Krok writes and that begin with Zacatek.
    static QStringList log(const QString &Zacatek, const std::function<void()> &Krok)
    {
        zaznamy().clear();
        const QtMessageHandler puvodni =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) { zaznamy() << m; });
        Krok();
        qInstallMessageHandler(puvodni);
        return zaznamy().filter(QRegularExpression("^" + QRegularExpression::escape(Zacatek)));
    }
    static void bezHodnot(const QString &Radek)
    {
        for (const char *hodnota : Hodnoty)
            QVERIFY2(!Radek.contains(QString::fromUtf8(hodnota), Qt::CaseInsensitive), qPrintable(Radek));
    }

private slots:
    void init() { m_d = std::make_unique<DataZakazniku>(); }
    void cleanup() { m_d.reset(); }

    // The search's column renamed on another station: the search fails, the clerk is told, and
    // the log names the statement's columns but holds no name, date or birth number searched for.
    void selhaneHledani()
    {
        ScriptedPrompt p;
        frmNajdiZakaznika f;
        ukaz(f, 0);
        napis(f.txtPrijmeni, Hledani[0]);
        napis(f.txtJmeno, Hledani[1]);
        napis(f.txtNarozeni, Hledani[2]);
        napis(f.txtRCislo, Hledani[3]);
        m_d->databaze.otevri()->Execute("ALTER TABLE F_Zakaz RENAME COLUMN RCislo TO RodneCislo");
        p.answer(Prompt::Ok);
        const QStringList selhani = log("Příkaz databáze selhal", [&] { QTest::mouseClick(f.cmdVyber, Qt::LeftButton); });
        QCOMPARE(p.shown.size(), 1);
        QCOMPARE(selhani.size(), 1);
        QVERIFY2(selhani[0].contains("rcislo", Qt::CaseInsensitive) && selhani[0].contains("datnarozeni", Qt::CaseInsensitive),
                 qPrintable(selhani[0]));
        bezHodnot(selhani[0]);
    }

    // On the server a statement beside a half-read list of the connection is refused: the log
    // holds the search's shape, not its values.
    void odmitnuteHledani()
    {
        if (!TestDatabaze::postgres())
            QSKIP("On SQLite a statement runs beside a half-read list.");
        pridejZakaznika("Nováková", "Jarmila");
        pridejZakaznika("Dvořák", "Petr");
        QSqlQuery otevreny(db().connection());
        otevreny.setForwardOnly(true);
        QVERIFY(otevreny.exec("SELECT inter FROM F_Zakaz"));
        QVERIFY(otevreny.next());
        const QString podminka = PodminkaHledani(Hledani[0], Hledani[1], Hledani[2], Hledani[3]);
        const QStringList odmitnuti = log("Příkaz odmítnut", [&] {
            QVERIFY_THROWS_EXCEPTION(KelvorError, db().OpenRecordset("select inter from F_Zakaz where " + podminka));
        });
        QCOMPARE(odmitnuti.size(), 1);
        QVERIFY2(odmitnuti[0].contains("select inter from F_Zakaz where"), qPrintable(odmitnuti[0]));
        bezHodnot(odmitnuti[0]);
        QVERIFY(otevreny.next());
    }
};

QTEST_MAIN(tst_hledanivlogu)
#include "tst_hledanivlogu.moc"
