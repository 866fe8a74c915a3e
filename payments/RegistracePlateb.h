#pragma once

// Registers the forms of the payments with Formulare.
void RegistrujPlatby();
