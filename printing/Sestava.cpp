#include "Sestava.h"
#include "Currency.h"
#include "Database.h"
#include "KelvorError.h"
#include "RadkySeznamu.h"
#include "Session.h"
#include <QAbstractTextDocumentLayout>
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
const double TwipuNaMm = Rozliseni / 25.4;

[[noreturn]] void chyba(const QString &text)
{
    throw KelvorError(ChybaSestavy, Zdroj, text);
}

// The device every report is laid out on: the same fonts and line breaks on every target.
QPaintDevice *rozvrhovePlatno()
{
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

// Values are escaped for HTML; a line break of a long text stays a line break.
std::string escapuj(const std::string &s)
{
    return u8(qs(s).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>")));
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
    QString t = QString::number(d, 'f', 6);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

QDate datumZ(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// The end of a balanced parenthesis opened at i (the index of "("), or -1.
qsizetype konecZavorky(const QString &s, qsizetype i)
{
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

struct Sestava::Data
{
    mustache::data data{mustache::data::type::object};
};

Sestava::Sestava(const QString &Soubor) : m_soubor(Soubor), m_d(std::make_unique<Data>())
{
    QFile f(Soubor);
    if (!f.open(QIODevice::ReadOnly))
        chyba(QStringLiteral("Šablona sestavy '%1' nebyla nalezena.").arg(Soubor));
    m_slozka = QFileInfo(Soubor).absolutePath();
    nactiSablonu(QString::fromUtf8(f.readAll()));
}

Sestava::~Sestava() = default;

QString Sestava::Cesta(const QString &Nazev)
{
    return QDir(App::AppDir).filePath(QStringLiteral("sestavy/%1.html").arg(Nazev));
}

void Sestava::nactiSablonu(const QString &text)
{
    auto spatna = [this](const QString &proc) {
        chyba(QStringLiteral("Šablona sestavy '%1' je chybná: %2").arg(m_soubor, proc));
    };
    auto cast = [&text](const QString &znacka) {
        const auto m = QRegularExpression(QStringLiteral("<%1\\b[^>]*>(.*)</%1>").arg(znacka),
                                          QRegularExpression::DotMatchesEverythingOption)
                           .match(text);
        return m.hasMatch() ? m.captured(1) : QString();
    };
    const auto json = QRegularExpression(QStringLiteral("<script[^>]*id=\"sestava\"[^>]*>(.*?)</script>"),
                                         QRegularExpression::DotMatchesEverythingOption)
                          .match(text);
    if (!json.hasMatch())
        spatna(QStringLiteral("chybí popis sestavy"));
    QJsonParseError pe;
    const QJsonObject o = QJsonDocument::fromJson(json.captured(1).toUtf8(), &pe).object();
    if (pe.error != QJsonParseError::NoError)
        spatna(pe.errorString());

    // Paper: size, orientation, margins in millimetres (left, top, right, bottom).
    const QJsonObject papir = o.value(QStringLiteral("papir")).toObject();
    const QString velikost = papir.value(QStringLiteral("velikost")).toString(QStringLiteral("A4"));
    const QPageSize ps = velikost == QLatin1String("A5") ? QPageSize(QPageSize::A5) : QPageSize(QPageSize::A4);
    const bool nasirku = papir.value(QStringLiteral("orientace")).toString() == QStringLiteral("na šířku");
    const QJsonArray okraje = papir.value(QStringLiteral("okraje")).toArray();
    QMarginsF m(15, 15, 15, 15);
    if (okraje.size() == 4)
        m = QMarginsF(okraje[0].toDouble(), okraje[1].toDouble(), okraje[2].toDouble(), okraje[3].toDouble());
    m_papir = QPageLayout(ps, nasirku ? QPageLayout::Landscape : QPageLayout::Portrait, m, QPageLayout::Millimeter);

    const QJsonObject parametry = o.value(QStringLiteral("parametry")).toObject();
    for (auto it = parametry.begin(); it != parametry.end(); ++it) {
        static const QHash<QString, Typ> typy{{QStringLiteral("cislo"), Cislo}, {QStringLiteral("text"), Text},
                                             {QStringLiteral("datum"), Datum}, {QStringLiteral("castka"), Castka}};
        const QString t = it.value().toString();
        if (!typy.contains(t))
            spatna(QStringLiteral("neznámý druh parametru %1").arg(t));
        m_typy.insert(it.key().toLower(), typy.value(t));
        m_jmenaParametru.insert(it.key().toLower(), it.key());
    }
    for (const QJsonValue &v : o.value(QStringLiteral("dotazy")).toArray()) {
        const QJsonObject d = v.toObject();
        m_dotazy.append({d.value(QStringLiteral("nazev")).toString(), d.value(QStringLiteral("sql")).toString(),
                         d.value(QStringLiteral("pod")).toString(), d.value(QStringLiteral("poradi")).toString()});
        if (m_dotazy.last().nazev.isEmpty() || m_dotazy.last().sql.isEmpty())
            spatna(QStringLiteral("dotaz bez názvu nebo SQL"));
    }
    const QJsonObject vyber = o.value(QStringLiteral("vyber")).toObject();
    m_vyberDotaz = vyber.value(QStringLiteral("dotaz")).toString();
    m_vychoziVyber = vyber.value(QStringLiteral("vychozi")).toString();
    const QJsonObject razeni = o.value(QStringLiteral("razeni")).toObject();
    for (auto it = razeni.begin(); it != razeni.end(); ++it)
        m_klice.insert(it.key().toLower(), it.value().toString());
    // Column formats: "castka", "cele", "procento", "datum", "text", "anone" or "anone:Yes word:No word".
    const QJsonObject formaty = o.value(QStringLiteral("formaty")).toObject();
    for (auto it = formaty.begin(); it != formaty.end(); ++it) {
        const QStringList f = it.value().toString().split(QLatin1Char(':'));
        Sloupec s{f.value(0), f.value(1, QStringLiteral("Ano")), f.value(2, QStringLiteral("Ne"))};
        m_sloupce.insert(it.key().toLower(), s);
    }

    m_styl = cast(QStringLiteral("style"));
    m_hlavicka = cast(QStringLiteral("header"));
    m_paticka = cast(QStringLiteral("footer"));
    m_telo = cast(QStringLiteral("body"));
    static const QRegularExpression hlavaPata(QStringLiteral("<(header|footer)\\b.*?</\\1>"),
                                              QRegularExpression::DotMatchesEverythingOption);
    m_telo.remove(hlavaPata);
}

void Sestava::Parametr(const QString &Nazev, const QVariant &Hodnota)
{
    const QString k = Nazev.toLower();
    if (!m_typy.contains(k))
        chyba(QStringLiteral("Sestava nemá parametr %1.").arg(Nazev));
    const Typ t = m_typy.value(k);
    QVariant v;
    bool ok = true;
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
        if (Hodnota.userType() == qMetaTypeId<Currency>() || jeCislo(Hodnota))
            c = Currency::fromVariant(Hodnota);
        else if (Hodnota.typeId() == QMetaType::QString)
            ok = Currency::parse(Hodnota.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')), &c);
        else
            ok = false;
        v = QVariant::fromValue(c);
    } else if (t == Datum) {
        const QDate d = Hodnota.typeId() == QMetaType::QString
                            ? QDate::fromString(Hodnota.toString(), Qt::ISODate)
                            : (Hodnota.typeId() == QMetaType::QDate || Hodnota.typeId() == QMetaType::QDateTime
                                   ? datumZ(Hodnota) : QDate());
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
    m_razeni = Klic.isEmpty() ? QString() : m_klice.value(Klic.toLower());
}

bool Sestava::MaKlic(const QString &Klic) const
{
    return m_klice.contains(Klic.toLower());
}

// The query's SQL for this engine: the order (@poradi: the sort key chosen, then the query's
// own), its macros expanded (@rok(x) the year of a date, @rokmesic(x) "yyyy-mm", @cesky(x)
// Czech order), its :name placeholders turned to "?" with their names in Nazvy, then the
// selection (@vyber). The selection is the grid's checked SQL, put in parentheses after the
// placeholders are read, so nothing in it is taken for one.
QString Sestava::sqlDotazu(const Dotaz &d, QStringList *Nazvy) const
{
    const Database &b = db();
    QString s = d.sql;
    QStringList poradi;
    if (!m_razeni.isEmpty() && d.nazev == m_vyberDotaz)
        poradi << m_razeni;
    if (!d.poradi.isEmpty())
        poradi << d.poradi;
    s.replace(QLatin1String("@poradi"), poradi.isEmpty() ? QStringLiteral("1") : poradi.join(QStringLiteral(", ")));
    static const QRegularExpression makro(QStringLiteral("@(rokmesic|rok|cesky)\\("));
    for (auto m = makro.match(s); m.hasMatch(); m = makro.match(s)) {
        const qsizetype z = m.capturedEnd() - 1;
        const qsizetype k = konecZavorky(s, z);
        if (k < 0)
            chyba(QStringLiteral("Dotaz %1 sestavy má neuzavřenou závorku.").arg(d.nazev));
        const QString x = s.mid(z + 1, k - z - 1);
        QString n;
        if (m.captured(1) == QLatin1String("rok"))
            n = b.rok(x);
        else if (m.captured(1) == QLatin1String("rokmesic"))
            n = b.rokMesic(x);
        else
            n = b.cesky(x);
        s.replace(m.capturedStart(), k + 1 - m.capturedStart(), n);
    }

    QString vystup;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype k = s.indexOf(c, i + 1);
            const qsizetype konec = k < 0 ? s.size() - 1 : k;
            vystup += s.mid(i, konec - i + 1);
            i = konec;
        } else if (c == QLatin1Char(':') && i + 1 < s.size() && (s[i + 1].isLetter() || s[i + 1] == QLatin1Char('_'))
                   && (i == 0 || s[i - 1] != QLatin1Char(':'))) {
            qsizetype k = i + 1;
            while (k < s.size() && (s[k].isLetterOrNumber() || s[k] == QLatin1Char('_')))
                ++k;
            Nazvy->append(s.mid(i + 1, k - i - 1));
            vystup += QLatin1Char('?');
            i = k - 1;
        } else {
            vystup += c;
        }
    }
    const QString vyber = m_vyber.trimmed().isEmpty() ? m_vychoziVyber : m_vyber;
    vystup.replace(QLatin1String("@vyber"), vyber.trimmed().isEmpty() ? QStringLiteral("1 = 1")
                                                                       : QStringLiteral("(%1)").arg(vyber));
    return vystup;
}

QString Sestava::hodnotaSloupce(const QString &Nazev, const QVariant &v) const
{
    if (v.isNull())
        return QString();
    const auto it = m_sloupce.constFind(Nazev.toLower());
    const QString f = it == m_sloupce.cend() ? QString() : it->format;
    if (f == QLatin1String("castka"))
        return Currency::fromVariant(v).toDisplay();
    if (f == QLatin1String("cele"))
        return QString::number(qRound64(v.toDouble()));
    if (f == QLatin1String("procento"))
        return textCisla(v.toDouble()) + QStringLiteral(" %");
    if (f == QLatin1String("datum")) {
        const QDate d = datumZ(v);
        return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    }
    if (f == QLatin1String("anone"))
        return v.toInt() != 0 ? it->ano : it->ne;
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return datumZ(v).toString(QStringLiteral("dd.MM.yyyy"));
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return textCisla(v.toDouble());
    return v.toString();
}

QString Sestava::textParametru(const QString &Nazev) const
{
    const QVariant v = m_parametry.value(Nazev);
    if (v.isNull())
        return QString();
    switch (m_typy.value(Nazev)) {
    case Castka: return v.value<Currency>().toDisplay();
    case Datum: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case Cislo: return textCisla(v.toDouble());
    default: return v.toString();
    }
}

void Sestava::Sestav()
{
    for (auto it = m_typy.cbegin(); it != m_typy.cend(); ++it)
        if (!m_parametry.contains(it.key()))
            chyba(QStringLiteral("Sestavě chybí parametr %1.").arg(m_jmenaParametru.value(it.key())));

    // Partials: files of the template's folder, named as letters, digits and "_" only.
    static const QRegularExpression cast(QStringLiteral("\\{\\{>\\s*(\\w+)\\s*\\}\\}"));
    QHash<QString, QString> casti;
    QStringList texty{m_telo, m_hlavicka, m_paticka};
    for (qsizetype i = 0; i < texty.size(); ++i) {
        for (auto it = cast.globalMatch(texty.at(i)); it.hasNext();) {
            const QString n = it.next().captured(1);
            if (casti.contains(n))
                continue;
            QFile f(QDir(m_slozka).filePath(n + QStringLiteral(".html")));
            if (!f.open(QIODevice::ReadOnly))
                chyba(QStringLiteral("Šablona sestavy '%1' je chybná: chybí část %2").arg(m_soubor, n));
            casti.insert(n, QString::fromUtf8(f.readAll()));
            texty << casti.value(n);
        }
    }

    // The names as the template writes them: the server hands column names back in lower case.
    QHash<QString, QList<std::string>> jmena;
    static const QRegularExpression znacka(QStringLiteral("\\{\\{\\s*[#^/&]?\\s*([\\w.]+)\\s*\\}\\}"));
    for (const QString &t : std::as_const(texty))
        for (auto it = znacka.globalMatch(t); it.hasNext();) {
            const QString n = it.next().captured(1);
            auto &j = jmena[n.toLower()];
            if (!j.contains(u8(n)))
                j.append(u8(n));
        }

    mustache::data data{mustache::data::type::object};
    for (auto it = casti.cbegin(); it != casti.cend(); ++it)
        data.set(u8(it.key()), u8(it.value()));
    for (auto it = m_typy.cbegin(); it != m_typy.cend(); ++it) {
        const QString t = textParametru(it.key());
        const std::string n = u8(m_jmenaParametru.value(it.key()));
        if (t.isEmpty())
            data.set(n, false);
        else
            data.set(n, u8(t));
    }

    // Each query: a list of its rows, every row holding the rows of the queries under it.
    Database &b = db();
    std::function<mustache::data(const Dotaz &, const QSqlRecord *)> spust;
    spust = [&](const Dotaz &d, const QSqlRecord *nad) {
        QStringList nazvy;
        const QString sql = sqlDotazu(d, &nazvy);
        QVariantList hodnoty;
        for (const QString &n : nazvy) {
            if (nad && nad->indexOf(n) >= 0) {
                hodnoty << nad->value(n);
                continue;
            }
            const QString k = n.toLower();
            if (!m_typy.contains(k))
                chyba(QStringLiteral("Dotaz %1 sestavy používá neznámý parametr %2.").arg(d.nazev, n));
            const QVariant v = m_parametry.value(k);
            hodnoty << (v.userType() == qMetaTypeId<Currency>() ? QVariant(v.value<Currency>().toSqlText()) : v);
        }
        // The rows are read whole before the queries under them run on the same connection.
        QList<QSqlRecord> zaznamy;
        for (QSqlQuery q = b.OpenRecordset(sql, hodnoty); q.next();)
            zaznamy.append(q.record());
        mustache::data radky{mustache::data::type::list};
        QList<QList<std::string>> klice;   // each column under every spelling the template uses
        for (const QSqlRecord &r : std::as_const(zaznamy)) {
            if (klice.isEmpty())
                for (int i = 0; i < r.count(); ++i) {
                    QList<std::string> k = jmena.value(r.fieldName(i).toLower());
                    if (!k.contains(u8(r.fieldName(i))))
                        k.append(u8(r.fieldName(i)));
                    klice.append(k);
                }
            mustache::data radek{mustache::data::type::object};
            for (int i = 0; i < r.count(); ++i) {
                const QString t = hodnotaSloupce(r.fieldName(i), r.value(i));
                for (const std::string &k : klice.at(i)) {
                    if (t.isEmpty())
                        radek.set(k, false);
                    else
                        radek.set(k, u8(t));
                }
            }
            for (const Dotaz &p : m_dotazy)
                if (p.pod.compare(d.nazev, Qt::CaseInsensitive) == 0)
                    radek.set(u8(p.nazev), spust(p, &r));
            radky.push_back(radek);
        }
        return radky;
    };
    for (const Dotaz &d : m_dotazy)
        if (d.pod.isEmpty())
            data.set(u8(d.nazev), spust(d, nullptr));

    m_d->data = std::move(data);

    m_html = vyplnSablonu(m_telo, {});
    m_seznamy = std::make_unique<RadkySeznamu>();
    m_dokument = std::make_unique<QTextDocument>();
    m_dokument->documentLayout()->setPaintDevice(rozvrhovePlatno());
    m_dokument->documentLayout()->registerHandler(RadkySeznamu::Objekt, m_seznamy.get());
    m_dokument->setDocumentMargin(0);
    QTextOption volba = m_dokument->defaultTextOption();
    volba.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_dokument->setDefaultTextOption(volba);
    m_dokument->setDefaultStyleSheet(m_styl);
    m_dokument->setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
    m_dokument->setHtml(m_seznamy->Vyjmi(m_html));

    // The body's page: the paper less margins, header and footer, laid out with the page
    // count known in the footer only after the body is laid out; a header of one line is as
    // high on every page.
    const QRectF plocha = m_papir.paintRect(QPageLayout::Millimeter);
    const double sirka = plocha.width() * TwipuNaMm;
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
    m_vyskaHlavicky = vyska(m_hlavicka);
    m_vyskaPaticky = vyska(m_paticka);
    const double vyskaTela = plocha.height() * TwipuNaMm - m_vyskaHlavicky - m_vyskaPaticky;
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
    if (!t.is_valid())
        chyba(QStringLiteral("Šablona sestavy '%1' je chybná: %2").arg(m_soubor, qs(t.error_message())));
    t.set_custom_escape(escapuj);
    mustache::data navic{mustache::data::type::object};
    for (auto it = Navic.cbegin(); it != Navic.cend(); ++it)
        navic.set(u8(it.key()), u8(it.value()));
    mustache::context<std::string> ctx(&m_d->data);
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
    const QHash<QString, QString> cisla{{QStringLiteral("strana"), QString::number(Strana + 1)},
                                        {QStringLiteral("stran"), QString::number(m_stran)}};
    p.save();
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
    kresliCast(m_hlavicka, y);
    kresliCast(m_paticka, y + m_vyskaHlavicky + telo.height());

    p.translate(x, y + m_vyskaHlavicky);
    const QRectF vyrez(0, Strana * telo.height(), telo.width(), telo.height());
    p.setClipRect(QRectF(QPointF(0, 0), telo));
    p.translate(0, -vyrez.top());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = vyrez;
    m_dokument->documentLayout()->draw(&p, ctx);
    p.restore();
}

QList<QPicture> Sestava::Nahled(QSize *Velikost) const
{
    const QSizeF mm = m_papir.fullRect(QPageLayout::Millimeter).size();
    *Velikost = QSize(qRound(mm.width() * TwipuNaMm), qRound(mm.height() * TwipuNaMm));
    QList<QPicture> stranky;
    for (int i = 0; i < qMax(1, m_stran); ++i) {
        stranky.append(QPicture());
        QPainter p(&stranky.last());
        if (i < m_stran)
            kresliStranu(p, i, 1.0);
    }
    return stranky;
}

void Sestava::Tiskni(QPrinter &Tiskarna, int Behu, int Kopii, int Od, int Do) const
{
    // The pages are drawn from the paper's corner; the template's margins are in the drawing.
    QPageLayout papir = m_papir;
    papir.setMinimumMargins(QMarginsF());
    papir.setMargins(QMarginsF());
    Tiskarna.setPageLayout(papir);
    Tiskarna.setFullPage(true);
    int vykresleni = qMax(0, Behu);
    if (Tiskarna.supportsMultipleCopies())
        Tiskarna.setCopyCount(qMax(1, Kopii));
    else
        vykresleni *= qMax(1, Kopii);
    const int od = qMax(1, Od);
    const int po = qMin(m_stran, Do);
    if (od > po)
        return;
    QPainter p;
    if (!p.begin(&Tiskarna))
        chyba(QStringLiteral("Tiskárna není připravena. Zkontrolujte stav tiskárny a tisk opakujte."));
    const double meritko = Tiskarna.resolution() / double(Rozliseni);
    bool prvni = true;
    for (int k = 0; k < vykresleni; ++k)
        for (int s = od; s <= po; ++s) {
            if (!prvni && !Tiskarna.newPage())
                chyba(QStringLiteral("Tiskárna není připravena. Zkontrolujte stav tiskárny a tisk opakujte."));
            prvni = false;
            kresliStranu(p, s - 1, meritko);
        }
    if (!p.end())
        chyba(QStringLiteral("Tiskárna není připravena. Zkontrolujte stav tiskárny a tisk opakujte."));
}
