// The spreadsheet writer libxlsxwriter, loaded when the first workbook is written. Linked to the
// program, it and the libraries it brings (minizip, OpenSSL's libcrypto) would be loaded and
// bound at every start for the few sessions that export. Each function that the grid's export
// and the bus plan call is defined here under its own name and passes the call on to the
// library's.
#include "helpers/Chyby.h"
#include "helpers/PozdniKnihovna.h"
#include <xlsxwriter.h>

static PozdniKnihovna Xlsx("libxlsxwriter.so.4", Chyba::Soubor, "Export", "Knihovnu sešitů libxlsxwriter nelze načíst.",
                           "Knihovna sešitů libxlsxwriter nemá funkci %1.");

extern "C" {

lxw_workbook *workbook_new(const char *f) { PREDEJ(Xlsx, workbook_new, f) }
lxw_worksheet *workbook_add_worksheet(lxw_workbook *wb, const char *n) { PREDEJ(Xlsx, workbook_add_worksheet, wb, n) }
lxw_format *workbook_add_format(lxw_workbook *wb) { PREDEJ(Xlsx, workbook_add_format, wb) }
lxw_error workbook_set_properties(lxw_workbook *wb, lxw_doc_properties *p) { PREDEJ(Xlsx, workbook_set_properties, wb, p) }
lxw_error workbook_close(lxw_workbook *wb) { PREDEJ(Xlsx, workbook_close, wb) }
void lxw_workbook_free(lxw_workbook *wb) { PREDEJ(Xlsx, lxw_workbook_free, wb) }
char *lxw_strerror(lxw_error e) { PREDEJ(Xlsx, lxw_strerror, e) }

void format_set_align(lxw_format *f, uint8_t a) { PREDEJ(Xlsx, format_set_align, f, a) }
void format_set_bg_color(lxw_format *f, lxw_color_t c) { PREDEJ(Xlsx, format_set_bg_color, f, c) }
void format_set_bold(lxw_format *f) { PREDEJ(Xlsx, format_set_bold, f) }
void format_set_border(lxw_format *f, uint8_t s) { PREDEJ(Xlsx, format_set_border, f, s) }
void format_set_font_size(lxw_format *f, double s) { PREDEJ(Xlsx, format_set_font_size, f, s) }
void format_set_num_format(lxw_format *f, const char *n) { PREDEJ(Xlsx, format_set_num_format, f, n) }
void format_set_num_format_index(lxw_format *f, uint8_t i) { PREDEJ(Xlsx, format_set_num_format_index, f, i) }
void format_set_text_wrap(lxw_format *f) { PREDEJ(Xlsx, format_set_text_wrap, f) }

void worksheet_freeze_panes(lxw_worksheet *ws, lxw_row_t r, lxw_col_t c) { PREDEJ(Xlsx, worksheet_freeze_panes, ws, r, c) }
lxw_error worksheet_merge_range(lxw_worksheet *ws, lxw_row_t r1, lxw_col_t c1, lxw_row_t r2, lxw_col_t c2, const char *s,
                                lxw_format *f)
{
    PREDEJ(Xlsx, worksheet_merge_range, ws, r1, c1, r2, c2, s, f)
}
lxw_error worksheet_set_column(lxw_worksheet *ws, lxw_col_t c1, lxw_col_t c2, double w, lxw_format *f)
{
    PREDEJ(Xlsx, worksheet_set_column, ws, c1, c2, w, f)
}
void worksheet_set_selection(lxw_worksheet *ws, lxw_row_t r1, lxw_col_t c1, lxw_row_t r2, lxw_col_t c2)
{
    PREDEJ(Xlsx, worksheet_set_selection, ws, r1, c1, r2, c2)
}
void worksheet_set_zoom(lxw_worksheet *ws, uint16_t z) { PREDEJ(Xlsx, worksheet_set_zoom, ws, z) }
lxw_error worksheet_write_datetime(lxw_worksheet *ws, lxw_row_t r, lxw_col_t c, lxw_datetime *d, lxw_format *f)
{
    PREDEJ(Xlsx, worksheet_write_datetime, ws, r, c, d, f)
}
lxw_error worksheet_write_number(lxw_worksheet *ws, lxw_row_t r, lxw_col_t c, double n, lxw_format *f)
{
    PREDEJ(Xlsx, worksheet_write_number, ws, r, c, n, f)
}
lxw_error worksheet_write_string(lxw_worksheet *ws, lxw_row_t r, lxw_col_t c, const char *s, lxw_format *f)
{
    PREDEJ(Xlsx, worksheet_write_string, ws, r, c, s, f)
}

}
