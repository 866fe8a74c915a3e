/*
 * Splits paths as plain text, at either separator on every platform, and looks on disk only to
 * choose a program file's place.
 */
#include "Cesty.h"
#include "Session.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>

bool JeOddelovac(QChar Znak)
{
    return Znak == u'\\' || Znak == u'/';
}

void RozdelCestu(const QString &Cesta, QString &Slozka, QString &Jmeno)
{
    for (qsizetype i = Cesta.size() - 1; i >= 0; --i) {
        if (JeOddelovac(Cesta.at(i))) {
            // The separator goes to neither part: "/a.txt" gives an empty folder, "data/" an empty
            // name.
            Slozka = Cesta.left(i);
            Jmeno = Cesta.mid(i + 1);
            return;
        }
    }
    Slozka = QDir::currentPath();
    Jmeno = Cesta;
}

QString SlozkaSouboru(const QString &Cesta)
{
    QString slozka, jmeno;
    RozdelCestu(Cesta, slozka, jmeno);
    return slozka;
}

QString SouborProgramu(const QString &Nazev)
{
    const QString vlastni = App::cesta(Nazev);
    // The fallback path is returned unchecked, so the file may be in neither place.
    return QFile::exists(vlastni) ? vlastni : QDir(QCoreApplication::applicationDirPath()).filePath(Nazev);
}
