#pragma once
#include "catalogue/RegistraceKatalogu.h"
#include "contracts/RegistraceSmluv.h"
#include "customers/RegistraceZakazniku.h"
#include "invoicing/RegistraceFakturace.h"
#include "mainwindow/RegistraceSpravy.h"
#include "participants/RegistraceUcastniku.h"
#include "payments/RegistracePlateb.h"
#include "printing/RegistraceTisku.h"
#include "webimport/RegistraceInternetu.h"

// Each subsystem registers its forms with Formulare before the main window is made.
inline void RegistrujSubsystemy()
{
    RegistrujSpravu();
    RegistrujKatalog();
    RegistrujZakazniky();
    RegistrujSmlouvy();
    RegistrujTisk();
    RegistrujPlatby();
    RegistrujUcastniky();
    RegistrujFakturaci();
    RegistrujInternet();
}
