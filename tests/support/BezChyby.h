#pragma once
#include <QTest>
#include "helpers/KelvorError.h"

// Runs a statement of a data test whose call of the code under test may raise KelvorError: the
// error fails the test's row with its number and text, and the next rows run (an exception out
// of a test function ends the whole test program with no row named).
//
//     BEZ_CHYBY(ObnovZeSouboru(soubor, d));
//     QVariant v;
//     BEZ_CHYBY(v = d.Scalar(cteni));
#define BEZ_CHYBY(...)                                                                                         \
    do {                                                                                                       \
        try {                                                                                                  \
            __VA_ARGS__;                                                                                       \
        } catch (const KelvorError &chyba_) {                                                                  \
            QFAIL(qPrintable(QStringLiteral("%1 raised KelvorError %2 (%3): %4")                               \
                                 .arg(QStringLiteral(#__VA_ARGS__)).arg(chyba_.Number).arg(chyba_.Source,      \
                                                                                           chyba_.Description))); \
        }                                                                                                      \
    } while (false)
