#pragma once

// Registers the forms of the travel contracts with Formulare.
void RegistrujSmlouvy();
