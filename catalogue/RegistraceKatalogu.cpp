#include "RegistraceKatalogu.h"
#include "Formulare.h"

void RegistrujKatalog()
{
}
