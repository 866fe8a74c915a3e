/*
 * Appends each text and line handed to the drawing hooks to a list, in call order and without
 * drawing, so that a caller can check them afterwards.
 */
#pragma once
#include <QList>
#include "printing/CilTisku.h"

// A drawing target that records what reaches its page.
class ZaznamCile : public CilTisku
{
public:
    using CilTisku::CilTisku;

    struct Text { double x; double y; QString text; bool tucne; double velikost; };
    struct Cara { double x1; double y1; double x2; double y2; Tvar tvar; int sirka; int styl; };
    QList<Text> texty;
    QList<Cara> cary;

protected:
    void kresliText(double x, double y, const QString &text) override
    {
        // Font state is copied at the call, so later changes leave earlier entries untouched.
        texty.append({x, y, text, FontBold(), FontSize()});
    }
    void kresliCaru(double x1, double y1, double x2, double y2, Tvar tvar) override
    {
        cary.append({x1, y1, x2, y2, tvar, DrawWidth, DrawStyle});
    }
};
