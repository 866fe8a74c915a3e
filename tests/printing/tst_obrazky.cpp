#include <QtTest>
#include <QPainter>
#include <QTemporaryDir>
#include <QFontDatabase>
#include "printing/Obrazky.h"
#include "Bajty.h"
#include "Metafily.h"

using Metafily::TextovyZaznam;

namespace {

// How a WMF's records set its window: not at all, to its placeable header's box (with the
// anisotropic mapping mode), or to a box twice the header's, in which its drawing is as large.
enum class Okno { Zadne, Hlavicky, Dvojnasobne };

// A WMF of one line of text: Bajty in the font Pismo of the character set Sada, Vyska units high
// (its characters' height, as a negative height says), its top left at (50, 50) of a placeable
// header's box of 3000 x 200 units at 254 to the inch (0.1 mm), or with no placeable header and
// so no box of its own; its records set their window as Okno says, and with Ramecek a frame is
// drawn first 10 units within the window's edges.
QByteArray JenText(const QByteArray &Text, const char *Pismo, int Sada, bool Umistitelny, Okno Okno = Okno::Zadne,
                   bool Ramecek = false, int Vyska = 100)
{
    Bajty r;
    int nejvetsi = 0;
    const auto zaznam = [&](int Funkce, const QByteArray &Parametry) {
        const int velikost = 3 + int(Parametry.size() + 1) / 2;
        nejvetsi = qMax(nejvetsi, velikost);
        r.w32(velikost).w16(Funkce).pole(Parametry, 2);
    };
    const int k = Okno == Okno::Dvojnasobne ? 2 : 1;
    if (Okno != Okno::Zadne) {
        zaznam(0x0103, Bajty().w16(8).b);                   // SETMAPMODE MM_ANISOTROPIC
        zaznam(0x020B, Bajty().w16(0).w16(0).b);            // SETWINDOWORG: y, x
        zaznam(0x020C, Bajty().w16(200 * k).w16(3000 * k).b);   // SETWINDOWEXT: y, x
    }
    if (Ramecek)   // RECTANGLE: bottom, right, top, left
        zaznam(0x041B, Bajty().w16((200 - 10) * k).w16((3000 - 10) * k).w16(10 * k).w16(10 * k).b);
    Bajty f;   // CREATEFONTINDIRECT
    f.w16(-Vyska * k).w16(0).w16(0).w16(0).w16(400);
    f.b.append(QByteArray("\0\0\0", 3) + char(Sada) + QByteArray(4, '\0'));
    f.pole(Pismo, 32);
    zaznam(0x02FB, f.b);
    zaznam(0x012D, Bajty().w16(0).b);              // SELECTOBJECT
    zaznam(0x0102, Bajty().w16(1).b);              // SETBKMODE TRANSPARENT
    Bajty t;                                       // TEXTOUT: length, bytes, y, x
    t.w16(int(Text.size())).pole(Text, 2).w16(50 * k).w16(50 * k);
    zaznam(0x0521, t.b);
    zaznam(0x0000, {});                            // EOF
    Bajty z;
    if (Umistitelny) {
        z.w32(0x9AC6CDD7).w16(0).w16(0).w16(0).w16(3000).w16(200).w16(254).w32(0);
        quint16 soucet = 0;
        for (int i = 0; i < 10; ++i)
            soucet ^= qFromLittleEndian<quint16>(z.b.constData() + 2 * i);
        z.w16(soucet);
    }
    z.w16(1).w16(9).w16(0x0300).w32(9 + r.b.size() / 2).w16(1).w32(nejvetsi).w16(0);
    return z.b + r.b;
}

// The ink of a picture (its dark points) cut to its bounds and scaled to 240 x 40 points: a
// text's shape whatever its size; its bounds' size in its texts "sirka" and "vyska".
QImage Inkoust(const QImage &Obraz)
{
    QRect r;
    for (int y = 0; y < Obraz.height(); ++y)
        for (int x = 0; x < Obraz.width(); ++x)
            if (qGray(Obraz.pixel(x, y)) < 128 && qAlpha(Obraz.pixel(x, y)) > 128)
                r |= QRect(x, y, 1, 1);
    if (r.isEmpty())
        return {};
    QImage i = Obraz.copy(r).scaled(240, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    i.setText(QStringLiteral("sirka"), QString::number(r.width()));
    i.setText(QStringLiteral("vyska"), QString::number(r.height()));
    return i;
}

// The share of points dark in one of the two inks and not in the other.
double Rozdil(const QImage &a, const QImage &b)
{
    int jine = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            jine += (qGray(a.pixel(x, y)) < 128) != (qGray(b.pixel(x, y)) < 128);
    return double(jine) / (a.width() * a.height());
}

} // namespace

// The picture loader with metafiles as agencies have them: texts in Czech, large drawings,
// damaged files.
class TestObrazky : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    Obrazek nacti(const QString &nazev, const QByteArray &obsah)
    {
        const QString soubor = m_dir.filePath(nazev);
        if (!Metafily::Zapis(soubor, obsah))
            return {};
        return Obrazek(soubor);
    }
    // The text of the metafile drawn at twice the screen's size: the top of its ink.
    int vrchol(TextovyZaznam zaznam, const QString &text, int sada, const char *stranka)
    {
        const Obrazek o = nacti(QStringLiteral("t"), Metafily::Text(zaznam, text, sada, stranka));
        if (o.isNull())
            return -2;
        const QImage i = o.Obraz(o.Velikost() * 2);
        return Metafily::HorniOkraj(i, i.rect());
    }

private slots:
    // A WMF holding only a text, with a placeable header and without one, keeps every character
    // of its line whole: drawn through the decoder, its ink has the shape of the same text drawn
    // directly in the same face (the accents above the capitals, the Symbol font's codes as the
    // Greek letters they mean, in Standard Symbols PS); a font the decoder lacks is drawn in a
    // face that has the characters. A placeable WMF is its header's box (300 x 20 mm) whatever
    // window its records set, which is mapped onto that box, a frame drawn at the window's edges
    // at the picture's; one without a header is as large as what it draws.
    void jenText_data()
    {
        QTest::addColumn<QByteArray>("wmf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pismo");
        QTest::addColumn<bool>("ramecek");
        const QString cesky = QStringLiteral("ÚŽŠ Čech");
        const QByteArray bajty = QStringEncoder("windows-1250").encode(cesky);
        QTest::newRow("placeable header") << JenText(bajty, "Arial", 238, true) << cesky << "Nimbus Sans" << false;
        QTest::newRow("no placeable header") << JenText(bajty, "Arial", 238, false) << cesky << "Nimbus Sans" << false;
        QTest::newRow("Symbol") << JenText("abgdpW", "Symbol", 2, true) << QStringLiteral("αβγδπΩ")
                                << "Standard Symbols PS" << false;
        QTest::newRow("Symbol, no placeable header, 12 units") << JenText("abgdpW", "Symbol", 2, false, Okno::Zadne, false, 12)
                                                               << QStringLiteral("αβγδπΩ") << "Standard Symbols PS" << false;
        QTest::newRow("a font not there") << JenText(bajty, "Kelvor Nic", 238, true) << cesky << "Nimbus Roman" << false;
        QTest::newRow("window of the header") << JenText(bajty, "Arial", 238, true, Okno::Hlavicky) << cesky
                                              << "Nimbus Sans" << false;
        QTest::newRow("window twice the header") << JenText(bajty, "Arial", 238, true, Okno::Dvojnasobne) << cesky
                                                 << "Nimbus Sans" << false;
        QTest::newRow("frame, window of the header") << JenText(bajty, "Arial", 238, true, Okno::Hlavicky, true)
                                                     << cesky << "Nimbus Sans" << true;
    }
    void jenText()
    {
        QFETCH(QByteArray, wmf);
        QFETCH(QString, text);
        QFETCH(QString, pismo);
        QFETCH(bool, ramecek);
        // The Type 1 face of Standard Symbols PS, which has the Greek letters as Unicode's.
        static const int symbol = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/type1/urw-base35/StandardSymbolsPS.t1"));
        QVERIFY(symbol >= 0);
        const Obrazek o = nacti(QStringLiteral("t.wmf"), wmf);
        QCOMPARE(o.stav(), Obrazek::Stav::Nacten);
        const QImage obraz = o.Obraz(o.Velikost() * 4);
        const QImage inkoust = Inkoust(obraz);
        QVERIFY(!inkoust.isNull());
        const double sirka = inkoust.text("sirka").toInt();
        if (wmf.startsWith("\xD7\xCD\xC6\x9A")) {
            QVERIFY2(qAbs(o.VelikostMm().width() - 300) < 0.5 && qAbs(o.VelikostMm().height() - 20) < 0.5,
                     qPrintable(QStringLiteral("%1 x %2 mm").arg(o.VelikostMm().width()).arg(o.VelikostMm().height())));
        } else {
            // What it draws and nothing beyond it (units of a point): a line of six letters 12
            // points high a few centimetres.
            QVERIFY2(sirka / obraz.width() > 0.8, qPrintable(QStringLiteral("%1 / %2").arg(sirka).arg(obraz.width())));
            if (text.size() == 6)
                QVERIFY2(o.VelikostMm().width() < 40, qPrintable(QString::number(o.VelikostMm().width())));
        }
        // The frame at the window's edges lies at the picture's (10 units within 3000 x 200); the
        // text is what lies within it.
        QImage nakreslen = inkoust;
        if (ramecek) {
            QVERIFY2(qAbs(sirka / obraz.width() - 2980.0 / 3000) < 0.01,
                     qPrintable(QStringLiteral("%1 / %2").arg(sirka).arg(obraz.width())));
            nakreslen = Inkoust(obraz.copy(QRect(QPoint(obraz.width() / 50, obraz.height() * 3 / 20),
                                                 QPoint(obraz.width() * 49 / 50, obraz.height() * 17 / 20))));
            QVERIFY(!nakreslen.isNull());
        }
        QImage primo(3000, 500, QImage::Format_RGB32);
        primo.fill(Qt::white);
        QPainter p(&primo);
        QFont f(pismo);
        f.setPixelSize(200);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(100, 300, text);
        p.end();
        const QImage cekany = Inkoust(primo);
        QVERIFY(!cekany.isNull());
        const double tvar = double(nakreslen.text("sirka").toInt()) / nakreslen.text("vyska").toInt();
        const double tvarCekany = double(cekany.text("sirka").toInt()) / cekany.text("vyska").toInt();
        QVERIFY2(qAbs(tvar / tvarCekany - 1) < 0.08, qPrintable(QStringLiteral("%1 / %2").arg(tvar).arg(tvarCekany)));
        QVERIFY2(Rozdil(nakreslen, cekany) < 0.12, qPrintable(QString::number(Rozdil(nakreslen, cekany))));
    }

