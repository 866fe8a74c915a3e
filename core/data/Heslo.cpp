#include "Heslo.h"
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>
#include <QtEndian>

static const char *Znacka = "pbkdf2-sha256";
static const int Iteraci = 100000;
static const int DelkaSoli = 16;
static constexpr int DelkaHashe = 32;

// PBKDF2 with HMAC-SHA256 (RFC 8018). The hash is as long as one HMAC block, so it is the
// first block alone. Written here on Qt Core: Qt's own lives in Qt Network, which with the
// libraries it brings (Kerberos, proxies) would be loaded at every start for the login alone.
static QByteArray odvod(const QString &heslo, const QByteArray &sul, int iteraci)
{
    static_assert(DelkaHashe == 32, "one block of HMAC-SHA256");
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, heslo.toCaseFolded().toUtf8());
    const quint32 blok = qToBigEndian(quint32(1));
    hmac.addData(sul);
    hmac.addData(reinterpret_cast<const char *>(&blok), sizeof blok);
    QByteArray u = hmac.result();
    QByteArray klic = u;
    for (int i = 1; i < iteraci; ++i) {
        hmac.reset();
        hmac.addData(u);
        u = hmac.result();
        for (int j = 0; j < DelkaHashe; ++j)
            klic[j] = char(klic[j] ^ u[j]);
    }
    return klic;
}

QString HashHesla(const QString &Heslo)
{
    QByteArray sul(DelkaSoli, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(sul.data()), DelkaSoli / 4);
    return QStringList{QString::fromLatin1(Znacka), QString::number(Iteraci),
                       QString::fromLatin1(sul.toBase64()),
                       QString::fromLatin1(odvod(Heslo, sul, Iteraci).toBase64())}.join('$');
}

// The parts of a stored hash; false when the text is not one.
static bool rozloz(const QString &ulozene, int *iteraci, QByteArray *sul, QByteArray *hash)
{
    const QStringList casti = ulozene.split('$');
    if (casti.size() != 4 || casti[0] != QLatin1String(Znacka))
        return false;
    bool ok = false;
    *iteraci = casti[1].toInt(&ok);
    if (!ok || *iteraci <= 0)
        return false;
    const auto s = QByteArray::fromBase64Encoding(casti[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto h = QByteArray::fromBase64Encoding(casti[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!s || !h || s.decoded.isEmpty() || h.decoded.size() != DelkaHashe)
        return false;
    *sul = s.decoded;
    *hash = h.decoded;
    return true;
}

bool JeHash(const QString &Ulozene)
{
    int iteraci;
    QByteArray sul, hash;
    return rozloz(Ulozene, &iteraci, &sul, &hash);
}

bool OverHeslo(const QString &Heslo, const QString &Ulozene)
{
    int iteraci;
    QByteArray sul, hash;
    // The older version compared the typed password without its outer blanks.
    if (!rozloz(Ulozene, &iteraci, &sul, &hash))
        return Heslo.trimmed().compare(Ulozene.trimmed(), Qt::CaseInsensitive) == 0;
    const QByteArray zadany = odvod(Heslo, sul, iteraci);
    // Compared in constant time, so the time taken tells nothing of the stored hash.
    unsigned char rozdil = 0;
    for (int i = 0; i < DelkaHashe; ++i)
        rozdil |= static_cast<unsigned char>(zadany[i] ^ hash[i]);
    return rozdil == 0;
}
