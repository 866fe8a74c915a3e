/*
 * Lays out a bus seating as a spreadsheet with libxlsxwriter: a title, the header lines, the
 * driver's block and one merged block per position, placed by RadekMista and SloupecMista. The
 * results of the cell and column calls go through one collector that keeps the first error. Only a
 * run without an error is closed into a file; otherwise the workbook is dropped and the error's
 * text returned.
 */
#include "ExportAutobusu.h"
#include "participants/data/Autobusy.h"
#include <QFile>
#include <xlsxwriter.h>

namespace {

// Each call adds a new format that wb owns, so a caller can refine the result, as the title does
// with its alignment, without changing other cells.
lxw_format *Format(lxw_workbook *wb, double Velikost, bool Tucne, bool Mista)
{
    lxw_format *f = workbook_add_format(wb);
    format_set_font_size(f, Velikost);
    if (Tucne)
        format_set_bold(f);
    if (Mista) {
        format_set_border(f, LXW_BORDER_THIN);
        format_set_align(f, LXW_ALIGN_CENTER);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        format_set_text_wrap(f);
    }
    return f;
}

} // namespace

QString ZapisListAutobusu(const ListAutobusu &List, const QString &Soubor)
{
    lxw_workbook *wb = workbook_new(QFile::encodeName(Soubor).constData());
    lxw_worksheet *ws = wb ? workbook_add_worksheet(wb, "Obsazení autobusu") : nullptr;
    if (!ws) {
        if (wb)
            lxw_workbook_free(wb);
        QFile::remove(Soubor);
        return "Sešit nelze vytvořit.";
    }
    lxw_error chyba = LXW_NO_ERROR;
    auto zapis = [&chyba](lxw_error e) {
        if (chyba == LXW_NO_ERROR)
            chyba = e;
    };
    // The library takes UTF-8. A temporary array made here lives to the end of the full
    // expression, long enough for the call that reads its constData().
    auto text = [](const QString &t) { return t.toUtf8(); };

    // The even columns 0 to 8 hold the five seats of a row; the narrow odd ones are the gaps that
    // the doubled step of SloupecMista leaves.
    for (lxw_col_t c = 0; c < 9; ++c)
        zapis(worksheet_set_column(ws, c, c, c % 2 == 0 ? 16 : 0.5, nullptr));
    lxw_format *nadpis = Format(wb, 14, true, false);
    format_set_align(nadpis, LXW_ALIGN_CENTER);
    zapis(worksheet_merge_range(ws, 0, 0, 0, 8, "Obsazení autobusu", nadpis));
    lxw_format *hlavicka = Format(wb, 10, true, false);
    const QList<QPair<QString, QString>> radky = {{"Autobus:", List.Autobus.trimmed()},
                                                  {"Dopravce:", List.Dopravce.trimmed()},
                                                  {"Zájezd č.", List.Zajezd},
                                                  {"Místo:", List.Misto}};
    for (int i = 0; i < radky.size(); ++i) {
        zapis(worksheet_write_string(ws, lxw_row_t(2 + i), 0, text(radky[i].first).constData(), hlavicka));
        zapis(worksheet_write_string(ws, lxw_row_t(2 + i), 2, text(radky[i].second).constData(), hlavicka));
    }
    lxw_format *misto = Format(wb, 10, false, true);
    // The line break shows in the cell because the format misto wraps its text.
    const QString ridic = List.Ridic.isEmpty() ? QString("ŘIDIČ") : "ŘIDIČ\n" + List.Ridic;
    zapis(worksheet_merge_range(ws, 7, 0, 9, 2, text(ridic).constData(), misto));

    lxw_format *prazdne = workbook_add_format(wb);
    for (int n = 1; n <= PoziceAutobusu; ++n) {
        // RadekMista and SloupecMista count from 1, the library from 0: position 7 has row 15 and
        // column 3, so its block covers rows 14 to 16 of column 2.
        const lxw_col_t c = lxw_col_t(SloupecMista(n) - 1);
        const lxw_row_t r = lxw_row_t(RadekMista(n) - 1);
        const ListAutobusu::Sedadlo s = List.Mista.value(n);
        const QByteArray obsah = s.Je ? text(s.Cislo.trimmed() + "\n" + s.Jmeno.trimmed()) : QByteArray();
        zapis(worksheet_merge_range(ws, r, c, r + 2, c, obsah.constData(), s.Je ? misto : prazdne));
    }
    // workbook_close writes the file and frees the workbook even when it fails, so wb must not be
    // used after this line on either branch.
    chyba = chyba == LXW_NO_ERROR ? workbook_close(wb) : (lxw_workbook_free(wb), chyba);
    if (chyba != LXW_NO_ERROR) {
        QFile::remove(Soubor);
        return QString::fromUtf8(lxw_strerror(chyba));
    }
    return QString();
}