    // A text is drawn in the characters its font's character set gives its bytes (Windows-1250
    // where the font says none): each accented letter reaches above the plain one. The bytes
    // as they stand made the converted drawing unreadable, and an 8-bit EMF text lost them.
    void textyMetafilu_data()
    {
        QTest::addColumn<TextovyZaznam>("zaznam");
        QTest::addColumn<int>("sada");
        QTest::addColumn<QString>("stranka");
        QTest::addColumn<QStringList>("dvojice");
        const QStringList cesky{QStringLiteral("á a"), QStringLiteral("ř r"), QStringLiteral("Ž Z")};
        QTest::newRow("WMF TEXTOUT, střední Evropa") << TextovyZaznam::WmfTextOut << 238 << "windows-1250" << cesky;
        QTest::newRow("WMF EXTTEXTOUT, sada neudána") << TextovyZaznam::WmfExtTextOut << 1 << "windows-1250" << cesky;
        QTest::newRow("WMF, azbuka") << TextovyZaznam::WmfTextOut << 204 << "windows-1251"
                                     << QStringList{QStringLiteral("Й И"), QStringLiteral("ё е")};
        QTest::newRow("WMF, OEM (Latin 2)") << TextovyZaznam::WmfTextOut << 255 << "IBM852" << cesky;
        QTest::newRow("EMF 8bitový, střední Evropa") << TextovyZaznam::EmfA << 238 << "windows-1250" << cesky;
        QTest::newRow("EMF 8bitový, azbuka") << TextovyZaznam::EmfA << 204 << "windows-1251"
                                             << QStringList{QStringLiteral("Й И")};
        QTest::newRow("EMF 16bitový") << TextovyZaznam::EmfW << 0 << "windows-1250" << cesky;
    }
    void textyMetafilu()
    {
        QFETCH(TextovyZaznam, zaznam);
        QFETCH(int, sada);
        QFETCH(QString, stranka);
        QFETCH(QStringList, dvojice);
        const QByteArray kod = stranka.toLatin1();
        for (const QString &d : std::as_const(dvojice)) {
            const int sAkcentem = vrchol(zaznam, d.left(1) + QStringLiteral("x"), sada, kod.constData());
            const int bez = vrchol(zaznam, d.right(1) + QStringLiteral("x"), sada, kod.constData());
            QVERIFY2(bez >= 0 && sAkcentem >= 0 && sAkcentem < bez - 2,
                     qPrintable(QStringLiteral("%1: %2 / %3").arg(d).arg(sAkcentem).arg(bez)));
        }
    }

