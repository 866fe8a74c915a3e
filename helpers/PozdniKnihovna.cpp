/*
 * Loads a shared library at the first request for one of its functions and returns that function's
 * address, raising KelvorError when either step fails.
 */
#include "PozdniKnihovna.h"
#include "KelvorError.h"
#include <dlfcn.h>

// Only the pointers are kept, so the texts must outlive the object, as string literals do.
PozdniKnihovna::PozdniKnihovna(const char *Soubor, int Chyba, const char *Zdroj, const char *NelzeNacist,
                               const char *NemaFunkci)
    : m_soubor(Soubor), m_chyba(Chyba), m_zdroj(Zdroj), m_nelzeNacist(NelzeNacist), m_nemaFunkci(NemaFunkci)
{
}

void *PozdniKnihovna::funkce(const char *Jmeno)
{
    // A load that failed is tried again at the next call.
    std::call_once(m_nacteno, [this] {
        // RTLD_NOW resolves the library's functions here, so an unresolved one fails now and not
        // in a later call.
        m_knihovna = dlopen(m_soubor, RTLD_NOW | RTLD_LOCAL);
        if (!m_knihovna)
            throw KelvorError(m_chyba, m_zdroj,
                              QString::fromUtf8(m_nelzeNacist) + "\n" + QString::fromLocal8Bit(dlerror()));
    });
    void *f = dlsym(m_knihovna, Jmeno);
    if (!f)
        throw KelvorError(m_chyba, m_zdroj, QString::fromUtf8(m_nemaFunkci).arg(QString::fromLatin1(Jmeno)));
    return f;
}
