#include "ZapisovacRadku.h"
#include "HodnotyDb.h"
#include "SurovyRadek.h"
#include "helpers/Currency.h"
#include "helpers/Kody.h"
#include <QDate>
#include <cstring>

namespace {

// Bytes added to a row as they are: the row is the writer's own, so no more than a copy.
void pripoj(QByteArray &Radek, QByteArrayView v)
{
    if (v.isEmpty())
        return;
    const qsizetype n = Radek.size();
    Radek.resize(n + v.size());
    std::memcpy(Radek.data() + n, v.data(), size_t(v.size()));
}

// A date's text "yyyy-mm-dd" written into t as DatumZDat writes its day, "dd.mm.yyyy"; with Cas
// also when the server's time of day follows it. False for any other text, which the long way
// reads.
bool otocDatum(QByteArrayView v, bool Cas, char *t)
{
    const bool cas = Cas && v.size() >= 19 && v[10] == ' ' && v[13] == ':' && v[16] == ':' && !v.endsWith("BC");
    if ((v.size() != 10 && !cas) || v[4] != '-' || v[7] != '-')
        return false;
    for (int k : {0, 1, 2, 3, 5, 6, 8, 9})
        if (v[k] < '0' || v[k] > '9')
            return false;
    const auto cislo = [&](int Od, int Delka) {
        int n = 0;
        for (int k = Od; k < Od + Delka; ++k)
            n = n * 10 + (v[k] - '0');
        return n;
    };
    if (cislo(0, 4) < 1 || !QDate::isValid(cislo(0, 4), cislo(5, 2), cislo(8, 2)))
        return false;
    const char d[10] = {v[8], v[9], '.', v[5], v[6], '.', v[0], v[1], v[2], v[3]};
    std::memcpy(t, d, 10);
    return true;
}

} // namespace

ZapisovacRadku::ZapisovacRadku(const QSqlQuery &q) : m_q(q), m_surovy(Surovy(q))
{
    m_radek.reserve(512);
}

QByteArrayView ZapisovacRadku::napis(std::span<const BunkaSeznamu> Bunky)
{
    zacni();
    for (const BunkaSeznamu &b : Bunky)
        pridejBunku(b);
    return m_radek;
}

QByteArrayView ZapisovacRadku::zapisBunky(const BunkaSeznamu &b)
{
    zacni();
    pridejBunku(b);
    return m_radek;
}

void ZapisovacRadku::pridejBunku(const BunkaSeznamu &b)
{
    switch (b.druh) {
    case BunkaSeznamu::Text: text(b.Pole); break;
    case BunkaSeznamu::Orezany: text(b.Pole, true); break;
    case BunkaSeznamu::Datum: datum(b.Pole); break;
    case BunkaSeznamu::Castka:
    case BunkaSeznamu::CastkaText:
        if (m_q.isNull(b.Pole))
            bunka({});
        else
            castka(hodnotaCastky(b.Pole), b.druh == BunkaSeznamu::CastkaText);
        break;
    case BunkaSeznamu::CastkaNula: castka(hodnotaCastky(b.Pole)); break;
    case BunkaSeznamu::Storno: bunka(nenulova(b.Pole) ? u"S" : u""); break;
    case BunkaSeznamu::AnoNe:
        dalsi();
        pridejAscii(nenulova(b.Pole) ? Zaskrtnuti::Ano : Zaskrtnuti::Ne);
        break;
    case BunkaSeznamu::Ano:
        dalsi();
        if (nenulova(b.Pole))
            pridejAscii(Zaskrtnuti::Ano);
        break;
    case BunkaSeznamu::Rozdil:
        castka(hodnotaCastky(b.Pole).naSetiny() - hodnotaCastky(b.Pole2).naSetiny());
        break;
    }
}

