/*
 * Checks how Sazba places, aligns, shortens and wraps text and draws lines, using a ZaznamCile
 * whose lists of texts and lines can be read back. The tests share one Sazba and one target, so
 * init clears the lists and restores the font and PosY before each test row. A test calls a
 * routine, then compares the recorded item, the target's state or the returned text. Expected cuts
 * and line breaks depend on font widths, so they hold only for a font with Arial's measures; other
 * checks compute their limits with TextWidth.
 */
#include <QtTest>
#include "printing/Sazba.h"
#include "ZaznamCile.h"

// The drawing routines of the document engine on a target that records its page.
class tst_Sazba : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before every test function and every row of its data. The target's own
    // position is not reset, so a test that depends on it sets it first, as jinyZarovnaniNechavaX
    // does.
    void init()
    {
        c.texty.clear();
        c.cary.clear();
        c.setFontName(QStringLiteral("Arial CE"));
        c.setFontSize(10);
        // PosY carries over from one TiskniText to the next, so a value left by an earlier test
        // would shift items placed with pY -1.
        s.PosY = 0;
    }

    // A pY of 0 or more is a position from the top and pKrok is ignored: 20 with a step of 4 stays
    // 20. With -1 the item goes pKrok below PosY: 50 + 4 = 54.
    void poloha_data()
    {
        QTest::addColumn<float>("predchozi");   // PosY before the item
        QTest::addColumn<float>("pKrok");
        QTest::addColumn<float>("pY");
        QTest::addColumn<float>("y");
        QTest::newRow("pY 0 is the top edge") << 50.0f << 0.0f << 0.0f << 0.0f;
        QTest::newRow("pY 20 absolute") << 50.0f << 4.0f << 20.0f << 20.0f;
        QTest::newRow("pY -1, pKrok 0: the previous line") << 50.0f << 0.0f << -1.0f << 50.0f;
        QTest::newRow("pY -1, pKrok 4: 4 mm lower") << 50.0f << 4.0f << -1.0f << 54.0f;
    }
    void poloha()
    {
        QFETCH(float, predchozi);
        QFETCH(float, pKrok);
        QFETCH(float, pY);
        QFETCH(float, y);
        // The first item is placed absolutely and so sets PosY to the value that the second one
        // starts from.
        s.TiskniText(c, QStringLiteral("první"), 10, 0, predchozi);
        // Text printed through the target itself moves its position, not PosY.
        c.Print(QStringLiteral("jinudy"));
        s.TiskniText(c, QStringLiteral("druhý"), 10, pKrok, pY);
        // Both are checked: PosY, from which the next item is counted, and the place where the
        // text was really recorded.
        QCOMPARE(s.PosY, y);
        QCOMPARE(c.texty.last().text, QStringLiteral("druhý"));
        QCOMPARE(c.texty.last().y, double(y));
    }

    void zarovnani_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<int>("pZarovnani");
        QTest::addColumn<float>("pX");
        QTest::addColumn<QString>("vytisteno");
        // The test works out the expected left edge from this column on its own, instead of
        // repeating the pZarovnani it passes.
        QTest::addColumn<int>("okraj");   // which edge lies at pX: 0 left, 1 right, 2 centre
        QTest::newRow("left") << QVariant(QStringLiteral("Novák")) << 0 << 13.0f << "Novák" << 0;
        QTest::newRow("right at 190") << QVariant(QStringLiteral("Variabilní symbol: 2024001")) << 1 << 190.0f
                                      << "Variabilní symbol: 2024001" << 1;
        QTest::newRow("centre at 105") << QVariant(QStringLiteral("Datum uzavření")) << 2 << 105.0f << "Datum uzavření" << 2;
        // The width has to be taken after trimming: with the two trailing blanks counted, the
        // number would end short of 76.
        QTest::newRow("blanks trimmed before aligning") << QVariant(QStringLiteral("  12500  ")) << 1 << 76.0f << "12500" << 1;
        // Values that aren't texts are converted for printing: a number gets a decimal comma, a
        // date the form day.month.year.
        QTest::newRow("a number") << QVariant(12.5) << 0 << 10.0f << "12,5" << 0;
        QTest::newRow("a date") << QVariant(QDate(2024, 3, 5)) << 0 << 10.0f << "05.03.2024" << 0;
    }
    void zarovnani()
    {
        QFETCH(QVariant, text);
        QFETCH(int, pZarovnani);
        QFETCH(float, pX);
        QFETCH(QString, vytisteno);
        QFETCH(int, okraj);
        s.TiskniText(c, text, pX, 0, 30, false, 0, pZarovnani);
        QCOMPARE(c.texty.size(), 1);
        const auto &t = c.texty.first();
        QCOMPARE(t.text, vytisteno);
        const double w = c.TextWidth(vytisteno);
        // The target records the left edge, so the text's width is subtracted for right alignment
        // and half of it for the centre: a text 40 wide ending at 190 starts at 150.
        const double ocekavane = okraj == 0 ? pX : okraj == 1 ? pX - w : pX - w / 2;
        // pX is passed as a float and the position is recorded as a double, so a small tolerance
        // replaces an exact comparison.
        QVERIFY2(qAbs(t.x - ocekavane) < 1e-3, qPrintable(QString::number(t.x)));
    }

    void jinyZarovnaniNechavaX()
    {
        // An alignment other than 0, 1 and 2 ignores pX: the text is printed at the target's
        // current 77, not at 10.
        c.CurrentX = 77;
        s.TiskniText(c, QStringLiteral("x"), 10, 0, 5, false, 0, 7);
        QCOMPARE(c.texty.first().x, 77.0);
    }

    void prazdnaHodnota()
    {
        // An invalid variant, a null string and an empty string have to behave alike: nothing is
        // drawn, yet PosY moves to 42 and bold and italic are set, so a missing value doesn't
        // disturb the layout of what follows.
        for (const QVariant &v : {QVariant(), QVariant(QMetaType(QMetaType::QString)), QVariant(QString())}) {
            s.TiskniText(c, v, 10, 0, 42, true, 0, 0, 0, true);
            QVERIFY(c.texty.isEmpty());
            QCOMPARE(s.PosY, 42.0f);
            QVERIFY(c.FontBold());
            QVERIFY(c.FontItalic());
            // Bold and italic are not kept from the previous call: leaving the arguments out
            // switches both off.
            s.TiskniText(c, QStringLiteral("a"), 10, 0, 0);
            QVERIFY(!c.FontBold() && !c.FontItalic());
            // init runs only before the whole function, so the list has to be emptied here for the
            // next value's isEmpty check.
            c.texty.clear();
        }
    }

    void sirka()
    {
        const QString dlouhy = QStringLiteral("Nováková Marie Magdaléna, Horní Dolní");
        // Makes sure that the text really has to be cut; if it fitted, the checks below would
        // prove nothing.
        QVERIFY(c.TextWidth(dlouhy) > 40);
        s.TiskniText(c, dlouhy, 10, 0, 0, false, 0, 0, 25);
        const QString t = c.texty.first().text;
        QVERIFY(dlouhy.startsWith(t));
        QVERIFY(!t.endsWith(QStringLiteral("..")));
        QVERIFY(c.TextWidth(t) <= 25);
        // One more character would exceed 25, so the text was cut as late as possible. Unlike the
        // results of Vejdi and ZkratText, this one gets no dots.
        QVERIFY(c.TextWidth(dlouhy.left(t.size() + 1)) > 25);
    }

    void cislice()
    {
        // A number is padded to three digits with two blanks for each missing one, as a blank is
        // half as wide as a digit in Arial. "5" lacks two digits and gets four blanks; "125,50"
        // has three before the comma and gets none.
        s.TiskniText(c, QStringLiteral("5"), 10, 0, 0, false, 3);
        s.TiskniText(c, QStringLiteral("125,50"), 10, 0, 0, false, 3);
        QCOMPARE(c.texty.at(0).text, QStringLiteral("    5"));
        QCOMPARE(c.texty.at(1).text, QStringLiteral("125,50"));
    }

    void zkratText()
    {
        c.setFontSize(8);
        QString kratky = QStringLiteral("Praha\r\nBrno");
        // Each of the two characters of the line end becomes " | " by itself, hence two bars with
        // two blanks between them.
        QCOMPARE(Sazba::ZkratText(kratky, 33, c), QStringLiteral("Praha |  | Brno"));

        QString dlouhy = QStringLiteral("Praha, hlavní nádraží, odjezdová hala u pokladen");
        const QString vysledek = Sazba::ZkratText(dlouhy, 33, c);
        QVERIFY(vysledek.endsWith(QStringLiteral("..")));
        QVERIFY(QStringLiteral("Praha, hlavní nádraží, odjezdová hala").startsWith(vysledek.chopped(2).trimmed()));
        // The limit is lower than the 33 passed in by the rounded width of the dots. At 8 pt these
        // take about 1.6 mm, rounded to 2, so the result including its dots has to fit in 31.
        QVERIFY(c.TextWidth(vysledek) <= 33 - std::nearbyint(c.TextWidth(QStringLiteral(".."))));
        QVERIFY(!vysledek.chopped(2).endsWith(QLatin1Char(' ')));
    }

    // A title before a surname in a cell 32 mm wide at 10 pt, 6 pt at the least: the whole when
    // it fits, else the title gives way (cut after a blank or comma, or left out) before the
    // surname is cut.
    void vejdiSPredem_data()
    {
        QTest::addColumn<QString>("titul");
        QTest::addColumn<QString>("prijmeni");
        QTest::addColumn<QString>("vysledek");
        QTest::newRow("fits whole") << "Ing." << "Dvořák" << "Ing. Dvořák";
        QTest::newRow("no title") << "" << "Dvořák" << "Dvořák";
        // Three dots in a row are right here: the full stop of "Mgr." stays, and the two dots
        // marking the cut follow it.
        QTest::newRow("title cut") << "MUDr. Ing. Mgr. PhDr." << "Svatopluková" << "MUDr. Ing. Mgr... Svatopluková";
        QTest::newRow("title left out") << "MUDr. Ing. Mgr. PhDr." << "Svatopluková-Dlouhánská S"
                                        << "Svatopluková-Dlouhánská S";
        QTest::newRow("a title of one word left out") << "Doc.MUDr.Ing.Mgr.PhDr." << "Svatopluková" << "Svatopluková";
        // Empty: as the surname alone is cut.
        QTest::newRow("surname cut alone") << "MUDr." << "WWWWWWWWWWWWWWWWWWWWWWWWW" << "";
    }
    void vejdiSPredem()
    {
        QFETCH(QString, titul);
        QFETCH(QString, prijmeni);
        QFETCH(QString, vysledek);
        const QString v = Sazba::Vejdi(c, titul, prijmeni, 10, 32, 6);
        // The size has to be read now, because Vejdi sets the target's font size and the
        // comparison below may call it again.
        const double velikost = c.FontSize();
        QCOMPARE(v, vysledek.isEmpty() ? Sazba::Vejdi(c, prijmeni, 10, 32, 6) : vysledek);
        QVERIFY(velikost >= 6);
        QVERIFY2(c.TextWidth(v) <= 32, qPrintable(v));
    }

    void zalomText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("pSirka");
        QTest::addColumn<QStringList>("radky");
        QTest::newRow("empty paragraphs disappear") << QStringLiteral("A\r\n\r\nB") << 26.0f << QStringList{"A", "B"};
        // The note editors store Enter as a line feed alone: it ends its line as CR LF does.
        QTest::newRow("line feed") << QStringLiteral("První řádek\nDruhý řádek") << 26.0f
                                   << QStringList{"První řádek", "Druhý řádek"};
        QTest::newRow("CR LF") << QStringLiteral("První řádek\r\nDruhý řádek") << 26.0f
                               << QStringList{"První řádek", "Druhý řádek"};
        QTest::newRow("both, and an empty line") << QStringLiteral("A\nB\r\nC\n\nD\r\n\r\nE") << 26.0f
                                                 << QStringList{"A", "B", "C", "D", "E"};
        QTest::newRow("a long line wraps, then the next") << QStringLiteral("Ubytování v hotelu se snídaní\nVýlet")
                                                          << 26.0f
                                                          << QStringList{"Ubytování v hotelu", "se snídaní", "Výlet"};
        QTest::newRow("blanks only") << QStringLiteral("    ") << 26.0f << QStringList{};
        QTest::newRow("empty") << QString() << 26.0f << QStringList{};
        QTest::newRow("at the blank") << QStringLiteral("Ubytování v hotelu se snídaní") << 26.0f
                                      << QStringList{"Ubytování v hotelu", "se snídaní"};
        // A word without a blank is broken at the last character that fits, and its rest goes on
        // the next line.
        QTest::newRow("a word wider than the width")
            << QStringLiteral("Pojištěníléčebnýchvýloh") << 20.0f << QStringList{"Pojištěníléčebn", "ýchvýloh"};
        // At least one character goes on each line even if it is too wide; otherwise the wrapping
        // would never get to the end.
        QTest::newRow("narrower than a character: one a line") << QStringLiteral("ABC") << 0.5f
                                                               << QStringList{"A", "B", "C"};
    }
    void zalomText()
    {
        QFETCH(QString, text);
        QFETCH(float, pSirka);
        QFETCH(QStringList, radky);
        c.setFontSize(8);
        QStringList vysledek{QString()};   // callers keep element 0 empty
        Sazba::ZalomText(text, pSirka, c, vysledek);
        // The lines are added after the element already in the list, so the comparison starts at
        // index 1.
        QCOMPARE(vysledek.mid(1), radky);
        for (const QString &r : vysledek)
            if (r.size() > 1)
                QVERIFY(c.TextWidth(r) <= pSirka);
    }

    // Room for an amount beside the last line: every line within the width, the last one
    // within the width less the room, and every character of the text kept.
    void zalomTextSMistem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("pVolno");
        QTest::addColumn<bool>("prazdnyKonec");
        QTest::newRow("fits beside the amount") << QStringLiteral("Výlet lodí") << 6.0f << false;
        QTest::newRow("last line rewrapped") << QStringLiteral("Příplatek jednolůžkový pokoj") << 6.0f << false;
        QTest::newRow("long, several lines")
            << QStringLiteral("Pojištění léčebných výloh a storna zájezdu Komplet") << 12.0f << false;
        // The last line would have 26 - 30 = -4 left, which no text fits, so an empty line is
        // added at the end for the amount.
        QTest::newRow("no room at all: the amount on a line of its own") << QStringLiteral("Výlet lodí") << 30.0f
                                                                         << true;
        QTest::newRow("empty: the amount on the line before") << QString() << 6.0f << false;
    }
    void zalomTextSMistem()
    {
        QFETCH(QString, text);
        QFETCH(float, pVolno);
        QFETCH(bool, prazdnyKonec);
        c.setFontSize(8);
        QStringList radky;
        Sazba::ZalomText(text, 26, pVolno, c, radky);
        // Blanks are left out on both sides, since those at a line break are dropped; the rest
        // must be there in the same order.
        QCOMPARE(radky.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
        for (const QString &r : radky)
            QVERIFY2(c.TextWidth(r) <= 26, qPrintable(r));
        QCOMPARE(radky.isEmpty(), text.isEmpty());
        // An empty text gives no lines, and constLast may not be called on an empty list.
        if (radky.isEmpty())
            return;
        QCOMPARE(radky.constLast().isEmpty(), prazdnyKonec);
        // When the last line is the empty one, the remaining width may be negative, so it is not
        // measured.
        QVERIFY2(prazdnyKonec || c.TextWidth(radky.constLast()) <= 26 - pVolno, qPrintable(radky.join('|')));
    }

    // A value in its place at 10 pt, smaller down to 6 pt where it does not fit, and cut with
    // ".." after its last blank or comma that fits, or within the word where none does.
    void vejdi_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("pSirka");
        QTest::addColumn<QString>("vysledek");
        // The font size that Vejdi must leave set on the target, so that the returned text can be
        // printed at once at the size it was measured for.
        QTest::addColumn<double>("velikost");
        QTest::newRow("fits") << QStringLiteral("Praha") << 20.0f << QStringLiteral("Praha") << 10.0;
        QTest::newRow("fits at 6 pt") << QStringLiteral("Brno - Olomouc") << 15.5f << QStringLiteral("Brno - Olomouc")
                                      << 6.0;
        QTest::newRow("cut at a blank") << QStringLiteral("Nováková Marie Magdaléna") << 20.0f
                                        << QStringLiteral("Nováková Marie..") << 6.0;
        QTest::newRow("cut at a comma") << QStringLiteral("Praha,Brno,Olomouc,Ostrava") << 20.0f
                                        << QStringLiteral("Praha,Brno..") << 6.0;
        QTest::newRow("cut at the width") << QStringLiteral("Pojištěníléčebnýchvýloh") << 20.0f
                                          << QStringLiteral("Pojištěníléčebných..") << 6.0;
    }
    void vejdi()
    {
        QFETCH(QString, text);
        QFETCH(float, pSirka);
        QFETCH(QString, vysledek);
        QFETCH(double, velikost);
        QCOMPARE(Sazba::Vejdi(c, text, 10, pSirka, 6), vysledek);
        QCOMPARE(c.FontSize(), velikost);
        QVERIFY(c.TextWidth(vysledek) <= pSirka);
    }

    // Values of the contract's 32 mm columns at the smallest size: a cut at the last blank that
    // would leave more than half the column empty cuts within the word instead, and an e-mail
    // address keeps its domain whole, its name before "@" giving way.
    void vejdiDoSloupce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("konec");   // what the value keeps at its end
        QTest::newRow("town with a long last word") << QStringLiteral("Frýdlant nad Ostravicí-Wšechmírov")
                                                    << QStringLiteral("..");
        QTest::newRow("town with a long quarter") << QStringLiteral("Ústí nad Labem-Střekov-Brná nad Labem")
                                                  << QStringLiteral("..");
        QTest::newRow("e-mail with a long name") << QStringLiteral("jaroslava.novakova-dvorakova.cestovni@mzo.cz")
                                                 << QStringLiteral("..@mzo.cz");
    }
    void vejdiDoSloupce()
    {
        QFETCH(QString, text);
        QFETCH(QString, konec);
        const QString v = Sazba::Vejdi(c, text, 8, 32, 6);
        QCOMPARE(c.FontSize(), 6.0);
        QVERIFY2(v.endsWith(konec) && !v.endsWith(QStringLiteral("..") + konec), qPrintable(v));
        // More than 16 means more than half of the 32 mm, which a cut at an early blank would not
        // reach.
        QVERIFY2(c.TextWidth(v) <= 32 && c.TextWidth(v) > 16, qPrintable(v));
        // What stands before the dots has to be the unchanged beginning of the value.
        QVERIFY(text.startsWith(v.left(v.indexOf(QStringLiteral("..")))));
    }

    void caraNaNahleduAJinde_data()
    {
        QTest::addColumn<QString>("jmeno");
        QTest::addColumn<int>("pSirka");
        QTest::addColumn<int>("pStyl");
        QTest::addColumn<int>("sirka");
        // Only the target named exactly "pic" gets the width reduced to 1; "picNic" keeps 5. With
        // no width given the target's own 3 is used, and a patterned line is drawn with 1 on a
        // printer too.
        QTest::newRow("preview, width 5") << "pic" << 5 << 0 << 1;
        QTest::newRow("printer, width 5") << "" << 5 << 0 << 5;
        QTest::newRow("hidden page, width 5") << "picNic" << 5 << 0 << 5;
        QTest::newRow("printer, no width") << "" << 0 << 0 << 3;
        QTest::newRow("printer, patterned") << "" << 5 << 2 << 1;
    }
    void caraNaNahleduAJinde()
    {
        QFETCH(QString, jmeno);
        QFETCH(int, pSirka);
        QFETCH(int, pStyl);
        QFETCH(int, sirka);
        ZaznamCile cil(jmeno);
        // Differs from the widths passed in, so the check after drawing shows that TiskniCaru put
        // the target's own width back.
        cil.DrawWidth = 3;
        Sazba::TiskniCaru(cil, 10, 20, 190, 30, pSirka, true, false, pStyl);
        QCOMPARE(cil.cary.size(), 1);
        QCOMPARE(cil.cary.first().sirka, sirka);
        QCOMPARE(cil.cary.first().styl, pStyl);
        QCOMPARE(cil.cary.first().tvar, CilTisku::Obdelnik);
        QCOMPARE(cil.DrawWidth, 3);
        QCOMPARE(cil.DrawStyle, 0);
        // The width and the style are restored, but the position is not: it stays at the end point
        // of the line.
        QCOMPARE(cil.CurrentX, 190.0);
        QCOMPARE(cil.CurrentY, 30.0);
    }

    void tvaryCary()
    {
        // The seventh argument asks for a rectangle and the eighth for its filling. Filling alone
        // has no effect: the second call still draws a plain line, and only both together give a
        // filled area.
        Sazba::TiskniCaru(c, 0, 0, 1, 1);
        Sazba::TiskniCaru(c, 0, 0, 1, 1, 0, false, true);
        Sazba::TiskniCaru(c, 0, 0, 1, 1, 0, true, true);
        QCOMPARE(c.cary.at(0).tvar, CilTisku::Cara);
        QCOMPARE(c.cary.at(1).tvar, CilTisku::Cara);
        QCOMPARE(c.cary.at(2).tvar, CilTisku::Vypln);
    }

    // The same font measures alike on every target.
    void mereniNaVsechCilech()
    {
        // Differs from the shared target in both its name and its font name, "Arial" against
        // "Arial CE", and has to measure the same.
        ZaznamCile tiskarna{QString()};
        tiskarna.setFontName(QStringLiteral("Arial"));
        tiskarna.setFontSize(10);
        const QString t = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy");
        QCOMPARE(tiskarna.TextWidth(t), c.TextWidth(t));
        // Liberation Sans keeps Arial's widths: the test sentence is about 67 mm at 10 pt.
        QVERIFY2(c.TextWidth(t) > 60 && c.TextWidth(t) < 75, qPrintable(QString::number(c.TextWidth(t))));
    }

private:
    // Kept for the whole run and not made anew for each test, which is why init has to reset its
    // PosY.
    Sazba s;
    // Carries the preview's name, so lines drawn on it follow the preview's rule; a test of
    // printer lines needs a target of its own.
    ZaznamCile c{QStringLiteral("pic")};
};

// Runs the slots of the class in an application object; the include after it brings in the
// meta-object code that a Q_OBJECT class defined in a .cpp needs.
QTEST_MAIN(tst_Sazba)
#include "tst_sazba.moc"
