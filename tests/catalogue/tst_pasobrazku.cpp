#include <QtTest>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyle>
#include "core/data/Database.h"
#include "gridcontrol/KelvorEdit.h"
#include "mainwindow/Registr.h"
#include "BezChyby.h"
#include "SouboryObrazku.h"
#include "helpers/Prompt.h"
#include "catalogue/data/ObrazkyKatalogu.h"
#include "catalogue/PasObrazku.h"
#include "printing/KresbaNahledu.h"
#include "Metafily.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "TestDatabaze.h"
#include "catalogue/frmNahledy.h"
#include "catalogue/frmPopisKatalogu.h"
#include "catalogue/frmStaty.h"

constexpr int Zajezd = 700, Prazdny = 701;

// A catalogue window with the grid of two tours and the strip below it.
struct OknoKatalogu
{
    QWidget okno;
    KelvorEdit *PEdit;
    PasObrazku *pas;
    bool upravy = true;

    OknoKatalogu()
    {
        okno.setObjectName("frmKatalog");
        okno.setWindowTitle("Katalog zájezdů");
        okno.resize(900, 400);
        PEdit = new KelvorEdit(&okno);
        PEdit->setObjectName("PEdit");
        PEdit->setGeometry(0, 0, 900, 250);
        PEdit->setEdited(2);
        PEdit->setFreezeRows(1);
        PEdit->setRows(1);
        PEdit->setCols(5);
        PEdit->SetCol(0, "Inter", 0, "S", "K_Katalog.inter", "N", 0, "", false, false, false);
        PEdit->SetCol(1, "Stát", 600, "L", "K_Katalog.stat", "C", 3);
        PEdit->SetCol(2, "Kód", 800, "L", "K_Katalog.ident", "C", 10);
        PEdit->SetCol(3, "Název", 3000, "L", "K_Katalog.nazev", "C", 65);
        PEdit->SetCol(4, "Update", 0, "S", "Update", "C", 0, "", false, false, false);
        PEdit->AddData(QString("%1\tHR\tHR01\tMakarska\tX").arg(Zajezd));
        PEdit->AddData(QString("%1\tCZ\tCZ01\tŠumava\tX").arg(Prazdny));
        pas = new PasObrazku(PEdit, PasObrazku::Katalog, &okno);
        pas->move(0, 260);
        pas->chkPic->move(0, 380);
        pas->setUpravy([this] { return upravy; });
        okno.show();
        PEdit->setRow(1);
        pas->Nacti();
        dokresli();
    }
    QString tag(int k) const { return pas->img[k]->property("Tag").toString(); }
    QStringList tagy() const
    {
        QStringList t;
        for (int k = 0; k < PasObrazku::Ramu; ++k)
            t << tag(k);
        return t;
    }
    // The visible stepping buttons, as their captions.
    QString tlacitka() const
    {
        QStringList b;
        for (QPushButton *t : {pas->cmdPrvni, pas->cmdZpet, pas->cmdVpred, pas->cmdPosledni})
            if (t->isVisibleTo(pas))
                b << t->text();
        return b.join(' ');
    }
    void klik(int k, Qt::MouseButton tlacitko = Qt::LeftButton)
    {
        QTest::mousePress(pas->img[k], tlacitko, {}, QPoint(20, 20));
    }
    // The menu's item chosen by the pointer's height in the list.
    void vyber(int polozka)
    {
        const int y[] = {5, 22, 40};
        QTest::mouseMove(pas->lst->viewport(), QPoint(10, y[polozka]));
        QTest::mousePress(pas->lst->viewport(), Qt::LeftButton, {}, QPoint(10, y[polozka]));
    }
};

