#include <QtTest>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include "core/data/Castky.h"
#include "contracts/data/DataSmlouvy.h"
#include "DruhaStanice.h"
#include "core/data/Nastaveni.h"
#include "ScriptedPrompt.h"
#include "Smlouvy.h"
#include "TestDatabaze.h"
#include "contracts/frmPoznamkaSmlouvy.h"
#include "contracts/frmSmlouvy.h"

// The analyses by partner agency, as a recording stand-in.
class Rozbor : public QDialog, public FormFunkce, public FormRozbor
{
public:
    void setFunkce(int Funkce) override { volani() << QString("Funkce %1").arg(Funkce); }
    void setInter(int Inter) override { volani() << QString("Inter %1").arg(Inter); }
    int exec() override
    {
        volani() << "exec";
        return Accepted;
    }
};

// The contract overview with its cancellation, and the contract print settings.
class TestSmlouvy : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataSmluv> m_d;

    static QVariant hodnota(const QString &sql, const QVariantList &p = {}) { return db().Scalar(sql, p); }

    static QStringList radky(const QString &sql) { return ::radky(db(), sql); }

    // Contracts Od.. of tour Zajezd, one traveller each.
    static void smlouvy(int Od, int Pocet, int Zajezd, int Internet = 0)
    {
        db().Execute("insert into K_Smlouva (Inter, Ident, InterZ, InterZak, Internet, VS) "
                     "with recursive n(i) as (select cast(? as integer) union all select i + 1 from n where i < ?) "
                     "select i, i, ?, 12, ?, '' from n",
                     {Od, Od + Pocet - 1, Zajezd, Internet});
    }

    static std::unique_ptr<frmSmlouvy> prehled(int Funkce, int Zajezd = 0)
    {
        auto f = std::make_unique<frmSmlouvy>();
        f->setFunkce(Funkce);
        f->setZajezd(Zajezd);
        f->show();
        return f;
    }