ZdrojVysledku::ZdrojVysledku(QSqlQuery q, const std::vector<BunkaSeznamu> &Bunky, const DosavadniRadky &Dosavadni,
                             const PrubehCteni &Prubeh)
{
    ZapisovacRadku zapisovac(q);
    // A list read again mostly has as many rows as before.
    m_radky.reserve(Dosavadni.Pocet);
    int j = 0;   // where the rows read before are matched
    while (q.next()) {
        const QByteArrayView radek = zapisovac.napis(Bunky);
        // A row added, changed or gone moves the match by one row at most.
        QByteArray stejny;
        for (int k = j; k < j + 2 && k < Dosavadni.Pocet && stejny.isNull(); ++k)
            if (QByteArray r = Dosavadni.Radek(k); r == radek) {
                stejny = std::move(r);
                j = k + 1;
            }
        m_radky << (stejny.isNull() ? m_bloky.pridej(radek) : stejny);
        if (Prubeh && !Prubeh(int(m_radky.size()))) {
            q.finish(); // the rest of the statement goes now
            break;
        }
    }
    m_radky.squeeze();
}

void ZapisovacRadku::dalsi()
{
    if (!m_prvni)
        m_radek += '\t';
    m_prvni = false;
}

void ZapisovacRadku::text(int i, bool Orezat)
{
    dalsi();
    if (m_surovy && m_surovy->druh(i) == SurovyRadek::Text) {
        QByteArrayView v = m_surovy->surovy(i);
        if (Orezat)
            v = v.trimmed();
        // QString::trimmed also takes the blanks beyond ASCII (a no-break space): such an end
        // goes the long way.
        if (!Orezat || v.isEmpty() || (uchar(v.front()) < 0x80 && uchar(v.back()) < 0x80)) {
            const qsizetype n = m_radek.size();
            pripoj(m_radek, v);
            bezTabu(n);
            return;
        }
    }
    const QVariant v = m_q.value(i);
    if (v.isNull())
        return;
    const QString s = v.toString();
    pridej(Orezat ? s.trimmed() : s);
}

void ZapisovacRadku::datum(int i)
{
    dalsi();
    const SurovyRadek::Druh d = m_surovy ? m_surovy->druh(i) : SurovyRadek::Jiny;
    if (d == SurovyRadek::Datum || d == SurovyRadek::Text) {
        const QByteArrayView v = m_surovy->surovy(i);
        // A null or an empty text: no date.
        if (v.isEmpty())
            return;
        char t[10];
        if (otocDatum(v, d == SurovyRadek::Datum, t)) {
            pripoj(m_radek, QByteArrayView(t, 10));
            return;
        }
    }
    pridej(DatumZDat(m_q.value(i)));
}

bool ZapisovacRadku::nenulova(int i) const
{
    if (m_surovy)
        if (const std::optional<qint64> n = m_surovy->cele(i))
            return int(*n) != 0;
    return m_q.value(i).toInt() != 0;
}

Currency ZapisovacRadku::hodnotaCastky(int i) const
{
    if (m_surovy) {
        if (const std::optional<qint64> n = m_surovy->cele(i))
            return Currency::fromUnits(*n);
        if (m_surovy->druh(i) == SurovyRadek::Cislo)
            return Currency::fromNumericText(m_surovy->surovy(i));
    }
    return Currency::fromVariant(m_q.value(i));
}

void ZapisovacRadku::castka(Currency c, bool Text)
{
    dalsi();
    if (Text)
        c.appendText(m_radek);
    else
        c.appendDisplay(m_radek);
}

void ZapisovacRadku::bunka(QStringView s)
{
    dalsi();
    pridej(s);
}

void ZapisovacRadku::pridejAscii(QLatin1StringView s)
{
    m_radek.append(s.data(), s.size());
}

void ZapisovacRadku::pridej(QStringView s)
{
    const qsizetype n = m_radek.size();
    m_radek.resize(n + s.size() * 3);
    char *konec = m_utf8.appendToBuffer(m_radek.data() + n, s);
    m_radek.truncate(konec - m_radek.constData());
    bezTabu(n);
}

// A tab within the cell written from Od on is a blank, as BunkaMrizky makes it.
void ZapisovacRadku::bezTabu(qsizetype Od)
{
    char *z = m_radek.data() + Od;
    char *const konec = m_radek.data() + m_radek.size();
    while ((z = static_cast<char *>(std::memchr(z, '\t', size_t(konec - z)))))
        *z++ = ' ';
}
