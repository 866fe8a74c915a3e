#include "ExportXlsx.h"
#include "GridData.h"
#include "helpers/Kody.h"
#include "helpers/Lib.h"
#include <QFile>
#include <QLocale>
#include <xlsxwriter.h>

namespace VexEdit {

namespace {

const lxw_row_t RadekZahlavi = 4;   // captions in row 5, the rows from row 6

struct Sloupec
{
    int c;                  // grid column
    QString typ;            // data type letter
    lxw_format *bunka;      // alignment, and text format for a text column
    lxw_format *datum;
    lxw_format *zahlavi;
};

uint8_t ZarovnaniBunky(const QString &pismeno)
{
    if (pismeno == Zarovnani::Nastred)
        return LXW_ALIGN_CENTER;
    if (pismeno == Zarovnani::Vpravo)
        return LXW_ALIGN_RIGHT;
    if (pismeno == Zarovnani::Vlevo)
        return LXW_ALIGN_LEFT;
    return LXW_ALIGN_NONE;
}

// A number as the grid shows it: decimal comma, blanks between thousands.
bool CtiCislo(QString text, double *cislo)
{
    text.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
    bool ok = false;
    *cislo = QLocale(QLocale::Czech, QLocale::CzechRepublic).toDouble(text, &ok);
    return ok;
}

lxw_error ZapisBunku(lxw_worksheet *ws, lxw_row_t radek, lxw_col_t sloupec, const Sloupec &s, const QString &text)
{
    if (text.isEmpty())
        return LXW_NO_ERROR;
    if (s.typ == TypSloupce::Cislo) {
        double cislo;
        if (CtiCislo(text, &cislo))
            return worksheet_write_number(ws, radek, sloupec, cislo, s.bunka);
    } else if (s.typ == TypSloupce::Datum) {
        // A date with a time of day stays text rather than lose its time.
        const QDate d = TextNaDatum(text);
        if (d.isValid() && text.trimmed().size() <= 10) {
            lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0};
            return worksheet_write_datetime(ws, radek, sloupec, &dt, s.datum);
        }
    }
    // A string cell, even one beginning with "=", shows as it stands: it is never read as a
    // formula, so such texts need no warning.
    return worksheet_write_string(ws, radek, sloupec, text.toUtf8().constData(), s.bunka);
}

} // namespace

VysledekExportu ExportXlsx(const GridData &grid, const QString &Soubor, const std::function<bool(double)> &Prubeh)
{
    VysledekExportu v;
    // Until the workbook is written out, leaving (a stop, an error) frees it and removes the file.
    struct Rozepsany
    {
        lxw_workbook *wb;
        const QString &soubor;
        ~Rozepsany()
        {
            if (wb) {
                lxw_workbook_free(wb);
                QFile::remove(soubor);
            }
        }
    } rozepsany{workbook_new(QFile::encodeName(Soubor).constData()), Soubor};
    lxw_workbook *wb = rozepsany.wb;
    lxw_worksheet *ws = wb ? workbook_add_worksheet(wb, "List1") : nullptr;
    if (!ws) {
        QFile::remove(Soubor);
        v.Chyba = QStringLiteral("Sešit nelze vytvořit.");
        return v;
    }
    lxw_error chyba = LXW_NO_ERROR;
    auto zapis = [&chyba](lxw_error e) {
        if (chyba == LXW_NO_ERROR)
            chyba = e;
    };

    const QByteArray na = grid.HostCaption().toUtf8();
    lxw_doc_properties vlastnosti = {};
    vlastnosti.title = const_cast<char *>(na.constData());
    zapis(workbook_set_properties(wb, &vlastnosti));
    worksheet_set_zoom(ws, 75);

    // The columns the grid shows, with their formats.
    QList<Sloupec> sloupce;
    for (int c = 0; c < grid.Cols(); ++c) {
        const QString zarovnani = grid.ColAlign(c);
        if (zarovnani == Zarovnani::Skryty || grid.TMatrix(0, c).isEmpty() || grid.ColWidth(c) <= 0)
            continue;
        Sloupec s{c, grid.ColDataType(c), workbook_add_format(wb), workbook_add_format(wb), workbook_add_format(wb)};
        for (lxw_format *f : {s.bunka, s.datum, s.zahlavi})
            format_set_align(f, ZarovnaniBunky(zarovnani));
        if (s.typ == TypSloupce::Text) {
            format_set_num_format(s.bunka, "@");
            format_set_num_format(s.zahlavi, "@");
        }
        format_set_num_format_index(s.datum, 14);   // the short date of the user's locale
        format_set_bold(s.zahlavi);
        format_set_font_size(s.zahlavi, 10);
        format_set_bg_color(s.zahlavi, 0xC8C8C8);
        const lxw_col_t n = lxw_col_t(sloupce.size());
        zapis(worksheet_set_column(ws, n, n, grid.ColWidth(c) / 80, s.bunka));
        zapis(worksheet_write_string(ws, RadekZahlavi, n, grid.TMatrix(0, c).toUtf8().constData(), s.zahlavi));
        sloupce.append(s);
    }

    // Title and selection, each across all exported columns.
    lxw_format *titul = workbook_add_format(wb);
    format_set_font_size(titul, 14);
    format_set_bold(titul);
    format_set_align(titul, LXW_ALIGN_LEFT);
    lxw_format *vyber = workbook_add_format(wb);
    format_set_font_size(vyber, 10);
    format_set_align(vyber, LXW_ALIGN_LEFT);
    const QByteArray popis = (QStringLiteral("Výber: ") + grid.PopisVyberu()).toUtf8();
    auto pres = [&](lxw_row_t radek, const QByteArray &text, lxw_format *f) {
        if (sloupce.size() > 1)
            zapis(worksheet_merge_range(ws, radek, 0, radek, lxw_col_t(sloupce.size() - 1), text.constData(), f));
        else
            zapis(worksheet_write_string(ws, radek, 0, text.constData(), f));
    };
    pres(0, na, titul);
    pres(2, popis, vyber);

    // Rows deleted in the grid (height 0) are left out, as in the print.
    const int rows = grid.Rows();
    lxw_row_t radek = RadekZahlavi;
    for (int r = 1; r < rows && chyba == LXW_NO_ERROR; ++r) {
        if (grid.RowHeight(r) <= 0)
            continue;
        ++radek;
        for (qsizetype n = 0; n < sloupce.size(); ++n) {
            const Sloupec &s = sloupce.at(n);
            zapis(ZapisBunku(ws, radek, lxw_col_t(n), s, grid.TMatrix(r, s.c)));
        }
        if (Prubeh && !Prubeh(double(r) / rows)) {
            v.Preruseno = true;
            break;
        }
    }

    worksheet_freeze_panes(ws, RadekZahlavi + 1, 0);
    worksheet_set_selection(ws, RadekZahlavi + 1, 0, RadekZahlavi + 1, 0);

    if (!v.Preruseno && chyba == LXW_NO_ERROR) {
        rozepsany.wb = nullptr;         // closing frees it
        chyba = workbook_close(wb);
        if (chyba != LXW_NO_ERROR)
            QFile::remove(Soubor);
    }
    if (chyba != LXW_NO_ERROR)
        v.Chyba = QString::fromUtf8(lxw_strerror(chyba));
    return v;
}

} // namespace VexEdit
