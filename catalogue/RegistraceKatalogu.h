#pragma once

// Registers the forms of the tours and the catalogue with Formulare.
void RegistrujKatalog();
