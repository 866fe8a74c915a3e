/*
 * Converts dates read from columns, and dates, amounts and texts to be bound, to forms that suit
 * both engines.
 */
#include "HodnotyDb.h"
#include "CteniPoli.h"
#include "helpers/Lib.h"

QDate DatumZDb(const QVariant &Hodnota)
{
    if (Hodnota.isNull())
        return {};
    const QDate d = Hodnota.toDate();
    return d.isValid() ? d : TextNaDatum(Hodnota.toString());
}

QString DatumZDat(const QVariant &Hodnota)
{
    return TextData(DatumZDb(Hodnota));
}

QVariant DatumDoDb(const QDate &Datum)
{
    return Datum.isValid() ? QVariant(Datum) : QVariant(QMetaType::fromType<QDate>());
}

QVariant CastkaDoDb(const Currency &Castka)
{
    return Castka.toSqlText();
}

QVariant TextDoDb(const QString &Text)
{
    // Qt binds a null QString as NULL, so an empty one replaces it.
    return Text.isNull() ? QString("") : Text;
}