    // Markup characters in a text stay text.
    void znackyVTextu()
    {
        for (TextovyZaznam z : {TextovyZaznam::WmfTextOut, TextovyZaznam::EmfA, TextovyZaznam::EmfW}) {
            const int v = vrchol(z, QStringLiteral("<a & \"b\"> ]]>"), 238, "windows-1250");
            QVERIFY2(v >= 0, qPrintable(QString::number(int(z))));
        }
    }

    // Texts longer than libwmf's own buffer are drawn: it grew the buffer and read its
    // arguments again, and crashed by the third.
    void dlouheTexty()
    {
        const QByteArray wmf = Metafily::Text(TextovyZaznam::WmfTextOut, QString(8000, QLatin1Char('x')), 238,
                                              "windows-1250", 3);
        const Obrazek o = nacti(QStringLiteral("t"), wmf);
        QCOMPARE(o.stav(), Obrazek::Stav::Nacten);
        const QImage i = o.Obraz(o.Velikost());
        QVERIFY(Metafily::HorniOkraj(i, i.rect()) >= 0);
    }

    // A text longer than its metafile's page is drawn only within the picture's place.
    void kresbaVeSvemMiste()
    {
        for (TextovyZaznam z : {TextovyZaznam::WmfExtTextOut, TextovyZaznam::EmfW}) {
            const Obrazek o = nacti(QStringLiteral("t"), Metafily::Text(z, QStringLiteral("ŽŽŽŽŽŽŽŽŽŽŽŽ")));
            QImage i(400, 100, QImage::Format_RGB32);
            i.fill(Qt::white);
            QPainter p(&i);
            o.Kresli(p, QRectF(0, 0, 200, 100));
            p.end();
            QVERIFY(Metafily::HorniOkraj(i, QRect(0, 0, 200, 100)) >= 0);
            QCOMPARE(Metafily::HorniOkraj(i, QRect(200, 0, 200, 100)), -1);
        }
    }

