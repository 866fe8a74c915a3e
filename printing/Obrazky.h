#pragma once
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QVariant>

// The pictures of the printed documents (the logo and the stamp of the contract).

// The picture at a stored path, or a null image when there is none or it cannot be read.
// Backslashes are separators; a path that names no file is tried as its file name in
// "img" of the program folder (data moved from another installation). A picture larger
// than the reader's allocation limit is not read.
QImage NactiObrazek(const QVariant &Cesta);
// The picture's own size in millimetres: by the file's resolution, else 96 dpi.
QSizeF VelikostObrazku(const QImage &Obrazek);
// The logo: at most 12 mm high, else at most 85 mm wide, else its own size.
QSizeF VelikostLoga(QSizeF Vlastni);
// The stamp in its cell of 43 x 23 mm from (146, 256), centred.
QRectF MistoRazitka(QSizeF Vlastni);
