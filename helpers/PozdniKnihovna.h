#pragma once
#include "HelpersExport.h"
#include <QString>
#include <mutex>

// A shared library loaded when the program first calls it, not at every start: a library that
// few sessions use, with the libraries it brings, would otherwise be loaded and bound by every
// start. Each of its functions that the program calls is defined under its own name and passes
// the call on to the library's (PREDEJ):
//
//     static PozdniKnihovna Xlsx("libxlsxwriter.so.4", Chyba::Soubor, "Export", ...);
//     extern "C" lxw_workbook *workbook_new(const char *f) { PREDEJ(Xlsx, workbook_new, f) }
class KELVOR_HELPERS_EXPORT PozdniKnihovna
{
public:
    // Soubor: the library's file; Chyba, Zdroj: the number and source of the KelvorError raised
    // when it cannot be loaded (NelzeNacist and the loader's reason) or lacks a function
    // (NemaFunkci, with %1 for its name).
    PozdniKnihovna(const char *Soubor, int Chyba, const char *Zdroj, const char *NelzeNacist, const char *NemaFunkci);

    // The library's function of that name, the library loaded first.
    void *funkce(const char *Jmeno);

private:
    const char *m_soubor;
    int m_chyba;
    const char *m_zdroj;
    const char *m_nelzeNacist;
    const char *m_nemaFunkci;
    std::once_flag m_nacteno;
    void *m_knihovna = nullptr;
};

// The body of a function that passes the call on to the library's function of the same name,
// found once.
#define PREDEJ(Knihovna, Jmeno, ...)                                                             \
    static const auto funkceKnihovny = reinterpret_cast<decltype(&Jmeno)>((Knihovna).funkce(#Jmeno)); \
    return funkceKnihovny(__VA_ARGS__);