class TestPasObrazku : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabaze> m_t;

    // The owner's pictures "n:Poradi:PoradiX" in their order.
    static QStringList radky(int inter = Zajezd)
    {
        QStringList r;
        QSqlQuery q = db().OpenRecordset("select picturename, poradi, poradix from K_Images where inter=" +
                                         QString::number(inter) + " order by poradi");
        while (q.next())
            r << q.value(0).toString() + ":" + q.value(1).toString() + ":" + q.value(2).toString();
        return r;
    }
    // Pictures p1.png ... pN.png of the tour, files and rows.
    void obrazky(int n)
    {
        for (int i = 1; i <= n; ++i) {
            obrazekDoImg(m_t->slozka().path(), QString("p%1.png").arg(i));
            db().Execute("insert into K_Images (inter, poradi, poradix, picturename, popis) values (?, ?, ?, ?, '')",
                         {Zajezd, i, i, QString("p%1.png").arg(i)});
        }
    }
    static QStringList ocekavane(const QStringList &nazvy)
    {
        QStringList r;
        for (int i = 0; i < nazvy.size(); ++i)
            r << QString("%1:%2:%2").arg(nazvy[i]).arg(i + 1);
        return r;
    }

private slots:
    void init()
    {
        m_t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        m_t->nastavJakoDb();
        App::SelectedPicture.clear();
    }
    void cleanup() { m_t.reset(); }

    // Every change keeps the positions 1 to N without gaps and PoradiX equal to Poradi.
    void precislovani_data()
    {
        QTest::addColumn<QString>("akce");
        QTest::addColumn<int>("poradi");
        QTest::addColumn<QStringList>("nazvy");
        QTest::newRow("přidat na začátek") << "P" << 0 << QStringList{"n", "p1", "p2", "p3", "p4", "p5", "p6"};
        QTest::newRow("přidat za 2") << "P" << 2 << QStringList{"p1", "p2", "n", "p3", "p4", "p5", "p6"};
        QTest::newRow("přidat za poslední") << "P" << 6 << QStringList{"p1", "p2", "p3", "p4", "p5", "p6", "n"};
        QTest::newRow("smazat 3") << "S" << 3 << QStringList{"p1", "p2", "p4", "p5", "p6"};
        QTest::newRow("změnit 4") << "Z" << 4 << QStringList{"p1", "p2", "p3", "n", "p5", "p6"};
    }
    void precislovani()
    {
        QFETCH(QString, akce);
        QFETCH(int, poradi);
        QFETCH(QStringList, nazvy);
        for (QString &n : nazvy)
            if (n != "n")
                n += ".png";
        obrazky(6);
        db().Execute("insert into K_Images (inter, poradi, poradix, picturename, popis) values (?, 1, 1, 'cizi', '')",
                     {Prazdny});
        if (akce == "P")
            BEZ_CHYBY(PridejObrazek(db(), Zajezd, poradi, "n"));
        else if (akce == "S")
            BEZ_CHYBY(SmazObrazek(db(), Zajezd, poradi));
        else
            BEZ_CHYBY(ZmenObrazek(db(), Zajezd, poradi, "n"));
        QCOMPARE(radky(), ocekavane(nazvy));
        QCOMPARE(radky(Prazdny), QStringList{"cizi:1:1"});
    }

    // Positions are bytes: the 256th picture is refused, nothing changes.
    void nejvice255()
    {
        for (int i = 1; i <= MaxObrazku; ++i)
            db().Execute("insert into K_Images (inter, poradi, poradix, picturename, popis) values (?, ?, ?, 'x', '')",
                         {Zajezd, i, i});
        try {
            PridejObrazek(db(), Zajezd, 0, "n");
            QFAIL("added");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, QString("K jednomu záznamu lze přiřadit nejvýše 255 obrázků."));
        }
        QCOMPARE(PocetObrazku(db(), Zajezd), MaxObrazku);
        QCOMPARE(db().Scalar("select count(*) from K_Images where picturename='n'").toInt(), 0);
    }

    // Only a plain file name of "img" is opened.
    void nazvySouboru()
    {
        QVERIFY(SouborObrazku("a.jpg").endsWith("/img/a.jpg"));
        for (const char *n : {"", "../VexData.mdb", "..", "a/b.jpg", "a\\b.jpg", "/etc/passwd"})
            QVERIFY2(SouborObrazku(n).isEmpty(), n);
    }

    // The frames and buttons while stepping through 4, 5 and 12 pictures.
    void krokovani()
    {
        obrazky(4);
        {
            OknoKatalogu k;
            QCOMPARE(k.tagy(), (QStringList{"Popis", "p1.png", "p2.png", "p3.png", "p4.png"}));
            QVERIFY(!k.pas->img[0]->pixmap().isNull());
            QVERIFY(!k.pas->img[4]->pixmap().isNull());
            QCOMPARE(k.tlacitka(), QString());
        }
        db().Execute("insert into K_Images (inter, poradi, poradix, picturename, popis) values (?, 5, 5, 'p5.png', '')",
                     {Zajezd});
        obrazekDoImg(m_t->slozka().path(), "p5.png");
        {
            OknoKatalogu k;
            QCOMPARE(k.tlacitka(), QString("> >>>"));
            QTest::mouseClick(k.pas->cmdVpred, Qt::LeftButton);
            QCOMPARE(k.tagy(), (QStringList{"p1.png", "p2.png", "p3.png", "p4.png", "p5.png"}));
            QCOMPARE(k.tlacitka(), QString("<<< <"));
            QTest::mouseClick(k.pas->cmdZpet, Qt::LeftButton);
            QCOMPARE(k.tagy(), (QStringList{"Popis", "p1.png", "p2.png", "p3.png", "p4.png"}));
            QCOMPARE(k.tlacitka(), QString("> >>>"));
        }
        db().Execute("delete from K_Images");
        obrazky(12);
        OknoKatalogu k;
        QCOMPARE(k.pas->PocetObrazku(), 12);
        QTest::mouseClick(k.pas->cmdPosledni, Qt::LeftButton);
        QCOMPARE(k.tagy(), (QStringList{"p8.png", "p9.png", "p10.png", "p11.png", "p12.png"}));
        QCOMPARE(k.tlacitka(), QString("<<< <"));
        QTest::mouseClick(k.pas->cmdZpet, Qt::LeftButton);
        QCOMPARE(k.tagy(), (QStringList{"p7.png", "p8.png", "p9.png", "p10.png", "p11.png"}));
        QCOMPARE(k.tlacitka(), QString("<<< < > >>>"));
        QTest::mouseClick(k.pas->cmdPrvni, Qt::LeftButton);
        QCOMPARE(k.tagy(), (QStringList{"Popis", "p1.png", "p2.png", "p3.png", "p4.png"}));
        QCOMPARE(k.tlacitka(), QString("> >>>"));
        QTest::mouseClick(k.pas->cmdVpred, Qt::LeftButton);
        QTest::mouseClick(k.pas->cmdVpred, Qt::LeftButton);
        QCOMPARE(k.tagy(), (QStringList{"p2.png", "p3.png", "p4.png", "p5.png", "p6.png"}));
        QCOMPARE(k.tlacitka(), QString("<<< < > >>>"));

        // Another row: a tour without pictures; no current row: empty frames and no buttons.
        k.PEdit->setRow(2);
        k.pas->Nacti();
        QCOMPARE(k.tagy(), (QStringList{"Popis", "", "", "", ""}));
        QCOMPARE(k.tlacitka(), QString());
        k.PEdit->setRow(1);
        k.pas->chkPic->click();
        QCOMPARE(k.tagy(), (QStringList{"Popis", "", "", "", ""}));
        QCOMPARE(k.tlacitka(), QString());
        k.pas->chkPic->click();
        QCOMPARE(k.tag(1), QString("p1.png"));
        k.PEdit->setRows(1);
        k.pas->Nacti();
        QCOMPARE(k.tagy(), (QStringList{"", "", "", "", ""}));
        QCOMPARE(k.tlacitka(), QString());
    }

    // A change of the current row loads the strip after a pause.
    void casovac()
    {
        obrazky(1);
        OknoKatalogu k;
        k.PEdit->setRow(2);
        k.pas->Nacti();
        QCOMPARE(k.tag(1), QString());
        k.PEdit->setRow(1);
        QVERIFY(k.pas->tmr->isActive());
        QTRY_COMPARE(k.tag(1), QString("p1.png"));
    }

    // A fill of the grid ("Načíst", a re-read, a filter) that leaves the current row's number
    // as it was, over another tour, still loads that tour's pictures; so does a fill of an
    // empty grid.
    void poNaplneni()
    {
        obrazky(1);
        OknoKatalogu k;
        QCOMPARE(k.tag(1), QString("p1.png"));
        const QString sumava = QString("%1\tCZ\tCZ01\tŠumava\tX").arg(Prazdny);
        const QString makarska = QString("%1\tHR\tHR01\tMakarska\tX").arg(Zajezd);
        NaplnMrizku(*k.PEdit, {sumava.split('\t')});
        QTRY_COMPARE(k.tag(1), QString());
        NaplnMrizku(*k.PEdit, QList<QStringList>{});
        NaplnMrizku(*k.PEdit, {makarska.split('\t'), sumava.split('\t')});
        QTRY_COMPARE(k.tag(1), QString("p1.png"));
    }

    // A picture whose file is missing keeps its row and shows an empty frame that the menu
    // can remove; the viewer says the picture is missing.
    void chybiSoubor()
    {
        obrazky(3);
        QFile::remove(m_t->slozka().file("img/p2.png"));
        OknoKatalogu k;
        QCOMPARE(radky(), ocekavane({"p1.png", "p2.png", "p3.png"}));
        QCOMPARE(k.tag(2), QString("p2.png"));
        QVERIFY(k.pas->img[2]->pixmap().isNull());
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        k.klik(2);
        QCOMPARE(p.texts(), QStringList{"Obrázek nebyl nalezen."});
        k.klik(2, Qt::RightButton);
        QVERIFY(k.pas->lst->isVisible());
        k.vyber(2);
        QCOMPARE(radky(), ocekavane({"p1.png", "p3.png"}));
        QCOMPARE(k.tagy(), (QStringList{"Popis", "p1.png", "p3.png", "", ""}));
    }

    // The owner's pictures of these names and contents, files and rows.
    void soubory(const QList<QPair<QString, QByteArray>> &obsahy)
    {
        const QString img = m_t->slozka().file("img/");
        QDir().mkpath(img);
        for (int i = 0; i < obsahy.size(); ++i) {
            QVERIFY(Metafily::Zapis(img + obsahy[i].first, obsahy[i].second));
            db().Execute("insert into K_Images (inter, poradi, poradix, picturename, popis) values (?, ?, ?, ?, '')",
                         {Zajezd, i + 1, i + 1, obsahy[i].first});
        }
    }

    // Metafiles are drawn in their frames; a damaged one shows the placeholder that names it and
    // says why, as a damaged bitmap does, and the viewer says the same.
    void metafily()
    {
        soubory({{"a.wmf", Metafily::Wmf()},
                 {"b.emf", Metafily::Emf()},
                 {"c.wmf", Metafily::Poskozeny(Metafily::Wmf())},
                 {"d.emf", Metafily::Poskozeny(Metafily::Emf())}});
        OknoKatalogu k;
        QCOMPARE(k.tagy(), (QStringList{"Popis", "a.wmf", "b.emf", "c.wmf", "d.emf"}));
        for (int r : {1, 2}) {
            const QImage obraz = k.pas->img[r]->pixmap().toImage();
            QCOMPARE(obraz.size(), k.pas->img[r]->size());
            QCOMPARE(Metafily::Barvy(obraz, obraz.rect()), Metafily::Ocekavane);
        }
        for (int r : {3, 4})
            QCOMPARE(k.pas->img[r]->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                     Zastupce(k.tag(r), "Soubor je poškozený nebo neznámého druhu.", k.pas->img[r]->size()));
        ScriptedPrompt p;
        p.answer(Prompt::Ok).answer(Prompt::Ok);
        k.klik(3);
        k.klik(4);
        QCOMPARE(p.texts(), (QStringList{"Obrázek c.wmf nelze načíst.\nSoubor je poškozený nebo neznámého druhu.",
                                         "Obrázek d.emf nelze načíst.\nSoubor je poškozený nebo neznámého druhu."}));
    }

    // Czech texts of metafiles, in Windows-1250, are drawn in the frames: the háček of "Ž"
    // stands above the "Z" of the same text without it.
    void ceskeTexty()
    {
        using Metafily::TextovyZaznam;
        soubory({{"a.wmf", Metafily::Text(TextovyZaznam::WmfTextOut, "Žár")},
                 {"b.wmf", Metafily::Text(TextovyZaznam::WmfTextOut, "Zar")},
                 {"c.emf", Metafily::Text(TextovyZaznam::EmfA, "Žár")},
                 {"d.emf", Metafily::Text(TextovyZaznam::EmfA, "Zar")}});
        OknoKatalogu k;
        QList<int> vrcholy;
        for (int r = 1; r < PasObrazku::Ramu; ++r) {
            const QImage obraz = k.pas->img[r]->pixmap().toImage();
            vrcholy << Metafily::HorniOkraj(obraz, obraz.rect());
        }
        QVERIFY2(vrcholy[1] > 0 && vrcholy[0] >= 0 && vrcholy[0] < vrcholy[1], qPrintable(QString::number(vrcholy[0])));
        QVERIFY2(vrcholy[3] > 0 && vrcholy[2] >= 0 && vrcholy[2] < vrcholy[3], qPrintable(QString::number(vrcholy[2])));
    }

    // A metafile of 3 million records is neither converted nor drawn: its frame shows a
    // placeholder, whose tip names it and says why, and so does the viewer.
    void velkyMetafile()
    {
        soubory({{"velky.wmf", Metafily::Velky(false, 3000000)}});
        OknoKatalogu k;
        QCOMPARE(k.tag(1), QString("velky.wmf"));
        const QImage obraz = k.pas->img[1]->pixmap().toImage();
        QCOMPARE(obraz.size(), k.pas->img[1]->size());
        QVERIFY(!Metafily::Obsahuje(obraz, obraz.rect(), Metafily::Vlevo));
        QVERIFY(Metafily::HorniOkraj(obraz, obraz.rect()) >= 0);
        const QString duvod = "Obrázek je příliš velký na zobrazení: soubor má 22,9 MB, zobrazí se nejvýše 4 MB.";
        QCOMPARE(k.pas->img[1]->toolTip(), "velky.wmf\n" + duvod);
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        k.klik(1);
        QCOMPARE(p.texts(), QStringList{"Obrázek velky.wmf nelze načíst.\n" + duvod});
        // The placeholder's tip goes with the picture.
        k.PEdit->setRow(2);
        k.pas->Nacti();
        QCOMPARE(k.pas->img[1]->toolTip(), QString());
    }

    // The load returns at once, every frame waiting; the pictures drawn off the window's thread
    // take their frames when ready, a placeholder with its tip too. One asked for a tour left
    // meanwhile does not take the frame.
    void kresbaNaPozadi()
    {
        soubory({{"a.wmf", Metafily::Wmf()}, {"velky.wmf", Metafily::Velky(false, 3000000)}});
        OknoKatalogu k;
        const auto obraz = [&k](int r) { return k.pas->img[r]->pixmap().toImage().convertToFormat(QImage::Format_RGB32); };
        const QImage cekani = KresbaNahledu::Cekani(k.pas->img[1]->size());
        k.pas->Nacti();
        QCOMPARE(k.tagy(), (QStringList{"Popis", "a.wmf", "velky.wmf", "", ""}));
        for (int r : {0, 1, 2})
            QCOMPARE(obraz(r), cekani);
        QCOMPARE(k.pas->img[2]->toolTip(), QString());
        dokresli();
        const QStringList barvy = Metafily::Barvy(obraz(1), obraz(1).rect());
        QVERIFY2(barvy == Metafily::Ocekavane, qPrintable(barvy.join(' ') + " | " + k.pas->img[1]->toolTip()));
        QVERIFY(k.pas->img[2]->toolTip().startsWith("velky.wmf\nObrázek je příliš velký na zobrazení:"));
        QVERIFY(obraz(2) != cekani);

        k.pas->Nacti();
        k.PEdit->setRow(2);
        k.pas->Nacti();
        dokresli();
        QCOMPARE(k.tagy(), (QStringList{"Popis", "", "", "", ""}));
        QVERIFY(k.pas->img[1]->pixmap().isNull());
        QCOMPARE(k.pas->img[2]->toolTip(), QString());
    }

    // The stepping buttons are wide enough for their captions, beside the frames.
    void tlacitkaSkoku()
    {
        OknoKatalogu k;
        for (QPushButton *b : {k.pas->cmdPrvni, k.pas->cmdZpet, k.pas->cmdVpred, k.pas->cmdPosledni}) {
            const int text = b->fontMetrics().horizontalAdvance(b->text());
            QVERIFY2(b->width() >= text + 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin),
                     qPrintable(QString("%1: %2 px, text %3 px").arg(b->text()).arg(b->width()).arg(text)));
            QVERIFY(k.pas->rect().contains(b->geometry()));
        }
        QVERIFY(k.pas->cmdPrvni->geometry().right() < k.pas->img[0]->x());
        QVERIFY(k.pas->cmdPosledni->x() > k.pas->img[PasObrazku::Ramu - 1]->geometry().right());
    }

    // An empty frame only beeps; on frame 0 only "Přidat obrázek" acts.
    void pipnuti()
    {
        obrazky(1);
        OknoKatalogu k;
        int pipnuti = Prompt::beepCount();
        k.klik(3);
        k.klik(3, Qt::RightButton);
        QCOMPARE(Prompt::beepCount(), pipnuti + 2);
        QVERIFY(!k.pas->lst);   // made when the menu first opens

        k.klik(0, Qt::RightButton);
        QVERIFY(k.pas->lst->isVisible());
        QVERIFY(k.pas->cmdLst->isVisible());
        QCOMPARE(k.pas->lst->currentRow(), 0);
        pipnuti = Prompt::beepCount();
        k.vyber(1);
        k.vyber(2);
        QCOMPARE(Prompt::beepCount(), pipnuti + 2);
        QVERIFY(k.pas->lst->isVisible());
        QCOMPARE(radky(), ocekavane({"p1.png"}));

        // After stepping on, frame 0 shows a picture: still refused.
        for (int i = 2; i <= 5; ++i)
            PridejObrazek(db(), Zajezd, i - 1, QString("p%1.png").arg(i));
        k.pas->Nacti();
        QTest::mouseClick(k.pas->cmdVpred, Qt::LeftButton);
        QCOMPARE(k.tag(0), QString("p1.png"));
        k.klik(0, Qt::RightButton);
        pipnuti = Prompt::beepCount();
        k.vyber(2);
        QCOMPARE(Prompt::beepCount(), pipnuti + 1);
        QCOMPARE(radky().size(), 5);

        // Without the right to change the catalogue the menu does not open.
        k.upravy = false;
        k.klik(1, Qt::RightButton);
        QCOMPARE(Prompt::beepCount(), pipnuti + 2);
        QVERIFY(!k.pas->lst->isVisible());
    }

    // The pointer's height in the list selects: below 250 twips the first item, up to 430
    // the second, below that the third.
    void vyberUkazatelem()
    {
        OknoKatalogu k;
        k.klik(0, Qt::RightButton);
        const QList<QPair<int, int>> pohyby = {{17, 1}, {29, 2}, {16, 0}, {28, 1}, {45, 2}, {2, 0}};
        for (const auto &[pixely, radek] : pohyby) {
            QTest::mouseMove(k.pas->lst->viewport(), QPoint(10, pixely));
            QCOMPARE(k.pas->lst->currentRow(), radek);
        }
    }

    // "Přidat obrázek" after the picture of position 2 through the picker; the strip starts again.
    void pridatMenu()
    {
        obrazky(6);
        obrazekDoImg(m_t->slozka().path(), "novy.png");
        OknoKatalogu k;
        ScriptedPrompt p;
        k.klik(2, Qt::RightButton);
        naModalnim("frmNahledy", [](QWidget *w) {
            auto *n = static_cast<frmNahledy *>(w);
            for (QLabel *l : n->img)
                if (l->toolTip() == "novy.png")
                    QTest::mouseDClick(l, Qt::LeftButton);
        });
        k.vyber(0);
        QCOMPARE(App::SelectedPicture, QString("novy.png"));
        QCOMPARE(radky(), ocekavane({"p1.png", "p2.png", "novy.png", "p3.png", "p4.png", "p5.png", "p6.png"}));
        QCOMPARE(k.tagy(), (QStringList{"Popis", "p1.png", "p2.png", "novy.png", "p3.png"}));

        // Closing the picker without a choice changes nothing.
        k.klik(1, Qt::RightButton);
        naModalnim("frmNahledy", [](QWidget *w) { static_cast<frmNahledy *>(w)->cmdEnd->click(); });
        k.vyber(1);
        QCOMPARE(radky().size(), 7);
        QCOMPARE(k.tag(1), QString("p1.png"));

        // "Změnit obrázek" keeps the strip where it is.
        QTest::mouseClick(k.pas->cmdVpred, Qt::LeftButton);
        k.klik(4, Qt::RightButton);
        naModalnim("frmNahledy", [](QWidget *w) {
            App::SelectedPicture = "p6.png";
            static_cast<QDialog *>(w)->accept();
        });
        k.vyber(1);
        QCOMPARE(k.tagy(), (QStringList{"p1.png", "p2.png", "novy.png", "p3.png", "p6.png"}));
        QCOMPARE(radky()[4], QString("p6.png:5:5"));
        QVERIFY(p.shown.isEmpty());
    }

    // The menu acts on the picture it was opened on: the grid's row moved just before the
    // right click (the strip still shows the first tour), or the strip reloaded the other
    // tour while the menu was open.
    void menuNaOtevrenemObrazku_data()
    {
        QTest::addColumn<bool>("nactiPredVyberem");
        QTest::newRow("řádek posunut před kliknutím") << false;
        QTest::newRow("pás načten při otevřené nabídce") << true;
    }
    void menuNaOtevrenemObrazku()
    {
        QFETCH(bool, nactiPredVyberem);
        obrazky(3);
        for (int i = 1; i <= 2; ++i)
            db().Execute("insert into K_Images (inter, poradi, poradix, picturename, popis) values (?, ?, ?, ?, '')",
                         {Prazdny, i, i, QString("c%1.png").arg(i)});
        OknoKatalogu k;
        k.PEdit->setRow(2);
        QCOMPARE(k.tag(2), QString("p2.png"));
        k.klik(2, Qt::RightButton);
        QVERIFY(k.pas->lst->isVisible());
        if (nactiPredVyberem) {
            k.pas->Nacti();
            QCOMPARE(k.tag(2), QString("c2.png"));
        }
        k.vyber(2);
        QCOMPARE(radky(), ocekavane({"p1.png", "p3.png"}));
        QCOMPARE(radky(Prazdny), ocekavane({"c1.png", "c2.png"}));
        QCOMPARE(k.tagy(), (QStringList{"Popis", "c1.png", "c2.png", "", ""}));

        // "Změnit obrázek" likewise changes the picture of the menu's tour.
        k.PEdit->setRow(1);
        k.pas->Nacti();
        k.PEdit->setRow(2);
        k.klik(1, Qt::RightButton);
        if (nactiPredVyberem)
            k.pas->Nacti();
        naModalnim("frmNahledy", [](QWidget *w) {
            App::SelectedPicture = "p2.png";
            static_cast<QDialog *>(w)->accept();
        });
        k.vyber(1);
        QCOMPARE(radky(), ocekavane({"p2.png", "p3.png"}));
        QCOMPARE(radky(Prazdny), ocekavane({"c1.png", "c2.png"}));
    }

    // A menu choice that fails is reported and leaves the rows and the strip as they were.
    void chybaVMenu()
    {
        obrazky(6);
        // A second row of the same file cannot be inserted: the renumbering before it goes too.
        db().Execute("create unique index K_Images_Test on K_Images (inter, picturename)");
        OknoKatalogu k;
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        k.klik(1, Qt::RightButton);
        naModalnim("frmNahledy", [](QWidget *w) {
            App::SelectedPicture = "p4.png";
            static_cast<QDialog *>(w)->accept();
        });
        k.vyber(0);
        QCOMPARE(p.shown.size(), 1);
        QVERIFY(p.shown[0].text.startsWith("Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.\n"));
        QCOMPARE(p.shown[0].title, QString("Katalog zájezdů"));
        QCOMPARE(radky(), ocekavane({"p1.png", "p2.png", "p3.png", "p4.png", "p5.png", "p6.png"}));
        QCOMPARE(k.tagy(), (QStringList{"Popis", "p1.png", "p2.png", "p3.png", "p4.png"}));
    }

    // The description picture opens the description with the tour's heading; read-only
    // without the right to change the catalogue.
    void popis()
    {
        OknoKatalogu k;
        db().Execute("insert into K_PopisKatalogu (inter, popis) values (?, 'U moře')", {Zajezd});
        for (bool upravy : {true, false}) {
            k.upravy = upravy;
            QString titulek, text;
            bool jenCteni = false;
            naModalnim("frmPopisKatalogu", [&](QWidget *w) {
                auto *f = static_cast<frmPopisKatalogu *>(w);
                titulek = f->windowTitle();
                text = f->txt->toPlainText();
                jenCteni = f->txt->isReadOnly();
                f->cmdKonec->click();
            });
            k.klik(0);
            QCOMPARE(titulek, QString("Popis zájezdu: HR  HR01   Makarska"));
            QCOMPARE(text, QString("U moře"));
            QCOMPARE(jenCteni, !upravy);
        }
    }

    // A state not saved yet: no menu and no description, each with its message.
    void neulozenyStat()
    {
        QWidget okno;
        okno.setWindowTitle("Aktualizace států");
        auto *g = new KelvorEdit(&okno);
        g->setFreezeRows(1);
        g->setRows(1);
        g->setCols(4);
        g->SetCol(0, "Inter", 0, "S", "K_Staty.inter", "N", 0, "", false, false, false);
        g->SetCol(1, "Stát", 600, "L", "K_Staty.stat", "C", 3);
        g->SetCol(2, "Popis", 3000, "L", "K_Staty.popis", "C", 50);
        g->SetCol(3, "Update", 0, "S", "Update", "C", 0, "", false, false, false);
        g->AddData("\tSK\tSlovensko\tN");
        PasObrazku pas(g, PasObrazku::Staty, &okno);
        QCOMPARE(pas.chkPic->text(), QString("Náhledy"));
        okno.show();
        g->setRow(1);
        pas.Nacti();
        ScriptedPrompt p;
        p.answer(Prompt::Ok).answer(Prompt::Ok);
        QTest::mousePress(pas.img[0], Qt::RightButton, {}, QPoint(5, 5));
        QTest::mousePress(pas.img[0], Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(p.texts(), (QStringList{"Obrázky ke státu lze navést až po uložení.", "Popis státu lze navést až po uložení."}));
        QCOMPARE(p.shown[0].title, QString("Aktualizace států"));
        QVERIFY(!pas.lst);
    }

    // The states register carries the strip below its grid; the view window only beeps on
    // a right click, the update window opens the menu.
    void registrStatu()
    {
        db().Execute("insert into k_staty (inter, stat, popis) values (100, 'HR', 'Chorvatsko')");
        for (int Funkce : {1, 0}) {
            frmStaty f;
            f.setFunkce(Funkce);
            f.show();
            QVERIFY(QTest::qWaitForWindowActive(&f));
            QTRY_COMPARE(f.pas->img[0]->property("Tag").toString(), QString("Popis"));
            QVERIFY(f.pas->geometry().top() >= f.PEdit->geometry().bottom());
            QVERIFY(f.pas->geometry().bottom() <= f.fraLBtn->geometry().top());
            QCOMPARE(f.pas->chkPic->parentWidget(), f.fraLBtn);
            const int pipnuti = Prompt::beepCount();
            QTest::mousePress(f.pas->img[0], Qt::RightButton, {}, QPoint(5, 5));
            QCOMPARE(Prompt::beepCount() - pipnuti, Funkce == 0 ? 0 : 1);
            QCOMPARE(f.pas->lst && f.pas->lst->isVisible(), Funkce == 0);
            if (Funkce == 0)
                QTest::keyClick(f.pas->lst, Qt::Key_Escape);
            f.close();
        }
    }
};

QTEST_MAIN(TestPasObrazku)
#include "tst_pasobrazku.moc"