    // A metafile beyond what a picture may cost is refused before it is converted, and says
    // why; one within is drawn.
    void meze_data()
    {
        QTest::addColumn<QByteArray>("obsah");
        QTest::addColumn<QString>("duvod");
        QTest::newRow("WMF 3 miliony záznamů") << Metafily::Velky(false, 3000000)
                                               << "soubor má 22,9 MB, zobrazí se nejvýše 4 MB.";
        QTest::newRow("EMF 3 miliony záznamů") << Metafily::Velky(true, 3000000)
                                               << "soubor má 34,3 MB, zobrazí se nejvýše 4 MB.";
        QTest::newRow("WMF 150 tisíc záznamů") << Metafily::Velky(false, 150000)
                                              << "má 150 000 záznamů, zobrazí se nejvýše 20 000.";
        QTest::newRow("EMF 150 tisíc záznamů") << Metafily::Velky(true, 150000)
                                              << "má 150 000 záznamů, zobrazí se nejvýše 20 000.";
        QTest::newRow("WMF složitá kresba") << Metafily::Slozity(3) << "jeho kresba má 195 000 bodů, zobrazí se nejvýše 10 000.";
        QTest::newRow("WMF 20 000 záznamů") << Metafily::Velky(false, 20000) << QString();
        QTest::newRow("EMF 20 000 záznamů") << Metafily::Velky(true, 20000) << QString();
    }
    void meze()
    {
        QFETCH(QByteArray, obsah);
        QFETCH(QString, duvod);
        const Obrazek o = nacti(QStringLiteral("velky"), obsah);
        if (duvod.isEmpty()) {
            QCOMPARE(o.stav(), Obrazek::Stav::Nacten);
            const QImage i = o.Obraz(o.Velikost());
            QCOMPARE(Metafily::Barvy(i, i.rect()).first(), QStringLiteral("červená"));
            return;
        }
        QVERIFY(o.isNull());
        QCOMPARE(o.stav(), Obrazek::Stav::PrilisVelky);
        // Thousands are grouped by a non-breaking space.
        QCOMPARE(QString(o.Duvod()).replace(QChar(0xA0), QLatin1Char(' ')),
                 QStringLiteral("Obrázek je příliš velký na zobrazení: ") + duvod);
    }

