#pragma once
#include <QByteArray>
#include <QtEndian>

// Little-endian words as the metafile and bitmap formats store them, written by the tests.
struct Bajty
{
    QByteArray b;
    Bajty &w16(int v)
    {
        const quint16 x = qToLittleEndian(quint16(v));
        b.append(reinterpret_cast<const char *>(&x), 2);
        return *this;
    }
    Bajty &w32(qint64 v)
    {
        const quint32 x = qToLittleEndian(quint32(v));
        b.append(reinterpret_cast<const char *>(&x), 4);
        return *this;
    }
    // Bytes padded with zeros to a multiple of Zarovnani.
    Bajty &pole(const QByteArray &v, int Zarovnani)
    {
        b.append(v);
        while (b.size() % Zarovnani)
            b.append('\0');
        return *this;
    }
};
