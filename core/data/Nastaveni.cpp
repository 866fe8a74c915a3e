#include "Nastaveni.h"
#include <QSettings>

// One file for the application, whatever organisation Qt was given, with the section "INFO".
static const char *const Aplikace = "KelvorCK3";
static const char *const Sekce = "INFO";

QString NactiNastaveni(const QString &Klic, const QString &Vychozi)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, Aplikace);
    s.beginGroup(Sekce);
    return s.value(Klic, Vychozi).toString();
}

void UlozNastaveni(const QString &Klic, const QString &Hodnota)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, Aplikace);
    s.beginGroup(Sekce);
    s.setValue(Klic, Hodnota);
}
