/*
 * Turns values into printable text, measures it against a width on a print target, then shortens,
 * wraps, aligns or draws it there. TextWidth depends on the font set at that moment, so the font
 * or its size has to be set before anything is measured. TiskniText alone moves PosY; the other
 * routines are static and work on their arguments. The longer forms of Vejdi and ZalomText build
 * on the plain ones, and the plain Vejdi on ZkratText.
 */
#include "Sazba.h"
#include "core/data/CteniPoli.h"
#include "core/data/HodnotyDb.h"
#include "CilTisku.h"
#include "helpers/Currency.h"
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

QString Sazba::TextHodnoty(const QVariant &hodnota)
{
    if (!hodnota.isValid() || hodnota.isNull())
        return {};
    // The id of a registered type is known only at run time, so Currency cannot be a case label
    // below and is tested first.
    if (hodnota.userType() == qMetaTypeId<Currency>())
        return hodnota.value<Currency>().toText();
    switch (hodnota.userType()) {
    case QMetaType::QDate:
        return DatumZDat(hodnota);
    case QMetaType::QDateTime: {
        const QDateTime d = hodnota.toDateTime();
        // A time of exactly midnight counts as a date without a time and is left out.
        return d.time() == QTime(0, 0) ? TextData(d.date())
                                       : TextData(d.date()) + d.toString(QStringLiteral(" hh:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 prints as 0,3.
        return QString::number(hodnota.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    default:
        return hodnota.toString();
    }
}

float Sazba::XNaStred(CilTisku &pCil, const QString &text, float x)
{
    return x - float(pCil.TextWidth(text)) / 2;
}

float Sazba::XDoprava(CilTisku &pCil, const QString &text, float x)
{
    return x - float(pCil.TextWidth(text));
}

void Sazba::TiskniText(CilTisku &pCil, const QVariant &pText, float pX, float pKrok, float pY, bool pTucne,
                       int pCislic, int pZarovnani, float pSirka, bool pKurziva)
{
    const QString text = TextHodnoty(pText).trimmed();
    // The font comes before any measuring: the alignment and the cut below use the widths of this
    // font.
    pCil.setFontBold(pTucne);
    pCil.setFontItalic(pKurziva);
    // PosY moves even when the text is empty, so the items below keep their distance.
    PosY = pY >= 0 ? pY : PosY + pKrok;
    pCil.CurrentY = PosY;
    switch (pZarovnani) {
    case 0: pCil.CurrentX = pX; break;
    case 1: pCil.CurrentX = XDoprava(pCil, text, pX); break;
    case 2: pCil.CurrentX = XNaStred(pCil, text, pX); break;
    default: break;
    }
    if (pCislic > 0) {
        // Numbers line up as if they all had pCislic integer digits.
        static const QRegularExpression cislo(QStringLiteral("^[-+]?\\d*"));
        // With pCislic 5, "12,50" has the integer part "12" and gets 2 * (5 - 2) = 6 blanks. A
        // minus takes a place like a digit, a plus does not, and a text without leading digits
        // counts as one digit.
        const QString cele = cislo.match(text).captured(0);
        const qsizetype delka = cele.isEmpty() || cele == QLatin1String("-") || cele == QLatin1String("+")
                                    ? 1 : cele.size() - (cele.startsWith(QLatin1Char('+')) ? 1 : 0);
        pCil.Print(QString(qMax<qsizetype>(0, 2 * (pCislic - delka)), QLatin1Char(' ')) + text);
        return;
    }
    QString vystup = text;
    if (pSirka > 0 && pCil.TextWidth(vystup) > pSirka) {
        do
            vystup.chop(1);
        while (!vystup.isEmpty() && pCil.TextWidth(vystup) > pSirka);
    }
    pCil.Print(vystup);
}

QString Sazba::ZkratText(QString &text, float pSirka, CilTisku &pCil)
{
    // The caller's own string is changed, here and by the cut below.
    text.replace(QLatin1Char('\r'), QStringLiteral(" | ")).replace(QLatin1Char('\n'), QStringLiteral(" | "));
    if (pCil.TextWidth(text) <= pSirka)
        return text;
    const QString znacka = QStringLiteral("..");
    const double mez = qMax(0.0, pSirka - std::nearbyint(pCil.TextWidth(znacka)));   // halves to even
    auto orizniKonec = [&text] {
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
    };
    orizniKonec();
    do {
        text.chop(1);
        orizniKonec();
    } while (!text.isEmpty() && pCil.TextWidth(text + znacka) > mez);
    return text + znacka;
}

void Sazba::ZalomText(const QString &text, float pSirka, CilTisku &pCil, QStringList &pRadky)
{
    const QString cely = text.trimmed();
    if (cely.isEmpty())
        return;
    // A paragraph ends at CR LF, or at a line feed alone, which is what the note editors
    // store for Enter.
    static const QRegularExpression konecRadku(QStringLiteral("\r?\n"));
    for (const QString &odstavec : cely.split(konecRadku)) {
        qsizetype zacatek = 0;
        qsizetype n = 1;
        // The piece grows by one character until it is too wide, so its first n - 1 characters are
        // the longest that fit.
        while (zacatek + n <= odstavec.size()) {
            const QString kus = odstavec.mid(zacatek, n);
            if (pCil.TextWidth(kus) <= pSirka) {
                ++n;
                continue;
            }
            if (n == 1) {
                // Not even one character fits: it takes a line of its own, so the wrap ends.
                pRadky.append(kus);
                zacatek += 1;
                continue;
            }
            // If nine characters fit, "aaa bbb ccc" overflows at n = 10; the last blank among the
            // nine is at 7, so "aaa bbb" becomes a line and the next one starts at 8, past the
            // blank.
            const qsizetype mezera = kus.left(n - 1).lastIndexOf(QLatin1Char(' '));
            if (mezera >= 0) {
                pRadky.append(kus.left(mezera));
                zacatek += mezera + 1;
            } else {
                pRadky.append(kus.left(n - 1));
                zacatek += n - 1;
            }
            n = 1;
        }
        if (zacatek < odstavec.size())
            pRadky.append(odstavec.mid(zacatek));
    }
}

void Sazba::ZalomText(const QString &text, float pSirka, float pVolno, CilTisku &pCil, QStringList &pRadky)
{
    // A list of its own, so that the last line examined is this text's and not one already in
    // pRadky.
    QStringList radky;
    ZalomText(text, pSirka, pCil, radky);
    const float posledni = pSirka - pVolno;
    if (!radky.isEmpty() && pCil.TextWidth(radky.constLast()) > posledni) {
        QStringList konec;
        if (posledni > 0)
            ZalomText(radky.constLast(), posledni, pCil, konec);
        if (!konec.isEmpty() && pCil.TextWidth(konec.constLast()) <= posledni) {
            radky.removeLast();
            radky += konec;
        } else {
            radky.append(QString());
        }
    }
    pRadky += radky;
}

QString Sazba::Vejdi(CilTisku &pCil, const QString &text, double pVelikost, float pSirka, double pNejmensi)
{
    QString hodnota = text.trimmed();
    double velikost = pVelikost;
    pCil.setFontSize(velikost);
    while (velikost > pNejmensi && pCil.TextWidth(hodnota) > pSirka) {
        velikost -= 0.5;
        pCil.setFontSize(velikost);
    }
    if (pCil.TextWidth(hodnota) <= pSirka)
        return hodnota;
    // An e-mail address keeps its part after "@" where that fits; the name before it gives way.
    if (const qsizetype zavinac = hodnota.lastIndexOf(QLatin1Char('@')); zavinac > 0) {
        const QString domena = hodnota.mid(zavinac);
        // The name needs room for its first letter and the mark; otherwise the address is cut like
        // any other text.
        const float zbyva = pSirka - float(pCil.TextWidth(domena));
        QString jmeno = hodnota.left(zavinac);
        if (zbyva >= float(pCil.TextWidth(jmeno.left(1) + QStringLiteral(".."))))
            return ZkratText(jmeno, zbyva, pCil) + domena;
    }
    // ZkratText ends with the mark; it is taken off so that the cut can move back to the end of a
    // word, and is put on again at the return.
    QString kus = ZkratText(hodnota, pSirka, pCil).chopped(2);
    // Cut after the last blank or comma that fits, unless that leaves more than half the place
    // empty: then within the word.
    static const QRegularExpression oddel(QStringLiteral("[ ,][^ ,]*$"));
    const qsizetype konec = kus.indexOf(oddel);
    QString slova = konec > 0 ? kus.left(konec) : QString();
    while (slova.endsWith(QLatin1Char(' ')) || slova.endsWith(QLatin1Char(',')))
        slova.chop(1);
    if (!slova.isEmpty() && pCil.TextWidth(slova + QStringLiteral("..")) > pSirka / 2)
        kus = slova;
    return kus + QStringLiteral("..");
}

QString Sazba::Vejdi(CilTisku &pCil, const QString &pPred, const QString &text, double pVelikost, float pSirka,
                     double pNejmensi)
{
    QString pred = pPred.trimmed();
    const QString hodnota = text.trimmed();
    const QString cely = (pred + QLatin1Char(' ') + hodnota).trimmed();
    // This also leaves the target at the size in which the widths below are measured.
    const QString vejde = Vejdi(pCil, cely, pVelikost, pSirka, pNejmensi);
    if (vejde == cely || pred.isEmpty())
        return vejde;
    const QString znacka = QStringLiteral("..");
    const double volno = pSirka - pCil.TextWidth(QLatin1Char(' ') + hodnota);
    // Each pass drops the last word of the leading part, so the loop ends: either the rest fits
    // with its mark, or no blank or comma is left and the value stands alone, tried again from
    // pVelikost.
    for (;;) {
        const qsizetype konec = qMax(pred.lastIndexOf(QLatin1Char(' ')), pred.lastIndexOf(QLatin1Char(',')));
        if (konec <= 0)
            return Vejdi(pCil, hodnota, pVelikost, pSirka, pNejmensi);
        pred.truncate(konec);
        while (pred.endsWith(QLatin1Char(' ')) || pred.endsWith(QLatin1Char(',')))
            pred.chop(1);
        if (pCil.TextWidth(pred + znacka) <= volno)
            return pred + znacka + QLatin1Char(' ') + hodnota;
    }
}

void Sazba::TiskniCaru(CilTisku &pCil, float pX1, float pY1, float pX2, float pY2, int pSirka, bool pRamecek,
                       bool pVypln, int pStyl)
{
    // The target's width and style are put back at the end, so a line does not change what is
    // drawn after it.
    const int sirka = pCil.DrawWidth;
    const int styl = pCil.DrawStyle;
    if (pCil.jeNahled())
        pCil.DrawWidth = 1;
    else if (pSirka > 0)
        pCil.DrawWidth = pSirka;
    if (pStyl != pCil.DrawStyle) {
        pCil.DrawStyle = pStyl;
        if (pStyl != 0)
            pCil.DrawWidth = 1;
    }
    const CilTisku::Tvar tvar = pRamecek ? (pVypln ? CilTisku::Vypln : CilTisku::Obdelnik) : CilTisku::Cara;
    pCil.Line(pX1, pY1, pX2, pY2, tvar);
    pCil.DrawWidth = sirka;
    pCil.DrawStyle = styl;
}
