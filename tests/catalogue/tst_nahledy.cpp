#include <QtTest>
#include <QBuffer>
#include <QScreen>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include "helpers/Prompt.h"
#include "Metafily.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "SouboryObrazku.h"
#include "TestFolder.h"
#include "catalogue/frmFiles.h"
#include "catalogue/frmImg.h"
#include "catalogue/frmNahledy.h"
#include "printing/KresbaNahledu.h"

class TestNahledy : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestFolder> m_slozka;

    // Files f01.png ... fNN.png in "img".
    void soubory(int n)
    {
        for (int i = 1; i <= n; ++i)
            obrazekDoImg(m_slozka->path(), QString("f%1.png").arg(i, 2, 10, QChar('0')));
    }
    static QStringList viditelne(frmNahledy &f)
    {
        QStringList v;
        for (QLabel *l : f.img)
            if (l->isVisibleTo(&f))
                v << l->toolTip();
        return v;
    }

private slots:
    void init()
    {
        m_slozka = std::make_unique<TestFolder>();
        App::SelectedPicture = "stary.png";
    }
    void cleanup() { m_slozka.reset(); }

    // Twenty files are one page: both buttons only beep. The picker opens with every
    // thumbnail waiting; they are drawn off the window's thread and come after.
    void jednaStranka()
    {
        soubory(20);
        frmNahledy f;
        f.show();
        QCOMPARE(viditelne(f).size(), 20);
        const QImage cekani = KresbaNahledu::Cekani(f.img[19]->size());
        const auto obraz = [&f](int i) { return f.img[i]->pixmap().toImage().convertToFormat(QImage::Format_RGB32); };
        for (int i = 0; i < 20; ++i)
            QCOMPARE(obraz(i), cekani);
        dokresli();
        for (int i = 0; i < 20; ++i)
            QVERIFY(obraz(i) != cekani);
        const int pipnuti = Prompt::beepCount();
        f.cmdVpred->click();
        f.cmdZpet->click();
        QCOMPARE(Prompt::beepCount(), pipnuti + 2);
        QCOMPARE(viditelne(f).size(), 20);
        QCOMPARE(viditelne(f).first(), QString("f01.png"));
    }

    // The 21st file is alone on page 2, and a double click there chooses it.
    void druhaStranka()
    {
        soubory(21);
        // A file that is no picture is listed too, its thumbnail the placeholder that says why.
        obrazekDoImg(m_slozka->path(), "zz.txt", true);
        frmNahledy f;
        f.show();
        f.cmdZpet->click();
        QCOMPARE(viditelne(f).size(), 20);
        const int pipnuti = Prompt::beepCount();
        f.cmdVpred->click();
        QCOMPARE(Prompt::beepCount(), pipnuti);
        QCOMPARE(viditelne(f), (QStringList{"f21.png", "zz.txt"}));
        dokresli();
        QVERIFY(!f.img[0]->pixmap().isNull());
        QCOMPARE(f.img[1]->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                 Zastupce("zz.txt", "Soubor je poškozený nebo neznámého druhu.", f.img[1]->size()));
        f.cmdVpred->click();
        QCOMPARE(Prompt::beepCount(), pipnuti + 1);
        f.cmdZpet->click();
        QCOMPARE(viditelne(f).size(), 20);
        QCOMPARE(viditelne(f)[0], QString("f01.png"));
        f.cmdVpred->click();
        QTest::mouseDClick(f.img[0], Qt::LeftButton);
        QCOMPARE(App::SelectedPicture, QString("f21.png"));
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QVERIFY(!f.isVisible());
    }

    // The file list: "Konec", or "Vybrat" with nothing selected, choose nothing and the
    // picker stays; a chosen name closes the picker too. Only pictures are listed.
    void souboryPodleNazvu()
    {
        soubory(2);
        obrazekDoImg(m_slozka->path(), "text.txt", true);
        obrazekDoImg(m_slozka->path(), "foto.jpg");
        frmNahledy f;
        f.show();
        QStringList seznam;
        naModalnim("frmFiles", [&](QWidget *w) {
            auto *s = static_cast<frmFiles *>(w);
            for (int i = 0; i < s->flb->count(); ++i)
                seznam << s->flb->item(i)->text();
            s->cmdEnd->click();
        });
        f.cmdFile->click();
        QCOMPARE(seznam, QStringList{"foto.jpg"});
        QCOMPARE(App::SelectedPicture, QString());
        QVERIFY(f.isVisible());

        naModalnim("frmFiles", [](QWidget *w) { static_cast<frmFiles *>(w)->cmdVybrat->click(); });
        f.cmdFile->click();
        QCOMPARE(App::SelectedPicture, QString());
        QVERIFY(f.isVisible());

        bool nahled = false;
        naModalnim("frmFiles", [&](QWidget *w) {
            auto *s = static_cast<frmFiles *>(w);
            QListWidgetItem *i = s->flb->item(0);
            QTest::mouseClick(s->flb->viewport(), Qt::LeftButton, {}, s->flb->visualItemRect(i).center());
            dokresli();
            nahled = !s->img->pixmap().isNull();
            s->cmdVybrat->click();
        });
        f.cmdFile->click();
        QVERIFY(nahled);
        QCOMPARE(App::SelectedPicture, QString("foto.jpg"));
        QVERIFY(!f.isVisible());
    }

    // "Konec" keeps what the caller had; an empty folder shows nothing.
    void konec()
    {
        frmNahledy f;
        f.show();
        QVERIFY(viditelne(f).isEmpty());
        f.cmdEnd->click();
        QCOMPARE(App::SelectedPicture, QString("stary.png"));
    }

    // The viewer: a missing or unsafe name gives "not found", a file that is there but cannot
    // be read says so with its name; neither opens the window. Esc, Enter and a click on the
    // picture close it, other keys do not.
    void prohlizec()
    {
        ScriptedPrompt p;
        p.answer(Prompt::Ok).answer(Prompt::Ok).answer(Prompt::Ok).answer(Prompt::Ok);
        obrazekDoImg(m_slozka->path(), "a.png");
        obrazekDoImg(m_slozka->path(), "text.jpg", true);
        QVERIFY(Metafily::Zapis(m_slozka->file("img/vadny.wmf"), Metafily::Poskozeny(Metafily::Wmf())));
        QFile::copy(m_slozka->file("img/a.png"), m_slozka->file("venku.png"));
        for (const char *n : {"chybi.png", "../venku.png", "text.jpg", "vadny.wmf"}) {
            frmImg f;
            f.LoadForm(n);
            QVERIFY(!f.isVisible());
        }
        QCOMPARE(p.texts(), (QStringList{"Obrázek nebyl nalezen.", "Obrázek nebyl nalezen.",
                                         "Obrázek text.jpg nelze načíst.\nSoubor je poškozený nebo neznámého druhu.",
                                         "Obrázek vadny.wmf nelze načíst.\nSoubor je poškozený nebo neznámého druhu."}));
        QCOMPARE(p.shown[0].title, QString("Náhled"));
        QCOMPARE(p.shown[0].icon, Prompt::Exclamation);

        const QList<std::function<void(frmImg *)>> zavreni = {
            [](frmImg *f) { QTest::keyClick(f, Qt::Key_Escape); },
            [](frmImg *f) { QTest::keyClick(f, Qt::Key_Return); },
            [](frmImg *f) { QTest::mouseClick(f->img, Qt::LeftButton); },
        };
        for (const auto &zavri : zavreni) {
            frmImg f;
            bool otevreno = false;
            QString titulek;
            QSize velikost;
            QRect okno;
            naModalnim("frmImg", [&](QWidget *w) {
                auto *o = static_cast<frmImg *>(w);
                dokresli();
                titulek = o->windowTitle();
                velikost = o->img->size();
                // Its own size, which stays where no window manager maximizes it.
                okno = o->normalGeometry();
                QTest::keyClick(o, Qt::Key_A);
                QTest::keyClick(o, Qt::Key_Space);
                QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(1, 1));
                otevreno = o->isVisible();
                zavri(o);
            });
            f.LoadForm("a.png");
            QVERIFY(otevreno);
            QVERIFY(!f.isVisible());
            QCOMPARE(titulek, QString("Zobrazení:  a.png"));
            QCOMPARE(velikost, QSize(40, 30));
            QCOMPARE(okno, f.screen()->availableGeometry());
        }
    }

    // The file list offers a WMF and previews it drawn; the viewer shows a metafile at the
    // size its header gives (60 x 30 mm on a screen of 96 dpi).
    void metafily()
    {
        QDir().mkpath(m_slozka->file("img"));
        QVERIFY(Metafily::Zapis(m_slozka->file("img/a.wmf"), Metafily::Wmf()));
        QVERIFY(Metafily::Zapis(m_slozka->file("img/b.emf"), Metafily::Emf()));
        QStringList nahled;
        naModalnim("frmFiles", [&](QWidget *w) {
            auto *s = static_cast<frmFiles *>(w);
            QTest::mouseClick(s->flb->viewport(), Qt::LeftButton, {}, s->flb->visualItemRect(s->flb->item(0)).center());
            dokresli();
            const QImage i = s->img->pixmap().toImage();
            nahled = Metafily::Barvy(i, i.rect());
            s->cmdEnd->click();
        });
        frmFiles f;
        f.exec();
        QCOMPARE(nahled, Metafily::Ocekavane);

        for (const char *n : {"a.wmf", "b.emf"}) {
            QSize velikost;
            QStringList barvy;
            naModalnim("frmImg", [&](QWidget *w) {
                auto *o = static_cast<frmImg *>(w);
                dokresli();
                velikost = o->img->size();
                const QImage i = o->img->pixmap().toImage();
                barvy = Metafily::Barvy(i, i.rect());
                QTest::keyClick(o, Qt::Key_Escape);
            });
            frmImg v;
            v.LoadForm(n);
            QCOMPARE(velikost, QSize(227, 113));
            QCOMPARE(barvy, Metafily::Ocekavane);
        }
    }

    // The viewer comes at once with a waiting card; the picture, read off the window's thread,
    // follows at its own size. One found too large only by its conversion shows the placeholder
    // that names it.
    void prohlizecNaPozadi()
    {
        QDir().mkpath(m_slozka->file("img"));
        QVERIFY(Metafily::Zapis(m_slozka->file("img/a.wmf"), Metafily::Wmf()));
        QVERIFY(Metafily::Zapis(m_slozka->file("img/barvy.wmf"), Metafily::Tezky(false, true)));
        const auto obraz = [](frmImg &f) { return f.img->pixmap().toImage().convertToFormat(QImage::Format_RGB32); };
        frmImg f;
        f.show();
        QVERIFY(f.Nacti("a.wmf"));
        QCOMPARE(obraz(f), KresbaNahledu::Cekani(f.img->size()));
        dokresli();
        QCOMPARE(f.img->size(), QSize(227, 113));
        QCOMPARE(Metafily::Barvy(obraz(f), obraz(f).rect()), Metafily::Ocekavane);

        frmImg g;
        g.show();
        QVERIFY(g.Nacti("barvy.wmf"));
        dokresli();
        QCOMPARE(obraz(g), Zastupce("barvy.wmf", "Obrázek je příliš velký na zobrazení: jeho kresba je příliš složitá.",
                                    g.img->size()));

        // A file cut short, found only by reading it: the placeholder says what the thumbnail says.
        QImage i(40, 30, QImage::Format_RGB32);
        i.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        i.save(&b, "PNG");
        QVERIFY(Metafily::Zapis(m_slozka->file("img/useknuty.png"), png.left(100)));
        frmImg h;
        h.show();
        QVERIFY(h.Nacti("useknuty.png"));
        dokresli();
        QCOMPARE(obraz(h), Zastupce("useknuty.png", "Soubor je poškozený nebo neznámého druhu.", h.img->size()));
    }

    // A preview asked for in the file list goes before the picker's thumbnails still waiting,
    // heavy metafiles each.
    void nahledPredNahledy()
    {
        QDir().mkpath(m_slozka->file("img"));
        const QByteArray tezky = Metafily::Tezky(false);
        for (int i = 1; i <= frmNahledy::NaStranu; ++i)
            QVERIFY(Metafily::Zapis(m_slozka->file(QString("img/t%1.wmf").arg(i, 2, 10, QChar('0'))), tezky));
        frmNahledy f;
        f.show();
        int hotovo = 0;
        for (QLabel *l : f.img)
            connect(l->findChild<KresbaNahledu *>(), &KresbaNahledu::Hotovo, [&hotovo] { ++hotovo; });
        int hotovoPredNahledem = -1;
        naModalnim("frmFiles", [&](QWidget *w) {
            auto *s = static_cast<frmFiles *>(w);
            connect(s->img->findChild<KresbaNahledu *>(), &KresbaNahledu::Hotovo,
                    [&] { hotovoPredNahledem = hotovo; });
            QTest::mouseClick(s->flb->viewport(), Qt::LeftButton, {}, s->flb->visualItemRect(s->flb->item(5)).center());
            QTRY_VERIFY_WITH_TIMEOUT(hotovoPredNahledem >= 0, 30000);
            s->cmdEnd->click();
        });
        f.cmdFile->click();
        QVERIFY(hotovoPredNahledem >= 0);
        QVERIFY2(hotovoPredNahledem < frmNahledy::NaStranu, qPrintable(QString::number(hotovoPredNahledem)));
    }
};

QTEST_MAIN(TestNahledy)
#include "tst_nahledy.moc"
