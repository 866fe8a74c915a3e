#pragma once
#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QtGlobal>
#include "helpers/HelpersExport.h"

// The number at the start of a cell text, as the grid reads numbers: blanks are skipped,
// "," counts as ".", reading stops at the first character that cannot continue the number,
// and a text that does not begin with a number reads as 0.
KELVOR_HELPERS_EXPORT double CisloZTextu(const QString &text);

// The keys by which the grid sorts its number and date columns, read once per cell and
// sort. Each gives exactly what the general routines give, empty and invalid cells included,
// without their allocations; what these fast readers do not know they hand to them.

// The number CisloZTextu reads from a cell.
double KlicCisla(QStringView text);

// The date that TextNaDatum reads from the trimmed cell, as a number that orders as the
// dates do; a cell that is no date gets the least key, before every date.
qint64 KlicData(QStringView text);

// A row of a list as the lists hold it: UTF-8, in an allocation of its own length
// (QString::toUtf8 keeps room for three bytes a character).
KELVOR_HELPERS_EXPORT QByteArray RadekUtf8(QStringView text);

// The rows of a long list written one after another into large blocks rather than each into an
// allocation of its own (which costs a row its header and the allocator's rounding, some 40
// bytes). Each row comes back as a QByteArray that holds its block: it reads as any other, ends
// with a NUL, a copy of it shares it, a change to it gives it its own allocation, and the block
// goes when the last of its rows goes, however long a grid, a copy or the list read again keeps
// them. A row too long for a block gets an allocation of its own.
class KELVOR_HELPERS_EXPORT BlokyRadku
{
public:
    QByteArray pridej(QByteArrayView Radek);
    // The row in UTF-8, as RadekUtf8 writes it.
    QByteArray pridej(QStringView Radek);
    // The size of the block being written: the blocks of a long list grow to 64 KiB, no further.
    qsizetype velikostBloku() const { return m_blok.size(); }

private:
    char *misto(qsizetype Delka);
    QByteArray vezmi(qsizetype Delka);

    QByteArray m_blok;           // the block being written
    char *m_volne = nullptr;     // its first byte not written yet
    qsizetype m_zbyva = 0;       // the bytes after it
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

// A grid holds a row as its cells joined by tabs: a cell's text never carries one. A tab within
// a text becomes a blank, which is what the clerk sees of it, so the cells after it stay in their
// columns.
KELVOR_HELPERS_EXPORT QString BunkaMrizky(QString Text);
// The row of these cells, in column order.
KELVOR_HELPERS_EXPORT QString RadekMrizky(const QStringList &Bunky);

// The text of a cell that the grid holds as BunkaMrizky made it of Precteno, the text read from
// the table: Precteno while the cell still reads as it on one line (JednoradkovyText), so that a
// tab or line break the clerk never changed is written back as it was read, also after an editor
// was opened over it and left; else the cell's text.
KELVOR_HELPERS_EXPORT QString BunkaKUlozeni(const QString &Precteno, const QString &Bunka);

// A text as a one-line place shows it: a list's cell on screen and in print, the row tooltip,
// the fixed-width lists, a one-line box. Each line break (JeZalomeni; CR LF is one) and each tab
// is one blank, so the whole text reads on its line.
KELVOR_HELPERS_EXPORT QString JednoradkovyText(QString Text);
// A stored text as a widget's tooltip shows it as stored. Qt shows a tooltip that looks like
// markup (a tag, or "&lt;", on its first line) as rich text, so a text with '<' or '&' goes as
// rich text of its own, escaped, its blanks and line breaks kept; any other as it is.
KELVOR_HELPERS_EXPORT QString TipTextu(const QString &Text);
// A character that ends a line: LF, VT, FF, CR, NEL, the line and the paragraph separator.
KELVOR_HELPERS_EXPORT bool JeZalomeni(QChar Znak);

// A value read from either engine as the text of a cell: a null is empty (the server's driver
// gives a null whole number as 0).
KELVOR_HELPERS_EXPORT QString TextHodnoty(const QVariant &Hodnota);
