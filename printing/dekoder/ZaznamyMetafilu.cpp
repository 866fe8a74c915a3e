#include "ZaznamyMetafilu.h"

bool jeWmf(QByteArrayView b)
{
    return u32(b, 0) == KlicWmf
           || ((u16(b, 0) == 1 || u16(b, 0) == 2) && u16(b, 2) == 9 && (u16(b, 4) == 0x100 || u16(b, 4) == 0x300));
}

bool jeEmf(QByteArrayView b)
{
    return u32(b, 0) == 1 && u32(b, 40) == 0x464D4520;
}

ZaznamyMetafilu::Iterator ZaznamyMetafilu::begin() const
{
    // A WMF's records follow its header of 18 bytes, and the placeable header of 22 before it.
    const qsizetype prvni = m_druh == Druh::Wmf ? (u32(m_b, 0) == KlicWmf ? 22 : 0) + 18 : 0;
    return Iterator(m_b, m_druh, prvni);
}

ZaznamyMetafilu::Iterator::Iterator(QByteArrayView b, Druh d, qsizetype o) : m_b(b), m_druh(d)
{
    nacti(o);
}

ZaznamyMetafilu::Iterator &ZaznamyMetafilu::Iterator::operator++()
{
    if (m_zaznam.zaverecny)
        m_konec = true;
    else
        nacti(m_zaznam.zacatek + m_zaznam.velikost());
    return *this;
}

void ZaznamyMetafilu::Iterator::nacti(qsizetype o)
{
    // A WMF's record: its size in 16-bit words, its function; an EMF's: its type, its size in
    // bytes. A header cut short reads a size too small or past the end.
    const bool wmf = m_druh == Druh::Wmf;
    const qint64 velikost = wmf ? 2 * qint64(u32(m_b, o)) : qint64(u32(m_b, o + 4));
    if (velikost < (wmf ? 6 : 8) || velikost > m_b.size() - o || (!wmf && velikost % 4 != 0)) {
        m_konec = true;
        return;
    }
    m_zaznam.typ = wmf ? u16(m_b, o + 4) : u32(m_b, o);
    m_zaznam.zacatek = o;
    m_zaznam.bajty = QByteArray::fromRawData(m_b.data() + o, velikost);
    m_zaznam.zaverecny = m_zaznam.typ == (wmf ? 0 : 14);
    m_zaznam.soubor = m_b;
}
