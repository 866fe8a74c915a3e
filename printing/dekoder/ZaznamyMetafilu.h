#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>
#include <iterator>

// The little-endian numbers of a metafile's bytes at o; 0 where they would reach outside them.
inline quint32 u32(QByteArrayView b, qsizetype o)
{
    return o >= 0 && o + 4 <= b.size() ? qFromLittleEndian<quint32>(b.data() + o) : 0;
}
inline quint16 u16(QByteArrayView b, qsizetype o)
{
    return o >= 0 && o + 2 <= b.size() ? qFromLittleEndian<quint16>(b.data() + o) : 0;
}

// The kinds by their first bytes (ZacatekDruhu of them tell). A WMF starts with the placeable
// header's key, or with the header of a metafile in memory or on disk (9 words, version 1 or 3);
// an EMF with its header record, which carries the signature " EMF".
constexpr quint32 KlicWmf = 0x9AC6CDD7;
constexpr qsizetype ZacatekDruhu = 44;
bool jeWmf(QByteArrayView b);
bool jeEmf(QByteArrayView b);

// One record of a metafile: its type (a WMF's function, an EMF's record type) and its bytes,
// its own header included. Its fields are read by their place in the record; one that a
// record too short for it lacks reads the bytes after it (0 past the file's end), so that the
// checks of what a metafile costs take what a converter that trusted the field would read.
struct ZaznamMetafilu
{
    quint32 typ = 0;
    qsizetype zacatek = 0;   // where it lies in the file
    QByteArray bajty;        // the file's own bytes, not a copy
    bool zaverecny = false;  // the closing record (a WMF's function 0, EMR_EOF)
    QByteArrayView soubor;   // the whole file

    qsizetype velikost() const { return bajty.size(); }
    quint16 u16(qsizetype o) const { return ::u16(soubor, zacatek + o); }
    quint32 u32(qsizetype o) const { return ::u32(soubor, zacatek + o); }
};

// The records of a WMF (after its headers) or of an EMF (from its header record) in their
// order, up to the closing one. The walk stops before a record whose header or whole size does
// not lie in the bytes, or whose size is smaller than its header (an EMF's, or not a multiple
// of 4): however its sizes lie, no record reaches outside the bytes. A metafile is whole when
// its last record walked is the closing one. The bytes must outlive the walk.
class ZaznamyMetafilu
{
public:
    enum class Druh { Wmf, Emf };
    ZaznamyMetafilu(QByteArrayView Metafile, Druh Druh) : m_b(Metafile), m_druh(Druh) {}

    class Iterator
    {
    public:
        const ZaznamMetafilu &operator*() const { return m_zaznam; }
        const ZaznamMetafilu *operator->() const { return &m_zaznam; }
        Iterator &operator++();
        bool operator==(std::default_sentinel_t) const { return m_konec; }

    private:
        friend class ZaznamyMetafilu;
        Iterator(QByteArrayView b, Druh d, qsizetype o);
        void nacti(qsizetype o);

        QByteArrayView m_b;
        Druh m_druh;
        ZaznamMetafilu m_zaznam;
        bool m_konec = false;
    };

    Iterator begin() const;
    std::default_sentinel_t end() const { return {}; }

private:
    QByteArrayView m_b;
    Druh m_druh;
};
