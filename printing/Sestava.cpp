/*
 * Makes a report from an HTML template that carries a JSON description of its paper, parameters,
 * queries and formats. The constructor reads and checks the template with its partials; then the
 * parameters, the sort key and the selection are set; Sestav runs the queries, fills the template
 * and lays the body out; Nahled and Tiskni draw the pages of that result. Header and footer are
 * filled anew for every page from the data Sestav keeps in m_d, so drawing depends on a finished
 * Sestav. Lengths are twips until the painter scales them, and a fault leaves as a KelvorError.
 */
#include "Sestava.h"
#include "core/data/Cesty.h"
#include "core/data/CteniPoli.h"
#include "core/data/Castky.h"
#include "helpers/Currency.h"
#include "core/data/Database.h"
#include "core/data/HodnotyDb.h"
#include "helpers/KelvorError.h"
#include "helpers/SqlText.h"
#include "TabulkaBunek.h"
#include "core/data/Session.h"
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>
#include <QTextDocument>
#include <QTextOption>
#include <kainjow/mustache.hpp>

namespace mustache = kainjow::mustache;

namespace {

const int ChybaSestavy = 3100;
const QString Zdroj = QStringLiteral("Sestava");

// The report is laid out in twips: 1440 to the inch, as the preview's pages are drawn.
const int Rozliseni = 1440;
// About 56.69 twips to the millimetre: the 210 mm width of A4 is 11906 twips.
const double TwipuNaMm = Rozliseni / 25.4;

[[noreturn]] void chyba(const QString &text)
{
    throw KelvorError(ChybaSestavy, Zdroj, text);
}

// The device every report is laid out on: the same fonts and line breaks on every target.
QPaintDevice *rozvrhovePlatno()
{
    // One pixel is enough, as only the resolution of the image is used. At 1440 dots per inch one
    // unit of a document's layout is one twip, and a 10 point font is 200 units high.
    static QImage platno = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(Rozliseni / 0.0254));
        i.setDotsPerMeterY(qRound(Rozliseni / 0.0254));
        return i;
    }();
    return &platno;
}

std::string u8(const QString &s) { return s.toStdString(); }
QString qs(const std::string &s) { return QString::fromStdString(s); }

// The mark before the value of a column the template declares as HTML: the one value that
// goes into the page unescaped. Every other value loses the mark.
const QChar ZnackaHtml(0xE001);

std::string hodnota(QString Text, bool Html)
{
    // The mark is removed before it may be added, so a mark that came with the data cannot switch
    // the escaping off in escapuj.
    Text.remove(ZnackaHtml);
    return u8(Html ? ZnackaHtml + Text : Text);
}

