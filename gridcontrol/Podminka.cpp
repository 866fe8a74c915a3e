/*
 * Turns an operator and a typed value into one condition in two forms, SQL for the host's query
 * and a formula for reports, with a description for the user. SestavPodminku first settles the
 * operator, then branches by column type into text, number, date or yes/no. A value that cannot be
 * read as a number or date returns early with only Chyba and Operator filled, so callers must test
 * Chyba before using the rest.
 */
#include "Podminka.h"
#include "helpers/Hodnoty.h"
#include "helpers/Kody.h"
#include "helpers/Lib.h"
#include "helpers/SqlText.h"

namespace {

// A text between apostrophes in a report formula.
QString textVzorce(const QString &value)
{
    // A doubled apostrophe keeps the text from ending early: O'Brien becomes 'O''Brien'.
    return "'" + QString(value).replace('\'', "''") + "'";
}

// A date compared by its day: a value with a time of day still counts as that day.
QString podminkaData(const QString &field, const QString &op, const QDate &d)
{
    // Day limits from midnight to the next midnight. For 5 March, "<=" becomes "before 6 March",
    // so 18:30 on the 5th still matches; "=" takes the last return.
    const QString od = CSQL(d), po = CSQL(d.addDays(1));
    if (op == "<>")
        return "(" + field + "<" + od + " OR " + field + ">=" + po + ")";
    if (op == "<")
        return field + "<" + od;
    if (op == "<=")
        return field + "<" + po;
    if (op == ">")
        return field + ">=" + po;
    if (op == ">=")
        return field + ">=" + od;
    return "(" + field + ">=" + od + " AND " + field + "<" + po + ")";
}

} // namespace

Podminka SestavPodminku(const QString &field, const QString &type, const QString &caption, QString op,
                        const QString &value, const QString &driver, const QDate &dnes)
{
    Podminka p;
    // A type that is none of these four is treated as text.
    const bool text = type != TypSloupce::Cislo && type != TypSloupce::Datum && type != TypSloupce::Logicky
                      && type != TypSloupce::Zaskrtavaci;
    // "*" means "contains" only for text; on other columns, and with nothing typed, it is "=".
    if (op == "*" && (!text || value.trimmed().isEmpty()))
        op = "=";
    p.Operator = op;

    if (text) {
        if (op == "*") {
            p.Where = LikeCz(field, value, LikeShoda::Obsahuje);
            p.WhereRep = "LowerCase({" + field + "}) like LowerCase(" + textVzorce("*" + value + "*") + ")";
        } else if (op == "=" && !value.trimmed().isEmpty()) {
            // On text "=" means "begins with", so Nov also finds Novotny; a blank value goes to
            // the plain comparison below.
            p.Where = LikeCz(field, value, LikeShoda::Zacatek);
            p.WhereRep = "LowerCase({" + field + "}) like LowerCase(" + textVzorce(value + "*") + ")";
        } else {
            p.Where = CeskyText(field, driver) + op + "lower(" + CSQL(value) + ")";
            p.WhereRep = "LowerCase({" + field + "})" + op + "LowerCase(" + textVzorce(value) + ")";
        }
    } else if (type == TypSloupce::Cislo) {
        QString number;
        try {
            number = CSQL(value.trimmed(), true);
        } catch (const KelvorError &) {
            p.Chyba = QString("Zadaná hodnota „%1“ není číslo.").arg(value);
            return p;
        }
        p.Where = field + op + number;
        p.WhereRep = "{" + field + "}" + op + number;
    } else if (type == TypSloupce::Datum) {
        const QDate d = CtiDatum(value, dnes);
        if (!d.isValid()) {
            p.Chyba = QString("Zadaná hodnota „%1“ není datum. Datum se zadává jako den.měsíc.rok.").arg(value);
            return p;
        }
        p.Where = podminkaData(field, op, d);
        p.WhereRep = "{" + field + "}" + op + "date(" + d.toString("yyyy,MM,dd") + ")";
    } else {
        // Anything other than Ano, whatever was typed, counts as no.
        const bool ano = value.toUpper() == Zaskrtnuti::Ano;
        p.Where = field + op + (ano ? "1" : "0");
        p.WhereRep = "{" + field + "}" + op + (ano ? "True" : "False");
    }
    // Shows the operator in effect, so a "*" replaced above reads as "=".
    p.Popis = caption + op + value;
    return p;
}
