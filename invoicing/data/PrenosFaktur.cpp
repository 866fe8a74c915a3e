#include "PrenosFaktur.h"
#include "core/data/HodnotyDb.h"
#include "core/data/Citace.h"
#include "core/data/CteniPoli.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "helpers/Chyby.h"
#include "helpers/Currency.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>
#include <QStringDecoder>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>

namespace PrenosFaktur {

namespace {

const char *const Zdroj = "PrenosFaktur";
const QString Hlavicka = QStringLiteral(".efh");
const QString Polozky = QStringLiteral(".exf");

bool povolenyZnak(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

const TabulkaDef &tabulka(const char *Nazev)
{
    return *najdiTabulku(Nazev);
}

int indexSloupce(const TabulkaDef &t, const QString &Nazev)
{
    for (int i = 0; i < t.sloupce.size(); ++i)
        if (t.sloupce[i].nazev.compare(Nazev, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

KelvorError vada(const QString &Text)
{
    return KelvorError(Chyba::Neplatne, Zdroj, Text);
}

KelvorError vada(const QString &Soubor, int Radek, const QString &Text)
{
    return vada(QString("%1, řádek %2: %3").arg(Soubor).arg(Radek).arg(Text));
}

KelvorError vada(const QString &Soubor, int Radek, const QString &Sloupec, const QString &Text)
{
    return vada(QString("%1, řádek %2, %3: %4").arg(Soubor).arg(Radek).arg(Sloupec, Text));
}

// --- writing ------------------------------------------------------------------------------

// The shortest text that reads back as the same value, without an exponent.
template <typename T>
QString realne(T Cislo)
{
    char b[400];
    const std::to_chars_result r = std::to_chars(b, b + sizeof b, Cislo, std::chars_format::fixed);
    return QString::fromLatin1(b, r.ptr - b);
}

QString castka(const Currency &c)
{
    QString s = c.toSqlText();
    if (const qsizetype tecka = s.indexOf('.'); tecka == 0 || (tecka == 1 && s.startsWith('-')))
        s.insert(tecka, '0');
    return s;
}

QString pole(const QVariant &v, const SloupecDef &s)
{
    if (v.isNull())
        return {};
    switch (s.typ) {
    case TypPole::VarChar:
    case TypPole::Char:
    case TypPole::LongChar:
        return '"' + v.toString().replace('"', "\"\"") + '"';
    case TypPole::Currency:
        return castka(Currency::fromVariant(v));
    case TypPole::Single:
        return realne(v.toFloat());
    case TypPole::Float:
        return realne(v.toDouble());
    case TypPole::Date:
        return DatumZDb(v).toString("yyyy-MM-dd");
    default:
        return QString::number(v.toLongLong());
    }
}

// --- reading ------------------------------------------------------------------------------

struct Pole
{
    QString text;
    bool uvozovky = false;   // NULL is an empty field without quotes
};

struct Zaznam
{
    int radek = 0;           // the line on which the record begins
    QList<Pole> pole;
};

// Splits the text into records of fields; a quoted text may hold commas and line breaks.
QList<Zaznam> zaznamy(const QString &Text, const QString &Soubor)
{
    QList<Zaznam> vysledek;
    const qsizetype n = Text.size();
    qsizetype i = 0;
    int radek = 1;
    while (i < n) {
        Zaznam z{radek, {}};
        for (;;) {
            Pole p;
            if (i < n && Text[i] == '"') {
                p.uvozovky = true;
                for (++i;; ++i) {
                    if (i == n)
                        throw vada(Soubor, z.radek, "uvozovky nejsou uzavřeny.");
                    if (Text[i] == '"') {
                        if (i + 1 < n && Text[i + 1] == '"')
                            ++i;
                        else
                            break;
                    } else if (Text[i] == '\n') {
                        ++radek;
                    }
                    p.text += Text[i];
                }
                ++i;
            } else {
                for (; i < n && Text[i] != ',' && Text[i] != '\r' && Text[i] != '\n'; ++i) {
                    if (Text[i] == '"')
                        throw vada(Soubor, radek, "uvozovky uprostřed pole.");
                    p.text += Text[i];
                }
            }
            z.pole << p;
            if (i < n && Text[i] == ',') {
                ++i;
                continue;
            }
            if (i < n && Text[i] == '\r' && i + 1 < n && Text[i + 1] == '\n')
                i += 2;
            else if (i < n && Text[i] == '\n')
                ++i;
            else if (i < n)
                throw vada(Soubor, radek, "pole nekončí čárkou ani koncem řádku.");
            ++radek;
            break;
        }
        vysledek << z;
    }
    return vysledek;
}

QMetaType typHodnoty(TypPole t)
{
    switch (t) {
    case TypPole::VarChar:
    case TypPole::Char:
    case TypPole::LongChar:
    case TypPole::Currency:
        return QMetaType::fromType<QString>();
    case TypPole::Single:
    case TypPole::Float:
        return QMetaType::fromType<double>();
    case TypPole::Date:
        return QMetaType::fromType<QDate>();
    default:
        return QMetaType::fromType<int>();
    }
}

// The whole numbers a column takes.
std::pair<qint64, qint64> rozsah(TypPole t)
{
    switch (t) {
    case TypPole::Bit:
        return {0, 1};
    case TypPole::Byte:
        return {0, 255};
    case TypPole::Short:
        return {-32768, 32767};
    default:
        return {INT_MIN, INT_MAX};
    }
}

// The value of a field in its column, or an invalid QVariant and the fault in Vada.
QVariant hodnota(const Pole &p, const SloupecDef &s, QString &Vada)
{
    static const QRegularExpression celeCislo("^-?[0-9]+$"), desetinneCislo("^-?[0-9]+(\\.[0-9]+)?$"),
        castkaCislo("^-?[0-9]+(\\.[0-9]{1,4})?$"), datumIso("^([0-9]{4})-([0-9]{2})-([0-9]{2})$");
    const QString &t = p.text;
    if (!p.uvozovky && t.isEmpty()) {
        if (s.notNull)
            Vada = "hodnota chybí.";
        return QVariant(typHodnoty(s.typ));
    }
    switch (s.typ) {
    case TypPole::VarChar:
    case TypPole::Char:
    case TypPole::LongChar:
        // A quoted text keeps every character the export writes, whatever a clerk typed or old
        // data hold, but NUL, which no text on the server can hold; outside quotes no control
        // character is taken.
        for (const QChar c : t)
            if (c.category() == QChar::Other_Control && (!p.uvozovky || c.isNull())) {
                Vada = QString("text obsahuje řídicí znak (kód %1).").arg(c.unicode());
                return {};
            }
        if (s.delka > 0 && t.toUcs4().size() > s.delka) {
            Vada = QString("text je delší než %1 znaků.").arg(s.delka);
            return {};
        }
        // A null text would be bound as NULL.
        return t.isNull() ? QString("") : t;
    case TypPole::Currency: {
        Currency c;
        if (!castkaCislo.match(t).hasMatch() || !Currency::parse(t, &c)) {
            Vada = QString("„%1“ není částka.").arg(t);
            return {};
        }
        // Only what both engines keep exactly, as a typed amount.
        if (!CastkaVRozsahu(c)) {
            Vada = QString("částka „%1“ je mimo povolený rozsah.").arg(t);
            return {};
        }
        return c.toSqlText();
    }
    case TypPole::Single:
    case TypPole::Float: {
        const double x = t.toDouble();
        if (!desetinneCislo.match(t).hasMatch() || !std::isfinite(x) || (s.typ == TypPole::Single && std::fabs(x) > FLT_MAX)) {
            Vada = QString("„%1“ není číslo.").arg(t);
            return {};
        }
        return x;
    }
    case TypPole::Date: {
        const QRegularExpressionMatch m = datumIso.match(t);
        const QDate d = m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt())
                                     : QDate();
        if (!d.isValid()) {
            Vada = QString("„%1“ není datum.").arg(t);
            return {};
        }
        return d;
    }
    default: {
        const auto [od, po] = rozsah(s.typ);
        bool ok = false;
        const qint64 x = t.toLongLong(&ok);
        if (!celeCislo.match(t).hasMatch() || !ok || x < od || x > po) {
            Vada = QString("„%1“ není celé číslo od %2 do %3.").arg(t).arg(od).arg(po);
            return {};
        }
        return int(x);
    }
    }
}

QByteArray precti(const QString &Cesta)
{
    const QString jmeno = QFileInfo(Cesta).fileName();
    QFile f(Cesta);
    if (!f.exists())
        throw vada(jmeno + ": soubor chybí.");
    if (!f.open(QIODevice::ReadOnly))
        throw KelvorError(Chyba::Soubor, Zdroj, QString("%1: soubor nelze přečíst (%2).").arg(jmeno, f.errorString()));
    return f.readAll();
}

// One invoice read from a pair of files.
struct Faktura
{
    QVariantList hlavicka;
    QList<QVariantList> radky;
};

// The lines file of the header file Efh among the folder's files: the same base name with
// ".exf" in the letters' case of the header's ".efh", else in any case.
QString souborPolozek(const QString &Efh, const QStringList &Soubory)
{
    const bool velka = Efh.endsWith(Hlavicka.toUpper());
    const QString jmeno = Efh.chopped(Hlavicka.size()) + (velka ? Polozky.toUpper() : Polozky);
    if (Soubory.contains(jmeno))
        return jmeno;
    for (const QString &f : Soubory)
        if (f.compare(jmeno, Qt::CaseInsensitive) == 0)
            return f;
    return jmeno;
}

Faktura prectiPar(const QString &Slozka, const QString &efh, const QString &exf)
{
    const TabulkaDef &a = tabulka("F_VyfA"), &b = tabulka("F_VyfB");
    const QDir dir(Slozka);
    const QList<RadekSouboru> hlavicky = PrectiSoubor(a, precti(dir.filePath(efh)), efh);
    if (hlavicky.isEmpty())
        throw vada(efh + ": soubor neobsahuje fakturu.");
    if (hlavicky.size() > 1)
        throw vada(efh, hlavicky[1].Radek, "soubor obsahuje víc než jednu fakturu.");
    Faktura f{hlavicky.first().Hodnoty, {}};
    // The lines of one invoice are told apart by Radek alone.
    const int radek = indexSloupce(b, "Radek");
    QSet<int> cisla;
    for (const RadekSouboru &r : PrectiSoubor(b, precti(dir.filePath(exf)), exf)) {
        const int c = r.Hodnoty[radek].toInt();
        if (cisla.contains(c))
            throw vada(exf, r.Radek, b.sloupce[radek].nazev, QString("řádek faktury %1 je v souboru dvakrát.").arg(c));
        cisla.insert(c);
        f.radky << r.Hodnoty;
    }
    return f;
}

QString vlozeni(const TabulkaDef &t)
{
    QStringList jmena;
    for (const SloupecDef &s : t.sloupce)
        jmena << s.nazev;
    return "insert into " + t.nazev + " (" + jmena.join(',') + ") values (" + QStringList(jmena.size(), "?").join(',')
           + ")";
}

QList<QVariantList> nactiRadky(Database &d, const TabulkaDef &t, int Inter, const QString &Poradi = {})
{
    QStringList jmena;
    for (const SloupecDef &s : t.sloupce)
        jmena << s.nazev;
    QSqlQuery q = d.OpenRecordset("select " + jmena.join(',') + " from " + t.nazev + " where inter=?" + Poradi, {Inter});
    QList<QVariantList> radky;
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < jmena.size(); ++i)
            r << q.value(i);
        radky << r;
    }
    return radky;
}

KelvorError chybaZapisu(const QFileDevice &f)
{
    return KelvorError(Chyba::Soubor, Zdroj,
                       QString("Soubor %1 nelze zapsat: %2").arg(QDir::toNativeSeparators(f.fileName()), f.errorString()));
}

void zapis(QSaveFile &f, const QByteArray &Obsah)
{
    if (!f.open(QIODevice::WriteOnly) || f.write(Obsah) != Obsah.size())
        throw chybaZapisu(f);
}

} // namespace

QString ZakladJmena(const QString &Rok, const QString &Faktura)
{
    QString z;
    for (const char32_t c : (Rok.trimmed() + Faktura.trimmed()).toUcs4())
        z += povolenyZnak(c) ? QChar(char16_t(c)) : QChar('_');
    return z;
}

QByteArray ZapisSoubor(const TabulkaDef &t, const QList<QVariantList> &Radky)
{
    QStringList radky, jmena;
    for (const SloupecDef &s : t.sloupce)
        jmena << s.nazev;
    radky << jmena.join(',');
    for (const QVariantList &r : Radky) {
        QStringList hodnoty;
        for (int i = 0; i < t.sloupce.size(); ++i)
            hodnoty << pole(r.value(i), t.sloupce[i]);
        radky << hodnoty.join(',');
    }
    return (radky.join("\r\n") + "\r\n").toUtf8();
}

// The offset of the first byte that is no part of a well-formed UTF-8 sequence, -1 when every
// one is: no stray continuation byte, no overlong form, no surrogate, nothing past U+10FFFF, no
// sequence cut short (at the end of the file too).
static qsizetype chybaUtf8(const QByteArray &Obsah)
{
    const qsizetype n = Obsah.size();
    for (qsizetype i = 0; i < n;) {
        const uchar b = uchar(Obsah[i]);
        int delka = 0;
        uchar od = 0x80, po = 0xBF;   // the range of the second byte
        if (b < 0x80)
            delka = 1;
        else if (b >= 0xC2 && b <= 0xDF)
            delka = 2;
        else if (b >= 0xE0 && b <= 0xEF) {
            delka = 3;
            od = b == 0xE0 ? 0xA0 : 0x80;
            po = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            delka = 4;
            od = b == 0xF0 ? 0x90 : 0x80;
            po = b == 0xF4 ? 0x8F : 0xBF;
        } else
            return i;
        for (int k = 1; k < delka; ++k) {
            const uchar c = i + k < n ? uchar(Obsah[i + k]) : 0;
            if (k == 1 ? (c < od || c > po) : (c < 0x80 || c > 0xBF))
                return i;
        }
        i += delka;
    }
    return -1;
}

// The fault at the byte Pozice of the file, named by its line, and its column in characters, as a
// text editor shows them.
static KelvorError vadaZnaku(const QByteArray &Obsah, qsizetype Pozice, const QString &Jmeno, const QString &Text)
{
    const qsizetype zacatek = Pozice == 0 ? 0 : Obsah.lastIndexOf('\n', Pozice - 1) + 1;
    const int radek = int(Obsah.left(zacatek).count('\n')) + 1;
    QString pred = QString::fromUtf8(Obsah.mid(zacatek, Pozice - zacatek));
    if (zacatek == 0 && pred.startsWith(QChar(0xFEFF)))
        pred.remove(0, 1);   // the mark of UTF-8 is no character of the line
    return vada(Jmeno, radek, QString("sloupec %1").arg(pred.toUcs4().size() + 1), Text);
}

QList<RadekSouboru> PrectiSoubor(const TabulkaDef &t, const QByteArray &Obsah, const QString &Jmeno)
{
    if (const qsizetype chyba = chybaUtf8(Obsah); chyba >= 0) {
        const QString bajt = QString::number(uchar(Obsah[chyba]), 16).toUpper().rightJustified(2, '0');
        throw vadaZnaku(Obsah, chyba, Jmeno, QString("soubor není v kódování UTF-8 (bajt 0x%1).").arg(bajt));
    }
    // U+FEFF is the mark of UTF-8 only at the very start; anywhere else it is invisible, and would
    // be stored in a text or make a number that looks right refused.
    if (const qsizetype znak = Obsah.indexOf("\xEF\xBB\xBF", 1); znak > 0)
        throw vadaZnaku(Obsah, znak, Jmeno, "text obsahuje znak U+FEFF.");
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(Obsah);
    QList<Zaznam> z = zaznamy(text, Jmeno);
    // Empty lines at the end of the file hold no row.
    while (!z.isEmpty() && z.last().pole.size() == 1 && !z.last().pole[0].uvozovky && z.last().pole[0].text.isEmpty())
        z.removeLast();
    if (z.isEmpty())
        throw vada(Jmeno + ": soubor je prázdný.");

    // For each column of the table, its field in the file.
    QList<int> poleSloupce(t.sloupce.size(), -1);
    const QList<Pole> &jmena = z.first().pole;
    for (int i = 0; i < jmena.size(); ++i) {
        const int c = indexSloupce(t, jmena[i].text);
        if (c < 0)
            throw vada(Jmeno, 1, QString("neznámý sloupec „%1“.").arg(jmena[i].text));
        if (poleSloupce[c] >= 0)
            throw vada(Jmeno, 1, QString("sloupec „%1“ je uveden dvakrát.").arg(jmena[i].text));
        poleSloupce[c] = i;
    }
    for (int c = 0; c < t.sloupce.size(); ++c)
        if (poleSloupce[c] < 0)
            throw vada(Jmeno, 1, QString("chybí sloupec „%1“.").arg(t.sloupce[c].nazev));

    QList<RadekSouboru> radky;
    for (qsizetype r = 1; r < z.size(); ++r) {
        if (z[r].pole.size() != jmena.size())
            throw vada(Jmeno, z[r].radek, QString("počet polí %1 místo %2.").arg(z[r].pole.size()).arg(jmena.size()));
        QVariantList hodnoty;
        for (int c = 0; c < t.sloupce.size(); ++c) {
            QString chyba;
            hodnoty << hodnota(z[r].pole[poleSloupce[c]], t.sloupce[c], chyba);
            if (!chyba.isEmpty())
                throw vada(Jmeno, z[r].radek, t.sloupce[c].nazev, chyba);
        }
        radky << RadekSouboru{z[r].radek, hodnoty};
    }
    return radky;
}

// The files of an invoice's pair in any letters' case: another program may have written "2005.EFH".
static QStringList souboryParu(const QDir &dir, const QString &Zaklad, const QString &Pripona)
{
    return dir.entryList({Zaklad + Pripona}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

bool ExistujiSoubory(const QString &Slozka, const QString &Zaklad)
{
    const QDir dir(Slozka);
    return !souboryParu(dir, Zaklad, Hlavicka).isEmpty() || !souboryParu(dir, Zaklad, Polozky).isEmpty();
}

static void odstran(const QString &Soubor)
{
    if (QFileInfo::exists(Soubor) && !QFile::remove(Soubor))
        throw KelvorError(Chyba::Soubor, Zdroj, QString("Soubor %1 nelze odstranit.").arg(QDir::toNativeSeparators(Soubor)));
}

void ExportujFakturu(Database &d, int Inter, const QString &Slozka, const QString &Zaklad)
{
    static const QRegularExpression platny("^[A-Za-z0-9_]+$");
    if (!platny.match(Zaklad).hasMatch())
        throw vada("Faktura nemá rok ani číslo, soubory nelze pojmenovat.");
    const TabulkaDef &a = tabulka("F_VyfA"), &b = tabulka("F_VyfB");
    const QList<QVariantList> hlavicka = nactiRadky(d, a, Inter);
    if (hlavicka.isEmpty())
        throw KelvorError(Chyba::ZadnyRadek, Zdroj, "Faktura již v přehledu není.");
    const QDir dir(Slozka);
    QSaveFile exf(dir.filePath(Zaklad + Polozky)), efh(dir.filePath(Zaklad + Hlavicka));
    zapis(exf, ZapisSoubor(b, nactiRadky(d, b, Inter, " order by Radek")));
    zapis(efh, ZapisSoubor(a, hlavicka));
    // The old headers go first: whatever fails below, no header stays beside lines of another invoice.
    for (const QString &h : souboryParu(dir, Zaklad, Hlavicka))
        odstran(dir.filePath(h));
    if (!exf.commit())
        throw chybaZapisu(exf);
    if (!efh.commit())
        throw chybaZapisu(efh);
    // Old lines in another letters' case would stand beside the new pair.
    for (const QString &p : souboryParu(dir, Zaklad, Polozky))
        if (p != Zaklad + Polozky)
            odstran(dir.filePath(p));
}

void ImportujFaktury(Database &d, const QString &Slozka)
{
    static const QRegularExpression jmenoHlavicky("^[A-Za-z0-9_]+\\.efh$", QRegularExpression::CaseInsensitiveOption);
    QStringList soubory = QDir(Slozka).entryList(QDir::Files);
    soubory.sort();
    QList<Faktura> faktury;
    for (const QString &f : std::as_const(soubory))
        if (jmenoHlavicky.match(f).hasMatch())
            faktury << prectiPar(Slozka, f, souborPolozek(f, soubory));

    const TabulkaDef &a = tabulka("F_VyfA"), &b = tabulka("F_VyfB");
    const QString vlozA = vlozeni(a), vlozB = vlozeni(b);
    const int interA = indexSloupce(a, "Inter"), interB = indexSloupce(b, "Inter");
    Transakce t(d);
    for (Faktura &f : faktury) {
        const int k = NoveInterVPoradi(d);
        f.hlavicka[interA] = k;
        d.Execute(vlozA, f.hlavicka);
        for (QVariantList &r : f.radky) {
            r[interB] = k;
            d.Execute(vlozB, r);
        }
    }
    t.commit();
}

} // namespace PrenosFaktur
