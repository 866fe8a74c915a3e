#pragma once
#include <QString>

// Per-user settings of the program (the station name, where expired reservations are
// offered, ...). Values are texts; a missing key reads as Vychozi.
QString NactiNastaveni(const QString &Klic, const QString &Vychozi = QString());
void UlozNastaveni(const QString &Klic, const QString &Hodnota);
