#pragma once
#include "Lib.h"
#include <QStringList>

// Where the typed text must stand in the value. Vzor: the whole value, each "*" typed
// standing for any run of characters.
enum class LikeShoda { Zacatek, Obsahuje, Presne, Vzor };

// A column (or expression) as text for lower(): PostgreSQL has no lower() of a number, so a
// number or date field that a host shows as text is cast first. SQLite reads the same text.
inline QString JakoText(const QString &expr)
{
    return "CAST(" + expr + " AS TEXT)";
}

// A condition that a column (or expression) matches what a user typed, without regard to
// case and with Czech letters ("čer" finds "Čermák"); a number field matches by its text.
// "%", "_" and "\" that the user typed match themselves; the text enters the statement only
// as a literal. Runs on both engines.
inline QString LikeCz(const QString &expr, const QString &typedText, LikeShoda shoda = LikeShoda::Zacatek)
{
    QString pattern;
    if (shoda == LikeShoda::Vzor) {
        QStringList kusy = typedText.split('*');
        for (QString &kus : kusy)
            kus = EscapujLike(kus);
        pattern = kusy.join('%');
    } else {
        pattern = EscapujLike(typedText);
    }
    if (shoda == LikeShoda::Zacatek || shoda == LikeShoda::Obsahuje)
        pattern += '%';
    if (shoda == LikeShoda::Obsahuje)
        pattern.prepend('%');
    return "lower(" + JakoText(expr) + ") LIKE lower(" + CSQL(pattern) + ") ESCAPE '\\'";
}

// The collation clause of Czech order on the engine of a Qt SQL driver ("QSQLITE" or "QPSQL").
inline QString CeskeRazeni(const QString &driver)
{
    return driver == QLatin1String("QPSQL") ? " COLLATE \"cs-CZ-x-icu\"" : " COLLATE CZ";
}

// A column (or expression) for comparing as text with "<", ">=", "=" and the like in Czech
// order and without regard to case, on the engine of a Qt SQL driver ("QSQLITE" or "QPSQL");
// the other side is written lower(CSQL(text)). A number field compares by its text.
inline QString CeskyText(const QString &expr, const QString &driver)
{
    return "lower(" + JakoText(expr) + ")" + CeskeRazeni(driver);
}

// The terms of an ORDER BY of the keys given, each an expression with " desc" after it to sort
// downwards, so that nulls sort alike on both engines, as SQLite sorts them by itself: first
// going up, last going down (the server's default is the other way round). A key in Czech order
// (Database::cesky) sorts without regard to case on both engines, and texts that differ only in
// case follow in the order of their characters' codes, capitals first: the collation of SQLite
// ignores case while the server's puts small letters first.
inline QString KlicePoradi(const QStringList &Klice)
{
    const QString desc = QStringLiteral(" desc");
    const QString sqlite = CeskeRazeni("QSQLITE"), server = CeskeRazeni("QPSQL");
    QStringList k;
    for (QString klic : Klice) {
        const bool dolu = klic.endsWith(desc, Qt::CaseInsensitive);
        if (dolu)
            klic.chop(desc.size());
        const QString smer = dolu ? desc : QString();
        const QString nully = dolu ? " NULLS LAST" : " NULLS FIRST";
        if (klic.endsWith(server)) {
            const QString expr = klic.chopped(server.size());
            k << "lower(" + klic + ")" + smer + nully << expr + " COLLATE \"C\"" + smer;
        } else if (klic.endsWith(sqlite)) {
            k << klic + smer + nully << klic.chopped(sqlite.size()) + " COLLATE BINARY" + smer;
        } else {
            k << klic + smer + nully;
        }
    }
    return k.join(", ");
}

// " order by" the keys given, as KlicePoradi writes them.
//
//     " order by dvystav desc, nazev"  →  SeradPodle({"dvystav desc", d.cesky("nazev")})
inline QString SeradPodle(const QStringList &Klice)
{
    return " order by " + KlicePoradi(Klice);
}
