#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

class CilTisku;

// The drawing routines of the document engine: every text item, rule and frame of its
// documents goes through them. They keep PosY, the top of the last text item, so that a
// document can place an item a given distance below the previous one.
class Sazba
{
public:
    float PosY = 0;

    // One text item: pText (Null or empty prints nothing visible) trimmed, bold and italic
    // set on the target; its top at pY, or with a negative pY at PosY + pKrok; pZarovnani
    // 0 left edge, 1 right edge, 2 centre at pX, other values keep the target's x; pCislic
    // above 0 puts two blanks before the text for each integer digit it lacks; pSirka above
    // 0 cuts the text to the longest leading part that fits.
    void TiskniText(CilTisku &pCil, const QVariant &pText, float pX, float pKrok = 0, float pY = -1,
                    bool pTucne = false, int pCislic = 0, int pZarovnani = 0, float pSirka = 0,
                    bool pKurziva = false);
    static float XNaStred(CilTisku &pCil, const QString &text, float x);
    static float XDoprava(CilTisku &pCil, const QString &text, float x);
    // The text fitted into pSirka with ".." as the mark of a cut; line breaks become " | ".
    static QString ZkratText(QString &text, float pSirka, CilTisku &pCil);
    // Wraps the text into lines no wider than pSirka, appended to pRadky; a line break (CR LF
    // or LF) starts a new line, an empty paragraph prints nothing.
    static void ZalomText(const QString &text, float pSirka, CilTisku &pCil, QStringList &pRadky);
    // As ZalomText, but the last line leaves pVolno free at its right end for what stands
    // beside it (an amount): a last line that is too wide is wrapped again, narrower, or,
    // when even that does not leave the room, the amount gets an empty line of its own.
    static void ZalomText(const QString &text, float pSirka, float pVolno, CilTisku &pCil, QStringList &pRadky);
    // A value in a place pSirka wide, at the size pVelikost, or smaller down to pNejmensi
    // where it does not fit (the target's size is set to it); what still does not fit is cut
    // with ".." after its last blank or comma that fits, or within a word where none does.
    static QString Vejdi(CilTisku &pCil, const QString &text, double pVelikost, float pSirka, double pNejmensi);
    // As Vejdi for a value after a leading part that gives way first (a title before a
    // surname): what does not fit whole at pNejmensi keeps the value, after as much of the
    // leading part as its last blank or comma leaves room for, marked "..", or without it; the
    // value is cut only when it does not fit alone.
    static QString Vejdi(CilTisku &pCil, const QString &pPred, const QString &text, double pVelikost, float pSirka,
                         double pNejmensi);
    // A line, a rectangle (pRamecek) or a filled rectangle (pRamecek and pVypln); pSirka in
    // device pixels applies only off the preview, where lines are one pixel.
    static void TiskniCaru(CilTisku &pCil, float pX1, float pY1, float pX2, float pY2, int pSirka = 0,
                           bool pRamecek = false, bool pVypln = false, int pStyl = 0);

    // The text form in which a value is printed: amounts and numbers with a decimal comma
    // and no grouping, dates "dd.mm.yyyy", Null as "".
    static QString TextHodnoty(const QVariant &hodnota);
};
