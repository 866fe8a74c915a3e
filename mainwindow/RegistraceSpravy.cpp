/*
 * Puts four form factories and four menu commands into the registry of Formulare. The form lambdas
 * each make a new form without a parent. The command lambdas share two functions, backup and
 * restore, and differ in the place passed: Disk or Disketa.
 */
#include "RegistraceSpravy.h"
#include "Formulare.h"
#include "ZalohaDat.h"
#include "frmCisel.h"
#include "frmMajitel.h"
#include "frmNastav.h"
#include "frmUzivatele.h"

void RegistrujSpravu()
{
    Formulare::Registruj("frmCisel", [] { return new frmCisel; });
    Formulare::Registruj("frmNastav", [] { return new frmNastav; });
    Formulare::Registruj("frmMajitel", [] { return new frmMajitel; });
    Formulare::Registruj("frmUzivatele", [] { return new frmUzivatele; });
    Formulare::RegistrujPrikaz("mnuZaloha", [] { ZalohaDat::Zaloha(ZalohaDat::Disk); });
    Formulare::RegistrujPrikaz("mnuObnova", [] { ZalohaDat::Obnova(ZalohaDat::Disk); });
    Formulare::RegistrujPrikaz("mnuZalohaFD", [] { ZalohaDat::Zaloha(ZalohaDat::Disketa); });
    Formulare::RegistrujPrikaz("mnuObnovaFD", [] { ZalohaDat::Obnova(ZalohaDat::Disketa); });
}