    // What the loader says of a file it does not draw.
    void stavy()
    {
        const QString chybi = m_dir.filePath(QStringLiteral("chybi.wmf"));
        for (const QString &s : {QString(), chybi}) {
            const Obrazek o(s);
            QCOMPARE(o.stav(), Obrazek::Stav::Chybi);
            QVERIFY(o.Duvod().isEmpty());
        }
        const QList<QByteArray> necitelne{Metafily::Poskozeny(Metafily::Wmf()), Metafily::Poskozeny(Metafily::Emf()),
                                          "nejde o obrázek", "\x89PNG\r\n\x1a\n nejde o obrázek"};
        for (const QByteArray &b : necitelne) {
            const Obrazek o = nacti(QStringLiteral("n"), b);
            QCOMPARE(o.stav(), Obrazek::Stav::Necitelny);
            QCOMPARE(o.Duvod(), QStringLiteral("Soubor je poškozený nebo neznámého druhu."));
        }
        const Obrazek o = nacti(QStringLiteral("a.wmf"), Metafily::Wmf());
        QCOMPARE(o.stav(), Obrazek::Stav::Nacten);
        QVERIFY(o.Duvod().isEmpty());
    }

    // A thumbnail of a picture too large to draw names the file and says why; others have no
    // reason.
    void zastupce()
    {
        QVERIFY(Metafily::Zapis(m_dir.filePath(QStringLiteral("velky.emf")), Metafily::Velky(true, 3000000)));
        QString duvod = QStringLiteral("x");
        const QImage n = Nahled(m_dir.filePath(QStringLiteral("velky.emf")), QSize(145, 109), &duvod);
        QCOMPARE(n.size(), QSize(145, 109));
        QVERIFY(duvod.startsWith(QStringLiteral("Obrázek je příliš velký na zobrazení: soubor má")));
        QVERIFY(!Metafily::Obsahuje(n, n.rect(), Metafily::Vlevo));
        QVERIFY(Metafily::HorniOkraj(n, n.rect()) >= 0);
        QVERIFY(Metafily::Zapis(m_dir.filePath(QStringLiteral("a.wmf")), Metafily::Wmf()));
        const QImage a = Nahled(m_dir.filePath(QStringLiteral("a.wmf")), QSize(145, 109), &duvod);
        QCOMPARE(Metafily::Barvy(a, a.rect()), Metafily::Ocekavane);
        QVERIFY(duvod.isEmpty());
    }
};

QTEST_MAIN(TestObrazky)
#include "tst_obrazky.moc"