// Values are escaped for HTML; a line break of a long text stays a line break.
std::string escapuj(const std::string &s)
{
    const QString t = qs(s);
    if (t.startsWith(ZnackaHtml))
        return u8(t.mid(1));
    // Escaping comes before the line breaks, otherwise the inserted tag would be escaped too: "a <
    // b", a line feed and "c" give "a &lt; b<br/>c".
    return u8(t.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>")));
}

QString nazevTypu(Sestava::Typ t)
{
    switch (t) {
    case Sestava::Cislo: return QStringLiteral("číslo");
    case Sestava::Datum: return QStringLiteral("datum");
    case Sestava::Castka: return QStringLiteral("částka");
    default: return QStringLiteral("text");
    }
}

bool jeCislo(const QVariant &v)
{
    // Bool and text are not numbers here, so Parametr refuses a Bool for a number or an amount and
    // parses a text by itself.
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A number with a decimal comma and no needless zeros.
QString textCisla(double d)
{
    // Six decimals are written and the needless ones cut: 12.5 goes from "12.500000" to "12,5".
    // The test for the point stops the cutting at the integer part, so 1500 keeps its zeros. A
    // tiny negative number would end as "-0", hence the case below.
    QString t = QString::number(d, 'f', 6);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

// A value of no declared format, written by its content alike on both engines: the server
// hands amounts and averages over as decimal texts and dates as dates, SQLite computed values
// as texts or reals and dates as texts. A decimal number gets the decimal comma, an ISO date
// or timestamp becomes "dd.mm.yyyy".
QString textHodnoty(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return DatumZDat(v);
    case QMetaType::Double: case QMetaType::Float:
        return textCisla(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    const QString t = v.toString();
    // Most texts of a list are names: no number or date starts otherwise.
    if (t.isEmpty() || !(t.front().isDigit() || t.front() == QLatin1Char('-')))
        return t;
    // The point is required, so whole numbers and codes with leading zeros stay as they are:
    // "00123" is kept, "12.50" becomes "12,5".
    static const QRegularExpression desetinne(QStringLiteral("^-?\\d+\\.\\d+$"));
    static const QRegularExpression datum(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?:[T ]\\d{2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?)?$"));
    if (desetinne.match(t).hasMatch())
        return textCisla(t.toDouble());
    if (const auto m = datum.match(t); m.hasMatch()) {
        // The pattern checks only the shape. A text such as "2024-02-30" is no date and is printed
        // unchanged.
        const QDate d = QDate::fromString(m.captured(1), Qt::ISODate);
        if (d.isValid())
            return TextData(d);
    }
    return t;
}

// The end of a balanced parenthesis opened at i (the index of "("), or -1.
qsizetype konecZavorky(const QString &s, qsizetype i)
{
    // The depth rises and falls with each parenthesis, so for "(max(x))" opened at 0 the result is
    // 7, the closing one of the outer pair.
    int hloubka = 0;
    for (; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('('))
            ++hloubka;
        else if (s[i] == QLatin1Char(')') && --hloubka == 0)
            return i;
    }
    return -1;
}

} // namespace

// Holds the filled values between Sestav and the drawing of the pages, where vyplnSablonu reads
// them again for each header and footer.
struct Sestava::Data
{
    mustache::data data{mustache::data::type::object};
};

Sestava::Sestava(const QString &Soubor) : m_soubor(Soubor), m_d(std::make_unique<Data>())
{
    QFile f(Soubor);
    if (!f.open(QIODevice::ReadOnly))
        chyba(QStringLiteral("Šablona sestavy '%1' nebyla nalezena.").arg(Soubor));
    // The folder must be known before the template is read, because nactiCasti looks for partials
    // in it.
    m_slozka = QFileInfo(Soubor).absolutePath();
    nactiSablonu(QString::fromUtf8(f.readAll()));
}

// Defaulted here, where Data is a complete type, as deleting it requires.
Sestava::~Sestava() = default;

QString Sestava::Cesta(const QString &Nazev)
{
    return SouborProgramu(QStringLiteral("sestavy/%1.html").arg(Nazev));
}

QStringList Sestava::Parametry() const
{
    // The values are the names as the template spells them; the keys of the map are in lower case.
    return m_jmenaParametru.values();
}

void Sestava::spatna(const QString &Proc, const QString &Cast) const
{
    // This never returns, since chyba throws. The checks below rely on it and go on without a
    // return of their own, even where the next step would use a null pointer.
    chyba(QStringLiteral("Šablona sestavy '%1' je chybná: %2").arg(m_soubor, Proc)
          + (Cast.isEmpty() ? QString() : QStringLiteral(" v části %1").arg(Cast)));
}

namespace {

// The keys an object of the template's block may have, and the kind of each value.
void kontrolujKlice(const QJsonObject &o, const QHash<QString, QJsonValue::Type> &Klice, const QString &Kde,
                    const std::function<void(const QString &)> &Spatna)
{
    // Only keys that are present are checked; a key left out is no error here and gets its default
    // where it is read. Kde gives the message its path, as in "papir.okraje". Spatna is expected
    // to throw.
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString cesta = Kde.isEmpty() ? it.key() : Kde + QLatin1Char('.') + it.key();
        if (!Klice.contains(it.key()))
            Spatna(QStringLiteral("neznámý klíč %1").arg(cesta));
        if (it.value().type() != Klice.value(it.key()))
            Spatna(QStringLiteral("klíč %1 má hodnotu jiného druhu").arg(cesta));
    }
}

} // namespace

void Sestava::nactiSablonu(const QString &text)
{
    // Takes what stands between the first opening tag of that name and the last closing one,
    // attributes allowed. A missing element gives an empty text, so a template may do without
    // style, header or footer.
    auto cast = [&text](const QString &znacka) {
        const auto m = QRegularExpression(QStringLiteral("<%1\\b[^>]*>(.*)</%1>").arg(znacka),
                                          QRegularExpression::DotMatchesEverythingOption)
                           .match(text);
        return m.hasMatch() ? m.captured(1) : QString();
    };
    // The shortest match ends at the first closing tag, so scripts after the description do not
    // become part of the JSON.
    const auto json = QRegularExpression(QStringLiteral("<script[^>]*id=\"sestava\"[^>]*>(.*?)</script>"),
                                         QRegularExpression::DotMatchesEverythingOption)
                          .match(text);
    if (!json.hasMatch())
        spatna(QStringLiteral("chybí popis sestavy"));
    QJsonParseError pe;
    const QJsonDocument popis = QJsonDocument::fromJson(json.captured(1).toUtf8(), &pe);
    if (pe.error != QJsonParseError::NoError)
        spatna(pe.errorString());
    if (!popis.isObject())
        spatna(QStringLiteral("popis sestavy není objekt"));
    // An error in the description is reported before the markup is looked at.
    nactiPopis(popis.object());

    m_styl = cast(QStringLiteral("style"));
    QString telo = cast(QStringLiteral("body"));
    static const QRegularExpression hlavaPata(QStringLiteral("<(header|footer)\\b.*?</\\1>"),
                                              QRegularExpression::DotMatchesEverythingOption);
    // Header and footer are taken out of the body because they are drawn on every page by
    // themselves; left in, they would also print once within the text.
    telo.remove(hlavaPata);
    m_telo = rozeber(telo, QString());
    m_hlavicka = rozeber(cast(QStringLiteral("header")), QString());
    m_paticka = rozeber(cast(QStringLiteral("footer")), QString());
    // The partials being read at the moment, from the outermost in; nactiCasti uses it to find one
    // that includes itself.
    QStringList cesta;
    for (const TextSablony *t : {&m_telo, &m_hlavicka, &m_paticka})
        nactiCasti(*t, cesta);
}

void Sestava::nactiPopis(const QJsonObject &o)
{
    const auto spatnaCast = [this](const QString &proc) { spatna(proc); };
    using T = QJsonValue::Type;
    // Each object with fixed keys is checked like this before it is read. The keys of "parametry",
    // "razeni" and "formaty" are names the template chooses, so those objects are checked value by
    // value below.
    kontrolujKlice(o, {{QStringLiteral("papir"), T::Object}, {QStringLiteral("parametry"), T::Object},
                       {QStringLiteral("dotazy"), T::Array}, {QStringLiteral("vyber"), T::Object},
                       {QStringLiteral("razeni"), T::Object}, {QStringLiteral("formaty"), T::Object},
                       {QStringLiteral("hlavni"), T::String}},
                   QString(), spatnaCast);

    // Paper: size, orientation, margins in millimetres (left, top, right, bottom).
    const QJsonObject papir = o.value(QStringLiteral("papir")).toObject();
    kontrolujKlice(papir, {{QStringLiteral("velikost"), T::String}, {QStringLiteral("orientace"), T::String},
                           {QStringLiteral("okraje"), T::Array}},
                   QStringLiteral("papir"), spatnaCast);
    const QString velikost = papir.value(QStringLiteral("velikost")).toString(QStringLiteral("A4"));
    if (velikost != QLatin1String("A4") && velikost != QLatin1String("A5"))
        spatna(QStringLiteral("neznámá velikost papíru %1").arg(velikost));
    const QString orientace = papir.value(QStringLiteral("orientace")).toString(QStringLiteral("na výšku"));
    if (orientace != QStringLiteral("na výšku") && orientace != QStringLiteral("na šířku"))
        spatna(QStringLiteral("neznámá orientace papíru %1").arg(orientace));
    const QJsonArray okraje = papir.value(QStringLiteral("okraje")).toArray();
    QMarginsF m(15, 15, 15, 15);
    // An absent key keeps 15 mm on each side, while an empty list is an error; toArray gives an
    // empty array for both, so the key itself is asked for.
    if (papir.contains(QStringLiteral("okraje"))) {
        if (okraje.size() != 4 || std::any_of(okraje.begin(), okraje.end(), [](const QJsonValue &v) { return !v.isDouble(); }))
            spatna(QStringLiteral("okraje papíru jsou čtyři čísla v milimetrech"));
        m = QMarginsF(okraje[0].toDouble(), okraje[1].toDouble(), okraje[2].toDouble(), okraje[3].toDouble());
    }
    m_papir = QPageLayout(velikost == QLatin1String("A5") ? QPageSize(QPageSize::A5) : QPageSize(QPageSize::A4),
                          orientace == QStringLiteral("na šířku") ? QPageLayout::Landscape : QPageLayout::Portrait, m,
                          QPageLayout::Millimeter);

    const QJsonObject parametry = o.value(QStringLiteral("parametry")).toObject();
    for (auto it = parametry.begin(); it != parametry.end(); ++it) {
        static const QHash<QString, Typ> typy{{QStringLiteral("cislo"), Cislo}, {QStringLiteral("text"), Text},
                                             {QStringLiteral("datum"), Datum}, {QStringLiteral("castka"), Castka}};
        // A value that is not a text gives an empty string here and is refused as an unknown kind.
        const QString t = it.value().toString();
        if (!typy.contains(t))
            spatna(QStringLiteral("neznámý druh parametru %1").arg(t));
        // Names are looked up in lower case, so parameters that differ only in case are one;
        // m_jmenaParametru keeps the template's spelling for messages and for the data.
        m_typy.insert(it.key().toLower(), typy.value(t));
        m_jmenaParametru.insert(it.key().toLower(), it.key());
    }

    // Queries: the SQL as one text or as a list of its lines.
    for (const QJsonValue &v : o.value(QStringLiteral("dotazy")).toArray()) {
        if (!v.isObject())
            spatna(QStringLiteral("dotaz není objekt"));
        const QJsonObject d = v.toObject();
        // The kind expected of "sql" follows the value found: an array is accepted as an array,
        // and anything else must be a text.
        kontrolujKlice(d, {{QStringLiteral("nazev"), T::String}, {QStringLiteral("sql"), d.value(QStringLiteral("sql")).isArray() ? T::Array : T::String},
                           {QStringLiteral("pod"), T::String}, {QStringLiteral("poradi"), T::String}},
                       QStringLiteral("dotazy"), spatnaCast);
        // One of the two sources is empty: toArray yields nothing for a text, and the text is
        // added only when it is one. The lines are joined with line feeds, so a "--" comment ends
        // with its own line.
        QStringList sql;
        for (const QJsonValue &r : d.value(QStringLiteral("sql")).toArray())
            sql << r.toString();
        if (d.value(QStringLiteral("sql")).isString())
            sql << d.value(QStringLiteral("sql")).toString();
        m_dotazy.append({d.value(QStringLiteral("nazev")).toString(), sql.join(QLatin1Char('\n')),
                         d.value(QStringLiteral("pod")).toString(), d.value(QStringLiteral("poradi")).toString()});
        if (m_dotazy.last().nazev.isEmpty() || m_dotazy.last().sql.trimmed().isEmpty())
            spatna(QStringLiteral("dotaz bez názvu nebo SQL"));
    }
    // A query named where one is expected must exist; a query under another must reach one
    // that runs by itself.
    auto dotaz = [this](const QString &Nazev) -> const Dotaz * {
        for (const Dotaz &d : std::as_const(m_dotazy))
            if (d.nazev.compare(Nazev, Qt::CaseInsensitive) == 0)
                return &d;
        return nullptr;
    };
    for (const Dotaz &d : std::as_const(m_dotazy)) {
        const Dotaz *nad = &d;
        // Follows the chain of parents up from each query. Without a cycle the chain is shorter
        // than the list, so a step count above its size proves that the query lies under itself or
        // leads into such a circle. The recursion in Sestav would not end on one.
        for (qsizetype i = 0; nad && !nad->pod.isEmpty(); ++i) {
            nad = dotaz(nad->pod);
            if (!nad)
                spatna(QStringLiteral("dotaz %1 je pod neznámým dotazem").arg(d.nazev));
            if (i > m_dotazy.size())
                spatna(QStringLiteral("dotaz %1 je pod sebou samým").arg(d.nazev));
        }
    }

    const QJsonObject vyber = o.value(QStringLiteral("vyber")).toObject();
    kontrolujKlice(vyber, {{QStringLiteral("dotaz"), T::String}, {QStringLiteral("vychozi"), T::String}},
                   QStringLiteral("vyber"), spatnaCast);
    m_vyberDotaz = vyber.value(QStringLiteral("dotaz")).toString();
    m_vychoziVyber = vyber.value(QStringLiteral("vychozi")).toString();
    if (!m_vyberDotaz.isEmpty() && !dotaz(m_vyberDotaz))
        spatna(QStringLiteral("výběr patří neznámému dotazu %1").arg(m_vyberDotaz));
    // The document's record: no row of this query, no document.
    m_hlavni = o.value(QStringLiteral("hlavni")).toString();
    // The key is tested, not the text, so that an empty name written in the template is refused as
    // well. The query must run by itself because Sestav looks for the record only among the
    // queries without a parent.
    if (o.contains(QStringLiteral("hlavni")) && (!dotaz(m_hlavni) || !dotaz(m_hlavni)->pod.isEmpty()))
        spatna(QStringLiteral("hlavní dotaz %1 není dotaz sestavy, který běží sám").arg(m_hlavni));

    const QJsonObject razeni = o.value(QStringLiteral("razeni")).toObject();
    for (auto it = razeni.begin(); it != razeni.end(); ++it)
        m_klice.insert(it.key().toLower(), it.value().toString());
    // Column formats: "castka", "tisice", "cele", "procento", "datum", "text", "html", "anone"
    // or "anone:Yes word:No word".
    const QJsonObject formaty = o.value(QStringLiteral("formaty")).toObject();
    for (auto it = formaty.begin(); it != formaty.end(); ++it) {
        static const QStringList zname{QStringLiteral("castka"), QStringLiteral("tisice"), QStringLiteral("cele"),
                                       QStringLiteral("procento"), QStringLiteral("datum"), QStringLiteral("text"),
                                       QStringLiteral("html"), QStringLiteral("anone")};
        const QString t = it.value().toString();
        const QStringList f = t.split(QLatin1Char(':'));
        // Only "anone" may carry words, at most two: "anone:Zaplaceno:Dluh" splits into three
        // parts, while "castka:x" and a fourth part are refused.
        if (!zname.contains(f.value(0)) || (f.size() > 1 && (f.value(0) != QLatin1String("anone") || f.size() > 3)))
            spatna(QStringLiteral("neznámý formát %1 sloupce %2").arg(t, it.key()));
        // Words left out become "Ano" and "Ne". The column's own spelling is kept for the message
        // in kontrolujZnacky.
        m_sloupce.insert(it.key().toLower(),
                         {it.key(), f.value(0), f.value(1, QStringLiteral("Ano")), f.value(2, QStringLiteral("Ne"))});
    }
}

// The tags of a text, refused when they would print markup unescaped, change the delimiters
// or leave a section open: a slip of the template must not print blank.
Sestava::TextSablony Sestava::rozeber(const QString &Obsah, const QString &Cast) const
{
    static const QRegularExpression jmeno(QStringLiteral("^\\w+$"));
    TextSablony t{Obsah, {}};
    // A stack of the open sections, each with its sign, the innermost last.
    QStringList oddily;
    const QLatin1String otevreni("{{");
    for (qsizetype i = Obsah.indexOf(otevreni); i >= 0; i = Obsah.indexOf(otevreni, i)) {
        const qsizetype k = Obsah.indexOf(QLatin1String("}}"), i + 2);
        if (k < 0)
            spatna(QStringLiteral("neuzavřená značka %1").arg(Obsah.mid(i, 30).simplified()), Cast);
        const QString z = Obsah.mid(i + 2, k - i - 2).trimmed();
        // The search goes on after the closing braces from here, so each way through the loop
        // advances, the comments skipped below included.
        i = k + 2;
        const QChar druh = z.isEmpty() ? QChar() : z.front();
        if (druh == QLatin1Char('!'))
            continue;
        if (druh == QLatin1Char('{') || druh == QLatin1Char('&'))
            spatna(QStringLiteral("značka %1 by vložila hodnotu bez escapování (sloupec s HTML má formát html)")
                       .arg(druh == QLatin1Char('{') ? QStringLiteral("{{%1}}}").arg(z) : QStringLiteral("{{%1}}").arg(z)),
                   Cast);
        if (druh == QLatin1Char('='))
            spatna(QStringLiteral("změna oddělovačů {{%1}} není dovolena").arg(z), Cast);
        const bool znak = QStringLiteral("#^/>").contains(druh);
        const QString n = znak ? z.mid(1).trimmed() : z;
        // A name is one word of letters without accents, digits and underscores. An empty tag, a
        // dotted name and the lone dot are refused here.
        if (!jmeno.match(n).hasMatch())
            spatna(QStringLiteral("neplatná značka {{%1}}").arg(z), Cast);
        if (druh == QLatin1Char('#') || druh == QLatin1Char('^')) {
            oddily.append(druh + n);
        } else if (druh == QLatin1Char('/')) {
            if (oddily.isEmpty())
                spatna(QStringLiteral("značka {{%1}} neuzavírá žádný oddíl").arg(z), Cast);
            // Sections must close in the reverse order of opening: in {{#a}}{{#b}}{{/a}} the last
            // one open is b, so the closing of a is refused.
            if (oddily.last().mid(1) != n)
                spatna(QStringLiteral("značka {{%1}} uzavírá oddíl {{%2}}").arg(z, oddily.last()), Cast);
            oddily.removeLast();
        }
        // A plain value has a null sign. Closing tags are recorded too and passed over in
        // kontrolujZnacky.
        t.znacky.append({znak ? druh : QChar(), n});
    }
    // Each text is checked by itself, so a section cannot be opened in a partial and closed in the
    // text that includes it.
    if (!oddily.isEmpty())
        spatna(QStringLiteral("oddíl {{%1}} není uzavřen").arg(oddily.last()), Cast);
    return t;
}

// The partials a text uses, read at once: the data folder's own, else the one beside the
// template, else the one shipped beside the program.
void Sestava::nactiCasti(const TextSablony &t, QStringList &Cesta)
{
    for (const Znacka &z : t.znacky) {
        if (z.druh != QLatin1Char('>'))
            continue;
        // This test must come before the next one. A partial being read is already in m_casti, so
        // the other order would skip it as known, and filling the template would then include it
        // without end.
        if (Cesta.contains(z.nazev))
            spatna(QStringLiteral("část %1 vkládá sama sebe").arg(z.nazev));
        if (m_casti.contains(z.nazev))
            continue;
        const QString soubor = z.nazev + QStringLiteral(".html");
        QFile f;
        // The first folder with a file that opens wins, so a partial in the data folder replaces
        // the one supplied under the same name.
        for (const QString &slozka : {App::cesta(QStringLiteral("sestavy")), m_slozka,
                                      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sestavy"))}) {
            f.setFileName(QDir(slozka).filePath(soubor));
            if (f.open(QIODevice::ReadOnly))
                break;
        }
        if (!f.isOpen())
            spatna(QStringLiteral("chybí část %1").arg(z.nazev));
        // Stored before its own partials are read; the text goes through the same checks as the
        // body, with the partial's name for the messages.
        m_casti.insert(z.nazev, rozeber(QString::fromUtf8(f.readAll()), z.nazev));
        Cesta.append(z.nazev);
        // value() hands over a copy, so the list being walked stays valid while the deeper calls
        // insert into m_casti.
        nactiCasti(m_casti.value(z.nazev), Cesta);
        Cesta.removeLast();
    }
}

// Every tag names what the report provides: a column of a query, a parameter, a query, or in
// the header and footer the page values; every format a column.
void Sestava::kontrolujZnacky(const QSet<QString> &Sloupce) const
{
    // Keys and column names are both in lower case here; Sestav collects the names of the columns
    // that way.
    for (auto it = m_sloupce.cbegin(); it != m_sloupce.cend(); ++it)
        if (!Sloupce.contains(it.key()))
            spatna(QStringLiteral("formát %1 patří neznámému sloupci").arg(it->nazev));
    QSet<QString> zname = Sloupce;
    for (const Dotaz &d : m_dotazy)
        zname.insert(d.nazev.toLower());
    for (auto it = m_typy.cbegin(); it != m_typy.cend(); ++it)
        zname.insert(it.key());
    // Walks a text and, at each partial, that partial's tags. Strany is passed down, so a partial
    // with page numbers is accepted from the footer and refused when the body includes it as well.
    // The walk ends because nactiCasti has refused circles.
    std::function<void(const TextSablony &, const QString &, bool)> projdi = [&](const TextSablony &t, const QString &Cast, bool Strany) {
        for (const Znacka &z : t.znacky) {
            const QString n = z.nazev.toLower();
            if (z.druh == QLatin1Char('>')) {
                projdi(m_casti.value(z.nazev), z.nazev, Strany);
                continue;
            }
            // A closing tag needs no test, since rozeber has matched it with an opening one that
            // is tested here.
            if (z.druh == QLatin1Char('/') || zname.contains(n))
                continue;
            const bool strana = n == QLatin1String("strana") || n == QLatin1String("stran");
            if (strana && Strany)
                continue;
            spatna(strana ? QStringLiteral("značka {{%1}} patří jen do hlavičky a patičky").arg(z.nazev)
                          : QStringLiteral("neznámá značka {{%1}}").arg(z.nazev),
                   Cast);
        }
    };
    projdi(m_telo, QString(), false);
    projdi(m_hlavicka, QString(), true);
    projdi(m_paticka, QString(), true);
}

void Sestava::Parametr(const QString &Nazev, const QVariant &Hodnota)
{
    // The value is converted to the declared kind once, here, so the queries and textParametru can
    // rely on its type. Setting a parameter again replaces the value, and a refused value leaves
    // the earlier one in place.
    const QString k = Nazev.toLower();
    if (!m_typy.contains(k))
        chyba(QStringLiteral("Sestava nemá parametr %1.").arg(Nazev));
    const Typ t = m_typy.value(k);
    QVariant v;
    bool ok = true;
    // Null is accepted for every kind and is stored, so Sestav counts the parameter as given; it
    // prints as empty.
    if (Hodnota.isNull()) {
        v = QVariant();
    } else if (t == Cislo) {
        if (jeCislo(Hodnota))
            v = Hodnota;
        else if (Hodnota.typeId() == QMetaType::QString)
            v = Hodnota.toString().trimmed().toDouble(&ok);
        else
            ok = false;
    } else if (t == Castka) {
        Currency c;
        // A text may have a decimal comma: "1250,50" is parsed as "1250.50".
        if (Hodnota.userType() == qMetaTypeId<Currency>() || jeCislo(Hodnota))
            c = Currency::fromVariant(Hodnota);
        else if (Hodnota.typeId() == QMetaType::QString)
            ok = Currency::parse(Hodnota.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')), &c);
        else
            ok = false;
        v = QVariant::fromValue(c);
    } else if (t == Datum) {
        // A text has to be an ISO date such as "2024-03-31". Other types give an invalid date,
        // which is refused below.
        const QDate d = Hodnota.typeId() == QMetaType::QString
                            ? QDate::fromString(Hodnota.toString(), Qt::ISODate)
                            : (Hodnota.typeId() == QMetaType::QDate || Hodnota.typeId() == QMetaType::QDateTime
                                   ? DatumZDb(Hodnota) : QDate());
        ok = d.isValid();
        v = d;
    } else {
        ok = Hodnota.typeId() == QMetaType::QString;
        v = Hodnota.toString();
    }
    if (!ok)
        chyba(QStringLiteral("Parametr %1 sestavy musí být %2.").arg(Nazev, nazevTypu(t)));
    m_parametry.insert(k, v);
}

void Sestava::Radit(const QString &Klic)
{
    if (!Klic.isEmpty() && !MaKlic(Klic))
        chyba(QStringLiteral("Sestavu nelze třídit podle %1.").arg(Klic));
    // What is kept is the SQL the template gives for the key, not the key itself. An empty key
    // returns to the query's own order.
    m_razeni = Klic.isEmpty() ? QString() : m_klice.value(Klic.toLower());
}

void Sestava::Vyber(const QString &Where)
{
    // The condition goes into parentheses of a query: it must close what it opens, and no
    // comment may hide the closing parenthesis.
    int hloubka = 0;
    QChar uvozovka;
    // The scan stops as soon as the depth falls below zero. "a) or (b" has as many closing as
    // opening parentheses, but the first one would close the parenthesis put around the condition.
    // Inside quotes only the same quote counts; a doubled quote closes and opens again, which
    // leaves the state unchanged.
    for (qsizetype i = 0; i < Where.size() && hloubka >= 0; ++i) {
        const QChar c = Where[i];
        if (!uvozovka.isNull()) {
            if (c == uvozovka)
                uvozovka = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            uvozovka = c;
        } else if (c == QLatin1Char('(')) {
            ++hloubka;
        } else if (c == QLatin1Char(')')) {
            --hloubka;
        } else if (Where.mid(i, 2) == QLatin1String("--") || Where.mid(i, 2) == QLatin1String("/*")) {
            // A comment sign outside quotes is turned into the same failure as a wrong
            // parenthesis, which also ends the loop.
            hloubka = -1;
        }
    }
    if (hloubka != 0 || !uvozovka.isNull())
        chyba(QStringLiteral("Výběr sestavy nemá vyvážené závorky a uvozovky: %1").arg(Where));
    m_vyber = Where;
}

bool Sestava::MaKlic(const QString &Klic) const
{
    return m_klice.contains(Klic.toLower());
}

// The query's SQL for this engine: the order (@poradi: the sort key chosen, then the query's
// own), its macros expanded (@rok(x) the year of a date, @rokmesic(x) "yyyy-mm", @cesky(x)
// Czech order, @serad(x) the terms of an order by x in Czech order, alike on both engines), its
// :name placeholders turned to "?" with their names in Nazvy, then the selection (@vyber). The
// selection is the grid's checked SQL, put in parentheses after the placeholders are read, so
// nothing in it is taken for one.
QString Sestava::sqlDotazu(const Dotaz &d, QStringList *Nazvy) const
{
    const Database &b = db();
    QString s = d.sql;
    QStringList poradi;
    // The chosen key goes only into the query that takes the selection, and before the query's own
    // order, which then decides between equal rows.
    if (!m_razeni.isEmpty() && d.nazev == m_vyberDotaz)
        poradi << m_razeni;
    if (!d.poradi.isEmpty())
        poradi << d.poradi;
    // A key "jmeno" and the query's own "id" give "jmeno, id". With neither, "1" keeps an "order
    // by" complete and sorts by the first column.
    s.replace(QLatin1String("@poradi"), poradi.isEmpty() ? QStringLiteral("1") : poradi.join(QStringLiteral(", ")));
    static const QRegularExpression makro(QStringLiteral("@(rokmesic|rok|cesky|serad)\\("));
    // The search starts from the beginning after each replacement, so a macro within the argument
    // of another is expanded in a later pass, the outer one first.
    for (auto m = makro.match(s); m.hasMatch(); m = makro.match(s)) {
        const qsizetype z = m.capturedEnd() - 1;
        // The end is found by counting, so an argument may itself contain calls, as in
        // @rok(max(x)).
        const qsizetype k = konecZavorky(s, z);
        if (k < 0)
            chyba(QStringLiteral("Dotaz %1 sestavy má neuzavřenou závorku.").arg(d.nazev));
        const QString x = s.mid(z + 1, k - z - 1);
        QString n;
        if (m.captured(1) == QLatin1String("rok"))
            n = b.rok(x);
        else if (m.captured(1) == QLatin1String("rokmesic"))
            n = b.rokMesic(x);
        else if (m.captured(1) == QLatin1String("serad"))
            n = KlicePoradi({b.cesky(x)});
        else
            n = b.cesky(x);
        s.replace(m.capturedStart(), k + 1 - m.capturedStart(), n);
    }

    QString vystup;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted text is copied whole, so a colon in '12:30' or 'a:b' is not read as a
            // placeholder. Without a closing quote the rest of the SQL is copied.
            const qsizetype k = s.indexOf(c, i + 1);
            const qsizetype konec = k < 0 ? s.size() - 1 : k;
            vystup += s.mid(i, konec - i + 1);
            i = konec;
        } else if (c == QLatin1Char(':') && i + 1 < s.size() && (s[i + 1].isLetter() || s[i + 1] == QLatin1Char('_'))
                   && (i == 0 || s[i - 1] != QLatin1Char(':'))) {
            qsizetype k = i + 1;
            while (k < s.size() && (s[k].isLetterOrNumber() || s[k] == QLatin1Char('_')))
                ++k;
            // Each occurrence adds its name again: "a >= :od or b >= :od" becomes "a >= ? or b >=
            // ?" with the names od, od, in the order in which the values are bound. A double
            // colon, as in x::date, is not a placeholder.
            Nazvy->append(s.mid(i + 1, k - i - 1));
            vystup += QLatin1Char('?');
            i = k - 1;
        } else {
            vystup += c;
        }
    }
    // A blank selection counts as none, and the template's default takes its place.
    const QString vyber = m_vyber.trimmed().isEmpty() ? m_vychoziVyber : m_vyber;
    // "1 = 1" keeps a condition such as "where @vyber and x = 1" valid when nothing is selected.
    // The parentheses hold an "or" of the selection together against the "and" around it.
    vystup.replace(QLatin1String("@vyber"), vyber.trimmed().isEmpty() ? QStringLiteral("1 = 1")
                                                                       : QStringLiteral("(%1)").arg(vyber));
    return vystup;
}

QString Sestava::hodnotaSloupce(const QString &Nazev, const QVariant &v) const
{
    // Sestav turns the empty text into false, so a Null column hides its section in the template.
    if (v.isNull())
        return QString();
    const auto it = m_sloupce.constFind(Nazev.toLower());
    const QString f = it == m_sloupce.cend() ? QString() : it->format;
    if (f == QLatin1String("castka"))
        return Currency::fromVariant(v).toDisplay();
    // The blanks between thousands never break: an amount stays on one line.
    if (f == QLatin1String("tisice"))
        return CastkaSMezerami(Currency::fromVariant(v)).replace(QLatin1Char(' '), QChar::Nbsp);
    // Rounded, not cut off: 2.7 prints as 3.
    if (f == QLatin1String("cele"))
        return QString::number(qRound64(v.toDouble()));
    // The value is taken as percent already and is not multiplied: 21 prints as "21 %".
    if (f == QLatin1String("procento"))
        return textCisla(v.toDouble()) + QStringLiteral(" %");
    if (f == QLatin1String("datum")) {
        return DatumZDat(v);
    }
    // Any whole number other than 0 gives the first word.
    if (f == QLatin1String("anone"))
        return v.toInt() != 0 ? it->ano : it->ne;
    if (f == QLatin1String("text") || f == QLatin1String("html"))
        return v.toString();
    return textHodnoty(v);
}

QString Sestava::textParametru(const QString &Nazev) const
{
    // Nazev must be the key in lower case, as both maps are searched by it.
    const QVariant v = m_parametry.value(Nazev);
    if (v.isNull())
        return QString();
    switch (m_typy.value(Nazev)) {
    case Castka: return v.value<Currency>().toDisplay();
    case Datum: return DatumZDat(v);
    case Cislo: return textCisla(v.toDouble());
    default: return v.toString();
    }
}

void Sestava::Sestav()
{
    // Every declared parameter must have been set, if only to Null, before a query runs.
    for (auto it = m_typy.cbegin(); it != m_typy.cend(); ++it)
        if (!m_parametry.contains(it.key()))
            chyba(QStringLiteral("Sestavě chybí parametr %1.").arg(m_jmenaParametru.value(it.key())));

    // The names as the template writes them: the server hands column names back in lower case.
    QHash<QString, QList<std::string>> jmena;
    QList<const TextSablony *> texty{&m_telo, &m_hlavicka, &m_paticka};
    for (const TextSablony &t : std::as_const(m_casti))
        texty << &t;
    for (const TextSablony *t : std::as_const(texty))
        for (const Znacka &z : t->znacky) {
            // Mustache tells upper from lower case, so a column that arrives as "celkem" has to be
            // stored as "Celkem" too when the template writes it so. A name may have several
            // spellings, each kept once.
            auto &j = jmena[z.nazev.toLower()];
            if (!j.contains(u8(z.nazev)))
                j.append(u8(z.nazev));
        }

    mustache::data data{mustache::data::type::object};
    // A partial is looked up in the data by its name, so the texts of the partials stand beside
    // the values.
    for (auto it = m_casti.cbegin(); it != m_casti.cend(); ++it)
        data.set(u8(it.key()), u8(it->obsah));
    for (auto it = m_typy.cbegin(); it != m_typy.cend(); ++it) {
        const QString t = textParametru(it.key());
        const std::string n = u8(m_jmenaParametru.value(it.key()));
        // False instead of an empty text: a section around the parameter is left out and its
        // inverse is shown, while the tag itself prints nothing.
        if (t.isEmpty())
            data.set(n, false);
        else
            data.set(n, hodnota(t, false));
    }

    // Each query: a list of its rows, every row holding the rows of the queries under it.
    // The columns of every query are gathered for the check of the tags; a query under one
    // without rows runs once with that one's columns empty, for its own.
    Database &b = db();
    QSet<QString> sloupce;
    std::function<mustache::data(const Dotaz &, const QSqlRecord *)> spust;
    // Runs d and returns its rows as a list; nad is the row of the query above, or null for one
    // that runs by itself. It calls itself for the queries under d, which ends because nactiPopis
    // has refused circles.
    spust = [&](const Dotaz &d, const QSqlRecord *nad) {
        QStringList nazvy;
        const QString sql = sqlDotazu(d, &nazvy);
        QVariantList hodnoty;
        for (const QString &n : nazvy) {
            // A column of the row above comes before a parameter of the same name; that is how a
            // query under another is tied to its row.
            if (nad && nad->indexOf(n) >= 0) {
                hodnoty << nad->value(n);
                continue;
            }
            const QString k = n.toLower();
            if (!m_typy.contains(k))
                chyba(QStringLiteral("Dotaz %1 sestavy používá neznámý parametr %2.").arg(d.nazev, n));
            const QVariant v = m_parametry.value(k);
            // Currency is a type of the program that the SQL drivers do not know, so an amount is
            // bound as its SQL text.
            hodnoty << (v.userType() == qMetaTypeId<Currency>() ? QVariant(v.value<Currency>().toSqlText()) : v);
        }
        // The rows are read whole before the queries under them run on the same connection.
        QSqlQuery q = b.OpenRecordset(sql, hodnoty);
        // The record names the columns even when the query has no rows, which the check of the
        // tags needs.
        const QSqlRecord popis = q.record();
        for (int i = 0; i < popis.count(); ++i)
            sloupce.insert(popis.fieldName(i).toLower());
        QList<QSqlRecord> zaznamy;
        while (q.next())
            zaznamy.append(q.record());
        q.finish();
        if (zaznamy.isEmpty())
            for (const Dotaz &p : std::as_const(m_dotazy))
                if (p.pod.compare(d.nazev, Qt::CaseInsensitive) == 0)
                    spust(p, &popis);
        // Each column under every spelling the template uses, and whether it is HTML.
        QList<QList<std::string>> klice;
        QList<bool> html;
        for (int i = 0; i < popis.count(); ++i) {
            // The template's spellings come first and the database's own is added if it is not
            // among them. This is prepared once for each query and not for every row.
            QList<std::string> k = jmena.value(popis.fieldName(i).toLower());
            if (!k.contains(u8(popis.fieldName(i))))
                k.append(u8(popis.fieldName(i)));
            klice.append(k);
            html.append(m_sloupce.value(popis.fieldName(i).toLower()).format == QLatin1String("html"));
        }
        // Without rows this stays an empty list, for which a section prints nothing and its
        // inverse prints once.
        mustache::data radky{mustache::data::type::list};
        for (const QSqlRecord &r : std::as_const(zaznamy)) {
            mustache::data radek{mustache::data::type::object};
            for (int i = 0; i < r.count(); ++i) {
                const QString t = hodnotaSloupce(r.fieldName(i), r.value(i));
                for (const std::string &k : klice.at(i)) {
                    if (t.isEmpty())
                        radek.set(k, false);
                    else
                        radek.set(k, hodnota(t, html.at(i)));
                }
            }
            // A query under this one runs once for each row: 200 rows mean 200 runs. Its rows are
            // stored in the row under the query's name, so its section stands inside the section
            // of this query.
            for (const Dotaz &p : std::as_const(m_dotazy))
                if (p.pod.compare(d.nazev, Qt::CaseInsensitive) == 0)
                    radek.set(u8(p.nazev), spust(p, &r));
            radky.push_back(radek);
        }
        return radky;
    };
    // Without a main query there is no record to miss, and the report is made even when all its
    // lists are empty.
    bool zaznam = m_hlavni.isEmpty();
    for (const Dotaz &d : std::as_const(m_dotazy))
        if (d.pod.isEmpty()) {
            mustache::data radky = spust(d, nullptr);
            if (d.nazev.compare(m_hlavni, Qt::CaseInsensitive) == 0)
                zaznam = radky.is_non_empty_list();
            data.set(u8(d.nazev), std::move(radky));
        }
    // The tags are checked before the missing record is reported, so a slip in the template shows
    // even when there is no row to print.
    kontrolujZnacky(sloupce);
    if (!zaznam)
        chyba(QStringLiteral("Záznam pro tisk nebyl nalezen."));

    // The data is handed over only after these checks, and before the first call of vyplnSablonu,
    // which reads it from m_d.
    m_d->data = std::move(data);

    m_html = vyplnSablonu(m_telo.obsah, {});
    m_seznamy = std::make_unique<TabulkaBunek>();
    m_dokument = std::make_unique<QTextDocument>();
    // The layout device and the handler are set before the content comes in, so it is measured in
    // twips from the start.
    m_dokument->documentLayout()->setPaintDevice(rozvrhovePlatno());
    m_dokument->documentLayout()->registerHandler(TabulkaBunek::Objekt, m_seznamy.get());
    m_dokument->setDocumentMargin(0);
    QTextOption volba = m_dokument->defaultTextOption();
    // A word wider than the line is broken within the word and does not run out of the page.
    volba.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_dokument->setDefaultTextOption(volba);
    // Qt applies the default style sheet only to HTML set after it, so this has to stand before
    // setHtml.
    m_dokument->setDefaultStyleSheet(m_styl);
    m_dokument->setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
    m_dokument->setHtml(m_seznamy->Vyjmi(m_html));

    // The body's page: the paper less margins, header and footer, laid out with the page
    // count known in the footer only after the body is laid out; a header of one line is as
    // high on every page.
    const QRectF plocha = m_papir.paintRect(QPageLayout::Millimeter);
    const double sirka = plocha.width() * TwipuNaMm;
    // Measures a header or footer as kresliCast in kresliStranu draws it. Width, style sheet, font
    // and margin must be the same in both places, otherwise the text drawn would not match the
    // height kept free for it. A blank part takes no height.
    auto vyska = [&](const QString &sablona) {
        if (sablona.trimmed().isEmpty())
            return 0.0;
        QTextDocument d;
        d.documentLayout()->setPaintDevice(rozvrhovePlatno());
        d.setDocumentMargin(0);
        d.setDefaultStyleSheet(m_styl);
        d.setDefaultFont(m_dokument->defaultFont());
        d.setTextWidth(sirka);
        d.setHtml(vyplnSablonu(sablona, {{QStringLiteral("strana"), QStringLiteral("1")},
                                         {QStringLiteral("stran"), QStringLiteral("1")}}));
        return d.size().height();
    };
    m_vyskaHlavicky = vyska(m_hlavicka.obsah);
    m_vyskaPaticky = vyska(m_paticka.obsah);
    const double vyskaTela = plocha.height() * TwipuNaMm - m_vyskaHlavicky - m_vyskaPaticky;
    // At least 20 mm, about 1134 twips, must remain for the body. This also stops a height of zero
    // or below from becoming the page size.
    if (vyskaTela < TwipuNaMm * 20)
        chyba(QStringLiteral("Šablona sestavy '%1' je chybná: hlavička a patička nenechají místo pro text").arg(m_soubor));
    // The page first: the rows of the lists are laid out once, as they are put in.
    m_dokument->setPageSize(QSizeF(sirka, vyskaTela));
    m_seznamy->Vloz(*m_dokument, sirka);
    m_stran = m_dokument->pageCount();
}

QString Sestava::vyplnSablonu(const QString &Sablona, const QHash<QString, QString> &Navic) const
{
    mustache::mustache t(u8(Sablona));
    // Checked twice: here for the syntax of this text, and after the rendering for faults that
    // show only then, such as one within a partial.
    if (!t.is_valid())
        chyba(QStringLiteral("Šablona sestavy '%1' je chybná: %2").arg(m_soubor, qs(t.error_message())));
    t.set_custom_escape(escapuj);
    mustache::data navic{mustache::data::type::object};
    for (auto it = Navic.cbegin(); it != Navic.cend(); ++it)
        navic.set(u8(it.key()), u8(it.value()));
    mustache::context<std::string> ctx(&m_d->data);
    // The values of Navic are put on top of the report's data, so the page numbers are found
    // first. The context keeps pointers, so navic has to live until the rendering is done.
    ctx.push(&navic);
    const std::string s = t.render(ctx);
    if (!t.is_valid())
        chyba(QStringLiteral("Šablona sestavy '%1' je chybná: %2").arg(m_soubor, qs(t.error_message())));
    return qs(s);
}

// One page in twips from the paper's corner; Meritko takes twips to the painter's units.
void Sestava::kresliStranu(QPainter &p, int Strana, double Meritko) const
{
    const QRectF plocha = m_papir.paintRect(QPageLayout::Millimeter);
    const double x = plocha.left() * TwipuNaMm;
    const double y = plocha.top() * TwipuNaMm;
    const QSizeF telo = m_dokument->pageSize();
    // Strana counts from 0, the printed number from 1.
    const QHash<QString, QString> cisla{{QStringLiteral("strana"), QString::number(Strana + 1)},
                                        {QStringLiteral("stran"), QString::number(m_stran)}};
    p.save();
    // From here on everything is in twips, whatever the painter's device; restore at the end takes
    // the scale, the shift and the clip back for the next page.
    p.scale(Meritko, Meritko);
    auto kresliCast = [&](const QString &sablona, double nahore) {
        if (sablona.trimmed().isEmpty())
            return;
        QTextDocument d;
        d.documentLayout()->setPaintDevice(rozvrhovePlatno());
        d.setDocumentMargin(0);
        d.setDefaultStyleSheet(m_styl);
        d.setDefaultFont(m_dokument->defaultFont());
        d.setTextWidth(telo.width());
        d.setHtml(vyplnSablonu(sablona, cisla));
        p.save();
        p.translate(x, nahore);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = QRectF(QPointF(0, 0), d.size());
        d.documentLayout()->draw(&p, ctx);
        p.restore();
    };
    kresliCast(m_hlavicka.obsah, y);
    // The footer starts where the full height of the body ends, so it stands at the same place on
    // a last page that is half empty.
    kresliCast(m_paticka.obsah, y + m_vyskaHlavicky + telo.height());

    p.translate(x, y + m_vyskaHlavicky);
    // The document is one long strip of pages. With pages 14000 twips high, Strana 2 is the part
    // from 28000 to 42000, and the strip is moved up by 28000 to bring it to the top.
    const QRectF vyrez(0, Strana * telo.height(), telo.width(), telo.height());
    // The clip is set before that shift, in the coordinates of the page, and keeps the text of the
    // neighbouring pages out of the margins and the footer.
    p.setClipRect(QRectF(QPointF(0, 0), telo));
    p.translate(0, -vyrez.top());
    QAbstractTextDocumentLayout::PaintContext ctx;
    // The layout is given the same part in the document's coordinates, so it can pass over blocks
    // outside it.
    ctx.clip = vyrez;
    m_dokument->documentLayout()->draw(&p, ctx);
    p.restore();
}

QList<QPicture> Sestava::Nahled(QSize *Velikost) const
{
    // The size of the paper in twips, the unit of the pictures, margins included: 11906 by 16838
    // for A4 upright. Velikost must not be null.
    const QSizeF mm = m_papir.fullRect(QPageLayout::Millimeter).size();
    *Velikost = QSize(qRound(mm.width() * TwipuNaMm), qRound(mm.height() * TwipuNaMm));
    QList<QPicture> stranky;
    // With no pages to draw the list still holds one picture, left blank.
    for (int i = 0; i < qMax(1, m_stran); ++i) {
        stranky.append(QPicture());
        // The painter ends with each turn of the loop, before the next append can move the
        // pictures in memory.
        QPainter p(&stranky.last());
        if (i < m_stran)
            kresliStranu(p, i, 1.0);
    }
    return stranky;
}

int Sestava::Tiskni(QPrinter &Tiskarna, int Behu, int Kopii, int Od, int Do) const
{
    // The pages are drawn from the paper's corner; the template's margins are in the drawing.
    QPageLayout papir = m_papir;
    // The minimum goes first, because margins below it are refused. Both must be in place before
    // the painter begins.
    papir.setMinimumMargins(QMarginsF());
    papir.setMargins(QMarginsF());
    Tiskarna.setPageLayout(papir);
    Tiskarna.setFullPage(true);
    // Copies are left to the printer where it can make them. Two runs of three copies are drawn
    // twice with the copy count 3, or else six times.
    int vykresleni = qMax(0, Behu);
    if (Tiskarna.supportsMultipleCopies())
        Tiskarna.setCopyCount(qMax(1, Kopii));
    else
        vykresleni *= qMax(1, Kopii);
    // The range counts from 1 and is limited to the pages there are: 2 to 9 of a report with 5
    // pages prints 2 to 5. An empty range returns 0 before the painter begins, so no job is
    // started.
    const int od = qMax(1, Od);
    const int po = qMin(m_stran, Do);
    if (od > po || vykresleni == 0)
        return 0;
    QPainter p;
    if (!p.begin(&Tiskarna))
        chyba(QStringLiteral("Tiskárna není připravena. Zkontrolujte stav tiskárny a tisk opakujte."));
    // At 600 dots per inch a twip is 600 / 1440, about 0.417 of a dot.
    const double meritko = Tiskarna.resolution() / double(Rozliseni);
    bool prvni = true;
    for (int k = 0; k < vykresleni; ++k)
        for (int s = od; s <= po; ++s) {
            // begin has opened the first page already, so newPage comes before every page but that
            // one. The flag stands outside both loops, so each further run starts on a new page
            // too.
            if (!prvni && !Tiskarna.newPage())
                chyba(QStringLiteral("Tiskárna není připravena. Zkontrolujte stav tiskárny a tisk opakujte."));
            prvni = false;
            kresliStranu(p, s - 1, meritko);
        }
    if (!p.end())
        chyba(QStringLiteral("Tiskárna není připravena. Zkontrolujte stav tiskárny a tisk opakujte."));
    // The number of pages in the range, without runs and copies: 2 to 5 gives 4.
    return po - od + 1;
}