private slots:
    void init() { m_d = std::make_unique<DataSmluv>(); }
    void cleanup() { m_d.reset(); }

    // One row per contract; a contract whose tour is gone keeps its row.
    void radek()
    {
        db().Execute("update K_Smlouva set Cena=null where Inter=501");
        auto f = prehled(1);
        QCOMPARE(f->PEdit->Rows(), 4);
        QStringList r;
        for (int c = 0; c < frmSmlouvy::PocetSloupcu; ++c)
            r << f->PEdit->TMatrix(1, c);
        QCOMPARE(r, (QStringList{"500", "57", "", "IT", "IT-01", "Řím a Florencie", "01.07.2025", "08.07.2025",
                                 CastkaNaText(Currency::fromUnits(24751)), "ALFA", "Novák", "Jan", "800101/1234"}));
        QCOMPARE(f->PEdit->TMatrix(2, frmSmlouvy::Nazev), "");
        QCOMPARE(f->PEdit->TMatrix(2, frmSmlouvy::Cena), CastkaNaText(Currency()));
        QCOMPARE(f->windowTitle(), "Přehled cestovních smluv");
    }

    // Up to 1000 contracts are all listed; more are cut to the tours of this year on.
    void orez_data()
    {
        QTest::addColumn<int>("funkce");
        QTest::addColumn<int>("pridat");
        QTest::addColumn<QStringList>("smlouvy");
        QTest::addColumn<QString>("stitek");
        QTest::addColumn<int>("vsech");   // after the selection is cancelled
        const QString vyber = "Výběr pro:  Do>=1.1.2025";
        QTest::newRow("1000") << 1 << 997 << QStringList() << QString() << 1000;
        QTest::newRow("1001") << 1 << 998 << QStringList{"500", "502"} << vyber << 1001;
        // Web contracts: 1001 of them, 502 not among them.
        QTest::newRow("web 1001") << 2 << 1000 << QStringList{"500"} << vyber << 1001;
    }
    void orez()
    {
        QFETCH(int, funkce);
        QFETCH(int, pridat);
        smlouvy(1000, pridat, 102, funkce == 2);
        if (funkce == 2)
            db().Execute("update K_Smlouva set Internet=1 where Inter=500");
        auto f = prehled(funkce);
        QFETCH(QStringList, smlouvy);
        QFETCH(QString, stitek);
        if (smlouvy.isEmpty())
            QCOMPARE(f->PEdit->Rows() - 1, 1000);
        else
            QCOMPARE(sloupec(f->PEdit, frmSmlouvy::Inter), smlouvy);
        QCOMPARE(f->PEdit->WhereText(), stitek);
        // Cancelling the selection lists all contracts of the mode.
        QString zadna;
        emit f->PEdit->Vybrano(zadna);
        QFETCH(int, vsech);
        QCOMPARE(f->PEdit->Rows() - 1, vsech);
        QCOMPARE(f->PEdit->WhereText(), QString());
    }

    // A selection searches all contracts of the mode; one that matches nothing changes nothing.
    void vyber()
    {
        auto f = prehled(1, 100);
        QCOMPARE(sloupec(f->PEdit, frmSmlouvy::Inter), (QStringList{"500", "502"}));
        QString podminka = "K_Smlouva.ident = 58";
        emit f->PEdit->Vybrano(podminka);
        QCOMPARE(sloupec(f->PEdit, frmSmlouvy::Inter), QStringList{"501"});
        QString nic = "K_Smlouva.ident = 4242";
        emit f->PEdit->Vybrano(nic);
        QCOMPARE(nic, QString());
        QCOMPARE(sloupec(f->PEdit, frmSmlouvy::Inter), QStringList{"501"});
        QString zadna;
        emit f->PEdit->Vybrano(zadna);
        QCOMPARE(sloupec(f->PEdit, frmSmlouvy::Inter), (QStringList{"500", "502"}));
        // Another tour asked of the open overview lists its contracts.
        f->setZajezd(999);
        QCOMPARE(sloupec(f->PEdit, frmSmlouvy::Inter), QStringList{"501"});
    }

    // A re-read keeps the sort the user chose and the current contract.
    void trideni()
    {
        auto f = prehled(1);
        f->PEdit->setSortCol(false, frmSmlouvy::Smlouva);
        f->PEdit->SortFlg();
        QCOMPARE(sloupec(f->PEdit, frmSmlouvy::Inter), (QStringList{"502", "501", "500"}));
        f->PEdit->setRow(2);
        f->PEdit->setCol(frmSmlouvy::Nazev);
        db().Execute("update K_Smlouva set Ident=1 where Inter=502");
        f->cmdRef->click();
        QCOMPARE(sloupec(f->PEdit, frmSmlouvy::Inter), (QStringList{"501", "500", "502"}));
        QCOMPARE(f->PEdit->TMatrix(f->PEdit->Row(), frmSmlouvy::Inter), "501");
        QCOMPARE(f->PEdit->Col(), int(frmSmlouvy::Nazev));
    }

    // The cancellation: contract, travellers and items go, their beds on the tour are freed
    // and the tour recounted; nothing else changes.
    void zruseni()
    {
        ScriptedPrompt p;
        db().Execute("insert into K_Ubytovani (InterKat, Ubytovani, InterZak) values (100, 'Hotel', 10), "
                     "(100, 'Hotel', 11), (100, 'Hotel', 12), (200, 'Jadran', 10)");
        auto f = prehled(1);
        f->PEdit->setRow(1);
        p.answer(Prompt::No);
        f->PEdit_Record(2);
        QCOMPARE(p.texts(), QStringList{"Zrušit smlouvu 57?"});
        QCOMPARE(p.shown.first().icon, Prompt::Exclamation);
        QCOMPARE(f->PEdit->Rows(), 4);
        p.clear();
        p.answer(Prompt::Yes);
        f->PEdit_Record(2);
        QCOMPARE(p.texts(), QStringList{"Zrušit smlouvu 57?"});
        for (const char *t : {"K_Smlouva", "K_SmlouvaCestujici", "K_SmlouvaCeny", "K_SmlouvaSlevy"})
            QCOMPARE(hodnota(QString("select count(*) from %1 where Inter=500").arg(t)).toInt(), 0);
        QCOMPARE(radky("select InterKat, InterZak from K_Ubytovani order by InterKat, InterZak"),
                 (QStringList{"100 0", "100 0", "100 12", "200 10"}));
        QCOMPARE(radky("select Inter, Obsazeno, Volne from K_Katalog where Inter in (100, 200) order by Inter"),
                 (QStringList{"100 1 39", "200 0 45"}));
        QCOMPARE(sloupec(f->PEdit, frmSmlouvy::Inter), (QStringList{"501", "502"}));
        QCOMPARE(hodnota("select count(*) from S_Kont where AplKod='500'").toInt(), 0);

        // A contract gone meanwhile: the message, and the list read again.
        db().Execute("delete from K_Smlouva where Inter=502");
        f->PEdit->setRow(2);
        p.clear();
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        f->PEdit_Record(2);
        QCOMPARE(p.texts(), (QStringList{"Zrušit smlouvu 59?", "Smlouva již v databázi není."}));
        QCOMPARE(sloupec(f->PEdit, frmSmlouvy::Inter), QStringList{"501"});
    }

    // A failure undoes the whole cancellation.
    void zruseniChyba()
    {
        ScriptedPrompt p;
        db().Execute("insert into K_Ubytovani (InterKat, Ubytovani, InterZak) values (100, 'Hotel', 10)");
        auto f = prehled(1);
        db().Execute("drop table K_SmlouvaSlevy");
        f->PEdit->setRow(1);
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        f->PEdit_Record(2);
        QCOMPARE(p.texts().size(), 2);
        QVERIFY(p.texts().last().startsWith("Smlouvu se nepodařilo zrušit.\n"));
        QCOMPARE(hodnota("select count(*) from K_Smlouva where Inter=500").toInt(), 1);
        QCOMPARE(hodnota("select count(*) from K_SmlouvaCestujici where Inter=500").toInt(), 2);
        QCOMPARE(hodnota("select count(*) from K_SmlouvaCeny where Inter=500").toInt(), 3);
        QCOMPARE(radky("select InterZak from K_Ubytovani"), QStringList{"10"});
        QCOMPARE(radky("select Obsazeno, Volne from K_Katalog where Inter=100"), QStringList{"3 37"});
        QCOMPARE(hodnota("select count(*) from S_Kont where AplKod='500'").toInt(), 0);
    }

    // A contract that another station edits is not cancelled.
    void zruseniZamcene()
    {
        DruhaStanice druha(m_d->databaze, "PC2", "eva", "500", "Aktualizace smlouvy");
        QVERIFY(druha.ok());
        ScriptedPrompt p;
        auto f = prehled(1);
        f->PEdit->setRow(1);
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        f->PEdit_Record(2);
        QCOMPARE(p.texts().size(), 2);
        QVERIFY(p.texts().last().startsWith("S touto funkcí již pracuje uživatel"));
        QCOMPARE(hodnota("select count(*) from K_Smlouva where Inter=500").toInt(), 1);
        QCOMPARE(radky("select Obsazeno from K_Katalog where Inter=100"), QStringList{"3"});
    }

    // An empty list: the record menu says so and nothing opens.
    void prazdny()
    {
        ScriptedPrompt p;
        auto f = prehled(2);
        QCOMPARE(f->PEdit->Rows(), 1);
        p.answer(Prompt::Ok);
        f->PEdit_Record(0);
        QCOMPARE(p.texts(), QStringList{"Není navedena žádná smlouva"});
        QCOMPARE(p.shown.first().icon, Prompt::Information);
    }

    // The analyses: disabled until registered; the mode and the tour handed on.
    void tisk()
    {
        {
            auto f = prehled(1);
            QVERIFY(!f->cmdTiskP->isEnabled());
        }
        Formulare::Registruj("frmRozFak", [] { return new Rozbor; });
        volani().clear();
        auto f = prehled(1);
        QVERIFY(f->cmdTiskP->isEnabled());
        f->Popup_TiskSml->findChild<QAction *>("PopTi_SmlSou")->trigger();
        auto g = prehled(2, 100);
        g->Popup_TiskSml->findChild<QAction *>("PopTi_SmlDet")->trigger();
        QCOMPARE(volani(), (QStringList{"Funkce 2", "Inter 0", "exec", "Funkce 3", "Inter 100", "exec"}));
    }

    // The print settings: stored as typed (apostrophes, empty texts), the issuer trimmed.
    void poznamka()
    {
        ScriptedPrompt p;
        db().Execute("update S_Param set SmlouvaPoznamka=null, Logo='/img/logo.bmp'");
        UlozNastaveni("SmlouvuVystavil", "Jana");
        {
            frmPoznamkaSmlouvy f;
            f.show();
            QCOMPARE(f.txt->toPlainText(), "");
            QCOMPARE(f.txtLogo->text(), "/img/logo.bmp");
            QCOMPARE(f.txtVystavil->text(), "Jana");
            // The issuer alone is no change: closing asks nothing and keeps the old name.
            f.txtVystavil->setText("Petr");
            f.cmdKonec->click();
            QVERIFY(!f.isVisible());
            QCOMPARE(NactiNastaveni("SmlouvuVystavil"), "Jana");
        }
        frmPoznamkaSmlouvy f;
        f.show();
        f.txt->setPlainText("Cestovní kancelář 'Kelvor' ručí.");
        // A cancelled file dialog keeps the path.
        p.cancelInput();
        f.cmdLogo->click();
        QCOMPARE(f.txtLogo->text(), "/img/logo.bmp");
        f.txtLogo->selectAll();
        QTest::keyClick(f.txtLogo, Qt::Key_Delete);
        f.txtVystavil->setText("  Petr Malý ");
        f.cmdOK->click();
        QVERIFY(!f.isVisible());
        QCOMPARE(radky("select SmlouvaPoznamka, coalesce(Logo, 'NULL') from S_Param"),
                 QStringList{"Cestovní kancelář 'Kelvor' ručí. "});
        QCOMPARE(NactiNastaveni("SmlouvuVystavil"), "Petr Malý");
        QVERIFY(p.unexpected.isEmpty());
    }

    // The note saved as stored while not changed (saved on OK all the same): its CR LF, lone CR,
    // U+2028, no-break space and tab, which the box shows otherwise, and a NULL. Typed into,
    // only what was typed or selected over differs; the rest keeps what it held.
    void poznamkaJakoUlozena_data()
    {
        QTest::addColumn<QString>("ulozeno");       // null: NULL
        QTest::addColumn<QStringList>("upravy");    // "from-to:typed" over the box's text, last first; "\n": Enter
        QTest::addColumn<QString>("ocekavano");
        const QString t = QString::fromUtf8("a\r\nb\u2028c\u00a0d\re\t ");   // shown as "a\nb\nc d\ne\t "
        QTest::newRow("unchanged") << t << QStringList() << t;
        QTest::newRow("NULL unchanged") << QString() << QStringList() << QString();
        QTest::newRow("typed at the end") << t << QStringList{"11-11:X"} << t + "X";
        QTest::newRow("typed at the start") << t << QStringList{"0-0:X"} << "X" + t;
        QTest::newRow("typed at both ends") << t << QStringList{"11-11:Y", "0-0:X"} << "X" + t + "Y";
        QTest::newRow("typed after CR LF") << t << QStringList{"2-2:X"}
                                           << QString::fromUtf8("a\r\nXb\u2028c\u00a0d\re\t ");
        QTest::newRow("Enter typed") << t << QStringList{"5-5:\n"}
                                     << QString::fromUtf8("a\r\nb\u2028c\n\u00a0d\re\t ");
        QTest::newRow("over a separator") << t << QStringList{"2-5:Y"} << QString::fromUtf8("a\r\nY\u00a0d\re\t ");
        QTest::newRow("two places apart") << t << QStringList{"8-9:Z", "1-2:"}
                                          << QString::fromUtf8("ab\u2028c\u00a0d\rZ\t ");
        QTest::newRow("all replaced") << t << QStringList{"0-11:Z"} << "Z";
        const QString emoji = QString::fromUtf8("\U0001F600\r\n\U0001F600");
        QTest::newRow("after an emoji") << emoji << QStringList{"5-5:X"} << emoji + "X";
        QTest::newRow("typed into NULL") << QString() << QStringList{"0-0:X"} << "X";
    }
    void poznamkaJakoUlozena()
    {
        QFETCH(QString, ulozeno);
        QFETCH(QStringList, upravy);
        QFETCH(QString, ocekavano);
        db().Execute("update S_Param set SmlouvaPoznamka=?", {ulozeno.isNull() ? QVariant() : QVariant(ulozeno)});
        ScriptedPrompt p;
        frmPoznamkaSmlouvy f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.txt->setFocus();
        for (const QString &u : upravy) {
            QTextCursor c = f.txt->textCursor();
            c.setPosition(u.section(':', 0, 0).section('-', 0, 0).toInt());
            c.setPosition(u.section(':', 0, 0).section('-', 1, 1).toInt(), QTextCursor::KeepAnchor);
            f.txt->setTextCursor(c);
            if (c.hasSelection())
                QTest::keyClick(f.txt, Qt::Key_Delete);
            for (const QChar z : u.section(':', 1)) {
                if (z == u'\n')
                    QTest::keyClick(f.txt, Qt::Key_Return);
                else
                    QTest::keyClick(f.txt, z.toLatin1());
            }
        }
        QTest::keyClick(f.txt, 'o', Qt::AltModifier);
        QTRY_VERIFY(!f.isVisible());
        const QVariant v = hodnota("select SmlouvaPoznamka from S_Param");
        QCOMPARE(v.isNull(), ocekavano.isNull());
        QCOMPARE(v.toString(), ocekavano);
        QVERIFY(p.shown.isEmpty());
    }

    // Print settings that could not be read leave nothing to save: the stored ones stay.
    void poznamkaNenactena()
    {
        ScriptedPrompt p;
        db().Execute("update S_Param set SmlouvaPoznamka='Ručíme.', Logo='/img/logo.bmp'");
        db().Execute("alter table S_Param rename column Logo to LogoX");
        frmPoznamkaSmlouvy f;
        p.answer(Prompt::Ok);
        f.show();
        QCOMPARE(p.texts().size(), 1);
        QCOMPARE(p.shown.first().icon, Prompt::Critical);
        db().Execute("alter table S_Param rename column LogoX to Logo");
        f.cmdUlozit->click();
        f.cmdOK->click();
        QVERIFY(f.isVisible());
        QCOMPARE(radky("select SmlouvaPoznamka, Logo from S_Param"), QStringList{"Ručíme. /img/logo.bmp"});
        f.cmdKonec->click();
        QVERIFY(!f.isVisible());
    }

    // A logo path too long for its column is refused, the form keeps it.
    void dlouheLogo()
    {
        ScriptedPrompt p;
        frmPoznamkaSmlouvy f;
        f.show();
        f.txtLogo->setText(QString(101, 'a'));
        emit f.txtLogo->textEdited(f.txtLogo->text());   // as typed
        p.answer(Prompt::Ok);
        f.cmdOK->click();
        QCOMPARE(p.texts(), QStringList{"Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.\n"
                                        "Cesta k logu může mít nejvýše 100 znaků."});
        QVERIFY(f.isVisible());
        QCOMPARE(f.txtLogo->text().size(), 101);
        QCOMPARE(hodnota("select Logo from S_Param").toString().size() <= 100, true);
        p.answer(Prompt::Yes);
        f.cmdKonec->click();
    }
};

KELVOR_TEST_MAIN(TestSmlouvy)
#include "tst_smlouvy.moc"
